/*
 * Drives a program inside the test process, on a headless backend and a manual clock. Input
 * methods inject events into the backend, and most then call runUntilIdle, which dispatches
 * messages until the queue is empty; the queue variants leave the events waiting. Steps given to
 * onWait run one at a time when the program itself waits for a message, so a test can act while a
 * modal loop is running. The find and pixel methods inspect the resulting windows and screen, and
 * a quit message leaves its code in m_exitCode.
 */
#include <w16testing/harness.h>

#include "backends/headless/headless_backend.h"
#include "gdi/png_writer.h"
#include "gdi/screen.h"
#include "kernel/clock.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/caret.h"
#include "user/message_queue.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace w16testing {

using namespace w16;

struct Harness::Impl {
    std::unique_ptr<Instance> instance;
    // Borrowed: the user state owns the backend once the constructor has handed it over.
    HeadlessBackend* backend = nullptr;
    std::deque<std::function<void()>> steps;
    int idlePeeksWithoutSteps = 0;
};

namespace {

MouseButton toMouse(Button b) {
    return b == Button::Left    ? MouseButton::Left
           : b == Button::Right ? MouseButton::Right
                                : MouseButton::Middle;
}

InputEvent mouseEvent(InputEvent::Kind kind, int x, int y, Button b) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = toMouse(b);
    return e;
}

} // namespace

Harness::Harness(int w, int h) : m(std::make_unique<Impl>()) {
    m->instance = std::make_unique<Instance>();
    // The current settings are copied and changed, so whatever is not named here keeps its value.
    Settings s = currentSettings();
    s.screenWidth = w;
    s.screenHeight = h;
    // Time moves only when a test advances it, which makes timers repeatable.
    s.clock = ClockMode::Manual;
    s.backend = "headless";
    s.automation.clear();
    overrideSettings(s);
    auto backend = std::make_unique<HeadlessBackend>();
    // The raw pointer has to be taken before the move empties the unique_ptr.
    m->backend = backend.get();
    userState().setBackend(std::move(backend));
    messageQueue().setWaitHook([this](w16::WaitKind kind) {
        if (!m->steps.empty()) {
            m->idlePeeksWithoutSteps = 0;
            // The step leaves the queue before it runs, because it may add steps or wait for
            // messages itself and so enter this hook again.
            auto step = std::move(m->steps.front());
            m->steps.pop_front();
            step();
            return true;
        }
        // A polling program with nothing left to do is told to end after a while.
        if (kind == w16::WaitKind::EmptyPeek && ++m->idlePeeksWithoutSteps >= 1000) {
            // Counting starts afresh, so a program that ignores the quit message gets another
            // after 1000 more empty peeks.
            m->idlePeeksWithoutSteps = 0;
            PostQuitMessage(0);
            return true;
        }
        return false;
    });
    // Creates the desktop window and handles its first messages before the test begins.
    userState().desktop();
    runUntilIdle();
}

Harness::~Harness() {
    // The hook captures this harness, so it has to go before the harness does.
    messageQueue().setWaitHook(nullptr);
    m->instance.reset();
}

