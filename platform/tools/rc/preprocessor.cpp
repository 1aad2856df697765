/*
 * Turns a script and its includes into one flat token stream with directives carried out and
 * macros expanded. raw reads from the file on top of m_stack and drops finished files, fetch runs
 * directives, discards inactive tokens and expands names through m_pending, and next and peek add
 * one token of lookahead. Macros and conditions are shared by all open files, but each stack entry
 * remembers how many conditions were open when its file began, so an #if cannot reach across
 * files. A script is opened before tokens are read.
 */
#include "preprocessor.h"

#include "expression.h"

#include <algorithm>

namespace w16::rc {

namespace {

// Counts the script itself too. It stops files that include themselves.
constexpr std::size_t kMaxIncludeDepth = 16;
// Ends self-reference: with "#define A A" the name is replaced 32 times and then passes through as
// a plain identifier.
constexpr int kMaxExpansionDepth = 32;
// The depth limit alone is not enough: a chain of macros that each name the next one twice doubles
// the text at every step.
constexpr std::size_t kMaxExpandedTokens = 200'000;
constexpr std::size_t kMaxConditionDepth = 64;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Cuts a trailing // or /* */ comment from a directive line.
std::string_view stripComment(std::string_view s) {
    // Quotes are tracked so that two slashes inside a quoted file name do not count as a comment.
    bool inString = false;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '"') inString = !inString;
        if (!inString && s[i] == '/' && (s[i + 1] == '/' || s[i + 1] == '*')) return s.substr(0, i);
    }
    return s;
}

// Takes the leading name off s and leaves s right behind it, without trimming, so the caller can
// see what touches the name. The result is empty when s starts with some other character.
std::string_view word(std::string_view& s) {
    s = trim(s);
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= 'a' && s[n] <= 'z') || (s[n] >= 'A' && s[n] <= 'Z') ||
                            (s[n] >= '0' && s[n] <= '9') || s[n] == '_'))
        ++n;
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

// Keeps the slash so a file name can be appended directly: "res/app.rc" gives "res/", and a bare
// name gives an empty string.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Ignores case, so "RESOURCE.H" counts as well. fetch uses the answer to take just directives from
// such files.
bool isHeaderName(const std::string& path) {
    auto endsWith = [&](std::string_view suffix) {
        if (path.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            char c = path[path.size() - suffix.size() + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != suffix[i]) return false;
        }
        return true;
    };
    return endsWith(".h") || endsWith(".hpp") || endsWith(".c");
}

