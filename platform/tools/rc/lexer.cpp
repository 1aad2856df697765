/*
 * Turns script text into tokens, one per call of next(). It skips blanks and comments, then
 * chooses a reader by the first character, and the readers move the shared position and line count
 * forward. m_lineStart tells a '#' that opens a directive from one in the middle of a line. String
 * text comes out in Windows-1252, and errors leave through Fail with the place where the bad item
 * starts.
 */
#include "lexer.h"

#include "kernel/cp1252.h"

#include <cstdio>

namespace w16::rc {

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kPunctuation = ",|&()+-*/%~!{}<>=^";

// Why the UTF-8 at the front of rest has no Windows-1252 form, for a diagnostic.
std::string whyNotCp1252(std::string_view rest) {
    char32_t cp = 0;
    if (decodeUtf8(rest, cp) == 0) return "malformed UTF-8 in text";
    char text[80];
    std::snprintf(text, sizeof text, "character U+%04X is not in the Windows-1252 set",
                  static_cast<unsigned>(cp));
    return text;
}

} // namespace

Lexer::Lexer(FileName file, std::string text, int firstLine)
    : m_file(std::move(file)), m_text(std::move(text)), m_line(firstLine) {
    // Editors may start a UTF-8 file with a byte-order mark.
    if (m_text.rfind("\xEF\xBB\xBF", 0) == 0) m_pos = 3;
}

// Stamps the current line, so the readers call it before they consume anything that could move
// m_line.
Token Lexer::make(TokenKind kind, std::string text) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.place = place();
    return t;
}

void Lexer::skipBlanks() {
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            // Blanks do not clear this, so an indented '#' still opens a directive.
            m_lineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
            // Stops before the newline, so that the branch above counts it.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
            SourcePlace start = place();
            std::size_t end = m_text.find("*/", m_pos + 2);
            if (end == std::string::npos) Fail(start, "comment is not closed");
            for (std::size_t i = m_pos; i < end; ++i)
                if (m_text[i] == '\n') ++m_line;
            m_pos = end + 2;
        } else {
            return;
        }
    }
}

Token Lexer::next() {
    skipBlanks();
    if (m_pos >= m_text.size()) return make(TokenKind::End, "");
    char c = m_text[m_pos];
    bool atLineStart = m_lineStart;
    // Cleared before any token is returned, so that just the first token of a line can be a
    // directive.
    m_lineStart = false;
    if (c == '#' && atLineStart) return directive();
    if (isIdentStart(c)) {
        // L"text" is a wide string in the classic syntax; here it is a string like any other.
        if (c == 'L' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
            // Steps over the L because string() expects to stand on the opening quote.
            ++m_pos;
            return string();
        }
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
            ++m_pos;
        return make(TokenKind::Identifier, m_text.substr(start, m_pos - start));
    }
    if (isDigit(c)) return number();
    if (c == '"') return string();
    if (kPunctuation.find(c) != std::string_view::npos) {
        // Two-character operators of #if expressions.
        if (m_pos + 1 < m_text.size()) {
            std::string_view two(m_text.data() + m_pos, 2);
            // Pairs are tried before single characters; otherwise "<<" would come out as two '<'
            // tokens.
            for (std::string_view op : {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"}) {
                if (two == op) {
                    m_pos += 2;
                    return make(TokenKind::Punct, std::string(op));
                }
            }
        }
        ++m_pos;
        return make(TokenKind::Punct, std::string(1, c));
    }
    // The casts keep bytes above 0x7F from turning negative where char is signed: 0xE9 is shown as
    // "byte 233".
    std::string shown =
        (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            ? "byte " + std::to_string(static_cast<unsigned char>(c))
            : std::string("'") + c + "'";
    Fail(place(), "unexpected character " + shown);
}

Token Lexer::directive() {
    Token t = make(TokenKind::Directive, "");
    ++m_pos; // '#'
    // The line, with backslash-newline continuations joined.
    while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
        // The break becomes one space and the line count still advances, so later tokens keep
        // their true lines. A newline without a backslash ends the loop unread, and skipBlanks()
        // then sets m_lineStart for the next line.
        if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size() &&
            (m_text[m_pos + 1] == '\n' || (m_text[m_pos + 1] == '\r' && m_pos + 2 < m_text.size() &&
                                           m_text[m_pos + 2] == '\n'))) {
            m_pos += m_text[m_pos + 1] == '\r' ? 3 : 2;
            ++m_line;
            t.text += ' ';
            continue;
        }
        t.text += m_text[m_pos++];
    }
    return t;
}

