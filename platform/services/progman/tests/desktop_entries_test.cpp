/*
 * Checks how program items become desktop entries on the host: the file stems, the escaped Exec
 * line, names in UTF-8, menu categories, and icons written as PNG files in several sizes. The
 * first tests compare generated text and pixels directly, while later ones write entries through
 * the mirror of a ProgmanEnvironment and look at the files it leaves. Two tests hand a
 * deliberately awkward item to the host's own tools and are skipped where those are not installed.
 * The last ones cover the switch that turns the mirror off and the refusal of damaged icon files.
 */
#include "progman_env.h"
#include "services/progman/desktop_entries.h"
#include "services/progman/icon_image.h"
#include "services/progman/menu_categories.h"
#include "vant_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace w16::progman;
using w16testing::ProgmanEnvironment;
using w16testing::readHostFile;

// A run of other characters becomes a single dash, and none is left at the ends: "Main Group!"
// gives main-group. A name with nothing usable, like "../..", becomes "item", so no dot or slash
// from a name gets into a file path.
TEST(DesktopEntry, StemsAreLowerCaseWordsJoinedByDashes) {
    EXPECT_EQ(entryStem("Quorvane", "Read Me"), "w16-quorvane-read-me");
    EXPECT_EQ(entryStem("Main Group!", "Using  QVN"), "w16-main-group-using-qvn");
    EXPECT_EQ(entryStem("../..", "/etc"), "w16-item-etc");
}

// Follow one backslash of C:\QVN: the quote level makes it two, the value level four, which the
// C++ literal below writes as eight. A quote becomes a backslash and a quote, then two backslashes
// and a quote. The whole command is one argument, so its two blanks in a row must survive.
TEST(DesktopEntry, ExecQuotesEveryArgumentAndEscapesWhatTheFormatReserves) {
    DesktopMirror m;
    m.launcher = "/opt/w16 bin/w16-launch";
    m.driveC = "/home/u/c";
    ProgramItem item;
    item.command = "C:\\QVN\\ZEPHED.EXE  \"$HOME\" 100% `x`";
    item.workingDir = "C:\\QVN";
    // Quote level: \ " $ ` get a backslash; value level: backslashes doubled, % doubled.
    EXPECT_EQ(
        execLine(m, item),
        "\"/opt/w16 bin/w16-launch\" \"--drive-c\" \"/home/u/c\" \"--dir\" \"C:\\\\\\\\QVN\" "
        "\"--\" \"C:\\\\\\\\QVN\\\\\\\\ZEPHED.EXE  \\\\\"\\\\$HOME\\\\\" 100%% \\\\`x\\\\`\"");
}

// Byte C9 becomes C3 89. Byte 80 is the euro sign in Windows-1252 and must become E2 82 AC; a
// conversion that took the text for Latin-1 would fail here. The tab comes out as a blank.
TEST(DesktopEntry, ExecCarriesTheAnsiCommandInUtf8AndControlCharactersAsBlanks) {
    DesktopMirror m;
    m.launcher = "/l";
    m.driveC = "/c";
    ProgramItem item;
    item.command = "C:\\CAF\xC9\\A.EXE\t\x80";
    item.workingDir = "C:\\CAF\xC9";
    EXPECT_EQ(execLine(m, item),
              "\"/l\" \"--drive-c\" \"/c\" \"--dir\" \"C:\\\\\\\\CAF\xC3\x89\" \"--\" "
              "\"C:\\\\\\\\CAF\xC3\x89\\\\\\\\A.EXE \xE2\x82\xAC\"");
}

TEST(DesktopEntry, NamesTheItemInUtf8WithItsIconAndCategories) {
    ProgmanEnvironment env;
    ProgramGroup g;
    g.name = "Quorvane";
    ProgramItem item;
    item.name = "Caf\xE9 Rates\\1995"; // Windows-1252 in, UTF-8 out; the backslash escaped
    item.command = "C:\\QVN\\VANT.EXE";
    std::string text = entryText(env.mirror(), g, item);
    // Found at position 0, so the header has to be the very start of the text. The searches below
    // include the line breaks on both sides, so that each matches a whole line and not a part of
    // one.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nName=Caf\xC3\xA9 Rates\\\\1995\n"), std::string::npos) << text;
    // The stem keeps ASCII only: the accented letter and the blank after it together make one
    // dash, hence caf-rates.
    EXPECT_NE(text.find("\nIcon=w16-quorvane-caf-rates-1995\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCategories=Office;X-quorvane;\n"), std::string::npos) << text;
}

