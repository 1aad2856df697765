/*
 * Checks how program items become desktop entries with icons, from the text of an entry to the
 * files left in the applications directory. The first tests compare strings built from names and
 * commands, the icon tests put files under the drive C directory and compare pixels, and the later
 * ones write, remove and synchronise entries or hand damaged bytes to the icon decoder. Tests that
 * resolve DOS paths or write entries set up a ProgmanEnvironment first, because the directories
 * they use come from it.
 */
#include "progman_env.h"
#include "services/progman/desktop_entries.h"
#include "services/progman/icon_image.h"
#include "vant_icon.h"

#include <gtest/gtest.h>

using namespace w16::progman;
using w16::testing::ProgmanEnvironment;
using w16::testing::readHostFile;

TEST(DesktopEntry, StemsAreLowerCaseWordsJoinedByDashes) {
    EXPECT_EQ(EntryStem("Quorvane", "Read Me"), "w16-quorvane-read-me");
    // A run of blanks or punctuation gives one dash, and none is left at the end of a part: "Main
    // Group!" becomes main-group, so the join has no double dash.
    EXPECT_EQ(EntryStem("Main Group!", "Using  QVN"), "w16-main-group-using-qvn");
    // A part without letters or digits falls back to "item". No slash or dot gets into the stem,
    // so such names cannot lead out of the directory.
    EXPECT_EQ(EntryStem("../..", "/etc"), "w16-item-etc");
}

TEST(DesktopEntry, ExecQuotesEveryArgumentAndEscapesWhatTheFormatReserves) {
    DesktopMirror m;
    m.launcher = "/opt/w16 bin/w16-launch";
    m.driveC = "/home/u/c";
    ProgramItem item;
    // One backslash is doubled by the quoting and again as a value, so it ends up as four; $ ends
    // up behind two. The two blanks survive because the whole command travels as a single argument
    // after "--".
    item.command = "C:\\QVN\\ZEPHED.EXE  \"$HOME\" 100%";
    item.workingDir = "C:\\QVN";
    // Quote level: \ " $ ` get a backslash; value level: backslashes doubled, % doubled.
    EXPECT_EQ(ExecLine(m, item),
              "\"/opt/w16 bin/w16-launch\" \"--drive-c\" \"/home/u/c\" \"--dir\" \"C:\\\\\\\\QVN\" "
              "\"--\" \"C:\\\\\\\\QVN\\\\\\\\ZEPHED.EXE  \\\\\"\\\\$HOME\\\\\" 100%%\"");
}

TEST(DesktopEntry, NamesTheItemAndItsGroupAsACategory) {
    ProgmanEnvironment env;
    ProgramGroup g;
    g.name = "Quorvane";
    ProgramItem item;
    item.name = "Caf\xE9 Rates"; // Windows-1252 in, UTF-8 out
    item.command = "C:\\QVN\\VANT.EXE";
    std::string text = EntryText(env.mirror(), g, item, "/x/w16-quorvane-cafe-rates.png");
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the header is the first line.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    // The leading newline ties the key to the start of a line; without it "Name=" would also match
    // inside "GenericName=".
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nName=Caf\xC3\xA9 Rates\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=/x/w16-quorvane-cafe-rates.png\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=X-quorvane;\n"), std::string::npos);
}

TEST(DesktopEntry, IconComesFromTheItemsIcoFileElseTheDefault) {
    ProgmanEnvironment env;
    std::filesystem::create_directories(env.driveC() + "/QVN");
    std::filesystem::copy_file(W16_PROGMAN_TEST_ICO, env.driveC() + "/QVN/VANTRM.ICO");
    ProgramItem item;
    item.command = "C:\\QVN\\ZEPHED.EXE README.DOC";
    item.iconPath = "C:\\QVN\\VANTRM.ICO";
    RgbaImage icon = ItemIcon(item);
    // Must hold before the pixels are indexed: 3 * 32 + 3 = 99 is row 3, column 3 only in an image
    // 32 wide.
    ASSERT_EQ(icon.width, 32);
    EXPECT_EQ(icon.pixels[0], 0u);                   // transparent corner
    EXPECT_EQ(icon.pixels[3 * 32 + 3], 0xFF000080u); // the navy title bar
    item.iconPath = "C:\\QVN\\MISSING.ICO";
    RgbaImage fallback = ItemIcon(item);
    EXPECT_EQ(fallback.pixels, DefaultItemIcon().pixels);
}

struct ProgramIconCase {
    const char* command;
    const char* iconPath;
    int iconIndex;
    bool vants; // VANT's envelope, else the default icon
};

