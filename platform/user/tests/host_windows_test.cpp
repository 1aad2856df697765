// The window manager and a desktop whose windows are host windows of their own: what it
// tells the desktop about the top-level windows, and what the desktop's focus, close
// button, moves, sizes and state changes do to the program's windows.
#include "backends/backend.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/user_state.h"

#include <w16/controls.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace w16 {
namespace {

// A backend that draws nothing. It plays the host's side: tests queue input in events, and the
// window manager's calls are recorded in made, gone and arranged for the tests to inspect.
class DesktopProbe final : public Backend {
  public:
    std::deque<InputEvent> events;
    std::vector<HostWindow> arranged;
    bool refuse = false; // the host can make no more windows
    std::vector<HWND> made, gone;
    const char* name() const override { return "desktop-probe"; }
    bool windowMade(HWND h, HostWindowKind) override {
        // A refused window is not recorded in made, so that list holds just the windows the host
        // accepted.
        if (refuse) return false;
        made.push_back(h);
        return true;
    }
    void windowGone(HWND h) override { gone.push_back(h); }
    bool windowsOfTheirOwn() const override { return true; }
    // Each call replaces the previous list, so arranged is the latest picture and not a history.
    void arrange(std::span<const HostWindow> w) override { arranged.assign(w.begin(), w.end()); }
    void present(const ScreenPixels&, std::span<const RECT>, const CursorOverlay&) override {}
    bool pollEvent(InputEvent& e) override {
        if (events.empty()) return false;
        e = events.front();
        events.pop_front();
        return true;
    }
    // Returns at once, so a wait in the window manager cannot block a test.
    void waitForInput(std::optional<HostTime>, std::span<const int>) override {}
    std::optional<std::string> hostClipboardText() override { return std::nullopt; }
    void setHostClipboardText(const std::string&) override {}
    void beep() override {}
};

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
};
// Where the window procedure records: the running test's log.
std::vector<Seen>*& seenLog() {
    static std::vector<Seen>* log = nullptr;
    return log;
}

LRESULT CALLBACK recordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The log is null outside a running test, including while TearDown destroys the instance, and
    // messages that arrive then are dropped.
    if (seenLog()) seenLog()->push_back({h, m, w});
    if (m == WM_GETMINMAXINFO) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
        // The smallest tracking size, 200 by 150, is the limit the host sizing test runs into.
        mmi->ptMinTrackSize = {200, 150};
    }
    return DefWindowProc(h, m, w, l);
}

class HostWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        instance = std::make_unique<Instance>();
        Settings s = currentSettings();
        // Time stands still unless a test moves it, so no timing depends on the speed of the
        // machine.
        s.clock = ClockMode::Manual;
        s.automation.clear();
        overrideSettings(s);
        auto backend = std::make_unique<DesktopProbe>();
        // The raw pointer must be taken before the move, which empties the unique_ptr. The user
        // state owns the probe from then on, so desktop is good only while the instance keeps it.
        desktop = backend.get();
        userState().setBackend(std::move(backend));
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "HostProbe";
        ASSERT_TRUE(RegisterClass(&wc));
        seenLog() = &seen;
        main = CreateWindow("HostProbe", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 400,
                            300, 0, 0, 0, nullptr);
        ASSERT_TRUE(main);
        run();
        // Drops the creation and activation messages, so a test sees just what it causes itself.
        seen.clear();
    }
    void TearDown() override {
        // The log is detached first because destroying the instance can still send messages to
        // recordingProc, and seen is about to go away with the fixture.
        seenLog() = nullptr;
        instance.reset();
    }
    // Runs what is queued; the present at the end tells the desktop the windows.
    void run() {
        MSG m;
        // The bound keeps a message that comes back endlessly from hanging the test.
        for (int i = 0; i < 10000; ++i) {
            if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                // An empty queue is not the end while host events remain: an event may be consumed
                // without leaving a message to fetch, so the loop peeks again until both are
                // empty.
                if (desktop->events.empty()) break;
                continue;
            }
            DispatchMessage(&m);
        }
        WaitMessage(); // presents, and returns at once: the manual clock has nothing to wait for
    }
    // Delivers one host event and handles everything that follows from it. On return the desktop
    // has also been told the resulting arrangement.
    void host(InputEvent e) {
        desktop->events.push_back(e);
        run();
    }
    InputEvent event(InputEvent::Kind k, HWND w) {
        InputEvent e{};
        e.kind = k;
        e.window = w;
        return e;
    }
    bool sawCommand(HWND h, WPARAM cmd) const {
        for (const Seen& s : seen)
            if (s.hwnd == h && s.msg == WM_SYSCOMMAND && (s.wParam & 0xFFF0) == cmd) return true;
        return false;
    }
    // Finds the window in the last arrangement, or returns null if the desktop was not told of it.
    // The pointer goes into the probe's vector, so it must be looked up again after each run().
    const HostWindow* arranged(HWND h) const {
        for (const HostWindow& w : desktop->arranged)
            if (w.hwnd == h) return &w;
        return nullptr;
    }

    std::unique_ptr<Instance> instance;
    DesktopProbe* desktop = nullptr;
    std::vector<Seen> seen;
    HWND main = 0;
};