// The program is taken from the first word, without path and extension and in upper case, so
// "c:\qvn\vant.exe /c 12" is looked up as VANT. Names must match as a whole: VANTSETUP is neither
// VANT nor SETUP and gets the general category, as does an empty command, which has no first word.
TEST(DesktopEntry, CategoriesFollowTheProgramTheItemRuns) {
    ProgmanEnvironment env;
    const struct {
        const char* command;
        const char* categories;
    } cases[] = {
        {"C:\\QVN\\VANT.EXE", "Office;"},
        {"c:\\qvn\\vant.exe /c 12", "Office;"},
        {"C:\\QVN\\ZEPHED.EXE C:\\QVN\\README.DOC", "Utility;TextEditor;"},
        {"A:\\SETUP.EXE", "System;"},
        {"progman", "System;"},
        {"C:\\QVN\\VANT.HLP", "Utility;Documentation;"}, // a help file opens in the viewer
        {"C:\\GAMES\\REVERSI.EXE", "Utility;"},
        {"C:\\QVN\\VANTSETUP.EXE", "Utility;"},
        {"", "Utility;"},
    };
    for (const auto& c : cases) {
        ProgramItem item;
        item.command = c.command;
        EXPECT_EQ(menuCategories(item), c.categories) << c.command;
    }
}

TEST(DesktopEntry, IconComesFromTheItemsIcoFileElseTheDefault) {
    ProgmanEnvironment env;
    std::filesystem::create_directories(env.driveC() + "/QVN");
    std::filesystem::copy_file(W16_PROGMAN_TEST_ICO, env.driveC() + "/QVN/VANTRM.ICO");
    ProgramItem item;
    item.command = "C:\\QVN\\ZEPHED.EXE README.DOC";
    item.iconPath = "C:\\QVN\\VANTRM.ICO";
    RgbaImage icon = itemIcon(item);
    ASSERT_EQ(icon.width, 32);
    EXPECT_EQ(icon.pixels[0], 0u);                   // transparent corner
    // Row 3, column 3 of a 32-pixel-wide image, index 99. The top byte is the opacity, so FF is
    // opaque, while the corner above is 0 throughout.
    EXPECT_EQ(icon.pixels[3 * 32 + 3], 0xFF000080u); // the navy title bar
    // Neither this icon file nor the command's ZEPHED.EXE exists on the test's drive C, so only
    // the default icon is left.
    item.iconPath = "C:\\QVN\\MISSING.ICO";
    RgbaImage fallback = itemIcon(item);
    EXPECT_EQ(fallback.pixels, defaultItemIcon().pixels);
}

// One row of the table below: what the item names, and which of the two possible icons must come
// out.
struct ProgramIconCase {
    const char* command;
    const char* iconPath;
    int iconIndex;
    bool vants; // VANT's envelope, else the default icon
};

// Only VANT.EXE and README.DOC are put on drive C. The envelope in the ZEPHED row can therefore
// come only from the icon path. The last row shows that an icon path naming something other than a
// program gives the default icon, although the command's program has one of its own.
TEST(DesktopEntry, AnItemWithoutAnIcoFileShowsItsProgramsOwnIcon) {
    ProgmanEnvironment env;
    std::filesystem::create_directories(env.driveC() + "/QVN");
    std::filesystem::copy_file(W16_VANT_EXE, env.driveC() + "/QVN/VANT.EXE");
    std::ofstream(env.driveC() + "/QVN/README.DOC") << "text";
    const ProgramIconCase cases[] = {
        {"C:\\QVN\\VANT.EXE", "", 0, true},
        {"c:\\qvn\\vant.exe /c 12", "", 0, true},
        {"C:\\QVN\\ZEPHED.EXE", "C:\\QVN\\VANT.EXE", 0, true}, // the icon path names it
        {"C:\\QVN\\VANT.EXE", "", 7, true},                    // no icon 7: the first
        {"C:\\QVN\\MISSING.EXE", "", 0, false},
        {"C:\\QVN\\README.DOC", "", 0, false}, // not a program
        {"C:\\QVN\\VANT.EXE", "C:\\QVN\\README.DOC", 0, false},
    };
    const std::vector<std::uint32_t> envelope = w16testing::VantIconPixels();
    for (const ProgramIconCase& c : cases) {
        ProgramItem item;
        item.command = c.command;
        item.iconPath = c.iconPath;
        item.iconIndex = c.iconIndex;
        RgbaImage icon = itemIcon(item);
        EXPECT_EQ(icon.pixels, c.vants ? envelope : defaultItemIcon().pixels)
            << c.command << " / " << c.iconPath;
    }
}