// Returns false once a quit message has been taken, otherwise true. The bound on the loop stops a
// program that keeps posting messages to itself from hanging the test; reaching it also returns
// true.
bool Harness::runUntilIdle() {
    MessageQueue& q = messageQueue();
    MSG msg;
    for (int i = 0; i < 1000000; ++i) {
        caretState().tick();
        if (!q.peek(msg, {}, true)) break;
        q.last = msg;
        if (msg.message == WM_QUIT) {
            m_quit = true;
            // The code is a signed 16-bit value: 0xFFFF becomes -1.
            m_exitCode = static_cast<int>(static_cast<std::int16_t>(msg.wParam));
            q.present();
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    q.present();
    return true;
}

// Moves the clock from one due time to the next rather than in one jump, so timers fire at their
// own ticks. With 100 ms to go and a timer due in 30, the first step is 30 and messages run before
// the rest.
void Harness::advance(DWORD ms) {
    while (ms > 0) {
        std::optional<DWORD> next = nextWakeTick();
        DWORD now = TickCount();
        DWORD step = ms;
        if (next) {
            // The signed difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
            // is 32. A time already due does not shorten the step, so the step is never 0 and the
            // loop ends.
            auto d = static_cast<std::int32_t>(*next - now);
            if (d > 0 && static_cast<DWORD>(d) < step) step = static_cast<DWORD>(d);
        }
        advanceManualClock(step);
        ms -= step;
        runUntilIdle();
    }
}

// Lets time pass without handling messages, unlike advance.
void Harness::advanceClock(DWORD ms) {
    advanceManualClock(ms);
}

void Harness::onWait(std::function<void()> step) {
    m->steps.push_back(std::move(step));
}
std::size_t Harness::pendingSteps() const {
    return m->steps.size();
}

int Harness::runMessageLoop() {
    MSG msg;
    // GetMessage returns 0 for the quit message, which is still in msg when the loop ends.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    m_quit = true;
    m_exitCode = static_cast<std::int16_t>(msg.wParam);
    return m_exitCode;
}

void Harness::queueMove(int x, int y) {
    m->backend->inject(mouseEvent(InputEvent::Kind::MouseMove, x, y, Button::Left));
}
void Harness::queuePress(int x, int y, Button b) {
    // The pointer arrives before the button changes, as with a real mouse.
    queueMove(x, y);
    m->backend->inject(mouseEvent(InputEvent::Kind::ButtonDown, x, y, b));
}
void Harness::queueRelease(int x, int y, Button b) {
    queueMove(x, y);
    m->backend->inject(mouseEvent(InputEvent::Kind::ButtonUp, x, y, b));
}

void Harness::moveTo(int x, int y) {
    queueMove(x, y);
    runUntilIdle();
}
void Harness::press(int x, int y, Button b) {
    queuePress(x, y, b);
    runUntilIdle();
}
void Harness::release(int x, int y, Button b) {
    queueRelease(x, y, b);
    runUntilIdle();
}
void Harness::click(int x, int y, Button b) {
    // Press and release are both queued before any message runs. A program that starts its own
    // loop on the press would otherwise wait there for a release that was not yet sent.
    queuePress(x, y, b);
    m->backend->inject(mouseEvent(InputEvent::Kind::ButtonUp, x, y, b));
    runUntilIdle();
}
void Harness::doubleClick(int x, int y) {
    // The clicks themselves do not move the manual clock, so no time passes between them unless a
    // waiting step advances it.
    click(x, y);
    click(x, y);
}
void Harness::drag(POINT from, POINT to, int steps) {
    queuePress(from.x, from.y);
    // At least one step avoids dividing by zero. From 0 to 10 in 4 steps the moves go to 2, 5, 7
    // and 10, so the last one lands exactly on the target.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Each intermediate point is its own event: the program sees the path.
        m->backend->inject(mouseEvent(InputEvent::Kind::MouseMove,
                                      from.x + (to.x - from.x) * i / steps,
                                      from.y + (to.y - from.y) * i / steps, Button::Left));
    }
    m->backend->inject(mouseEvent(InputEvent::Kind::ButtonUp, to.x, to.y, Button::Left));
    runUntilIdle();
}

POINT Harness::toScreen(HWND hwnd, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

void Harness::clickClient(HWND hwnd, int x, int y, Button b) {
    POINT p = toScreen(hwnd, x, y);
    click(p.x, p.y, b);
}

// The key stays down until keyUp is called for it.
void Harness::keyDown(WORD vk) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    m->backend->inject(e);
    runUntilIdle();
}

void Harness::keyUp(WORD vk) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.vk = vk;
    m->backend->inject(e);
    runUntilIdle();
}

void Harness::key(WORD vk, unsigned mods) {
    queueKey(vk, mods);
    runUntilIdle();
}

void Harness::queueKey(WORD vk, unsigned mods) {
    auto ev = [&](InputEvent::Kind k, WORD v) {
        InputEvent e;
        e.kind = k;
        e.vk = v;
        m->backend->inject(e);
    };
    // Modifiers go down before the key and come up after it in reverse order, so the key is
    // pressed and released while they are held.
    if (mods & Ctrl) ev(InputEvent::Kind::KeyDown, VK_CONTROL);
    if (mods & Shift) ev(InputEvent::Kind::KeyDown, VK_SHIFT);
    if (mods & Alt) ev(InputEvent::Kind::KeyDown, VK_MENU);
    ev(InputEvent::Kind::KeyDown, vk);
    ev(InputEvent::Kind::KeyUp, vk);
    if (mods & Alt) ev(InputEvent::Kind::KeyUp, VK_MENU);
    if (mods & Shift) ev(InputEvent::Kind::KeyUp, VK_SHIFT);
    if (mods & Ctrl) ev(InputEvent::Kind::KeyUp, VK_CONTROL);
}