// Tokens of a piece of directive text, placed on the given line. A new Lexer starts at a line
// start, so a '#' at the front would come back as a directive, which is refused.
std::vector<Token> tokenize(const FileName& file, int line, std::string_view text) {
    Lexer lexer(file, std::string(text), line);
    std::vector<Token> out;
    for (Token t = lexer.next(); t.kind != TokenKind::End; t = lexer.next()) {
        if (t.kind == TokenKind::Directive) Fail(t.place, "'#' inside a directive");
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace

VectorStream::VectorStream(std::vector<Token> tokens, SourcePlace end)
    : m_tokens(std::move(tokens)) {
    // m_end keeps the End kind it has by default, so reading past the last token yields End again
    // and again, with a usable place for errors.
    m_end.place = std::move(end);
}

Token VectorStream::next() {
    return m_pos < m_tokens.size() ? m_tokens[m_pos++] : m_end;
}
const Token& VectorStream::peek() {
    return m_pos < m_tokens.size() ? m_tokens[m_pos] : m_end;
}

Preprocessor::Preprocessor(FileReader reader, std::vector<std::string> includeDirs)
    : m_reader(std::move(reader)), m_includeDirs(std::move(includeDirs)) {}

std::optional<std::string> Preprocessor::tryRead(const std::string& path) {
    std::optional<std::string> text = m_reader(path);
    // Records just the paths that could be read, so candidates tried in vain during a search stay
    // out of the list.
    if (text) m_files.push_back(path);
    return text;
}

void Preprocessor::openText(const std::string& name, std::string text, const SourcePlace& from) {
    if (m_stack.size() >= kMaxIncludeDepth) Fail(from, "files include each other too deeply");
    auto file = std::make_shared<const std::string>(name);
    // The number of open conditions is stored with the file, so raw and directive can tell its own
    // conditions from those of the file that includes it.
    m_stack.push_back({std::make_unique<Lexer>(file, std::move(text)), directoryOf(name),
                       isHeaderName(name), m_conditions.size()});
}

void Preprocessor::open(const std::string& path, const SourcePlace& from) {
    std::optional<std::string> text = tryRead(path);
    if (!text) Fail(from, "cannot open file '" + path + "'");
    openText(path, std::move(*text));
}

void Preprocessor::define(const std::string& name, const std::string& value) {
    auto file = std::make_shared<const std::string>("<command line>");
    // The value is tokenized at once, so a malformed one fails here and not at its first use. A
    // later definition of the same name replaces this one.
    m_macros[name] = tokenize(file, 1, value);
}

std::optional<std::pair<std::string, std::string>> Preprocessor::findFile(const std::string& name,
                                                                          const SourcePlace& from) {
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
        candidates.push_back(name);
    } else {
        // from.file is the file holding the directive, so nested includes are looked for beside
        // their own includer. Without a file the name is tried as it stands.
        std::string here = from.file ? directoryOf(*from.file) : std::string();
        candidates.push_back(here + name);
        for (const std::string& dir : m_includeDirs)
            candidates.push_back(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name);
    }
    // The first candidate that can be read wins, so the order above is the search order: beside
    // the includer, then the include directories as given.
    for (const std::string& path : candidates)
        if (std::optional<std::string> text = tryRead(path))
            return std::make_pair(path, std::move(*text));
    return std::nullopt;
}

Token Preprocessor::raw() {
    Token end;
    // The end of an included file is not passed on; the loop goes back to the file that included
    // it. End comes out once the stack is empty.
    while (!m_stack.empty()) {
        Token t = m_stack.back().lexer->next();
        if (t.kind != TokenKind::End) return t;
        // More conditions open than when the file began means that one of its own was left
        // unclosed.
        if (m_conditions.size() > m_stack.back().conditionDepth)
            Fail(m_conditions.back().place, "#if without #endif");
        m_stack.pop_back();
        if (m_stack.empty()) end = t; // errors at the end name the script's last line
    }
    return end;
}

// Pending tokens skip the directive and condition checks, since the macro name they came from has
// already passed them. They are still looked up as names, which is how macros inside macros
// expand.
Token Preprocessor::fetch() {
    for (;;) {
        Token t;
        if (!m_pending.empty()) {
            t = std::move(m_pending.front());
            m_pending.pop_front();
        } else {
            t = raw();
            if (t.kind == TokenKind::Directive) {
                directive(t);
                continue;
            }
            // Has to come before the next check, because the stack is empty at the end and has no
            // back().
            if (t.kind == TokenKind::End) return t;
            // Dropping plain tokens from header files keeps C declarations out of the script while
            // their #define lines still take effect.
            if (!active() || m_stack.back().directivesOnly) continue;
        }
        if (t.kind == TokenKind::Identifier && t.expansionDepth < kMaxExpansionDepth) {
            auto it = m_macros.find(t.text);
            if (it != m_macros.end()) {
                // This total runs on over the whole stream and is not reset between macros. An
                // empty body adds nothing, and the name just disappears.
                m_expanded += it->second.size();
                if (m_expanded > kMaxExpandedTokens)
                    Fail(t.place, "macros expand to too much text");
                // The body takes the place of the name, at the place of the use.
                for (auto body = it->second.rbegin(); body != it->second.rend(); ++body) {
                    // Going backwards and pushing to the front keeps the order: for "1 | 2" the
                    // pushes are 2, |, 1, so 1 is read next, ahead of whatever was already
                    // waiting.
                    Token copy = *body;
                    copy.place = t.place;
                    copy.expansionDepth = t.expansionDepth + 1;
                    m_pending.push_front(std::move(copy));
                }
                continue;
            }
        }
        return t;
    }
}

Token Preprocessor::next() {
    if (m_peeked) {
        Token t = std::move(*m_peeked);
        m_peeked.reset();
        return t;
    }
    return fetch();
}

const Token& Preprocessor::peek() {
    // Looking ahead may run directives and open files before the caller takes the token. The
    // reference holds until next is called.
    if (!m_peeked) m_peeked = fetch();
    return *m_peeked;
}

void Preprocessor::directive(const Token& t) {
    std::string_view rest = stripComment(t.text);
    std::string_view name = word(rest);
    const SourcePlace& place = t.place;
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        if (m_conditions.size() >= kMaxConditionDepth) Fail(place, "#if nested too deeply");
        bool outer = active();
        bool value = false;
        // Inside a skipped region the expression is not evaluated, so mistakes in it do no harm.
        // The condition is still pushed, so that its #endif finds a partner.
        if (outer) {
            if (name == "if") {
                value = evaluateCondition(rest, place);
            } else {
                std::string_view macro = word(rest);
                if (macro.empty()) Fail(place, "#" + std::string(name) + " needs a name");
                // The comparison serves both forms: #ifdef wants true == true, and #ifndef wants
                // false == false.
                value = isMacro(std::string(macro)) == (name == "ifdef");
            }
        }
        m_conditions.push_back({outer && value, value, false, outer, place});
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        // Measured against the file's starting depth, so an included file cannot switch or close a
        // condition of its includer.
        if (m_conditions.size() <= (m_stack.empty() ? 0 : m_stack.back().conditionDepth))
            Fail(place, "#" + std::string(name) + " without #if");
        Condition& c = m_conditions.back();
        if (name == "endif") {
            m_conditions.pop_back();
        } else if (c.sawElse) {
            Fail(place, "#" + std::string(name) + " after #else");
        } else if (name == "else") {
            c.sawElse = true;
            // taken records that some branch has been chosen: in "#if 0, #elif 1, #else" the #elif
            // sets it and the #else stays inactive.
            c.active = c.outerActive && !c.taken;
            c.taken = true;
        } else {
            // The order matters: once a branch was taken or the outer region is inactive, the
            // expression is not evaluated and cannot fail.
            bool value = c.outerActive && !c.taken && evaluateCondition(rest, place);
            c.active = value;
            c.taken = c.taken || value;
        }
        return;
    }
    // Conditions were dealt with above because they must be followed even in skipped text. The
    // rest is ignored there, so an #error in an inactive branch does not stop the compile.
    if (!active()) return;
    if (name == "include") return include(rest, place);
    if (name == "define") return defineLine(rest, place);
    if (name == "undef") {
        m_macros.erase(std::string(word(rest)));
        return;
    }
    if (name == "pragma" || name.empty()) return;
    if (name == "error") Fail(place, "#error " + std::string(trim(rest)));
    Fail(place, "unknown directive '#" + std::string(name) + "'");
}