Token Lexer::number() {
    Token t = make(TokenKind::Number, "");
    std::size_t start = m_pos;
    // Letters are taken too, so "12ab" is one bad number and not 12 followed by a name.
    while (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
        ++m_pos;
    std::string_view s(m_text.data() + start, m_pos - start);
    t.text = std::string(s);
    // Suffixes may come in any order and number: "10UL" is 10 with isLong set. None of these
    // letters is a hex digit, so hex values lose nothing.
    while (!s.empty() &&
           (s.back() == 'L' || s.back() == 'l' || s.back() == 'U' || s.back() == 'u')) {
        if (s.back() == 'L' || s.back() == 'l') t.isLong = true;
        s.remove_suffix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this and fails below at the 'x'. A leading zero does not mean
    // octal: 010 is 10.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint64_t value = 0;
    for (char ch : s) {
        int d = hexValue(ch);
        if (d < 0 || d >= base || s.empty()) Fail(t.place, "bad number '" + t.text + "'");
        value = value * base + static_cast<unsigned>(d);
        // Checked after each digit, so value cannot overflow its 64 bits however long the number
        // is.
        if (value > 0xFFFFFFFFu) Fail(t.place, "number '" + t.text + "' is too large");
    }
    if (s.empty()) Fail(t.place, "bad number '" + t.text + "'");
    t.value = static_cast<std::int64_t>(value);
    return t;
}

// Plain characters gather in literal as UTF-8 and are converted in runs, while escapes add
// finished bytes to t.text. The token keeps the place of its opening quote, which errors report
// too.
Token Lexer::string() {
    Token t = make(TokenKind::String, "");
    ++m_pos;             // opening quote
    std::string literal; // UTF-8 run waiting for conversion
    // Converts the waiting run and appends it. Strict mode makes a character outside the set an
    // error, and failedAt leads the message to it.
    auto flush = [&] {
        Cp1252Conversion r = cp1252FromUtf8(literal, Cp1252Mode::Strict);
        if (!r.ok) Fail(t.place, whyNotCp1252(std::string_view(literal).substr(r.failedAt)));
        t.text += r.text;
        literal.clear();
    };
    for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n') Fail(t.place, "string is not closed");
        char c = m_text[m_pos++];
        if (c == '"') {
            // So "a""b" is one string, a"b.
            if (m_pos < m_text.size() && m_text[m_pos] == '"') { // "" is a quote
                literal += '"';
                ++m_pos;
                continue;
            }
            break;
        }
        if (c != '\\') {
            literal += c;
            continue;
        }
        if (m_pos >= m_text.size()) Fail(t.place, "string is not closed");
        char e = m_text[m_pos++];
        int byte;
        switch (e) {
        case 'n':
            byte = '\n';
            break;
        case 't':
            byte = '\t';
            break;
        case 'r':
            byte = '\r';
            break;
        case 'a':
            byte = '\a';
            break;
        case 'b':
            byte = '\b';
            break;
        case 'f':
            byte = '\f';
            break;
        case 'v':
            byte = '\v';
            break;
        case '\\':
        case '"':
        case '\'':
        case '?':
            byte = e;
            break;
        case 'x': {
            byte = 0;
            // At most two digits are taken: \x41B is the byte 0x41 followed by the letter B.
            int digits = 0;
            while (digits < 2 && m_pos < m_text.size() && hexValue(m_text[m_pos]) >= 0)
                byte = byte * 16 + hexValue(m_text[m_pos++]), ++digits;
            if (digits == 0) Fail(t.place, "bad escape '\\x' in string");
            break;
        }
        default:
            // Up to three octal digits: \101 is 65, while \400 would be 256 and is refused.
            if (e >= '0' && e <= '7') {
                byte = e - '0';
                for (int k = 0;
                     k < 2 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7';
                     ++k)
                    byte = byte * 8 + (m_text[m_pos++] - '0');
                if (byte > 255) Fail(t.place, "bad escape in string");
                break;
            }
            Fail(t.place, std::string("bad escape '\\") + e + "' in string");
        }
        // The run before the escape must go out first, or the byte would land ahead of it.
        flush();
        // An escape names a byte of the 8-bit set directly.
        t.text += static_cast<char>(byte);
    }
    flush();
    return t;
}

} // namespace w16::rc
