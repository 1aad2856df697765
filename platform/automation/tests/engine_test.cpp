// The automation engine driving a real program loop on the headless backend: each command
// runs when the program waits, input reaches windows as a user's would, and the dump,
// texts, screenshot and error lines come out as scripts expect them.
#include "automation/describe_fields.h"
#include "automation/engine.h"
#include "backends/headless/headless_backend.h"
#include "kernel/clock.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/user_state.h"

#include <w16/automation.h>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/menus.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace w16 {
namespace {

// What the probe windows saw, in the order it happened (output lines included).
struct ProbeLog {
    // One shared sequence for messages and output lines, so a test can check which came first.
    std::vector<std::string> events;
    // Characters from WM_CHAR, kept apart from the events so that a typed string can be compared
    // whole.
    std::string typed;
    // What the field calls returned, in call order, nine for each describe message.
    std::vector<BOOL> fieldResults;
};
// The log is reached through the Instance, which the fixture makes anew for each test; tests that
// compare the whole log need it to start empty.
ProbeLog& probeLog() {
    return Instance::the<ProbeLog>();
}

// Serves both the frame and the child, so the log does not say which of them got a message; tests
// tell them apart by coordinates or by order.
LRESULT CALLBACK probeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ProbeLog& log = probeLog();
    // Mouse messages carry client coordinates, x in the low word and y in the high one, so the log
    // shows points relative to the window that was hit.
    auto point = [&] {
        return std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam));
    };
    switch (msg) {
    case WM_CHAR:
        log.typed += static_cast<char>(wParam);
        return 0;
    case WM_KEYDOWN:
        // GetKeyState is negative while a key is down, so the suffix proves that the modifier was
        // held when the key message was handled.
        log.events.push_back("keydown " + std::to_string(wParam) +
                             (GetKeyState(VK_CONTROL) < 0 ? " ctrl" : ""));
        return 0;
    case WM_LBUTTONDOWN:
        log.events.push_back("ldown " + point());
        return 0;
    case WM_LBUTTONUP:
        log.events.push_back("lup " + point());
        return 0;
    case WM_LBUTTONDBLCLK:
        log.events.push_back("ldbl " + point());
        return 0;
    case WM_RBUTTONDOWN:
        log.events.push_back("rdown " + point());
        return 0;
    case WM_TIMER:
        log.events.push_back("timer at " + std::to_string(GetTickCount()));
        return 0;
    // Draws three texts that differ in what lies behind them, for the test of the texts command.
    // BeginPaint also validates the window; without it WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SetTextColor(dc, RGB(0x12, 0x34, 0x56));
        SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
        TextOut(dc, 3, 4, "Probe text", 10);
        // Transparent text in an opaque rectangle still sits on its background.
        SetBkMode(dc, TRANSPARENT);
        // The box ends at y 28 and "Bare" starts at y 30, so that text has neither an opaque mode
        // nor the rectangle behind it.
        RECT box{2, 16, 60, 28};
        ExtTextOut(dc, 3, 16, ETO_OPAQUE, &box, "Boxed", 5, nullptr);
        TextOut(dc, 3, 30, "Bare", 4);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Adds one list of plain values and one list of records, with a deliberate mistake between
    // them. The results are only recorded here; the dump test compares them.
    case WM_AUTOMATIONDESCRIBE: {
        auto* f = reinterpret_cast<LPAUTOMATIONFIELDS>(lParam);
        std::vector<BOOL>& r = log.fieldResults;
        r.push_back(AutomationFieldBeginList(f, "panes"));
        r.push_back(AutomationFieldText(f, nullptr, "Ready"));
        // Elements of a list have no key, so this call must return FALSE and leave the list with
        // "Ready" alone.
        r.push_back(AutomationFieldText(f, "key in a list", "no"));
        r.push_back(AutomationFieldEnd(f));
        r.push_back(AutomationFieldBeginList(f, "buttons"));
        r.push_back(AutomationFieldBeginRecord(f, nullptr));
        r.push_back(AutomationFieldInt(f, "id", 100));
        RECT rc{1, 2, 24, 22};
        r.push_back(AutomationFieldRect(f, "rect", &rc));
        // Left open: the dump closes it.
        r.push_back(AutomationFieldText(f, "hwnd", "reserved, but not at this level"));
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Feeds a script held in memory to the engine, line by line.
class StringLines final : public LineSource {
  public:
    explicit StringLines(std::string text) : m_in(std::move(text)) {}
    // getline drops the newline and still delivers a last line that lacks one; false tells the
    // engine that the script is over.
    bool next(std::string& line) override { return static_cast<bool>(std::getline(m_in, line)); }

  private:
    std::istringstream m_in;
};

// Builds a fresh program for each test: an Instance, a manual clock, the headless backend under
// the automation one, and a frame with one focused child. A test then hands its script to run or
// runPolling, which pump messages until the script's end posts WM_QUIT.
class AutomationRun : public ::testing::Test {
  protected:
    void SetUp() override {
        m_instance = std::make_unique<Instance>();
        Settings s = currentSettings();
        // With a manual clock, time moves by the script's advance and not by the speed of the
        // machine, so tick counts can be compared exactly.
        s.clock = ClockMode::Manual;
        s.backend = "headless";
        s.automation.clear();
        s.screenWidth = 640;
        s.screenHeight = 480;
        overrideSettings(s);
        auto backend = std::make_unique<AutomationBackend>(std::make_unique<HeadlessBackend>());
        // The plain pointer is taken before the backend is moved into the user state, because
        // start needs it later.
        m_backend = backend.get();
        userState().setBackend(std::move(backend));
        WNDCLASS wc{};
        // Without CS_DBLCLKS the second press of a double click would arrive as another
        // WM_LBUTTONDOWN and "ldbl" would never be logged.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = probeProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ProbeFrame";
        ASSERT_TRUE(RegisterClass(&wc));
        wc.lpszClassName = "Probe";
        ASSERT_TRUE(RegisterClass(&wc));
        frame = CreateWindow("ProbeFrame", "Probe Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             300, 200, 0, 0, 0, nullptr);
        // For a child window the menu argument is its control id, which the dump must show as
        // "id":42.
        child = CreateWindow("Probe", "field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, frame,
                             static_cast<HMENU>(42), 0, nullptr);
        ASSERT_TRUE(frame && child);
        // Keyboard input goes to the focus window, so the type and key commands depend on this.
        SetFocus(child);
    }
    // Automation stops first, while the Instance it works on still exists and the callbacks
    // holding this fixture are still valid.
    void TearDown() override {
        stopAutomation();
        m_instance.reset();
    }

    // Starts the script; each output line is kept and logged, and its end quits the loop.
    void start(const std::string& script) {
        startAutomation(
            std::make_unique<StringLines>(script),
            [this](const std::string& line) {
                // Each line is stored twice: in output for its text, and in the log with "out "
                // before it for its place among the messages.
                output.push_back(line);
                probeLog().events.push_back("out " + line);
            },
            *m_backend,
            [this] {
                finished = true;
                // The quit message is what lets the loops in run and runPolling end once the
                // script is used up.
                PostQuitMessage(0);
            });
    }

    // Runs the program's message loop with the script; returns the output lines.
    std::vector<std::string> run(const std::string& script) {
        start(script);
        MSG m;
        // GetMessage returns 0 for WM_QUIT. TranslateMessage is needed here, since it makes the
        // WM_CHAR messages out of the key messages.
        while (GetMessage(&m, 0, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return output;
    }

    // The same over a polling loop: idle() runs whenever the queue is empty. Gives up
    // after a bound of passes rather than hang.
    std::vector<std::string> runPolling(const std::string& script,
                                        const std::function<void()>& idle) {
        start(script);
        MSG m;
        for (int pass = 0; pass < 100000; ++pass) {
            if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                idle();
                continue;
            }
            // PeekMessage hands over WM_QUIT like any other message, so this loop has to look for
            // it itself.
            if (m.message == WM_QUIT) break;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return output;
    }

    // Scripts give screen points while the log shows client ones; this turns a client point of the
    // child into the point to write in a script.
    POINT childPoint(int x, int y) {
        POINT p{x, y};
        ClientToScreen(child, &p);
        return p;
    }

    // The frame is top-level and the child lies inside it; both are made in SetUp.
    HWND frame = 0, child = 0;
    std::vector<std::string> output;
    // Set by the end-of-script callback, so a test can tell a finished script from a loop that
    // gave up.
    bool finished = false;

  private:
    std::unique_ptr<Instance> m_instance;
    // Not owned: the user state holds the backend.
    AutomationBackend* m_backend = nullptr;
};

// Writes the edges in the order left, top, right, bottom, as the dump does.
std::string rectJson(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

// The frame's line comes first and the child's second. The child's line is compared whole, which
// fixes the order of the keys as well as their values.
TEST_F(AutomationRun, DumpGivesEveryWindowTopLevelFirstWithItsOwnFields) {
    std::vector<std::string> lines = run("dump\n");
    ASSERT_EQ(lines.size(), 2u);
    RECT wr, cr;
    GetWindowRect(child, &wr);
    GetClientRect(child, &cr);
    POINT o{0, 0};
    ClientToScreen(child, &o);
    // The dump gives the client area in screen coordinates, so the rectangle, which starts at 0,0,
    // is moved by the client origin.
    cr = {cr.left + o.x, cr.top + o.y, cr.right + o.x, cr.bottom + o.y};
    std::string expected =
        "{\"hwnd\":" + std::to_string(child) + ",\"parent\":" + std::to_string(frame) +
        ",\"owner\":0,\"class\":\"Probe\",\"id\":42,\"text\":\"field\",\"rect\":" + rectJson(wr) +
        ",\"client\":" + rectJson(cr) +
        ",\"visible\":true,\"enabled\":true,\"focus\":true,\"active\":false,\"style\":" +
        std::to_string(WS_CHILD | WS_VISIBLE) +
        ",\"panes\":[\"Ready\"],\"buttons\":[{\"id\":100,\"rect\":[1,2,24,22],"
        "\"hwnd\":\"reserved, but not at this level\"}]}";
    EXPECT_EQ(lines[1], expected);
    // rfind with position 0 tests for a prefix: it finds the text at the very start or not at all.
    EXPECT_EQ(lines[0].rfind("{\"hwnd\":" + std::to_string(frame) +
                                 ",\"parent\":0,\"owner\":0,"
                                 "\"class\":\"ProbeFrame\",\"id\":0,\"text\":\"Probe Frame\"",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find("\"focus\":false,\"active\":true"), std::string::npos) << lines[0];
    // Per window: list, text, key in a list (refused), end, list, record, id, rect, nested key.
    std::vector<BOOL> each{TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    // Nine results from each of two windows; the child is described second, so its results start
    // at index 9.
    ASSERT_EQ(probeLog().fieldResults.size(), 18u);
    EXPECT_EQ(std::vector<BOOL>(probeLog().fieldResults.begin() + 9, probeLog().fieldResults.end()),
              each);
}

// A popup has id -1 and carries its own items, a separator has id 0 and no text, and 0xE100 must
// come out as 57600, not as a negative number. In the raw strings \t is the two-character JSON
// escape.
TEST_F(AutomationRun, DumpGivesTheMenuBarAsNestedItems) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenu(file, MF_STRING | MF_CHECKED, 101, "&Open");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 0xE100, "E&xit\tAlt+F4");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_STRING, 200, "&Help");
    ASSERT_TRUE(SetMenu(frame, bar));
    std::vector<std::string> lines = run("dump\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(
        lines[0].find(R"("menu":[{"id":-1,"text":"&File","checked":false,"grayed":false,"items":[)"
                      R"({"id":101,"text":"&Open","checked":true,"grayed":false},)"
                      R"({"id":0,"text":"","checked":false,"grayed":false},)"
                      R"({"id":57600,"text":"E&xit\tAlt+F4","checked":false,"grayed":true}]},)"
                      R"({"id":200,"text":"&Help","checked":false,"grayed":false}])"),
        std::string::npos)
        << lines[0];
    // Children have no menu of their own.
    EXPECT_EQ(lines[1].find("\"menu\""), std::string::npos);
}

// Refused in turn are a reserved key at the top level, a null text, an end with nothing open, a
// null handle and a handle with the wrong magic. The final line holds only the accepted field, so
// refused calls leave no trace in it.
TEST(AutomationFields, RefuseStandardKeysAndStrayWriters) {
    JsonWriter j;
    AUTOMATIONFIELDS f;
    f.writer = &j;
    EXPECT_FALSE(AutomationFieldInt(&f, "hwnd", 1));
    EXPECT_FALSE(AutomationFieldText(&f, "panes", nullptr));
    EXPECT_FALSE(AutomationFieldEnd(&f));
    EXPECT_FALSE(AutomationFieldInt(nullptr, "x", 1));
    AUTOMATIONFIELDS stale;
    stale.magic = 0;
    stale.writer = &j;
    EXPECT_FALSE(AutomationFieldBool(&stale, "x", TRUE));
    EXPECT_TRUE(AutomationFieldBool(&f, "mine", TRUE));
    EXPECT_EQ(j.finish(), R"({"mine":true})");
}

TEST_F(AutomationRun, TypeAndKeyReachTheFocusWindowThroughTranslation) {
    run("type Hi \xC3\xA9!\nkey ctrl+a\nkey shift+b\n");
    // Ctrl+A translates to the character 1 and shift+b to a capital B. The literals are split
    // because "\x01B" would be read as the single character 0x1B.
    EXPECT_EQ(probeLog().typed, std::string("Hi \xE9!") + "\x01" + "B");
    auto& ev = probeLog().events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), "keydown 65 ctrl"), ev.end());
    EXPECT_TRUE(finished);
}

// The pauses of 1000 ms keep one click from pairing with the next, so only dblclick yields a
// double-click message.
TEST_F(AutomationRun, MouseCommandsArriveAtTheirScreenPoints) {
    POINT a = childPoint(5, 6), b = childPoint(20, 7);
    run("click " + std::to_string(a.x) + " " + std::to_string(a.y) + "\n" +
        "advance 1000\n"
        "click " +
        std::to_string(b.x) + " " + std::to_string(b.y) +
        " right\n"
        "advance 1000\n"
        "dblclick " +
        std::to_string(b.x) + " " + std::to_string(b.y) + "\n");
    std::vector<std::string> mouse;
    // Keeps button messages only; "up " at index 1 picks out "lup 5,6". The probe does not log the
    // right button's release, so "rdown" stands without a partner.
    for (const std::string& e : probeLog().events)
        if (e.find("down") != std::string::npos || e.find("up ") == 1 ||
            e.find("dbl") != std::string::npos)
            mouse.push_back(e);
    EXPECT_EQ(mouse, (std::vector<std::string>{"ldown 5,6", "lup 5,6", "rdown 20,7", "ldown 20,7",
                                               "lup 20,7", "ldbl 20,7", "lup 20,7"}));
}

// The timer is due at 100 ms. After 50 ms nothing fires; 60 more bring the clock to 110, where the
// timer runs before the next echo. It reports 110 because the clock moves in one step.
TEST_F(AutomationRun, AdvanceMovesTheManualClockAndTimersFollow) {
    SetTimer(child, 1, 100, nullptr);
    DWORD start = GetTickCount();
    run("advance 50\necho a\nadvance 60\necho b\n");
    std::vector<std::string> expected{"out a", "timer at " + std::to_string(start + 110), "out b"};
    EXPECT_EQ(probeLog().events, expected);
}

TEST_F(AutomationRun, TextsReportEachDrawnTextOnceWithItsWindow) {
    std::vector<std::string> lines = run("texts\ntexts\n");
    POINT ref = childPoint(3, 4);
    std::string expected =
        "{\"hwnd\":" + std::to_string(child) + ",\"x\":" + std::to_string(ref.x) +
        ",\"y\":" + std::to_string(ref.y) +
        ",\"text\":\"Probe text\",\"fg\":\"#123456\",\"bg\":\"#ffffff\",\"opaque\":true}";
    // Both texts commands are counted together, so a count of 1 means that the second did not
    // repeat what the first had reported.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1)
        << ::testing::PrintToString(lines);
    // Gives 1 for opaque, 0 for not opaque and -1 for a text that was not reported, so a missing
    // text cannot pass as a transparent one.
    auto opaqueOf = [&](const std::string& text) {
        for (const std::string& l : lines)
            if (l.find("\"text\":\"" + text + "\"") != std::string::npos)
                return l.find("\"opaque\":true") != std::string::npos ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(opaqueOf("Boxed"), 1);
    EXPECT_EQ(opaqueOf("Bare"), 0);
}

TEST_F(AutomationRun, ScreenshotWritesAPngOrSaysWhyNot) {
    std::string path = ::testing::TempDir() + "automation_shot.png";
    // A picture left by an earlier run would otherwise satisfy the signature check.
    std::remove(path.c_str());
    std::vector<std::string> lines =
        run("screenshot " + path + "\nscreenshot /no/such/dir/x.png\n");
    std::ifstream png(path, std::ios::binary);
    char sig[8]{};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), "\x89PNG\r\n\x1a\n");
    // A screenshot that succeeds prints nothing, so the single line belongs to the path that
    // cannot be written.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "{\"error\": \"cannot write /no/such/dir/x.png\"}");
}

// The comment and the blank line produce no output, while each bad line gives one error and does
// not stop the echo after it.
TEST_F(AutomationRun, ErrorsAreReportedAndTheScriptGoesOn) {
    std::vector<std::string> lines = run("# setup\n\nbogus 1\nclick x y\necho after\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"error\": \"unknown command: bogus\"}",
                                               "{\"error\": \"bad point: x y\"}", "after"}));
}

