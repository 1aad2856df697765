// Program Manager's execute strings: "[CreateGroup(Quorvane, qvn)][ShowGroup(Quorvane,1)]".
//
// Several bracketed commands may follow one another (blanks between them are fine); the
// parameters are separated by commas, blanks around each are dropped, a parameter in
// double quotes keeps everything inside (commas and parentheses too). Command names are
// matched without regard to case. The string ends at its first zero byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::progman {

enum class CommandKind {
    CreateGroup,
    ShowGroup,
    AddItem,
    DeleteItem,
    ReplaceItem,
    DeleteGroup,
    Reload,
    ExitProgman,
};

struct ExecCommand {
    CommandKind kind = CommandKind::Reload;
    std::vector<std::string> args; // as written, trimmed and unquoted
};

constexpr std::size_t kMaxExecuteLength = 65536;
constexpr std::size_t kMaxCommands = 256;
constexpr std::size_t kMaxArgLength = 255;

// The commands of an execute string, or nullopt when any of them is malformed: unknown
// name, wrong number of parameters, a number parameter that is not a number, control
// characters, an unterminated quote or bracket, text over the bounds above.
std::optional<std::vector<ExecCommand>> parseExecuteString(std::string_view text);

// A parameter read as a decimal number (an optional sign, then digits); nullopt otherwise.
std::optional<int> ParseNumber(const std::string& text);

} // namespace w16::progman
