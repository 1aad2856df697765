// Script lines as commands: what each line means, and what is wrong with bad ones.
#include "automation/command.h"

#include <w16/vkeys.h>

#include <gtest/gtest.h>

namespace w16 {
namespace {

// One script line and the command it must parse to. Lines that name no button, even a move, expect
// Left, so the default is checked along with the rest.
struct GoodLine {
    const char* line;
    CommandKind kind;
    int x, y;
    MouseButton button;
};

class PointerCommands : public ::testing::TestWithParam<GoodLine> {};

// The parser answers with a variant, so the ASSERT has to come before std::get, which would throw
// on an error or a skipped line and hide which line failed.
TEST_P(PointerCommands, GiveThePointAndTheButton) {
    const GoodLine& g = GetParam();
    ParsedLine p = ParseCommand(g.line);
    ASSERT_TRUE(std::holds_alternative<Command>(p)) << g.line;
    const Command& c = std::get<Command>(p);
    EXPECT_EQ(c.kind, g.kind);
    EXPECT_EQ(c.x, g.x);
    EXPECT_EQ(c.y, g.y);
    EXPECT_EQ(c.button, g.button);
}

// The spaced-out click shows that runs of blanks and tabs separate words and that a carriage
// return at the end is ignored. LEFT shows that button names match in either case, and -5 that a
// point may lie off the screen.
INSTANTIATE_TEST_SUITE_P(
    Lines, PointerCommands,
    ::testing::Values(GoodLine{"move 10 20", CommandKind::Move, 10, 20, MouseButton::Left},
                      GoodLine{"down 1 2", CommandKind::Down, 1, 2, MouseButton::Left},
                      GoodLine{"down 1 2 right", CommandKind::Down, 1, 2, MouseButton::Right},
                      GoodLine{"up 3 4 middle", CommandKind::Up, 3, 4, MouseButton::Middle},
                      GoodLine{"click 5 6 LEFT", CommandKind::Click, 5, 6, MouseButton::Left},
                      GoodLine{"  click\t7   8  \r", CommandKind::Click, 7, 8, MouseButton::Left},
                      GoodLine{"dblclick 9 10", CommandKind::DoubleClick, 9, 10, MouseButton::Left},
                      GoodLine{"move -5 0", CommandKind::Move, -5, 0, MouseButton::Left}));

// The first string is the script line, the second a fragment that the error message must contain.
class BadLines : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadLines, AreErrorsThatSayWhy) {
    auto [line, expected] = GetParam();
    ParsedLine p = ParseCommand(line);
    ASSERT_TRUE(std::holds_alternative<CommandError>(p)) << line;
    // A search, not a comparison: "unknown key" is enough for "key hyper+a", whatever the message
    // adds after it.
    EXPECT_NE(std::get<CommandError>(p).message.find(expected), std::string::npos)
        << std::get<CommandError>(p).message;
}

// Numbers must be used up whole: 2x and 10ms are refused, not read as 2 and 10. A point also has a
// range, which 99999 exceeds, a modifier may not be given twice, and dblclick takes no button
// word.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLines,
    ::testing::Values(
        std::pair{"jump 1 2", "unknown command: jump"}, std::pair{"click 1", "click takes X Y"},
        std::pair{"click 1 2 left extra", "click takes X Y"}, std::pair{"click a 2", "bad point"},
        std::pair{"click 1 2x", "bad point"}, std::pair{"click 99999 2", "bad point"},
        std::pair{"click 1 2 thumb", "bad button: thumb"},
        std::pair{"dblclick 1 2 right", "dblclick takes X Y"},
        std::pair{"advance", "advance takes MS"}, std::pair{"advance -5", "bad time"},
        std::pair{"advance 10ms", "bad time"}, std::pair{"key", "key takes one key name"},
        std::pair{"key F13", "unknown key: F13"}, std::pair{"key ctrl+ctrl+a", "unknown key"},
        std::pair{"key hyper+a", "unknown key"}, std::pair{"dump now", "dump takes no arguments"},
        std::pair{"screenshot", "screenshot takes PATH"}));

TEST(SkippedLines, AreEmptyBlankOrComments) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "\n"})
        EXPECT_TRUE(std::holds_alternative<NoCommand>(ParseCommand(line))) << '"' << line << '"';
}