void Harness::type(const std::string& text) {
    for (char c : text) {
        // As an unsigned byte, a character above 127 stays positive in the comparisons and in the
        // event.
        auto ch = static_cast<BYTE>(c);
        WORD vk = 0;
        bool shift = false;
        if (ch >= 'a' && ch <= 'z')
            vk = static_cast<WORD>(ch - 32);
        else if (ch >= 'A' && ch <= 'Z')
            vk = ch, shift = true;
        else if (ch >= '0' && ch <= '9')
            vk = ch;
        else if (ch == ' ')
            vk = VK_SPACE;
        else if (ch == '\r' || ch == '\n')
            vk = VK_RETURN;
        else if (ch == '\t')
            vk = VK_TAB;
        InputEvent e;
        // Characters without a key above, such as punctuation, are sent as a bare character event
        // with no key press around it.
        if (!vk) {
            e.kind = InputEvent::Kind::Char;
            e.ch = ch;
            m->backend->inject(e);
            continue;
        }
        if (shift) {
            e.kind = InputEvent::Kind::KeyDown;
            e.vk = VK_SHIFT;
            m->backend->inject(e);
        }
        e.kind = InputEvent::Kind::KeyDown;
        e.vk = vk;
        // A line feed is typed as Enter, whose character is a carriage return.
        e.ch = ch == '\n' ? '\r' : ch;
        m->backend->inject(e);
        e.kind = InputEvent::Kind::KeyUp;
        // The same event is reused for the release, which must not carry the character again.
        e.ch = 0;
        m->backend->inject(e);
        if (shift) {
            e.vk = VK_SHIFT;
            m->backend->inject(e);
        }
    }
    runUntilIdle();
}

void Harness::endSession() {
    InputEvent e;
    e.kind = InputEvent::Kind::EndSession;
    m->backend->inject(e);
    runUntilIdle();
}

std::vector<HWND> Harness::allWindows() const {
    std::vector<HWND> out = descendants(desktopHandle());
    return out;
}

HWND Harness::findByClass(const char* name) const {
    char buf[256];
    // Gives the first match in the order of allWindows; windows whose class name cannot be read
    // are passed over.
    for (HWND h : allWindows())
        if (GetClassName(h, buf, sizeof buf) && std::string(buf) == name) return h;
    return 0;
}

HWND Harness::findByText(const char* text) const {
    for (HWND h : allWindows())
        if (Window* w = windowFromHandle(h); w && w->text == text) return h;
    return 0;
}

HWND Harness::findById(HWND parent, int id) const {
    // With a parent, windows nested deeper than its direct children are searched too; with 0, the
    // whole desktop is.
    for (HWND h : parent ? descendants(parent) : allWindows())
        if (Window* w = windowFromHandle(h); w && (w->style & WS_CHILD) && w->id == id) return h;
    return 0;
}

COLORREF Harness::pixel(int x, int y) const {
    std::uint32_t p = Screen().pixel(x, y);
    // The screen keeps red in bits 16 to 23 while a COLORREF keeps it lowest: 0x123456 becomes
    // 0x563412.
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

COLORREF Harness::clientPixel(HWND hwnd, int x, int y) const {
    POINT p = toScreen(hwnd, x, y);
    return pixel(p.x, p.y);
}

bool Harness::saveScreenshot(const std::string& path, bool withCursor) const {
    messageQueue().present();
    Surface& s = Screen();
    if (!withCursor) return writePng(s, path);
    // The surface gives its stride in bytes, and a 32-bit pixel takes four.
    ScreenPixels px{s.row32(0), s.width(), s.height(), s.stride() / 4};
    std::vector<std::uint32_t> shown = m->backend->composite(px);
    Surface copy(s.width(), s.height(), PixelFormat::XRGB32);
    // The composed image is packed at width pixels a row, while a surface row may be longer, so
    // rows are copied one by one.
    for (int y = 0; y < s.height(); ++y)
        std::memcpy(copy.row32(y), &shown[static_cast<std::size_t>(y) * s.width()],
                    static_cast<std::size_t>(s.width()) * 4);
    return writePng(copy, path);
}

bool Harness::saveZoomedScreenshot(const std::string& path, const RECT& area, int scale) const {
    Surface& s = Screen();
    // The corners may come in any order. Parts outside the screen are cut off, which can make the
    // picture smaller than the area asked for.
    Rect r = Rect(area).normalized().intersected(s.bounds());
    scale = std::clamp(scale, 1, 16);
    if (r.isEmpty()) return false;
    // Each screen pixel becomes a square of scale by scale: at scale 3, output columns 0 to 2 all
    // read the first column.
    Surface out(r.width() * scale, r.height() * scale, PixelFormat::XRGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, s.pixel(r.left + x / scale, r.top + y / scale));
    return writePng(out, path);
}

void Harness::useDriveC(const std::string& driveC) {
    Settings s = currentSettings();
    s.driveC = driveC;
    overrideSettings(s);
}

int Harness::beeps() const {
    return m->backend->beeps();
}
int Harness::framesPresented() const {
    return m->backend->frames();
}
std::string Harness::hostClipboard() const {
    // A host clipboard without text reads as an empty string.
    return m->backend->hostClipboardText().value_or("");
}
void Harness::setHostClipboard(const std::string& utf8) {
    m->backend->setHostClipboardText(utf8);
}

} // namespace w16testing
