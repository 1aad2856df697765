// Program Manager as a real process: started through WinExec when nothing answers, driven
// by the installer's DDE commands, looked at through automation dumps and screenshots,
// and its items started from its window, its desktop entries and the launcher.
#include "kernel/winexec.h"
#include "progman_env.h"
#include "services/dde/transport.h"
#include "services/progman/group_file.h"
#include "vant_icon.h"
#include <w16/ddeml.h>
#include <w16/kernel.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using w16testing::ChildProcess;
using w16testing::hostFileExists;
using w16testing::ProgmanEnvironment;
using w16testing::readHostFile;

namespace {

// The launcher is expected in this folder too, next to Program Manager, and W16_PROGRAMS is set to
// it for the tests.
const std::string kBinDir = std::filesystem::path(W16_PROGMAN_PATH).parent_path().string();

HDDEDATA CALLBACK setupCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// The installer's side of a conversation: connect, start "Progman" when nobody answers
// and connect again at once, then one execute per command with a 1000 ms time-out.
struct Installer {
    DWORD inst = 0;
    HCONV conv = 0;
    // Stays 0 when Program Manager already answered, else holds what WinExec returned; above 31 it
    // can be passed to waitForProgram.
    UINT started = 0;
    // results and errors grow together, one entry per send, so an index names the same command in
    // both.
    std::vector<bool> results;
    std::vector<UINT> errors;