TEST(DesktopEntry, AnItemWithoutAnIcoFileShowsItsProgramsOwnIcon) {
    ProgmanEnvironment env;
    std::filesystem::create_directories(env.driveC() + "/QVN");
    std::filesystem::copy_file(W16_VANT_EXE, env.driveC() + "/QVN/VANT.EXE");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // an icon is looked for in it.
    std::ofstream(env.driveC() + "/QVN/README.DOC") << "text";
    // The second case needs a lookup that ignores case and cuts off the arguments. In the last one
    // the icon path names a file without icons, and the command's program is not tried in its
    // stead.
    const ProgramIconCase cases[] = {
        {"C:\\QVN\\VANT.EXE", "", 0, true},
        {"c:\\qvn\\vant.exe /c 12", "", 0, true},
        {"C:\\QVN\\ZEPHED.EXE", "C:\\QVN\\VANT.EXE", 0, true}, // the icon path names it
        {"C:\\QVN\\VANT.EXE", "", 7, true},                        // no icon 7: the first
        {"C:\\QVN\\MISSING.EXE", "", 0, false},
        {"C:\\QVN\\README.DOC", "", 0, false},                     // not a program
        {"C:\\QVN\\VANT.EXE", "C:\\QVN\\README.DOC", 0, false},
    };
    const std::vector<std::uint32_t> envelope = w16::testing::VantIconPixels();
    for (const ProgramIconCase& c : cases) {
        ProgramItem item;
        item.command = c.command;
        item.iconPath = c.iconPath;
        item.iconIndex = c.iconIndex;
        RgbaImage icon = ItemIcon(item);
        EXPECT_EQ(icon.pixels, c.vants ? envelope : DefaultItemIcon().pixels)
            << c.command << " / " << c.iconPath;
    }
}

TEST(DesktopEntry, WrittenWithAPngAndRemovedAgain) {
    ProgmanEnvironment env;
    ProgramGroup g;
    g.name = "Quorvane";
    ProgramItem item;
    item.name = "Quorvane";
    item.command = "C:\\QVN\\VANT.EXE";
    DesktopMirror m = env.mirror();
    ASSERT_TRUE(WriteEntry(m, g, item));
    std::string png = readHostFile(env.applications() + "/w16-quorvane-quorvane.png");
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with the byte 0x89 followed by these three letters, hence the offset of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Gets just the two names, so it has to arrive at the same stem that WriteEntry used,
    // w16-quorvane-quorvane, and take away both the entry and its image.
    RemoveEntry(m, "Quorvane", "Quorvane");
    EXPECT_TRUE(std::filesystem::is_empty(env.applications()));
}

TEST(DesktopEntry, SyncRemovesEntriesOfItemsThatAreGone) {
    ProgmanEnvironment env;
    DesktopMirror m = env.mirror();
    ProgramGroup g;
    g.name = "G";
    g.items.resize(2);
    g.items[0].name = "A";
    g.items[0].command = "A.EXE";
    g.items[1].name = "B";
    g.items[1].command = "B.EXE";
    SyncEntries(m, {g});
    g.items.pop_back();
    // This name lacks the w16- prefix of the stems, so synchronising must leave the file alone
    // even though no item belongs to it.
    std::FILE* other = std::fopen((env.applications() + "/someone-else.desktop").c_str(), "w");
    std::fclose(other);
    SyncEntries(m, {g});
    EXPECT_TRUE(std::filesystem::exists(env.applications() + "/w16-g-a.desktop"));
    EXPECT_FALSE(std::filesystem::exists(env.applications() + "/w16-g-b.desktop"));
    EXPECT_FALSE(std::filesystem::exists(env.applications() + "/w16-g-b.png"));
    EXPECT_TRUE(std::filesystem::exists(env.applications() + "/someone-else.desktop"));
}

TEST(DesktopMirror, IsOffWithW16NoDesktop) {
    ProgmanEnvironment env;
    ::setenv("W16_NO_DESKTOP", "1", 1);
    // EXPECT lets the test run on after a failure, so the variable is still unset; it belongs to
    // the whole process and would otherwise outlive this test.
    EXPECT_FALSE(DesktopMirrorFromEnvironment().enabled);
    ::unsetenv("W16_NO_DESKTOP");
}

TEST(IcoFile, MalformedBytesAreRefused) {
    std::vector<std::uint8_t> good;
    {
        std::string bytes = readHostFile(W16_PROGMAN_TEST_ICO);
        good.assign(bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(DecodeIcoFile(good, 0));
    // The decoder refuses an index the file does not have, whereas ItemIcon shows a program's
    // first icon in that case.
    EXPECT_FALSE(DecodeIcoFile(good, 1));
    auto truncated = good;
    truncated.resize(good.size() / 2);
    EXPECT_FALSE(DecodeIcoFile(truncated, 0));
    auto badOffset = good;
    // The header takes 6 bytes and the image offset sits 12 bytes into the directory entry, so it
    // starts at byte 18, low byte first. The two writes make its lower half 0xFFFF, or 65535.
    badOffset[18] = 0xFF;
    badOffset[19] = 0xFF;
    EXPECT_FALSE(DecodeIcoFile(badOffset, 0));
    EXPECT_FALSE(DecodeIcoFile({}, 0));
}
