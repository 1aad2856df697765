// An automation command: one line of the script, parsed.
//
// Lines are "advance MS", "move X Y", "down|up|click X Y [left|right|middle]",
// "dblclick X Y", "key NAME", "type TEXT", "dump", "texts", "screenshot PATH",
// "echo TEXT". Empty lines and lines starting with '#' are no command.
#pragma once

#include "backends/backend.h"

#include <string>
#include <string_view>
#include <variant>

namespace w16 {

enum class CommandKind : std::uint8_t {
    Advance,
    Move,
    Down,
    Up,
    Click,
    DoubleClick,
    Key,
    Type,
    Dump,
    Texts,
    Screenshot,
    Echo
};

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

struct Command {
    CommandKind kind = CommandKind::Echo;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    DWORD ms = 0;
    WORD vk = 0;
    unsigned modifiers = kNoModifier;
    std::string text; // type: 8-bit characters; echo: as written; screenshot: the path
};

struct NoCommand {};  // an empty line or a comment
struct CommandError { // what is wrong with the line
    std::string message;
};

using ParsedLine = std::variant<NoCommand, Command, CommandError>;

ParsedLine ParseCommand(std::string_view line);

// A key name with optional ctrl+, shift+, alt+ prefixes (any case, any order).
struct KeyChord {
    WORD vk = 0;
    unsigned modifiers = kNoModifier;
};
bool parseKeyChord(std::string_view text, KeyChord& out);

} // namespace w16