    Installer() {
        DdeInitialize(&inst, setupCallback, CBF_FAIL_ALLSVRXACTIONS, 0);
        // Two rounds at most: the first connect fails with nobody there and WinExec starts the
        // program, the second connects to it. A second failure starts nothing more and leaves conv
        // at 0.
        for (int attempt = 0; attempt < 2 && !conv; ++attempt) {
            HSZ name = DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
            conv = DdeConnect(inst, name, name, nullptr);
            DdeFreeStringHandle(inst, name);
            if (!conv && attempt == 0) started = WinExec("Progman", SW_SHOWNORMAL);
        }
    }
    ~Installer() {
        if (conv) DdeDisconnect(conv);
        DdeUninitialize(inst);
    }
    void send(const std::string& text) {
        // The + 1 sends the terminating zero along, which ends an execute string.
        HDDEDATA data = DdeCreateDataHandle(inst, (LPBYTE)text.c_str(),
                                            static_cast<DWORD>(text.size() + 1), 0, 0, 0, 0);
        // A length of 0xFFFFFFFF tells DDEML that the first argument is a data handle and not a
        // buffer.
        results.push_back(DdeClientTransaction((LPBYTE)(std::uintptr_t)data, 0xFFFFFFFF, conv, 0, 0,
                                               XTYP_EXECUTE, 1000, nullptr) != 0);
        // Read right after the transaction, because the call also resets the stored error.
        errors.push_back(DdeGetLastError(inst));
    }
};

std::vector<std::string> installCommands(const std::string& d) {
    return {"[creategroup(Quorvane, qvn)]",
            "[DeleteItem(Quorvane)]",
            "[AddItem(" + d + "\\VANT.EXE, Quorvane )]",
            "[DeleteItem(Read Me)]",
            "[AddItem(" + d + "\\ZEPHED.EXE  README.DOC, Read Me, " + d + "\\VANTRM.ICO )]",
            "[DeleteItem(Using QVN)]",
            "[AddItem(" + d + "\\VANT.HLP, Using QVN, " + d + "\\VANTHLP.ICO )]"};
}

// Gives the first match, or an empty string when no line matches, so that a search in the result
// fails as well.
std::string lineWith(const std::vector<std::string>& lines, const std::string& needle) {
    for (const std::string& l : lines)
        if (l.find(needle) != std::string::npos) return l;
    return {};
}

class ProgmanProgram : public ::testing::Test {
  protected:
    ProgmanProgram() {
        ::setenv("W16_PROGRAMS", kBinDir.c_str(), 1);
        ::setenv("W16_BACKEND", "headless", 1);
        // Comes after the two variables, so that they are in place when the instance is made.
        env = std::make_unique<ProgmanEnvironment>();
        std::filesystem::create_directories(env->driveC() + "/QVN");
        // Read Me names this file as its icon; it has to be there before the item is added.
        std::filesystem::copy_file(W16_PROGMAN_TEST_ICO, env->driveC() + "/QVN/VANTRM.ICO");
    }
    ~ProgmanProgram() override {
        // Program Manager is stopped while env still stands, because reaching it needs the runtime
        // folder and the instance.
        stopProgman();
        env.reset();
        ::unsetenv("W16_PROGRAMS");
        ::unsetenv("W16_BACKEND");
    }
    void install() {
        Installer setup;
        // A failed ASSERT ends only this function, not the test that called it.
        ASSERT_TRUE(setup.conv);
        for (const std::string& c : installCommands("C:\\QVN"))
            setup.send(c);
        // A second install finds Program Manager running and has started at 0, so the id from the
        // first is kept for stopProgman.
        if (setup.started) startedId = setup.started;
    }
    // Ends the Program Manager this test started and waits for it (bounded).
    void stopProgman() {
        {
            // With nothing running, Installer itself starts a Program Manager, which is then told
            // to exit; the socket wait below covers that one as well. The block ends the
            // conversation before the waiting starts.
            Installer bye;
            if (bye.conv) bye.send("[ExitProgman]");
        }
        auto path = w16::dde::serviceSocketPath("PROGMAN");
        // 500 rounds of 10 ms, about 5 seconds, for the socket to go. Otherwise the next start
        // could still meet the old one.
        for (int i = 0; i < 500 && path && hostFileExists(*path); ++i)
            std::this_thread::sleep_for(10ms);
        if (startedId) w16::waitForProgram(startedId);
        // Cleared, so that the later call from the destructor does not wait for the same program
        // again.
        startedId = 0;
    }
    std::optional<w16::progman::ProgramGroup> group() {
        return w16::progman::parseGroupFile(readHostFile(env->windowsDir() + "/QVN.GRP"));
    }
    // Runs Program Manager with an automation script; its output lines.
    std::vector<std::string> automate(const std::string& script) {
        // No other Program Manager may be running here, since a second copy ends at once; that is
        // why tests call stopProgman first. The end of the script also ends the program.
        std::string path = env->scratch().path() + "/script.txt";
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(script.c_str(), f);
        std::fclose(f);
        ChildProcess pm(W16_PROGMAN_PATH, {},
                        {{"W16_AUTOMATION", path}, {"W16_DRIVE_C", env->driveC()}});
        std::vector<std::string> lines;
        while (auto line = pm.readLine(20s))
            lines.push_back(*line);
        EXPECT_EQ(pm.wait(10s), 0);
        return lines;
    }

    // A screen point on the icon of the named item, from a dump of Program Manager's window.
    std::pair<int, int> itemPoint(const std::string& item) {
        // Runs Program Manager once just for the dump. Callers use the point in a later run, so
        // the group must not change in between.
        auto dump = automate("dump\n");
        std::string line = lineWith(dump, "\"name\":\"" + item + "\"");
        // Looks for the rectangle only behind the item's name, as the line lists the other items
        // of the group too. An unknown name leaves the four numbers at 0 and fails the check
        // below.
        std::size_t at = line.find("\"rect\":[", line.find("\"name\":\"" + item + "\""));
        int l = 0, t = 0, r = 0, b = 0;
        if (at != std::string::npos)
            std::sscanf(line.c_str() + at, "\"rect\":[%d,%d,%d,%d]", &l, &t, &r, &b);
        EXPECT_GT(r, l) << line;
        // A rect of 20,40,52,90 gives the point 36,50.
        return {(l + r) / 2, t + 10};
    }

