/*
 * Turns one line of an automation script into a command, an error message, or NoCommand for a
 * blank or comment line. ParseCommand strips the line ending, splits the rest into words and
 * branches on the first, whatever its case. Fixed arguments are checked word by word, while typed
 * text, echoed text and screenshot paths are cut from the line itself so that the blanks inside
 * them survive. No state is kept from one line to the next.
 */
#include "automation/command.h"

#include "kernel/typed_text.h"

#include <charconv>
#include <string>
#include <vector>

namespace w16 {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The words are views into s, so its characters must outlive the result.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        std::size_t n = 0;
        while (n < s.size() && !isBlank(s[n]))
            ++n;
        // Trailing blanks leave n at 0, and then no empty word is added: "up 3 4 " gives three
        // words.
        if (n) out.push_back(s.substr(0, n));
        s.remove_prefix(n);
    }
    return out;
}

// Only a is folded, and only A to Z, so b must be given in lower case or it cannot match.
bool lowerEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// The whole word must be a number from lo to hi, both included. "12x" fails because parsing stops
// at the x, and "+5" fails because from_chars takes no plus sign. On failure out keeps its old
// value.
template <typename T> bool number(std::string_view w, T& out, T lo, T hi) {
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc{} || end != w.data() + w.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

CommandError error(std::string message) {
    return {std::move(message)};
}

// The text after the command word and one blank, kept as written.
std::string restOfLine(std::string_view line, std::size_t wordLength) {
    std::string_view rest = line.substr(wordLength);
    if (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    return std::string(rest);
}

// w still holds the command word at index 0, so X and Y make three words and a button makes four.
// Without a button word, c.button keeps the default of Command.
ParsedLine pointer(CommandKind kind, const std::vector<std::string_view>& w, bool buttonAllowed) {
    std::size_t most = buttonAllowed ? 4 : 3;
    if (w.size() < 3 || w.size() > most)
        return error(std::string(w[0]) + " takes X Y" +
                     (buttonAllowed ? " [left|right|middle]" : ""));
    Command c;
    c.kind = kind;
    if (!number(w[1], c.x, -32768, 32767) || !number(w[2], c.y, -32768, 32767))
        return error("bad point: " + std::string(w[1]) + " " + std::string(w[2]));
    if (w.size() == 4) {
        if (lowerEquals(w[3], "left"))
            c.button = MouseButton::Left;
        else if (lowerEquals(w[3], "right"))
            c.button = MouseButton::Right;
        else if (lowerEquals(w[3], "middle"))
            c.button = MouseButton::Middle;
        else
            return error("bad button: " + std::string(w[3]));
    }
    return c;
}

ParsedLine noArguments(CommandKind kind, const std::vector<std::string_view>& w) {
    if (w.size() != 1) return error(std::string(w[0]) + " takes no arguments");
    Command c;
    c.kind = kind;
    return c;
}

} // namespace

ParsedLine ParseCommand(std::string_view raw) {
    // A line ending (and a carriage return before it) belongs to no argument.
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    // Only leading blanks are removed from here on, because blanks at the end may belong to the
    // text of type or echo.
    std::string_view line = raw;
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    // This check must come before w[0] is read: a line that is not empty after trimming has at
    // least one word.
    if (trimmed(line).empty() || line.front() == '#') return NoCommand{};
    std::vector<std::string_view> w = words(line);
    std::string_view name = w[0];
    Command c;
    if (lowerEquals(name, "type") || lowerEquals(name, "echo")) {
        c.kind = lowerEquals(name, "type") ? CommandKind::Type : CommandKind::Echo;
        c.text = restOfLine(line, name.size());
        // Typed text is what a keyboard of the 8-bit set can make: other characters drop.
        if (c.kind == CommandKind::Type) c.text = typeableAnsi(c.text);
        return c;
    }
    if (lowerEquals(name, "advance")) {
        if (w.size() != 2) return error("advance takes MS");
        c.kind = CommandKind::Advance;
        // DWORD is unsigned, so a minus sign already fails in the parsing, and the upper limit
        // keeps the time within a positive 32-bit signed value.
        if (!number<DWORD>(w[1], c.ms, 0, 0x7FFFFFFF))
            return error("bad time: " + std::string(w[1]));
        return c;
    }
    if (lowerEquals(name, "move")) return pointer(CommandKind::Move, w, false);
    if (lowerEquals(name, "down")) return pointer(CommandKind::Down, w, true);
    if (lowerEquals(name, "up")) return pointer(CommandKind::Up, w, true);
    if (lowerEquals(name, "click")) return pointer(CommandKind::Click, w, true);
    if (lowerEquals(name, "dblclick")) return pointer(CommandKind::DoubleClick, w, false);
    if (lowerEquals(name, "key")) {
        if (w.size() != 2) return error("key takes one key name");
        KeyChord chord;
        if (!parseKeyChord(w[1], chord)) return error("unknown key: " + std::string(w[1]));
        c.kind = CommandKind::Key;
        c.vk = chord.vk;
        c.modifiers = chord.modifiers;
        return c;
    }
    if (lowerEquals(name, "dump")) return noArguments(CommandKind::Dump, w);
    if (lowerEquals(name, "texts")) return noArguments(CommandKind::Texts, w);
    if (lowerEquals(name, "screenshot")) {
        c.kind = CommandKind::Screenshot;
        // Unlike typed text, a path loses the blanks around it but keeps those inside: "screenshot
        // a b.png " gives "a b.png".
        c.text = std::string(trimmed(restOfLine(line, name.size())));
        if (c.text.empty()) return error("screenshot takes PATH");
        return c;
    }
    return error("unknown command: " + std::string(name));
}

} // namespace w16
