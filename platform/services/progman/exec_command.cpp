/*
 * Parses an execute string into a list of commands, all or nothing. parseExecuteString bounds the
 * text and calls parseCommand until the end; each call advances the shared Cursor past one
 * bracketed command and checks it against its row in kRules. Nothing is carried out here, so a
 * malformed command at the end also discards the good ones before it.
 */
#include "services/progman/exec_command.h"

#include <array>
#include <strings.h>

namespace w16::progman {

namespace {

// The limits apply after trailing empty parameters are dropped. The size of numeric also caps how
// many parameters are read at all, so a command with more than nine needs a larger array.
struct CommandRule {
    const char* name;
    CommandKind kind;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::array<bool, 9> numeric; // which parameters must be numbers when present
};

constexpr CommandRule kRules[] = {
    {"CreateGroup", CommandKind::CreateGroup, 1, 2, {}},
    {"ShowGroup", CommandKind::ShowGroup, 2, 2, {false, true}},
    // cmdline, name, iconpath, iconindex, x, y, defdir, hotkey, minimize
    {"AddItem",
     CommandKind::AddItem,
     1,
     9,
     {false, false, false, true, true, true, false, true, true}},
    {"DeleteItem", CommandKind::DeleteItem, 1, 1, {}},
    {"ReplaceItem", CommandKind::ReplaceItem, 1, 1, {}},
    {"DeleteGroup", CommandKind::DeleteGroup, 1, 1, {}},
    {"Reload", CommandKind::Reload, 0, 1, {}},
    {"ExitProgman", CommandKind::ExitProgman, 0, 1, {true}},
};

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Cursor {
  public:
    explicit Cursor(std::string_view text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The zero returned at the end matches no delimiter; take still checks atEnd, so it cannot
    // step past the text.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    void skipBlanks() {
        while (!atEnd() && blank(peek()))
            ++m_pos;
    }
    bool take(char c) {
        if (peek() != c || atEnd()) return false;
        ++m_pos;
        return true;
    }
    std::string word() {
        std::string out;
        while (!atEnd() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z')))
            out += m_text[m_pos++];
        return out;
    }
    // One parameter up to a ',' or ')' (not taken); nullopt when malformed.
    std::optional<std::string> parameter() {
        skipBlanks();
        std::string out;
        // There is no escape inside quotes: the next '"' ends the parameter, and only blanks may
        // stand before the ',' or ')'. Blanks inside the quotes are kept.
        if (take('"')) {
            while (!atEnd() && peek() != '"')
                out += m_text[m_pos++];
            if (!take('"')) return std::nullopt;
            skipBlanks();
            if (peek() != ',' && peek() != ')') return std::nullopt;
        } else {
            // Brackets, '(' and '"' also stop an unquoted parameter. They are not taken, so the
            // caller finds neither ',' nor ')' and rejects the command, as with a"b".
            while (!atEnd() && peek() != ',' && peek() != ')' && peek() != '[' && peek() != ']' &&
                   peek() != '"' && peek() != '(')
                out += m_text[m_pos++];
            while (!out.empty() && blank(out.back()))
                out.pop_back();
        }
        // The unsigned type matters: as signed values, ANSI letters from 0x80 up would be negative
        // and be refused as control characters.
        for (unsigned char c : out)
            if (c < 0x20) return std::nullopt;
        if (out.size() > kMaxArgLength) return std::nullopt;
        return out;
    }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

const CommandRule* ruleFor(const std::string& name) {
    for (const CommandRule& r : kRules)
        if (::strcasecmp(r.name, name.c_str()) == 0) return &r;
    return nullptr;
}

std::optional<ExecCommand> parseCommand(Cursor& c) {
    if (!c.take('[')) return std::nullopt;
    c.skipBlanks();
    std::string name = c.word();
    const CommandRule* rule = ruleFor(name);
    if (!rule) return std::nullopt;
    ExecCommand cmd;
    cmd.kind = rule->kind;
    c.skipBlanks();
    // The parentheses are optional, so [Reload] and [Reload()] both give no parameters.
    if (c.take('(')) {
        c.skipBlanks();
        if (!c.take(')')) {
            for (;;) {
                auto p = c.parameter();
                if (!p || cmd.args.size() >= rule->numeric.size()) return std::nullopt;
                cmd.args.push_back(std::move(*p));
                if (c.take(')')) break;
                if (!c.take(',')) return std::nullopt;
            }
        }
        c.skipBlanks();
    }
    if (!c.take(']')) return std::nullopt;
    // Trailing empty parameters count as left out ("AddItem(x, y, )").
    while (cmd.args.size() > rule->minArgs && cmd.args.back().empty())
        cmd.args.pop_back();
    // Presence is what counts, not content: ShowGroup(A,) keeps its empty second parameter, since
    // trimming stops at minArgs, and an empty parameter also skips the number check below.
    if (cmd.args.size() < rule->minArgs || cmd.args.size() > rule->maxArgs) return std::nullopt;
    for (std::size_t i = 0; i < cmd.args.size(); ++i)
        if (rule->numeric[i] && !cmd.args[i].empty() && !ParseNumber(cmd.args[i]))
            return std::nullopt;
    return cmd;
}

} // namespace

// Accepts -32767 to 32767. The bound is tested after each digit, so value cannot overflow however
// long the text is: "32768" is refused at its last digit.
std::optional<int> ParseNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Reached by an empty text and by a lone sign.
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > 32767) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<std::vector<ExecCommand>> parseExecuteString(std::string_view text) {
    // Cutting comes before the length check, so bytes after the first zero do not count towards
    // the limit.
    std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    if (text.size() > kMaxExecuteLength) return std::nullopt;
    Cursor c(text);
    std::vector<ExecCommand> out;
    c.skipBlanks();
    while (!c.atEnd()) {
        if (out.size() >= kMaxCommands) return std::nullopt;
        auto cmd = parseCommand(c);
        if (!cmd) return std::nullopt;
        out.push_back(std::move(*cmd));
        c.skipBlanks();
    }
    // An empty or blank string is an error, not an empty list, so a result has at least one
    // command.
    if (out.empty()) return std::nullopt;
    return out;
}

} // namespace w16::progman
