/*
 * Checks how an execute string, a run of bracketed commands, becomes a list of commands or is
 * refused as a whole. Two tables drive parseExecuteString: one pairs a text with the commands it
 * must give, the other holds texts that must give nothing. Further tests build strings at the
 * length and count limits and one with a zero inside, and the last covers ParseNumber by itself.
 * The parser is called directly, so no platform instance or drive is set up.
 */
#include "services/progman/exec_command.h"

#include <gtest/gtest.h>

using namespace w16::progman;

struct Parsed {
    const char* text;
    std::vector<std::pair<CommandKind, std::vector<std::string>>> commands;
};

class ExecuteStringParses : public ::testing::TestWithParam<Parsed> {};

TEST_P(ExecuteStringParses, IntoItsCommands) {
    auto parsed = parseExecuteString(GetParam().text);
    ASSERT_TRUE(parsed) << GetParam().text;
    // Stops here on a differing count, since the loop below indexes the expected list by the
    // parsed one's size.
    ASSERT_EQ(parsed->size(), GetParam().commands.size());
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        EXPECT_EQ((*parsed)[i].kind, GetParam().commands[i].first) << GetParam().text;
        EXPECT_EQ((*parsed)[i].args, GetParam().commands[i].second) << GetParam().text;
    }
}

// Command names match in either case, a quoted parameter keeps its comma and parentheses, and an
// empty parameter still counts: x.exe followed by three commas gives x.exe and two empty strings
// before the 2.
INSTANTIATE_TEST_SUITE_P(
    InstallerAndPlatformSyntax, ExecuteStringParses,
    ::testing::Values(
        Parsed{"[creategroup(Quorvane, qvn)]", {{CommandKind::CreateGroup, {"Quorvane", "qvn"}}}},
        Parsed{"[DeleteItem(Quorvane)]", {{CommandKind::DeleteItem, {"Quorvane"}}}},
        Parsed{"[AddItem(C:\\QVN\\VANT.EXE, Quorvane )]",
               {{CommandKind::AddItem, {"C:\\QVN\\VANT.EXE", "Quorvane"}}}},
        // Blanks inside a parameter stay; those around it go.
        Parsed{"[AddItem(C:\\QVN\\ZEPHED.EXE  README.DOC, Read Me, C:\\QVN\\VANTRM.ICO )]",
               {{CommandKind::AddItem,
                 {"C:\\QVN\\ZEPHED.EXE  README.DOC", "Read Me", "C:\\QVN\\VANTRM.ICO"}}}},
        Parsed{"  [ShowGroup( \"A, (B)\" ,7)] [RELOAD] [exitprogman()]\n",
               {{CommandKind::ShowGroup, {"A, (B)", "7"}},
                {CommandKind::Reload, {}},
                {CommandKind::ExitProgman, {}}}},
        Parsed{"[AddItem(x.exe,,,2,10,20,C:\\,0,1)]",
               {{CommandKind::AddItem, {"x.exe", "", "", "2", "10", "20", "C:\\", "0", "1"}}}},
        Parsed{"[ReplaceItem(Read Me)][AddItem(a.exe)]",
               {{CommandKind::ReplaceItem, {"Read Me"}}, {CommandKind::AddItem, {"a.exe"}}}}));

class ExecuteStringRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(ExecuteStringRefused, AsMalformed) {
    EXPECT_FALSE(parseExecuteString(GetParam())) << GetParam();
}

// The AddItem ending in 6 has ten parameters, one more than the longest accepted above.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ExecuteStringRefused,
    ::testing::Values("", "   ", "CreateGroup(x)", "[CreateGroup(x)", "[CreateGroup(x]",
                      "[Frobnicate(x)]", "[CreateGroup()]", "[CreateGroup(a,b,c)]",
                      "[ShowGroup(x)]", "[ShowGroup(x, seven)]", "[AddItem()]",
                      "[AddItem(a,b,c,notanumber)]", "[AddItem(a,b,c,1,2,3,d,4,5,6)]",
                      "[DeleteItem(\"open)]", "[DeleteItem(a\"b)]", "[DeleteItem(a\tb)]",
                      "[CreateGroup(x)] junk", "[[CreateGroup(x)]]", "[DeleteGroup(a)(b)]"));

TEST(ExecuteString, RefusesOverlongParametersAndStrings) {
    EXPECT_TRUE(parseExecuteString("[DeleteItem(" + std::string(kMaxArgLength, 'x') + ")]"));
    EXPECT_FALSE(parseExecuteString("[DeleteItem(" + std::string(kMaxArgLength + 1, 'x') + ")]"));
    std::string many;
    // Counting up to and including kMaxCommands appends one command more than the limit allows.
    for (std::size_t i = 0; i <= kMaxCommands; ++i)
        many += "[Reload]";
    EXPECT_FALSE(parseExecuteString(many));
}

TEST(ExecuteString, EndsAtTheTerminatingZero) {
    // The length is given because a plain literal would end at its first zero: 23 characters of
    // command, the zero, 8 of garbage and the literal's own zero make 33.
    std::string text("[DeleteGroup(Quorvane)]\0[garbage", 33);
    auto parsed = parseExecuteString(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size(), 1u);
}

TEST(ParseNumber, TakesSignedDecimalsOnly) {
    EXPECT_EQ(ParseNumber("12"), 12);
    EXPECT_EQ(ParseNumber("-3"), -3);
    EXPECT_FALSE(ParseNumber(""));
    EXPECT_FALSE(ParseNumber("-"));
    EXPECT_FALSE(ParseNumber("1x"));
    EXPECT_FALSE(ParseNumber("99999"));
}
