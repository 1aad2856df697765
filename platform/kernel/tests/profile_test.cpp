#include "kernel/atomic_file.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <cstring>
#include <string>

using namespace w16;
using w16testing::KernelTest;

namespace {

const char* kVantIni = "; settings of the rate program\r\n"
                       "[VANT]\r\n"
                       "ClassType = 604\r\n"
                       "Choice=33002   \r\n"
                       "  Pounds\t=\t 2 \r\n"
                       "Quoted=\"  spaced  \"\r\n"
                       "Empty=\r\n"
                       "garbage line without equals\r\n"
                       ";Commented=1\r\n"
                       "Number=12abc\r\n"
                       "Negative=-5\r\n"
                       "[ToolTips]\r\n"
                       "Delay=500\r\n"
                       "[vant]\r\n"
                       "ClassType=999\r\n"
                       "Later=1\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    int size;
    const char* expected;
    int count;
};

class ProfileRead : public KernelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsValuesByTheReadingRules) {
    put("WINDOWS/VANT.INI", kVantIni);
    const ReadCase& c = GetParam();
    char buffer[65];
    std::memset(buffer, '#', sizeof buffer);
    int n = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, "vant.ini");
    EXPECT_EQ(n, c.count);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    ::testing::Values(
        ReadCase{"VANT", "ClassType", "", 64, "604", 3}, // blanks around '='
        ReadCase{"vant", "CLASSTYPE", "", 64, "604", 3}, // case of both names
        ReadCase{"VANT", "Choice", "", 64, "33002", 5},  // trailing blanks
        ReadCase{"VANT", "Pounds", "", 64, "2", 1},      // tabs and leading blanks
        ReadCase{"VANT", "Quoted", "", 64, "  spaced  ", 10},
        ReadCase{"VANT", "Empty", "dflt", 64, "", 0},         // present but empty
        ReadCase{"VANT", "Missing", "dflt  ", 64, "dflt", 4}, // default, trailing blanks dropped
        ReadCase{"VANT", "Missing", nullptr, 64, "", 0},
        ReadCase{"VANT", "Commented", "no", 64, "no", 2}, // comment lines are not keys
        ReadCase{"VANT", "Later", "no", 64, "no", 2},     // only the first [VANT] counts
        ReadCase{"Nowhere", "Delay", "x", 64, "x", 1},
        ReadCase{"ToolTips", "Delay", "", 64, "500", 3},
        ReadCase{"VANT", "Choice", "", 3, "33", 2}, // cut to size - 1
        ReadCase{"VANT", "Choice", "", 1, "", 0}));

TEST_F(KernelTest, MissingFileGivesTheDefault) {
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("VANT", "Key", "fallback", buffer, sizeof buffer, "NONE.INI"),
              8);
    EXPECT_STREQ(buffer, "fallback");
    EXPECT_EQ(GetPrivateProfileInt("VANT", "Key", 77, "NONE.INI"), 77u);
    EXPECT_FALSE(exists("WINDOWS/NONE.INI"));
}

TEST_F(KernelTest, IntegersFollowTheAtoiRule) {
    put("WINDOWS/VANT.INI", kVantIni);
    EXPECT_EQ(GetPrivateProfileInt("VANT", "ClassType", 0, "VANT.INI"), 604u);
    EXPECT_EQ(GetPrivateProfileInt("VANT", "Number", 0, "VANT.INI"), 12u);
    EXPECT_EQ(GetPrivateProfileInt("VANT", "garbage", 5, "VANT.INI"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("VANT", "Quoted", 5, "VANT.INI"), 0u); // present, not a number
    EXPECT_EQ(GetPrivateProfileInt("VANT", "Negative", 5, "VANT.INI"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("ToolTips", "Missing", 34012, "VANT.INI"), 34012u);
}

TEST_F(KernelTest, NullSectionListsSectionsAndNullKeyListsKeys) {
    put("WINDOWS/VANT.INI", kVantIni);
    char buffer[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "VANT.INI");
    EXPECT_EQ(n, 14);
    EXPECT_EQ(std::string(buffer, 15), std::string("VANT\0ToolTips\0\0", 15));
    n = GetPrivateProfileString("tooltips", nullptr, "", buffer, sizeof buffer, "VANT.INI");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buffer, 7), std::string("Delay\0\0", 7));
    // Too small: the list is cut, ends in two zeros and counts size - 2.
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer, 8, "VANT.INI");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buffer, 8), std::string("VANT\0T\0\0", 8));
    n = GetPrivateProfileString("Nowhere", nullptr, "", buffer, sizeof buffer, "VANT.INI");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

struct WriteCase {
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after; // nullptr: no file
};