TEST_F(AutomationRun, EachCommandWaitsForTheProgramToWaitAgain) {
    // The click's messages are all handled before the dump that follows looks.
    POINT a = childPoint(1, 1);
    run("click " + std::to_string(a.x) + " " + std::to_string(a.y) + "\necho done\n");
    auto& ev = probeLog().events;
    auto up = std::find(ev.begin(), ev.end(), "lup 1,1");
    auto done = std::find(ev.begin(), ev.end(), "out done");
    ASSERT_NE(up, ev.end());
    EXPECT_LT(up, done);
}

// The idle function sees the new time only when it runs after the advance. "due" before "out
// after" therefore proves that a pass took place between the two commands.
TEST_F(AutomationRun, APollingProgramMakesItsIdlePassBeforeEachCommand) {
    // Polls as a tool tip's wait does: each idle pass posts itself a WM_NULL for the next.
    const DWORD start = GetTickCount();
    bool due = false;
    runPolling("advance 150\necho after\n", [&] {
        if (!due && GetTickCount() - start >= 150) {
            due = true;
            probeLog().events.push_back("due");
        }
        PostMessage(frame, WM_NULL, 0, 0);
    });
    EXPECT_TRUE(finished);
    // The pass after the clock moved sees it before the next command runs.
    EXPECT_EQ(probeLog().events, (std::vector<std::string>{"due", "out after"}));
}

