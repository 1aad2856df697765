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

namespace w16testing {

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
    COLORREF pixel(int x, int y) const; // screen pixel, without the cursor
    COLORREF clientPixel(HWND hwnd, int x, int y) const;
    bool saveScreenshot(const std::string& path, bool withCursor = true) const;
    // A part of the screen (without the cursor), each pixel drawn scale x scale, for a
    // close look at small details.
    bool saveZoomedScreenshot(const std::string& path, const RECT& area, int scale) const;
    // Drive C from now on is the host folder driveC (as W16_DRIVE_C names it).
    void useDriveC(const std::string& driveC);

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

// A fresh platform instance without screen or backend, whose drive C is the host folder
// driveC (with its Windows directory made), for tests and fuzz targets of code that needs
// only files and profiles. Without a folder, drive C is one throw-away folder the whole
// process shares (removed at exit), as a fuzz target's inputs do. The instance before it
// is current again when it goes.
class ScratchInstance {
  public:
    ScratchInstance();
    explicit ScratchInstance(const std::string& driveC);
    ~ScratchInstance();
    ScratchInstance(const ScratchInstance&) = delete;
    ScratchInstance& operator=(const ScratchInstance&) = delete;
    const std::string& driveC() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// --- programs inside the test process -------------------------------------------------

// A program as main() of w16main starts it.
struct ProgramStart {
    std::string hostPath;    // the executable; empty means this process's
    std::string moduleName;  // empty means the file name of hostPath, upper case
    std::string commandLine; // what follows the program name
    int showCommand = 1;     // SW_SHOWNORMAL
};
using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Registers the program's module in the current instance and calls WinMain; WinMain's
// result, or 1 when the module could not be registered.
int runProgram(WinMainProc winMain, const ProgramStart& start = {});
// Registers the program's module only; its handle, 0 when the handle table is full.
HINSTANCE registerProgram(const ProgramStart& start = {});
// The start main()'s arguments describe (joined with single spaces, an argument holding a
// blank or nothing in double quotes).
ProgramStart programStartFromArgs(int argc, char** argv);
// The exit status of a program started with WinExec (its result), waiting for it to end.
int waitForProgram(UINT started);

// What runs each time the program waits: a blocking wait, or a peek that found nothing.
// True when the hook did something (the wait looks again). nullptr takes it away.
enum class WaitKind { Blocking, EmptyPeek };
void setWaitHook(std::function<bool(WaitKind)> hook);

// --- what the program showed -------------------------------------------------------------

struct DrawnText {
    std::string text;
    POINT screen; // top left of the text's cell on the screen
    HWND hwnd;    // the window that drew it, 0 when unknown
};
// The texts drawn on the screen since the last call (at most the last 4096).
std::vector<DrawnText> takeDrawnTexts();
// The automation interface's dump line of a window (one JSON record).
std::string dumpWindow(HWND hwnd);

// --- paths ---------------------------------------------------------------------------------

// The DOS path of a host path, upper case or as the host spells it.
std::string dosPath(const std::string& hostPath, bool asOnHost = false);

} // namespace w16testing
