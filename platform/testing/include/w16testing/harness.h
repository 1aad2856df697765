// The test harness: a fresh platform instance on the headless backend with the manual
// clock, input helpers, "run until the program waits", clock advance, window lookup,
// pixel probes and screenshots.
//
// Everything runs on the test's own thread. Input helpers queue events and then run the
// program until it waits for input again. A program that runs its own message loop (a
// modal loop, a moving or sizing loop, the test's own GetMessage loop) is driven by steps:
// each time it waits, the next step runs; when no step is left, a blocking wait ends the
// loop with WM_QUIT instead of hanging the test.
#pragma once

#include <w16/user.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace w16::testing {

enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
enum class Button { Left, Right, Middle };

class Harness {
public:
    explicit Harness(int screenWidth = 1024, int screenHeight = 768);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- input at screen points (each runs the program until it waits) ---
    void moveTo(int x, int y);
    void press(int x, int y, Button b = Button::Left);
    void release(int x, int y, Button b = Button::Left);
    void click(int x, int y, Button b = Button::Left);
    void doubleClick(int x, int y);
    // Press at from, move in steps, release at to.
    void drag(POINT from, POINT to, int steps = 4);
    // The same over a window: points in its client coordinates.
    POINT toScreen(HWND hwnd, int x, int y) const;
    void clickClient(HWND hwnd, int x, int y, Button b = Button::Left);
    // --- keyboard ---
    void keyDown(WORD vk);
    void keyUp(WORD vk);
    void key(WORD vk, unsigned modifiers = None);
    void type(const std::string& text); // ANSI characters as typed
    // The host asks the program to end (WM_QUERYENDSESSION, WM_ENDSESSION).
    void endSession();
    // Queues events without running the program (for scripted steps).
    void queueMove(int x, int y);
    void queuePress(int x, int y, Button b = Button::Left);
    void queueRelease(int x, int y, Button b = Button::Left);
    // A key press and release with modifiers, as key() queues it.
    void queueKey(WORD vk, unsigned modifiers = None);

    // --- running ---
    // Delivers everything pending (input, posted messages, paint, due timers) until the
    // queue is empty. Returns false when WM_QUIT came out of the queue.
    bool runUntilIdle();
    // Moves the manual clock on by ms, stopping at every timer due on the way.
    void advance(DWORD ms);
    // Moves the manual clock without running anything.
    void advanceClock(DWORD ms);
    // Queues a step to run the next time the program waits for input.
    void onWait(std::function<void()> step);
    std::size_t pendingSteps() const;
    // Runs a GetMessage/TranslateMessage/DispatchMessage loop until WM_QUIT (steps run at
    // each wait); returns the quit code.
    int runMessageLoop();
    bool quitSeen() const { return m_quit; }
    int exitCode() const { return m_exitCode; }

    // --- lookup ---
    HWND findByClass(const char* className) const;
    HWND findByText(const char* text) const;
    HWND findById(HWND parent, int id) const;
    std::vector<HWND> allWindows() const;

    // --- screen ---
    COLORREF pixel(int x, int y) const;      // screen pixel, without the cursor
    COLORREF clientPixel(HWND hwnd, int x, int y) const;
    bool saveScreenshot(const std::string& path, bool withCursor = true) const;
    // A part of the screen (without the cursor), each pixel drawn scale x scale, for a
    // close look at small details.
    bool saveZoomedScreenshot(const std::string& path, const RECT& area, int scale) const;
    int beeps() const;
    int framesPresented() const;
    std::string hostClipboard() const;
    void setHostClipboard(const std::string& utf8);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    bool m_quit = false;
    int m_exitCode = 0;
    friend struct Impl;
};

} // namespace w16::testing