TEST_F(AutomationRun, EachCommandIsFollowedByAnIdlePassOfAPollingProgram) {
    // A loop that does idle work whenever a poll finds nothing, as a framework's does: the
    // work done after a command is seen by the command after it.
    runPolling("echo one\necho two\n", [] { probeLog().events.push_back("idle"); });
    EXPECT_TRUE(finished);
    std::vector<std::string> ev = probeLog().events;
    // The number of idle passes between commands is not fixed, so runs of equal entries are folded
    // into one before the order is compared.
    ev.erase(std::unique(ev.begin(), ev.end()), ev.end());
    EXPECT_EQ(ev, (std::vector<std::string>{"idle", "out one", "idle", "out two", "idle"}));
}

TEST(FileLineSource, ReadsLinesOneAtATimeAndCutsOverlongOnes) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Ten characters over the limit: the line must come back at exactly kMaxLine, and the next
    // read must start at the following line, not at the ten left over.
    std::string longLine(FileLineSource::kMaxLine + 10, 'x');
    std::fputs(("first\n\n" + longLine + "\nlast without newline").c_str(), f);
    std::rewind(f);
    FileLineSource src(f);
    std::string line;
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line.size(), FileLineSource::kMaxLine);
    EXPECT_TRUE(src.lastWasCut());
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "last without newline");
    EXPECT_FALSE(src.next(line));
}