void Preprocessor::include(std::string_view rest, const SourcePlace& place) {
    rest = trim(rest);
    if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') ||
                             (rest.front() == '<' && rest.back() == '>')))
        Fail(place, "expected #include \"file\" or #include <file>");
    bool system = rest.front() == '<';
    std::string name(rest.substr(1, rest.size() - 2));
    SourcePlace from = place;
    if (system) from.file.reset(); // <file> is not looked for beside the script
    // The search comes before the check for known headers, so a real windows.h in an include
    // directory is used when there is one.
    if (auto found = findFile(name, from)) {
        // Reading continues in the new file with the next raw call and returns to the line after
        // the #include when that file ends.
        openText(found->first, std::move(found->second), place);
        return;
    }
    // The platform's own headers are known to the compiler already.
    if (system && (name == "windows.h" || name.rfind("w16/", 0) == 0)) return;
    Fail(place, "cannot open include file '" + name + "'");
}

void Preprocessor::defineLine(std::string_view rest, const SourcePlace& place) {
    // rest now starts right behind the name, which tells the two kinds of macro apart: "F(x)"
    // leaves a '(' in front and is passed over, while "F (1)" leaves a space and defines F as
    // "(1)".
    std::string name(word(rest));
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) Fail(place, "#define needs a name");
    // Function-like macros are not part of this subset; headers may still hold them.
    if (!rest.empty() && rest.front() == '(') return;
    // Names in the body are left as they are and looked up at each use, so a later change to one
    // of them shows.
    m_macros[name] = tokenize(place.file, place.line, rest);
}

bool Preprocessor::evaluateCondition(std::string_view text, const SourcePlace& place) {
    // defined(X) and defined X become 1 or 0 first; then macros expand; unknown names are 0.
    std::vector<Token> in = tokenize(place.file, place.line, text);
    std::vector<Token> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Has to happen before expansion, or the name being asked about would be replaced by its
        // body. With X as 3, "defined(X) && X > 1" becomes "1 && 3 > 1".
        if (in[i].is(TokenKind::Identifier, "defined")) {
            bool paren = i + 1 < in.size() && in[i + 1].isPunct('(');
            std::size_t at = i + (paren ? 2 : 1);
            if (at >= in.size() || in[at].kind != TokenKind::Identifier)
                Fail(place, "defined needs a name");
            if (paren && (at + 1 >= in.size() || !in[at + 1].isPunct(')')))
                Fail(place, "expected ')'");
            Token v = in[i];
            v.kind = TokenKind::Number;
            v.value = isMacro(in[at].text) ? 1 : 0;
            out.push_back(v);
            // Stops on the last token used, and the loop's ++i steps beyond it: for "defined ( X
            // )" at i = 0 the name is at 2 and i becomes 3.
            i = at + (paren ? 1 : 0);
            continue;
        }
        out.push_back(in[i]);
    }
    std::vector<Token> expanded;
    // Expands the same way as fetch but in a queue of its own, so tokens of the condition do not
    // mix with the script's stream.
    std::deque<Token> work(out.begin(), out.end());
    // Each condition starts with a full budget, apart from the running total kept by fetch.
    std::size_t budget = kMaxExpandedTokens;
    while (!work.empty()) {
        Token t = std::move(work.front());
        work.pop_front();
        auto it = t.kind == TokenKind::Identifier && t.expansionDepth < kMaxExpansionDepth
                      ? m_macros.find(t.text)
                      : m_macros.end();
        if (it == m_macros.end()) {
            expanded.push_back(std::move(t));
            continue;
        }
        if (it->second.size() > budget) Fail(place, "macros expand to too much text");
        budget -= it->second.size();
        for (auto body = it->second.rbegin(); body != it->second.rend(); ++body) {
            Token copy = *body;
            copy.expansionDepth = t.expansionDepth + 1;
            work.push_front(std::move(copy));
        }
    }
    VectorStream stream(std::move(expanded), place);
    // Names still left after expansion count as 0, so "#if FOO" is false when FOO is not defined.
    ExpressionParser parser(stream, UnknownNames::AreZero);
    std::int64_t value = parser.expression();
    // The parser stops where the expression ends, so "1 2" would otherwise pass as 1.
    if (stream.peek().kind != TokenKind::End)
        Fail(place, "unexpected '" + stream.peek().text + "' in #if");
    return value != 0;
}

} // namespace w16::rc