    std::unique_ptr<ProgmanEnvironment> env;
    UINT startedId = 0;
};

std::vector<std::string> names(const w16::progman::ProgramGroup& g) {
    std::vector<std::string> out;
    for (const auto& i : g.items)
        out.push_back(i.name);
    return out;
}

} // namespace

TEST_F(ProgmanProgram, IsStartedWhenNobodyAnswersAndCarriesOutTheInstall) {
    // Uses Installer directly and not install(), because started and the single results are what
    // is checked.
    Installer setup;
    ASSERT_GT(setup.started, 31u) << "WinExec(\"Progman\") found no program";
    ASSERT_TRUE(setup.conv);
    startedId = setup.started;
    for (const std::string& c : installCommands("C:\\QVN"))
        setup.send(c);
    EXPECT_EQ(setup.results, (std::vector<bool>{true, false, true, false, true, false, true}));
    // Index 1 is the first DeleteItem, which has nothing to delete yet.
    EXPECT_EQ(setup.errors[1], DMLERR_NOTPROCESSED);
    auto g = group();
    ASSERT_TRUE(g);
    EXPECT_EQ(names(*g), (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
    EXPECT_EQ(g->items[1].command, "C:\\QVN\\ZEPHED.EXE  README.DOC");
    // Each entry is filed by its program's kind, with its icon in the theme, and is one the
    // host's validator accepts.
    const struct {
        const char* stem;
        const char* categories;
    } entries[] = {{"w16-quorvane-quorvane", "Office;"},
                   {"w16-quorvane-read-me", "Utility;TextEditor;"},
                   {"w16-quorvane-using-qvn", "Utility;Documentation;"}};
    // The validator is a tool of the host that may be absent; without it the last check is left
    // out.
    bool validator = std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
    for (const auto& e : entries) {
        std::string path = env->applications() + "/" + e.stem + ".desktop";
        std::string entry = readHostFile(path);
        EXPECT_NE(entry.find("Exec=\"" + kBinDir + "/w16-launch\""), std::string::npos) << entry;
        EXPECT_NE(entry.find(std::string("\nIcon=") + e.stem + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find(std::string("\nCategories=") + e.categories + "X-quorvane;\n"),
                  std::string::npos)
            << entry;
        for (const char* size : {"32x32", "64x64", "128x128"})
            EXPECT_TRUE(hostFileExists(env->icons() + "/" + size + "/apps/" + e.stem + ".png"));
        if (validator) {
            EXPECT_EQ(std::system(("desktop-file-validate '" + path + "'").c_str()), 0) << path;
        }
    }
}

TEST_F(ProgmanProgram, TheSetupMadeItemShowsVantsOwnIconInTheWindowAndItsEntry) {
    // The program has to be in place before the install, so that the entry's icon can be taken
    // from it.
    std::filesystem::copy_file(W16_VANT_EXE, env->driveC() + "/QVN/VANT.EXE");
    install();
    stopProgman();
    const std::vector<std::uint32_t> envelope = w16testing::VantIconPixels();
    auto entryIcon = w16testing::ReadPng(env->icons() + "/32x32/apps/w16-quorvane-quorvane.png");
    ASSERT_TRUE(entryIcon);
    EXPECT_EQ(entryIcon->pixels, envelope);

    auto [centre, top] = itemPoint("Quorvane");
    // itemPoint adds 10 to the top edge; taking it off again gives the icon's first row.
    top -= 10;
    std::string shot = env->scratch().path() + "/icons.png";
    automate("screenshot " + shot + "\n");
    auto screen = w16testing::ReadPng(shot);
    ASSERT_TRUE(screen);
    ASSERT_LE(centre + 16, screen->width);
    ASSERT_LE(top + 32, screen->height);
    // The envelope's opaque pixels as drawn; the transparent ones show the window behind.
    int wrong = 0, opaque = 0;
    // Taken from the icon's top left corner, which has to be transparent for this to be the
    // window's colour. The mask drops the top byte, which plays no part in the comparison.
    std::uint32_t behind = screen->at(centre - 16, top) & 0xFFFFFF;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows of 32 pixels follow each other, so x 3, y 2 is at 2 * 32 + 3 = 67. A value of 0
            // means transparent.
            std::uint32_t want = envelope[static_cast<std::size_t>(y) * 32 + x];
            std::uint32_t got = screen->at(centre - 16 + x, top + y) & 0xFFFFFF;
            opaque += want != 0;
            // wrong counts each mismatch, but only the first five are reported.
            if (got != (want ? want & 0xFFFFFF : behind) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got;
        }
    EXPECT_EQ(wrong, 0);
    // Of 1024 pixels more than 500 must be opaque, so an empty icon can't pass by matching the
    // background.
    EXPECT_GT(opaque, 500);
}

TEST_F(ProgmanProgram, InstallingTwiceLeavesOneItemOfEachName) {
    install();
    install(); // the second finds Program Manager running
    auto g = group();
    ASSERT_TRUE(g);
    EXPECT_EQ(names(*g), (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
}

TEST_F(ProgmanProgram, AMalformedCommandIsNotProcessedAndChangesNothing) {
    install();
    std::string before = readHostFile(env->windowsDir() + "/QVN.GRP");
    Installer setup;
    // The AddItem has no closing parenthesis, and the DeleteItem before it must not run either.
    setup.send("[DeleteItem(Read Me)][AddItem(oops]");
    EXPECT_FALSE(setup.results[0]);
    EXPECT_EQ(setup.errors[0], DMLERR_NOTPROCESSED);
    EXPECT_EQ(readHostFile(env->windowsDir() + "/QVN.GRP"), before);
}

TEST_F(ProgmanProgram, UninstallRemovesTheGroupAndItsDesktopEntries) {
    install();
    Installer setup;
    setup.send("[DeleteGroup(Quorvane)]");
    EXPECT_TRUE(setup.results[0]);
    EXPECT_FALSE(hostFileExists(env->windowsDir() + "/QVN.GRP"));
    EXPECT_TRUE(std::filesystem::is_empty(env->applications()));
}

TEST_F(ProgmanProgram, ARequestForGroupsListsThem) {
    install();
    Installer setup;
    HSZ item = DdeCreateStringHandle(setup.inst, "Groups", CP_WINANSI);
    HDDEDATA data =
        DdeClientTransaction(nullptr, 0, setup.conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr);
    ASSERT_TRUE(data);
    char text[64] = {};
    // Reads one byte less than the zeroed buffer holds, so the text stays terminated.
    DdeGetData(data, (LPBYTE)text, sizeof text - 1, 0);
    EXPECT_STREQ(text, "Quorvane\r\n");
    DdeFreeDataHandle(data);
}

TEST_F(ProgmanProgram, WritesNoDesktopEntriesWhenAskedNotTo) {
    ::setenv("W16_NO_DESKTOP", "1", 1);
    // Program Manager is started in here and inherits the variable, so it can be unset right
    // after.
    install();
    ::unsetenv("W16_NO_DESKTOP");
    ASSERT_TRUE(group());
    // The folder need not exist at all, and is_empty throws for a missing path, hence the check in
    // front.
    EXPECT_FALSE(std::filesystem::exists(env->applications()) &&
                 !std::filesystem::is_empty(env->applications()));
}

TEST_F(ProgmanProgram, ASecondCopyEndsAtOnce) {
    install();
    ChildProcess second(W16_PROGMAN_PATH, {});
    EXPECT_EQ(second.wait(10s), 0);
}

TEST_F(ProgmanProgram, ItsWindowShowsTheGroupWithItsItems) {
    install();
    stopProgman();
    std::string shot = env->scratch().path() + "/progman.png";
    auto lines = automate("dump\nscreenshot " + shot + "\n");
    std::string frame = lineWith(lines, "\"class\":\"Progman\"");
    EXPECT_NE(frame.find("\"text\":\"Program Manager\""), std::string::npos) << frame;
    EXPECT_NE(frame.find("\"menu\""), std::string::npos);
    std::string groupLine = lineWith(lines, "\"class\":\"PMGroup\"");
    EXPECT_NE(groupLine.find("\"text\":\"Quorvane\""), std::string::npos) << groupLine;
    for (const char* item :
         {"\"name\":\"Quorvane\"", "\"name\":\"Read Me\"", "\"name\":\"Using QVN\""})
        EXPECT_NE(groupLine.find(item), std::string::npos) << item;
    EXPECT_TRUE(hostFileExists(shot));
    // Names a file in which to keep the screenshot beyond the life of the scratch folder.
    if (const char* keep = std::getenv("W16_PROGMAN_SCREENSHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(ProgmanProgram, ADoubleClickOrEnterStartsTheItemInItsDirectory) {
    struct Way {
        const char* name;
        std::string script; // %X %Y: a point on the item
    };
    for (const Way& way :
         {Way{"double click", "dblclick %X %Y\n"}, Way{"Enter", "click %X %Y\nkey RETURN\n"}}) {
        std::string out = env->scratch().path() + "/started.txt";
        // Both ways use the same file; a leftover from the first would satisfy the second.
        std::filesystem::remove(out);
        {
            Installer setup;
            ASSERT_TRUE(setup.conv);
            startedId = setup.started;
            setup.send("[CreateGroup(Tools)]");
            // Refused in the first round, where there is no Probe yet, and needed in the second to
            // keep a single one. Only the AddItem's result is checked.
            setup.send("[DeleteItem(Probe)]");
            // The five commas after Probe skip the icon, its index and the position; the seventh
            // parameter is the directory the item starts in.
            setup.send(std::string("[AddItem(Z:") + W16_WINPROBE_PATH + " " + out +
                       " hello, Probe,,,,,C:\\QVN)]");
            EXPECT_TRUE(setup.results[2]);
        }
        stopProgman();
        auto [x, y] = itemPoint("Probe");
        // The placeholders are replaced until none is left, so a script may name the point more
        // than once.
        std::string script = way.script;
        for (auto [key, value] : {std::pair{"%X", x}, std::pair{"%Y", y}})
            for (std::size_t at; (at = script.find(key)) != std::string::npos;)
                script.replace(at, 2, std::to_string(value));
        automate(script);
        // The started program is a process of its own and may still be at work when Program
        // Manager has ended, so its file is waited for, about 5 seconds at most.
        for (int i = 0; i < 500 && !hostFileExists(out); ++i)
            std::this_thread::sleep_for(10ms);
        // The file can exist before it is filled; this short pause gives the probe time to write.
        std::this_thread::sleep_for(50ms);
        std::string text = readHostFile(out);
        EXPECT_NE(text.find("arg=hello\n"), std::string::npos) << way.name << ": " << text;
        EXPECT_NE(text.find("cwd=" + env->driveC() + "/QVN\n"), std::string::npos) << text;
    }
}

TEST_F(ProgmanProgram, AnItemWhoseProgramIsMissingIsReportedInAMessageBox) {
    {
        Installer setup;
        ASSERT_TRUE(setup.conv);
        startedId = setup.started;
        setup.send("[CreateGroup(Tools)]");
        setup.send("[AddItem(C:\\NOWHERE\\MISSING.EXE, Missing)]");
    }
    stopProgman();
    auto [x, y] = itemPoint("Missing");
    auto lines = automate("texts\ndblclick " + std::to_string(x) + " " + std::to_string(y) +
                          "\ntexts\ndump\n");
    std::string box = lineWith(lines, "\"class\":\"#32770MB\"");
    EXPECT_NE(box.find("\"text\":\"Program Manager\""), std::string::npos) << box;
    std::string said;
    // Output of texts has a text but no class, while window lines of the dump have a class and are
    // left out. What remains is what the box says.
    for (const std::string& l : lines)
        if (l.find("\"text\":") != std::string::npos && l.find("\"class\"") == std::string::npos)
            said += l;
    EXPECT_NE(said.find("Cannot find"), std::string::npos) << said;
    EXPECT_NE(said.find("MISSING.EXE"), std::string::npos) << said;
    // Program Manager is still there behind it.
    EXPECT_NE(lineWith(lines, "\"class\":\"Progman\""), "");
}

TEST_F(ProgmanProgram, FileRunStartsACommandLine) {
    install();
    stopProgman();
    std::string out = env->scratch().path() + "/run.txt";
    automate(std::string("key alt+f\nkey r\ntype Z:") + W16_WINPROBE_PATH + " " + out +
             " typed\nkey RETURN\n");
    for (int i = 0; i < 500 && !hostFileExists(out); ++i)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_NE(readHostFile(out).find("arg=typed\n"), std::string::npos);
}

TEST_F(ProgmanProgram, FileDeleteRemovesTheSelectedItemAfterAsking) {
    install();
    stopProgman();
    // One point serves both runs, as answering No leaves the group alone. Each run is a new
    // process, so the item has to be clicked again.
    auto [x, y] = itemPoint("Read Me");
    // No keeps it; Yes deletes it.
    automate("click " + std::to_string(x) + " " + std::to_string(y) + "\nkey DELETE\nkey n\n");
    EXPECT_EQ(names(*group()), (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
    automate("click " + std::to_string(x) + " " + std::to_string(y) + "\nkey DELETE\nkey y\n");
    EXPECT_EQ(names(*group()), (std::vector<std::string>{"Quorvane", "Using QVN"}));
    EXPECT_FALSE(hostFileExists(env->applications() + "/w16-quorvane-read-me.desktop"));
}

namespace {

// The arguments of a desktop entry's Exec value, unescaped as a desktop reads them.
std::vector<std::string> execArguments(const std::string& entry) {
    // Takes the text behind Exec= up to the end of its line; 6 is the length of the line break and
    // Exec= together. Two passes follow, first the escapes of the file format, then the quoting of
    // the command line. Inside quotes \\$x becomes \$x in the first and $x in the second.
    std::size_t at = entry.find("\nExec=");
    std::string value = entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            unescaped += value[++i];
        else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%')
            unescaped += value[i++];
        else
            unescaped += value[i];
    }
    std::vector<std::string> args;
    std::string current;
    // any remembers that quotes were seen, so an empty pair still counts as an argument.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (quoted && c == '\\' && i + 1 < unescaped.size())
            current += unescaped[++i];
        else if (c == '"')
            quoted = !quoted, any = true;
        else if (c == ' ' && !quoted) {
            if (any || !current.empty()) args.push_back(current);
            current.clear();
            any = false;
        } else
            current += c;
    }
    // The last argument has no blank after it to end it.
    if (any || !current.empty()) args.push_back(current);
    return args;
}

} // namespace

TEST_F(ProgmanProgram, ADesktopEntryStartsItsItemThroughTheLauncher) {
    std::string out = env->scratch().path() + "/from-desktop.txt";
    {
        Installer setup;
        ASSERT_TRUE(setup.conv);
        startedId = setup.started;
        setup.send("[CreateGroup(Tools)]");
        // A shell handling this line would expand $x, so the probe has to report it unchanged.
        setup.send(std::string("[AddItem(Z:") + W16_WINPROBE_PATH + " " + out +
                   " $x, Probe,,,,,C:\\QVN)]");
        ASSERT_EQ(setup.results, (std::vector<bool>{true, true}));
    }
    auto args = execArguments(readHostFile(env->applications() + "/w16-tools-probe.desktop"));
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], kBinDir + "/w16-launch");
    ChildProcess launch(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    EXPECT_EQ(launch.wait(10s), 0);
    for (int i = 0; i < 500 && !hostFileExists(out); ++i)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);
    std::string text = readHostFile(out);
    EXPECT_NE(text.find("arg=$x\n"), std::string::npos) << text; // no shell saw it
    EXPECT_NE(text.find("cwd=" + env->driveC() + "/QVN\n"), std::string::npos) << text;
}

// Exit code 1 stands for a program that could not be started, 2 for a call without arguments.
TEST(Launcher, ReportsAProgramThatDoesNotExist) {
    ChildProcess launch(kBinDir + "/w16-launch", {"--", "C:\\NOWHERE\\MISSING.EXE"});
    EXPECT_EQ(launch.wait(10s), 1);
    ChildProcess usage(kBinDir + "/w16-launch", {});
    EXPECT_EQ(usage.wait(10s), 2);
}

namespace {

// A message box of Program Manager's own is a loop of its own: commands sent while it is
// open are carried out and answered there, and the box is still open after them.
TEST_F(ProgmanProgram, CommandsAreAnsweredWhileItsMessageBoxIsOpen) {
    install();
    std::string script = env->scratch().path() + "/script.fifo";
    ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
    stopProgman();
    // Has to come before the FIFO run, since itemPoint runs a Program Manager of its own to the
    // end.
    auto [x, y] = itemPoint("Read Me");
    // A backend of its own lets Program Manager wait for the user as it does on a desktop:
    // the script is polled instead of read with the program stopped until the next line.
    ChildProcess pm(
        W16_PROGMAN_PATH, {},
        {{"W16_AUTOMATION", script}, {"W16_DRIVE_C", env->driveC()}, {"W16_BACKEND", "web"}});
    // Opening a FIFO for writing blocks until a reader has it open, so the program must be started
    // first.
    std::FILE* commands = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(commands);
    auto say = [&](const std::string& line) {
        std::fputs((line + "\n").c_str(), commands);
        // Without the flush the line would sit in the buffer while the program waits for it.
        std::fflush(commands);
    };
    // What the boxes on the screen say, one line.
    auto boxTexts = [&] {
        say("texts");
        // The echo marks the end of the answer; without it the loop would go on waiting for a line
        // that does not come.
        say("echo end of texts");
        std::string said;
        while (auto line = pm.readLine(20s)) {
            if (*line == "end of texts") break;
            if (line->find("Are you sure") != std::string::npos) said += *line;
        }
        return said;
    };
    say("click " + std::to_string(x) + " " + std::to_string(y));
    say("key DELETE");
    ASSERT_NE(boxTexts().find("delete the item 'Read Me'"), std::string::npos) << "no box";
    {
        Installer setup;
        ASSERT_TRUE(setup.conv) << "Program Manager does not serve while its box is open";
        // 0 shows that the open Program Manager answered and no second one was started.
        EXPECT_EQ(setup.started, 0u);
        setup.send("[CreateGroup(Tools)]");
        setup.send("[AddItem(C:\\QVN\\VANT.EXE, Rates)]");
        setup.send("[ShowGroup(Nowhere,1)]");
        EXPECT_EQ(setup.results, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(setup.errors[2], DMLERR_NOTPROCESSED);
    }
    // Created without a file name, the group got its file from its own name.
    auto tools = w16::progman::parseGroupFile(readHostFile(env->windowsDir() + "/TOOLS.GRP"));
    ASSERT_TRUE(tools);
    EXPECT_EQ(names(*tools), std::vector<std::string>{"Rates"});
    say("dump");
    say("echo end of dump");
    std::string box;
    while (auto line = pm.readLine(20s)) {
        if (*line == "end of dump") break;
        if (line->find("\"class\":\"#32770MB\"") != std::string::npos) box = *line;
    }
    EXPECT_NE(box.find("\"text\":\"Delete\""), std::string::npos) << "the box closed: " << box;
    // The box still answers for the item it asked about.
    say("key y");
    std::fclose(commands); // the end of the script ends the program
    EXPECT_EQ(pm.wait(30s), 0);
    // Read Me is deleted from Quorvane although Tools became the current group while the box was
    // open.
    EXPECT_EQ(names(*group()), (std::vector<std::string>{"Quorvane", "Using QVN"}));
}

// Groups whose icons take nearly every handle the platform has: Program Manager still
// starts and serves, and an item it cannot afford is refused, not added, instead of the
// program ending without a word.
TEST_F(ProgmanProgram, RunningOutOfHandlesRefusesTheItemAndKeepsServing) {
    std::filesystem::create_directories(env->windowsDir());
    std::string ini = "[Groups]\n";
    for (int g = 0; g < 40; ++g) {
        w16::progman::ProgramGroup group;
        group.name = "G" + std::to_string(g);
        group.file = "C:\\WINDOWS\\G" + std::to_string(g) + ".GRP";
        // 3 items in G0 and 512 in each of the other 39 groups make 19971. G0 is the group the
        // refused item is aimed at.
        for (int i = 0; i < (g == 0 ? 3 : 512); ++i)
            group.items.push_back(
                {"I" + std::to_string(i), "C:\\QVN\\VANT.EXE", "C:\\QVN\\VANTRM.ICO"});
        // The same file under its host path; group.file above is its DOS path, which goes into
        // PROGMAN.INI.
        std::ofstream(env->windowsDir() + "/G" + std::to_string(g) + ".GRP")
            << w16::progman::formatGroupFile(group);
        ini += "Group" + std::to_string(g + 1) + "=" + group.file + "\n";
    }
    std::ofstream(env->windowsDir() + "/PROGMAN.INI") << ini;
    // Program Manager runs under a script read from a FIFO, line by line as the test goes.
    std::string script = env->scratch().path() + "/script.fifo";
    ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
    ChildProcess pm(W16_PROGMAN_PATH, {},
                    {{"W16_AUTOMATION", script}, {"W16_DRIVE_C", env->driveC()}});
    std::FILE* commands = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(commands);
    auto say = [&](const std::string& line) {
        std::fputs((line + "\n").c_str(), commands);
        std::fflush(commands);
    };
    say("echo up");
    // Loading this many items takes time, hence the 60 seconds; the echo proves that the script is
    // being read.
    ASSERT_EQ(pm.readLine(60s), "up") << "Program Manager did not start";
    {
        Installer setup;
        ASSERT_TRUE(setup.conv) << "Program Manager does not serve";
        EXPECT_EQ(setup.started, 0u);
        setup.send("[ShowGroup(G0,1)]");
        setup.send("[AddItem(C:\\QVN\\ZEPHED.EXE, One Too Many)]");
        EXPECT_EQ(setup.results, (std::vector<bool>{true, false}));
    }
    // The refusal is told in a message box naming the item.
    std::string box;
    // The refusal may be answered before the box is up, so the texts are asked for up to 20 times.
    for (int i = 0; i < 20 && box.empty(); ++i) {
        say("texts");
        say("echo end of texts");
        while (auto line = pm.readLine(20s)) {
            if (*line == "end of texts") break;
            if (line->find("One Too Many") != std::string::npos) box += *line;
        }
    }
    EXPECT_NE(box.find("out of system resources; the item 'One Too Many' was not"),
              std::string::npos)
        << box;
    auto g0 = w16::progman::parseGroupFile(readHostFile(env->windowsDir() + "/G0.GRP"));
    ASSERT_TRUE(g0);
    // The file still has its three items, so the refused one was not saved either.
    EXPECT_EQ(g0->items.size(), 3u);
    // Once the box is closed it carries on with what needs no new icon.
    say("key RETURN");
    say("echo closed");
    // The echo follows RETURN in the script, so its answer shows that the program has got past the
    // key before the next conversation begins.
    ASSERT_EQ(pm.readLine(20s), "closed");
    {
        Installer again;
        ASSERT_TRUE(again.conv);
        EXPECT_EQ(again.started, 0u);
        again.send("[ShowGroup(G1,1)]");
        EXPECT_EQ(again.results, std::vector<bool>{true});
    }
    std::fclose(commands);
    EXPECT_EQ(pm.wait(30s), 0);
}

} // namespace