// The second constructor argument marks the source as live. ready then has to answer without
// blocking, since next would wait for a writer that may stay silent for long.
TEST(FileLineSource, ALivePipeIsReadyOnlyWhenItsWriterHasSaidSomething) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FileLineSource src(fdopen(fds[0], "r"), true);
    EXPECT_FALSE(src.ready()) << "nothing written yet: the program must not stop here";
    ASSERT_EQ(write(fds[1], "dump\necho x\n", 12), 12);
    ASSERT_TRUE(src.ready());
    std::string line;
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "dump");
    EXPECT_TRUE(src.ready()) << "the second line waits in the pipe, not in a buffer";
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "echo x");
    EXPECT_FALSE(src.ready());
    // A closed pipe has to count as ready, or the program would never call next and learn from its
    // false that the script has ended.
    close(fds[1]);
    EXPECT_TRUE(src.ready()) << "the end of the pipe ends the script";
    EXPECT_FALSE(src.next(line));
}

// Without the live flag ready is true even for an empty pipe, so the caller goes on to next and
// blocks there until a line arrives.
TEST(FileLineSource, APipeThatIsNotLiveIsAlwaysReady) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FileLineSource src(fdopen(fds[0], "r"));
    EXPECT_TRUE(src.ready()) << "the program waits for the next line, as a headless run must";
    close(fds[1]);
}

} // namespace
} // namespace w16