// Only the single blank after the command word is a separator, so two spaces after echo leave one
// in the text. A # counts as a comment only at the start of a line, and the final carriage return
// goes while the space before it stays.
TEST(TextCommands, KeepTheRestOfTheLineAsWritten) {
    Command echo = std::get<Command>(ParseCommand("echo  two  spaces # not a comment \r"));
    EXPECT_EQ(echo.kind, CommandKind::Echo);
    EXPECT_EQ(echo.text, " two  spaces # not a comment ");
    Command type = std::get<Command>(ParseCommand("type Hello, World"));
    EXPECT_EQ(type.kind, CommandKind::Type);
    EXPECT_EQ(type.text, "Hello, World");
    // A bare type is a valid command with nothing to type, unlike a bare key, which is an error.
    Command empty = std::get<Command>(ParseCommand("type"));
    EXPECT_EQ(empty.text, "");
}

// The script is UTF-8 and the text 8-bit: C3 A9 becomes E9 and E2 82 AC becomes 80. D0 96 and the
// four bytes of the emoji vanish whole, leaving no placeholder.
TEST(TextCommands, TypeOnlyWhatTheEightBitSetHas) {
    // é and € are in the set; the Cyrillic letter and the emoji are not; a stray byte is dropped.
    Command c = std::get<Command>(
        ParseCommand("type caf\xC3\xA9 \xE2\x82\xAC\xD0\x96\xF0\x9F\x98\x80!\xFF"));
    EXPECT_EQ(c.text, "caf\xE9 \x80!");
}

TEST(AdvanceAndScreenshot, TakeTheirArgument) {
    Command a = std::get<Command>(ParseCommand("advance 1500"));
    EXPECT_EQ(a.kind, CommandKind::Advance);
    EXPECT_EQ(a.ms, 1500u);
    // A path may hold blanks inside, but the one at its end is trimmed, where echo would keep it.
    Command s = std::get<Command>(ParseCommand("screenshot out dir/shot.png "));
    EXPECT_EQ(s.kind, CommandKind::Screenshot);
    EXPECT_EQ(s.text, "out dir/shot.png");
}

// A chord as scripts write it, with the virtual key and the modifier bits expected from it.
struct ChordCase {
    const char* text;
    WORD vk;
    unsigned modifiers;
};

class KeyChords : public ::testing::TestWithParam<ChordCase> {};

TEST_P(KeyChords, NameTheKeyAndItsModifiers) {
    const ChordCase& k = GetParam();
    KeyChord chord;
    ASSERT_TRUE(parseKeyChord(k.text, chord)) << k.text;
    EXPECT_EQ(chord.vk, k.vk) << k.text;
    EXPECT_EQ(chord.modifiers, k.modifiers) << k.text;
}

// Letters and digits give their upper-case character code, so "a" is 'A' and "7" is '7'. Names and
// modifiers match in either case, and modifiers combine as bits, so their order does not matter.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyChords,
    ::testing::Values(ChordCase{"F1", VK_F1, 0}, ChordCase{"f12", VK_F12, 0},
                      ChordCase{"TAB", VK_TAB, 0}, ChordCase{"return", VK_RETURN, 0},
                      ChordCase{"ESCAPE", VK_ESCAPE, 0}, ChordCase{"BACK", VK_BACK, 0},
                      ChordCase{"DELETE", VK_DELETE, 0}, ChordCase{"INSERT", VK_INSERT, 0},
                      ChordCase{"SPACE", VK_SPACE, 0}, ChordCase{"LEFT", VK_LEFT, 0},
                      ChordCase{"RIGHT", VK_RIGHT, 0}, ChordCase{"UP", VK_UP, 0},
                      ChordCase{"DOWN", VK_DOWN, 0}, ChordCase{"HOME", VK_HOME, 0},
                      ChordCase{"END", VK_END, 0}, ChordCase{"PRIOR", VK_PRIOR, 0},
                      ChordCase{"NEXT", VK_NEXT, 0}, ChordCase{"a", 'A', 0}, ChordCase{"7", '7', 0},
                      ChordCase{"alt+f4", VK_F4, kAlt},
                      ChordCase{"ctrl+shift+home", VK_HOME, kCtrl | kShift},
                      ChordCase{"Shift+Alt+Ctrl+x", 'X', kCtrl | kShift | kAlt}));

} // namespace
} // namespace w16