TEST_F(HostWindows, TheDesktopIsToldEachVisibleTopLevelWindowWithItsKind) {
    // The kinds expected below follow from style and owner: a popup without a caption is a Utility
    // when owned and a Tooltip when not, while an owned popup with a caption is a Dialog.
    HWND owned = CreateWindow("HostProbe", "Tool", WS_POPUP | WS_VISIBLE, 10, 20, 50, 60, main, 0,
                              0, nullptr);
    HWND tip = CreateWindow("HostProbe", "", WS_POPUP | WS_VISIBLE, 5, 5, 30, 12, 0, 0, 0, nullptr);
    HWND dialog = CreateWindow("HostProbe", "Ask", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150,
                               120, 80, main, 0, 0, nullptr);
    HWND hidden =
        CreateWindow("HostProbe", "Hidden", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 0, nullptr);
    HWND child =
        CreateWindow("HostProbe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 0, 0, nullptr);
    run();
    ASSERT_TRUE(arranged(main));
    EXPECT_EQ(arranged(main)->kind, HostWindowKind::Main);
    EXPECT_EQ(arranged(main)->title, "Main");
    EXPECT_EQ(arranged(main)->rect.left, 100);
    // The top of 80 plus the height of 300.
    EXPECT_EQ(arranged(main)->rect.bottom, 380);
    ASSERT_TRUE(arranged(owned));
    EXPECT_EQ(arranged(owned)->kind, HostWindowKind::Utility);
    EXPECT_EQ(arranged(owned)->owner, main);
    ASSERT_TRUE(arranged(tip));
    EXPECT_EQ(arranged(tip)->kind, HostWindowKind::Tooltip);
    ASSERT_TRUE(arranged(dialog));
    EXPECT_EQ(arranged(dialog)->kind, HostWindowKind::Dialog);
    EXPECT_TRUE(arranged(dialog)->active);
    EXPECT_FALSE(arranged(main)->active);
    EXPECT_FALSE(arranged(hidden));
    EXPECT_FALSE(arranged(child));
    // From the top of the Z order down: the dialog, shown last and active, comes first.
    EXPECT_EQ(desktop->arranged.front().hwnd, dialog);
}

TEST_F(HostWindows, AWindowTheHostCannotMakeIsNotMade) {
    ASSERT_EQ(desktop->made.size(), 1u); // the main window
    desktop->refuse = true;
    seen.clear();
    HWND refused = CreateWindow("HostProbe", "Refused", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 90,
                                90, 0, 0, 0, nullptr);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(seen.empty()); // not even WM_NCCREATE
    run();
    EXPECT_EQ(desktop->arranged.size(), 1u);
    // Children are no host windows: they are made whatever the host says.
    EXPECT_TRUE(
        CreateWindow("HostProbe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 0, 0, nullptr));
    desktop->refuse = false;
    // Created hidden, yet its destruction is still reported, so a host window belongs to the
    // window's lifetime and not to its being visible.
    HWND later =
        CreateWindow("HostProbe", "Later", WS_OVERLAPPEDWINDOW, 0, 0, 90, 90, 0, 0, 0, nullptr);
    ASSERT_TRUE(later);
    DestroyWindow(later);
    // One entry, for the later window: the refused one was not reported gone, since the host had
    // not made it.
    ASSERT_EQ(desktop->gone.size(), 1u);
    EXPECT_EQ(desktop->gone[0], later);
}

TEST_F(HostWindows, TheDesktopsCloseButtonIsTheSystemMenusClose) {
    host(event(InputEvent::Kind::Close, main));
    EXPECT_TRUE(sawCommand(main, SC_CLOSE));
    EXPECT_FALSE(IsWindow(main)); // DefWindowProc closes it as Close does
}

TEST_F(HostWindows, AskingEveryWindowToCloseAsksTheMainWindows) {
    HWND owned = CreateWindow("HostProbe", "Tool", WS_POPUP | WS_VISIBLE, 10, 20, 50, 60, main, 0,
                              0, nullptr);
    HWND second = CreateWindow("HostProbe", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 90,
                               90, 0, 0, 0, nullptr);
    run();
    seen.clear();
    // A zero window stands for all of them, as when the host asks the whole program to quit.
    host(event(InputEvent::Kind::Close, 0));
    EXPECT_TRUE(sawCommand(main, SC_CLOSE));
    EXPECT_TRUE(sawCommand(second, SC_CLOSE));
    EXPECT_FALSE(sawCommand(owned, SC_CLOSE)); // its owner takes it along
}

TEST_F(HostWindows, AWindowUnderAModalPopupDoesNotCloseButBringsThePopupForward) {
    HWND dialog = CreateWindow("HostProbe", "Ask", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150,
                               120, 80, main, 0, 0, nullptr);
    // Disabling the owner is what makes the popup modal to it.
    EnableWindow(main, FALSE);
    // An unrelated window takes the activation away from the dialog, so finding the dialog active
    // afterwards shows that the close request brought it forward.
    HWND other = CreateWindow("HostProbe", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 90, 90,
                              0, 0, 0, nullptr);
    run();
    ASSERT_EQ(GetActiveWindow(), other);
    seen.clear();
    host(event(InputEvent::Kind::Close, main));
    EXPECT_FALSE(sawCommand(main, SC_CLOSE));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The host focusing the disabled owner brings the dialog forward too.
    SetActiveWindow(other);
    host(event(InputEvent::Kind::FocusIn, main));
    EXPECT_EQ(GetActiveWindow(), dialog);
    // Also when the dialog was the active window when another program took the focus.
    host(event(InputEvent::Kind::FocusOut, 0));
    // Makes sure the focus loss took effect; otherwise the activation checked below could be left
    // over from before.
    ASSERT_FALSE(arranged(dialog)->active);
    host(event(InputEvent::Kind::FocusIn, main));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(arranged(dialog)->active);
}

TEST_F(HostWindows, HostFocusDecidesTheActivation) {
    HWND second = CreateWindow("HostProbe", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 90,
                               90, 0, 0, 0, nullptr);
    run();
    ASSERT_EQ(GetActiveWindow(), second);
    seen.clear();
    // The loss counts because the run() above already told the desktop that the second window is
    // active.
    host(event(InputEvent::Kind::FocusOut, 0));
    ASSERT_TRUE(arranged(second));
    EXPECT_FALSE(arranged(second)->active);
    bool inactiveCaption = false, appGone = false;
    for (const Seen& s : seen) {
        if (s.hwnd == second && s.msg == WM_NCACTIVATE && s.wParam == FALSE) inactiveCaption = true;
        if (s.msg == WM_ACTIVATEAPP && s.wParam == FALSE) appGone = true;
    }
    EXPECT_TRUE(inactiveCaption);
    EXPECT_TRUE(appGone);
    host(event(InputEvent::Kind::FocusIn, main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_TRUE(arranged(main)->active);
    // Focus coming back to the window that was active activates it again.
    host(event(InputEvent::Kind::FocusOut, 0));
    seen.clear();
    host(event(InputEvent::Kind::FocusIn, main));
    bool reactivated = false;
    // Checks for the message itself: the window was the active one before the loss, so the handle
    // alone would not show a fresh activation.
    for (const Seen& s : seen)
        if (s.hwnd == main && s.msg == WM_ACTIVATE && s.wParam != WA_INACTIVE) reactivated = true;
    EXPECT_TRUE(reactivated);
    EXPECT_TRUE(arranged(main)->active);
}

TEST_F(HostWindows, AFocusLossBeforeTheHostHeardOfANewActiveWindowIsTheOldWindows) {
    // The program closes one window and activates the next before the host has been told;
    // the host's report that the first lost the focus does not deactivate the program.
    HWND next = CreateWindow("HostProbe", "Next", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 90, 90, 0,
                             0, 0, nullptr);
    // There is deliberately no run() before this point: the desktop's last arrangement still shows
    // the main window as the active one.
    ASSERT_EQ(GetActiveWindow(), next);
    // The loss is taken as the main window's. The run() inside host() then presents the new window
    // as active, which is why the second, identical event does deactivate it.
    host(event(InputEvent::Kind::FocusOut, 0));
    ASSERT_TRUE(arranged(next));
    EXPECT_TRUE(arranged(next)->active);
    // Once the host knows it, a loss is one.
    host(event(InputEvent::Kind::FocusOut, 0));
    EXPECT_FALSE(arranged(next)->active);
}

TEST_F(HostWindows, HostMovesAndSizesReachTheWindowWithinItsLimits) {
    InputEvent move = event(InputEvent::Kind::HostMove, main);
    move.x = 300;
    move.y = 40;
    host(move);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 40);
    // A move leaves the size alone: the width is still the 400 it was created with.
    EXPECT_EQ(r.right - r.left, 400);
    InputEvent size = event(InputEvent::Kind::HostSize, main);
    size.width = 120; // below the window's smallest tracking size
    size.height = 500;
    host(size);
    GetWindowRect(main, &r);
    // The requested 120 is raised to the minimum of 200 from recordingProc, while the height of
    // 500 is above its minimum of 150 and stays.
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 500);
    bool sized = false;
    for (const Seen& s : seen)
        sized |= s.hwnd == main && s.msg == WM_SIZE;
    EXPECT_TRUE(sized);
    // The desktop is told the size the window really has.
    EXPECT_EQ(arranged(main)->rect.right - arranged(main)->rect.left, 200);
}

TEST_F(HostWindows, HostStatesAreTheWindowsShowStates) {
    InputEvent e = event(InputEvent::Kind::HostState, main);
    e.state = HostWindowState::Minimized;
    host(e);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_EQ(arranged(main)->state, HostWindowState::Minimized);
    e.state = HostWindowState::Normal;
    host(e);
    EXPECT_FALSE(IsIconic(main));
    RECT r;
    GetWindowRect(main, &r);
    // Restoring brings back the place the window had before it was minimized.
    EXPECT_EQ(r.left, 100);
    e.state = HostWindowState::Maximized;
    host(e);
    EXPECT_TRUE(IsZoomed(main));
}

TEST_F(HostWindows, TheWheelScrollsTheWindowUnderThePointer) {
    HWND list = CreateWindow("HostProbe", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 100,
                             main, 0, 0, nullptr);
    run();
    seen.clear();
    POINT o{0, 0};
    // Wheel positions are screen coordinates, so the child's client origin is converted first; 5
    // pixels further in lies inside the child and clear of its edge.
    ClientToScreen(list, &o);
    // No window is named: the target has to be found from the position, and it is the child and
    // not the main window around it.
    InputEvent wheel = event(InputEvent::Kind::Wheel, 0);
    wheel.x = o.x + 5;
    wheel.y = o.y + 5;
    // Negative is towards the end of the content, and each line becomes one message: -2 gives two
    // SB_LINEDOWN.
    wheel.lines = -2;
    host(wheel);
    int down = 0;
    for (const Seen& s : seen)
        down += s.hwnd == list && s.msg == WM_VSCROLL && s.wParam == SB_LINEDOWN;
    EXPECT_EQ(down, 2);
}

} // namespace
} // namespace w16
