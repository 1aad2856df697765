// WinHelp against the real viewer program: the first request starts it on the file, a
// later one for the same file goes to it over DDE, HELP_QUIT closes it. The viewer is
// watched through its own automation dumps.
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/winexec.h"
#include "services/help/viewer_request.h"

#include <w16/ddeml.h>
#include <w16/kernel.h>
#include <w16/user.h>
#include <w16/winhelp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* kSample =
    ".contents 1\n.topic 1 Contents\n- {Two|2}\n.topic 2 Two\nText.\n.topic 3 Three\nMore.\n";

// A file that does not exist yet reads as an empty string, so callers can poll for output that
// another process has still to write.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// DdeInitialize wants a callback, but this client gets its data from synchronous transactions and
// has nothing to answer.
HDDEDATA CALLBACK noCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// What the viewer of the file shows (its "Topic" item), or "" when none answers.
std::string viewerShows(const std::string& dosPath) {
    DWORD inst = 0;
    DdeInitialize(&inst, noCallback, APPCMD_CLIENTONLY, 0);
    HSZ service =
        DdeCreateStringHandle(inst, w16::help::viewerServiceName(dosPath).c_str(), CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(inst, w16::help::kViewerTopic, CP_WINANSI);
    HSZ item = DdeCreateStringHandle(inst, "Topic", CP_WINANSI);
    std::string shown;
    if (HCONV conv = DdeConnect(inst, service, topic, nullptr)) {
        if (HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST,
                                                 2000, nullptr)) {
            char text[300] = "";
            DdeGetData(data, reinterpret_cast<LPBYTE>(text), sizeof text - 1, 0);
            shown = text;
            DdeFreeDataHandle(data);
        }
        DdeDisconnect(conv);
    }
    DdeUninitialize(inst);
    return shown;
}

template <class Pred> bool within(std::chrono::milliseconds limit, Pred pred) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end;) {
        if (pred()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last try after the time is up, so a change during the final 20 ms sleep still counts. It
    // also means pred runs at least once, even with a limit of zero.
    return pred();
}

class WinHelpProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("winhelp_process_" + std::to_string(::getpid()));
        // This tree becomes drive C through W16_DRIVE_C, so C:\QVN\SAMPLE.HLP names the sample
        // written below.
        fs::create_directories(root / "c" / "QVN");
        fs::create_directories(root / "run");
        std::ofstream(root / "c" / "QVN" / "SAMPLE.HLP") << kSample;
        ::setenv("W16_DRIVE_C", (root / "c").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("W16_BACKEND", "headless", 1);
        ::setenv("W16_PROGRAMS", fs::path(W16_WINHELP_PATH).parent_path().c_str(), 1);
        // Made after the environment is set, because programs started later inherit it from this
        // process.
        instance = std::make_unique<w16::Instance>();
    }
    void TearDown() override {
        // The instance goes before the directories it was set up on are removed. The script
        // variables are cleared too: a viewer that still got the one-line dump script would end at
        // once, while the reuse test needs it to stay open.
        instance.reset();
        ::unsetenv("W16_AUTOMATION_CHILD_WINHELP");
        ::unsetenv("W16_AUTOMATION_CHILD_WINHELP_OUT");
        fs::remove_all(root);
    }
    // Reads the output anew on each call, since the viewer process may still be writing it.
    bool dumped(const std::string& what) {
        return readAll(root / "viewer.out").find(what) != std::string::npos;
    }

    fs::path root;
    std::unique_ptr<w16::Instance> instance;
    const std::string file = "C:\\QVN\\SAMPLE.HLP";
};

TEST_F(WinHelpProcess, TheViewerStartsOnTheContextAsItsDumpShows) {
    // A script of one dump: the viewer shows its first page, dumps it and ends.
    std::ofstream(root / "viewer.script") << "dump\n";
    ::setenv("W16_AUTOMATION_CHILD_WINHELP", (root / "viewer.script").c_str(), 1);
    ::setenv("W16_AUTOMATION_CHILD_WINHELP_OUT", (root / "viewer.out").c_str(), 1);
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 2));
    EXPECT_EQ(w16::waitForProgram(32), 0);
    EXPECT_TRUE(dumped("\"class\":\"MS_WINHELP\""));
    EXPECT_TRUE(dumped("\"helpFile\":\"C:\\\\QVN\\\\SAMPLE.HLP\",\"page\":\"topic\",\"ownHelp\":"
                       "false,\"context\":2,\"topicTitle\":\"Two\""))
        << readAll(root / "viewer.out");
}