class ProfileWrite : public KernelTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheLinesItMust) {
    const WriteCase& c = GetParam();
    if (c.before) put("WINDOWS/TEST.INI", c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "TEST.INI"));
    if (!c.after) {
        EXPECT_FALSE(exists("WINDOWS/TEST.INI"));
        return;
    }
    EXPECT_EQ(get("WINDOWS/TEST.INI"), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    ::testing::Values(
        // A write creates file and section.
        WriteCase{nullptr, "VANT", "Pounds", "2", "[VANT]\r\nPounds=2\r\n"},
        // Replaces a value in place, keeping comments, other keys and the file's LF endings.
        WriteCase{"; c\n[A]\nx = 1\ny=2\n", "a", "X", "9", "; c\n[A]\nx=9\ny=2\n"},
        // A new key goes at the end of its section, before the blank line that separates.
        WriteCase{"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
                  "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        // A new section is appended after a blank line; a file without a final newline gets one.
        WriteCase{"[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        // NULL value deletes the key.
        WriteCase{"[A]\r\nx=1\r\ny=2\r\n", "A", "x", nullptr, "[A]\r\ny=2\r\n"},
        // NULL key deletes the whole section, every copy of it.
        WriteCase{"[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n", "a", nullptr, nullptr,
                  "[B]\r\ny=2\r\n"},
        // Deleting what is not there leaves a missing file missing.
        WriteCase{nullptr, "A", "x", nullptr, nullptr},
        // Blanks around the key and value are dropped; a value stops at a line break.
        WriteCase{"[A]\r\n", "A", "  k  ", "v1\r\n[B]", "[A]\r\nk=v1\r\n"}));

TEST_F(KernelTest, WritesRefuseNamesThatWouldBreakTheFile) {
    EXPECT_FALSE(WritePrivateProfileString("A]B", "k", "v", "T.INI"));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=1", "v", "T.INI"));
    EXPECT_FALSE(WritePrivateProfileString("A", "k\nx", "v", "T.INI"));
    EXPECT_FALSE(WritePrivateProfileString("A", "", "v", "T.INI"));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "T.INI"));
    EXPECT_FALSE(exists("WINDOWS/T.INI"));
}

TEST_F(KernelTest, FullPathsAndWinIni) {
    ASSERT_TRUE(WritePrivateProfileString("REMOVE", "RemoveFrom", "C:\\QVN", "C:\\QVN.INI"));
    EXPECT_TRUE(exists("QVN.INI"));
    ASSERT_TRUE(WriteProfileString("Desktop", "Wallpaper", "none"));
    EXPECT_EQ(get("WINDOWS/WIN.INI"), "[Desktop]\r\nWallpaper=none\r\n");
    char buffer[16];
    EXPECT_EQ(GetProfileString("desktop", "wallpaper", "", buffer, sizeof buffer), 4);
    EXPECT_EQ(GetProfileInt("Desktop", "TileWallpaper", 3), 3u);
}

TEST_F(KernelTest, ReadsSeeAChangeMadeBehindTheirBack) {
    char buffer[16];
    put("WINDOWS/X.INI", "[A]\nk=1\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "X.INI"), 1u);
    put("WINDOWS/X.INI", "[A]\nk=22\n"); // same file, new size
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "X.INI"), 22u);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "333", "X.INI"));
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, "X.INI"), 3);
}

TEST_F(KernelTest, FailedWriteLeavesTheOldFile) {
    const std::string old = "[VANT]\r\nPounds=1\r\nOunces=4\r\n";
    put("WINDOWS/VANT.INI", old);
    failReplacementWritesAfter(10); // the disk fills up in the middle of the new content
    EXPECT_FALSE(WritePrivateProfileString("VANT", "Pounds", "2", "VANT.INI"));
    failReplacementWritesAfter(std::nullopt);
    EXPECT_EQ(get("WINDOWS/VANT.INI"), old);
    // No temporary file is left behind.
    std::size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(host("WINDOWS")))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(GetPrivateProfileInt("VANT", "Pounds", 0, "VANT.INI"), 1u);
}

TEST_F(KernelTest, ReadOnlyProfileIsNotReplaced) {
    put("WINDOWS/RO.INI", "[A]\r\nk=1\r\n");
    ASSERT_EQ(_dos_setfileattr("C:\\WINDOWS\\RO.INI", _A_RDONLY), 0u);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", "RO.INI"));
    EXPECT_EQ(get("WINDOWS/RO.INI"), "[A]\r\nk=1\r\n");
}

TEST_F(KernelTest, JunkProfilesReadWithoutError) {
    std::string junk;
    for (unsigned i = 0; i < (1u << 20); ++i)
        junk += static_cast<char>((i * 7919u) % 251 + 1);
    junk += "\n[A]\nk=found";
    put("WINDOWS/JUNK.INI", junk);
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, "JUNK.INI"), 5);
    EXPECT_STREQ(buffer, "found");
}

} // namespace