// The width and height a PNG's header gives.
std::pair<int, int> pngSize(const std::string& png) {
    // Eight bytes of signature, then the first chunk's length and type, put the width at byte 16
    // and the height at byte 20. The signature's first byte is not a letter, so "PNG" is looked
    // for from the second. Anything shorter than 24 bytes gives 0 by 0, which matches no icon
    // size.
    if (png.size() < 24 || png.substr(1, 3) != "PNG") return {0, 0};
    auto word = [&png](std::size_t at) {
        int v = 0;
        // The highest byte comes first: 0, 0, 1, 0 is 256. The cast keeps bytes above 127 from
        // counting as negative.
        for (std::size_t i = 0; i < 4; ++i)
            v = v * 256 + static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(DesktopEntry, WrittenWithItsIconsInTheThemeAndRemovedAgain) {
    ProgmanEnvironment env;
    ProgramGroup g;
    g.name = "Quorvane";
    ProgramItem item;
    item.name = "Quorvane";
    item.command = "C:\\QVN\\VANT.EXE";
    DesktopMirror m = env.mirror();
    ASSERT_TRUE(writeEntry(m, g, item));
    for (int size : kIconSizes) {
        std::string png = readHostFile(env.icons() + "/" + std::to_string(size) + "x" +
                                       std::to_string(size) + "/apps/w16-quorvane-quorvane.png");
        EXPECT_EQ(pngSize(png), std::make_pair(size, size)) << size;
    }
    // Only the entry is in applications/, and no temporary file is left anywhere.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(env.applications()))
        names.push_back(e.path().filename().string());
    // Comparing the whole list, not just looking for the entry, is what would show a leftover
    // temporary file.
    EXPECT_EQ(names, std::vector<std::string>{"w16-quorvane-quorvane.desktop"});
    // The stem "x" is only there to get the folder of each size from iconPath; exactly one file
    // may be in it.
    for (int size : kIconSizes)
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                                    std::filesystem::path(iconPath(m, "x", size)).parent_path()),
                                std::filesystem::directory_iterator()),
                  1);
    // Takes the group's and the item's names, not the stem, and must remove the icons of all sizes
    // along with the entry.
    removeEntry(m, "Quorvane", "Quorvane");
    EXPECT_TRUE(std::filesystem::is_empty(env.applications()));
    for (int size : kIconSizes)
        EXPECT_FALSE(std::filesystem::exists(iconPath(m, "w16-quorvane-quorvane", size)));
}

TEST(DesktopEntry, TheIconsAreTheItemsPixelsEnlarged) {
    ProgmanEnvironment env;
    ProgramItem item;
    item.command = "C:\\QVN\\NONE.EXE";
    RgbaImage icon = itemIcon(item);
    RgbaImage big = enlargedImage(icon, 4);
    ASSERT_EQ(big.width, 128);
    // Steps of 7 and 5 are no multiples of 4, so the samples fall on different places inside the 4
    // by 4 blocks: x = 5 is the second column of the block made from pixel 1.
    for (int y = 0; y < 128; y += 7)
        for (int x = 0; x < 128; x += 5)
            ASSERT_EQ(big.pixels[y * 128 + x], icon.pixels[(y / 4) * 32 + x / 4]) << x << "," << y;
    // A factor of 0 gives an image without pixels.
    EXPECT_TRUE(enlargedImage(icon, 0).pixels.empty());
}

TEST(DesktopEntry, SyncRemovesEntriesAndIconsOfItemsThatAreGone) {
    ProgmanEnvironment env;
    DesktopMirror m = env.mirror();
    ProgramGroup g;
    g.name = "G";
    g.items.resize(2);
    g.items[0].name = "A";
    g.items[0].command = "A.EXE";
    g.items[1].name = "B";
    g.items[1].command = "B.EXE";
    syncEntries(m, {g});
    ASSERT_TRUE(std::filesystem::exists(iconPath(m, "w16-g-b", 64)));
    // From here on item B is unknown to the group, while its files from the first sync are still
    // there.
    g.items.pop_back();
    std::filesystem::create_directories(env.applications());
    for (const char* name : {"someone-else.desktop", "w16-g-a.png"}) // the second: an old icon
        std::ofstream(env.applications() + "/" + name) << "x";
    // The second sync must remove B's entry and icons and also w16-g-a.png, although item A still
    // exists: an icon does not belong among the entries. The file without the w16- prefix is
    // someone else's and has to stay.
    syncEntries(m, {g});
    EXPECT_TRUE(std::filesystem::exists(env.applications() + "/w16-g-a.desktop"));
    EXPECT_FALSE(std::filesystem::exists(env.applications() + "/w16-g-b.desktop"));
    EXPECT_FALSE(std::filesystem::exists(env.applications() + "/w16-g-a.png"));
    EXPECT_TRUE(std::filesystem::exists(env.applications() + "/someone-else.desktop"));
    for (int size : kIconSizes) {
        EXPECT_TRUE(std::filesystem::exists(iconPath(m, "w16-g-a", size)));
        EXPECT_FALSE(std::filesystem::exists(iconPath(m, "w16-g-b", size)));
    }
}