TEST_F(WinHelpProcess, StartsTheViewerReusesItForTheSameFileAndQuitsIt) {
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 2));
    EXPECT_TRUE(within(10s, [&] { return viewerShows(file) == "topic\t2\tTwo"; }))
        << viewerShows(file);
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 77));
    EXPECT_EQ(viewerShows(file), "missing\t77\tTopic does not exist");
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(viewerShows(file), "topic\t1\tContents");
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_HELPONHELP, 0));
    EXPECT_EQ(viewerShows(file), "topic\t1\tHow to Use Help");
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_KEY, 0));
    EXPECT_EQ(viewerShows(file), "search\t0\tSearch");

    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_QUIT, 0));
    EXPECT_EQ(w16::waitForProgram(32), 0);               // the one viewer, closed by HELP_QUIT
    EXPECT_EQ(w16::waitForProgram(33), -1);              // no second viewer was started
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_QUIT, 0)); // nothing left to close
}

TEST_F(WinHelpProcess, AViewerWithItsMenuOpenStillTakesTheNextRequest) {
    // The viewer opens its File menu and keeps it open for its whole script: each command
    // is one wait of the menu's loop, and a picture of the screen takes a few milliseconds.
    // (A real file: a device is refused at once and would take no time at all.)
    std::string script = "advance 100\nkey alt+f\nadvance 100\ndump\n";
    for (int i = 0; i < 100; ++i)
        script += "screenshot " + (root / "shot.png").string() + "\n";
    std::ofstream(root / "viewer.script") << script;
    ::setenv("W16_AUTOMATION_CHILD_WINHELP", (root / "viewer.script").c_str(), 1);
    ::setenv("W16_AUTOMATION_CHILD_WINHELP_OUT", (root / "viewer.out").c_str(), 1);
    ::setenv("W16_CLOCK", "manual", 1);
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 2));
    ::unsetenv("W16_CLOCK");
    ASSERT_TRUE(within(10s, [&] { return dumped("\"class\":\"#32768\""); }))
        << readAll(root / "viewer.out");
    // Answered from inside the menu's loop: no second viewer is started for it.
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 3));
    EXPECT_EQ(viewerShows(file), "topic\t3\tThree");
    EXPECT_EQ(w16::waitForProgram(33), -1);
    EXPECT_EQ(w16::waitForProgram(32), 0); // it ends with its script
}

// F1 in the editor: ZephEd asks for zephed.hlp (a bare name, so beside ZEPHED.EXE) at
// context 101, and the viewer it starts shows that topic.
TEST_F(WinHelpProcess, F1InTheEditorOpensItsHelpAtContext101) {
    std::ofstream(root / "editor.script") << "key F1\n";
    std::ofstream(root / "viewer.script") << "dump\n";
    ::setenv("W16_AUTOMATION_CHILD_ZEPHED", (root / "editor.script").c_str(), 1);
    ::setenv("W16_AUTOMATION_CHILD_WINHELP", (root / "viewer.script").c_str(), 1);
    ::setenv("W16_AUTOMATION_CHILD_WINHELP_OUT", (root / "viewer.out").c_str(), 1);
    std::string editor = "\"" + w16::hostToDosPath(W16_ZEPHED_PATH) + "\"";
    ASSERT_GT(WinExec(editor.c_str(), SW_SHOWNORMAL), 31u);
    EXPECT_EQ(w16::waitForProgram(32), 0);
    ::unsetenv("W16_AUTOMATION_CHILD_ZEPHED");
    EXPECT_TRUE(within(10s, [&] { return dumped("\"topicTitle\":\"ZephEd Help\""); }))
        << readAll(root / "viewer.out");
    EXPECT_TRUE(
        dumped("SUITE\\\\zephed.hlp\",\"page\":\"topic\",\"ownHelp\":false,\"context\":101"))
        << readAll(root / "viewer.out");
}

TEST_F(WinHelpProcess, RefusesWhatItCannotHandOver) {
    EXPECT_FALSE(WinHelp(0, nullptr, HELP_CONTEXT, 1));
    EXPECT_FALSE(WinHelp(0, "", HELP_INDEX, 0));
    // The file is valid here, so the unknown command alone causes the refusal.
    EXPECT_FALSE(WinHelp(0, file.c_str(), 0x7777, 0));
    // Quitting needs no file and succeeds even when no viewer runs.
    EXPECT_TRUE(WinHelp(0, nullptr, HELP_QUIT, 0));
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_SETINDEX, 1));
}

} // namespace