// An item whose name and command use what the format reserves: ANSI letters, backslashes,
// quotes, $, %, ` and a tab.
ProgramItem awkwardItem() {
    // The two tests with the host's tools share this item, so what the validator accepts is also
    // what the launcher has to carry through.
    ProgramItem item;
    item.name = "Caf\xE9 \\ \"Rates\" 100% $HOME";
    item.command = "C:\\CAF\xC9\\VANT.EXE \"a b\" $HOME 100% `x`\tz";
    item.workingDir = "C:\\CAF\xC9";
    return item;
}

// Returns the output followed by the status from pclose, so one comparison checks both. That is a
// wait status, not the bare exit code: a command that exits with 1 gives "exit 256" on Linux. If
// the command cannot be started the result is empty and differs from "\nexit 0" too.
std::string runCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        out += "\nexit " + std::to_string(::pclose(p));
    }
    return out;
}

TEST(DesktopEntry, TheHostsValidatorAcceptsTheEntry) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils)";
    ProgmanEnvironment env;
    ProgramGroup g;
    g.name = "Caf\xE9";
    DesktopMirror m = env.mirror();
    ASSERT_TRUE(writeEntry(m, g, awkwardItem()));
    std::string entry =
        env.applications() + "/" + entryStem(g.name, awkwardItem().name) + ".desktop";
    // No output at all is expected, so a mere warning from the validator fails the test as well.
    EXPECT_EQ(runCommand("desktop-file-validate '" + entry + "' 2>&1"), "\nexit 0");
}

TEST(DesktopEntry, TheHostsLauncherGivesTheLauncherTheCommandInUtf8) {
    if (std::system("command -v gio >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gio is not installed (Debian libglib2.0-bin)";
    ProgmanEnvironment env;
    // In place of w16-launch: a script that writes its arguments one per line.
    std::string probe = env.scratch().sub("bin") + "/launch probe";
    std::string out = env.scratch().path() + "/args.txt";
    // The arguments go into a .new file that is renamed when complete, so the file waited for
    // below never appears half written. The wait ends after 200 tries of 50 ms, about 10 seconds.
    // The blank in the script's own name checks the quoting of the launcher's path.
    std::ofstream(probe) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out
                         << ".new' && mv '" << out << ".new' '" << out << "'\n";
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    DesktopMirror m = env.mirror();
    m.launcher = probe;
    ProgramGroup g;
    g.name = "G";
    ASSERT_TRUE(writeEntry(m, g, awkwardItem()));
    std::string entry =
        env.applications() + "/" + entryStem(g.name, awkwardItem().name) + ".desktop";
    std::string launched = runCommand("gio launch '" + entry + "' 2>&1");
    ASSERT_EQ(launched, "\nexit 0");
    // gio does not wait for the program: its arguments arrive when the script has run.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        ::usleep(50 * 1000);
    // $HOME and the backquotes must arrive as they were written, not expanded; %% is back to a
    // single % and the tab has become a blank.
    EXPECT_EQ(readHostFile(out), "--drive-c\n" + env.driveC() +
                                     "\n--dir\nC:\\CAF\xC3\x89\n--\n"
                                     "C:\\CAF\xC3\x89\\VANT.EXE \"a b\" $HOME 100% `x` z\n");
}

TEST(DesktopMirror, IsOffWithW16NoDesktop) {
    ProgmanEnvironment env;
    ::setenv("W16_NO_DESKTOP", "1", 1);
    // EXPECT, not ASSERT: the test goes on after a failure, so the variable is removed and does
    // not reach the tests after this one.
    EXPECT_FALSE(desktopMirrorFromEnvironment().enabled);
    ::unsetenv("W16_NO_DESKTOP");
}

TEST(IcoFile, MalformedBytesAreRefused) {
    std::vector<std::uint8_t> good;
    {
        std::string bytes = readHostFile(W16_PROGMAN_TEST_ICO);
        good.assign(bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(decodeIcoFile(good, 0));
    // Index 1 asks for a second image; it is refused, not replaced by the first.
    EXPECT_FALSE(decodeIcoFile(good, 1));
    auto truncated = good;
    truncated.resize(good.size() / 2);
    EXPECT_FALSE(decodeIcoFile(truncated, 0));
    auto badOffset = good;
    // The icon file's header takes 6 bytes, and the image's offset is at byte 12 of the entry
    // after it, so at 18, lowest byte first. FF FF there makes the offset at least 65535, which
    // points past the end of the data.
    badOffset[18] = 0xFF;
    badOffset[19] = 0xFF;
    EXPECT_FALSE(decodeIcoFile(badOffset, 0));
    EXPECT_FALSE(decodeIcoFile({}, 0));
}
