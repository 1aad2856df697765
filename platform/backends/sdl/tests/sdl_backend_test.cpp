// The desktop backend on SDL's offscreen "dummy" video driver: what reaches the window's
// pixels, and what host events become.
#include "backends/headless/headless_backend.h"
#include "backends/sdl/sdl_backend.h"
#include "kernel/instance.h"
#include "user/user_state.h"

#include <w16/styles.h>
#include <w16/user.h>

#include <w16/vkeys.h>

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace w16 {
namespace {

// Runs the backend with one window showing a 64x48 screen at scale 2, so window coordinates in
// these tests are twice the screen's. Tests write to pixels and call present() to check output, or
// push SDL events and drain() them to check input.
class SdlWindow : public ::testing::Test {
  protected:
    static constexpr int kW = 64, kH = 48;
    void SetUp() override {
        // SDL picks its video driver when video is initialised, so this has to precede Open(); the
        // last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_instance = std::make_unique<Instance>();
        std::string why;
        backend = SdlBackend::Open({false, kW, kH, 2}, why);
        ASSERT_TRUE(backend) << why;
        pixels.assign(kW * kH, 0x000000);
        // Opening a window can queue events of its own. They are dropped here because the tests
        // compare exact event counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The backend goes before the instance, the reverse of the order in SetUp().
        backend.reset();
        m_instance.reset();
    }
    // The view points into pixels instead of copying them, so later writes are seen through it as
    // long as the vector is not resized.
    ScreenPixels screen() const { return {pixels.data(), kW, kH, kW}; }
    // The window's pixel at a window (scaled) position, as 0xRRGGBB.
    std::uint32_t shown(int x, int y) const {
        // The surface is fetched anew on each call because SDL invalidates it when the window is
        // resized. Rows are stepped by pitch, which may exceed width times pixel size, and
        // SDL_GetRGB undoes whatever pixel format the driver chose.
        SDL_Surface* s = SDL_GetWindowSurface(backend->window());
        Uint32 p = 0;
        std::memcpy(
            &p, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
            s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    }
    void push(const SDL_Event& e) {
        // SDL_PushEvent wants a non-const pointer, hence the copy. It returns 0 for an event that
        // a filter dropped and a negative value on failure, so 1 is the one good result.
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1);
    }
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputEvent e;
        while (backend->pollEvent(e))
            out.push_back(e);
        return out;
    }
    // SDL_Event is a union whose members all begin with the type. Zeroing it leaves modifiers and
    // the repeat flag clear; tests that need them set them afterwards.
    SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        return e;
    }
    SDL_Event text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Copying one byte less than the field holds leaves the zeroed last byte as terminator.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }

    std::unique_ptr<SdlBackend> backend;
    std::vector<std::uint32_t> pixels;

  private:
    std::unique_ptr<Instance> m_instance;
};

TEST_F(SdlWindow, ShowsTheScreenAtItsScale) {
    int w = 0, h = 0;
    SDL_GetWindowSize(backend->window(), &w, &h);
    EXPECT_EQ(w, kW * 2);
    EXPECT_EQ(h, kH * 2);
    // Screen point (7, 5) lands on window pixels 14 to 15 across and 10 to 11 down; x 16 already
    // belongs to the next screen pixel, which is still black.
    pixels[5 * kW + 7] = 0x123456;
    RECT all{0, 0, kW, kH};
    backend->present(screen(), {&all, 1}, {});
    // One screen pixel is a 2x2 block of the window.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(shown(14 + dx, 10 + dy), 0x123456u);
    EXPECT_EQ(shown(16, 10), 0x000000u);
}

// The first present() puts a known black picture in the window. After it, (1, 1) lies inside the
// 8x8 change and appears at (2, 2), while (40, 30) lies outside and its place at (80, 60) must
// stay black.
TEST_F(SdlWindow, PresentsOnlyTheChangedRectangles) {
    RECT all{0, 0, kW, kH};
    backend->present(screen(), {&all, 1}, {});
    pixels[1 * kW + 1] = 0xFF0000;   // inside the change
    pixels[30 * kW + 40] = 0x00FF00; // outside it: not shown yet
    RECT part{0, 0, 8, 8};
    backend->present(screen(), {&part, 1}, {});
    EXPECT_EQ(shown(2, 2), 0xFF0000u);
    EXPECT_EQ(shown(80, 60), 0x000000u);
}

TEST_F(SdlWindow, LaysTheCursorOverTheScreenAndRestoresWhatItCovered) {
    // On a white screen an inverted pixel comes out black, so it can be told from a transparent
    // one, which stays white.
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFF);
    RECT all{0, 0, kW, kH};
    backend->present(screen(), {&all, 1}, {});
    // A cursor whose top-left pixel is black (AND 0, XOR 0) and next one inverted (AND 1, XOR 1).
    std::uint8_t andMask[128], xorMask[128]{};
    std::memset(andMask, 0xFF, sizeof andMask);
    // The highest bit is the leftmost pixel. 0x7F clears AND for the first pixel alone, and 0x40
    // sets XOR for the second, whose AND bit is still 1.
    andMask[0] = 0x7F;
    xorMask[0] = 0x40;
    CursorOverlay c{true, 10, 20, andMask, xorMask};
    // No rectangle is listed as changed, so the cursor has to be drawn on its own account. At
    // scale 2 its corner (10, 20) is window pixel (20, 40).
    backend->present(screen(), {}, c);
    EXPECT_EQ(shown(20, 40), 0x000000u);
    EXPECT_EQ(shown(22, 40), 0x000000u); // white inverted
    EXPECT_EQ(shown(24, 40), 0xFFFFFFu); // transparent
    c.x = 30;
    backend->present(screen(), {}, c);
    EXPECT_EQ(shown(20, 40), 0xFFFFFFu); // the old place shows the screen again
    EXPECT_EQ(shown(60, 40), 0x000000u);
}

// SDL reports the key and its text as two events. The backend has to join them, so three pushed
// events come out as two and no separate Char follows.
TEST_F(SdlWindow, KeyWithItsTextBecomesOneKeyDownCarryingTheCharacter) {
    push(key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    push(text("a"));
    push(key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(ev[0].vk, 'A');
    EXPECT_EQ(ev[0].ch, 'a');
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(ev[1].vk, 'A');
}

// The first text is U+0444, which has no 8-bit code, so its key down carries no character and does
// not pass for 'A' although the key sits in that place. The second text comes without a key and is
// split into characters: U+00E9 gives 0xE9, the euro sign U+20AC gives 0x80, and U+1F600 is left
// out. That makes three events in all.
TEST_F(SdlWindow, TextOutsideTheEightBitSetIsDroppedWithoutError) {
    push(key(SDL_KEYDOWN, 0x0444, SDL_SCANCODE_A)); // a Cyrillic letter's key
    push(text("\xD1\x84"));
    push(text("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")); // é € and an emoji, without a key
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(ev[0].ch, 0);
    EXPECT_NE(ev[0].vk, 'A'); // a key that types nothing of its own
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::Char);
    EXPECT_EQ(ev[1].ch, 0xE9);
    EXPECT_EQ(ev[2].ch, 0x80);
}

// The host sends no key up between repeats, and the backend must neither drop the repeats nor
// invent releases.
TEST_F(SdlWindow, RepeatedKeysAreRepeatedKeyDowns) {
    for (int i = 0; i < 3; ++i) {
        SDL_Event e = key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
        e.key.repeat = i > 0;
        push(e);
    }
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 3u);
    for (const InputEvent& e : ev) {
        EXPECT_EQ(e.kind, InputEvent::Kind::KeyDown);
        EXPECT_EQ(e.vk, VK_LEFT);
    }
}

// At scale 2 the window point (21, 11) is screen point (10, 5), rounded down. Focus is lost with
// the button and Shift still held, and their real releases may go to another window. One host
// event therefore becomes three: key up, button up, and FocusOut last. ev[1] is Shift going down.
TEST_F(SdlWindow, MouseIsMappedToScreenPointsAndFocusLossLetsGo) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 21;
    e.button.y = 11;
    push(e);
    push(key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::ButtonDown);
    EXPECT_EQ(ev[0].button, MouseButton::Right);
    EXPECT_EQ(ev[0].x, 10);
    EXPECT_EQ(ev[0].y, 5);
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(ev[2].vk, VK_SHIFT);
    EXPECT_EQ(ev[3].kind, InputEvent::Kind::ButtonUp);
    EXPECT_EQ(ev[3].button, MouseButton::Right);
    EXPECT_EQ(ev[4].kind, InputEvent::Kind::FocusOut);
}

TEST_F(SdlWindow, TheWheelIsLineScrollsAtThePointer) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 2 * 20; // screen point (20, 15) at scale 2
    move.motion.y = 2 * 15;
    push(move);
    // Just the wheel's y is filled in, so the expected point has to come from the motion event
    // before it. One notch is three lines, with the host's sign kept: -1 becomes -3.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1; // towards the user: down
    push(wheel);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::Wheel);
    EXPECT_EQ(ev[1].lines, -3);
    EXPECT_EQ(ev[1].x, 20);
    EXPECT_EQ(ev[1].y, 15);
}

// With no windows the title falls back to "w16". Afterwards the active flag decides and not the
// place in the list, since the active window comes second here.
TEST_F(SdlWindow, TheTitleFollowsTheActiveWindowsCaption) {
    backend->arrange({});
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "w16");
    HostWindow windows[2];
    windows[0].title = "Other";
    windows[1].title = "Caf\xC3\xA9 au lait";
    windows[1].active = true;
    backend->arrange(windows);
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Caf\xC3\xA9 au lait");
}

TEST_F(SdlWindow, FocusLossIsReported) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::FocusOut);
}

// Closing the one window of a virtual desktop, the session manager's quit and SIGTERM
// alike ask every window of the program to close.
TEST_F(SdlWindow, ClosingTheWindowAsksEveryWindowToClose) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(backend->window());
    push(close);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    for (const InputEvent& e : ev) {
        EXPECT_EQ(e.kind, InputEvent::Kind::Close);
        // The number 0 stands for no particular window. In desktop mode a Close names the window
        // it is meant for instead.
        EXPECT_EQ(e.window, 0);
    }
}

// By default either signal would end the test process, so surviving raise() already needs the
// backend's handling in place. Sending the second one through the same backend checks that
// handling still works after the first.
TEST_F(SdlWindow, TerminationSignalsAskEveryWindowToClose) {
    for (int sig : {SIGTERM, SIGHUP}) {
        ASSERT_EQ(raise(sig), 0);
        // The signal arrives through a thread: wait for it, but not for ever.
        std::vector<InputEvent> ev;
        // At most 200 waits of 10 ms, about two seconds, before the size check below fails.
        for (int i = 0; i < 200 && ev.empty(); ++i) {
            backend->waitForInput(std::chrono::steady_clock::now() + std::chrono::milliseconds(10),
                                  {});
            ev = drain();
        }
        ASSERT_EQ(ev.size(), 1u) << "signal " << sig;
        EXPECT_EQ(ev[0].kind, InputEvent::Kind::Close);
        EXPECT_EQ(ev[0].window, 0);
    }
}

// What a key pressed with Ctrl, Alt or AltGr reports, with the text the host adds.
struct ChordCase {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text; // nullptr: the host reports none
    WORD vk;          // the key down's key
    BYTE ch;          // the character riding on it
    BYTE follows;     // the character that follows on its own (0: none)
};

// SdlWindow is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would add a second Test base.
class SdlChord : public SdlWindow, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(SdlChord, TypesOnlyWhatTheChordTypes) {
    const ChordCase& c = GetParam();
    SDL_Event down = key(SDL_KEYDOWN, c.sym, c.scancode);
    down.key.keysym.mod = c.mod;
    push(down);
    if (c.text) push(text(c.text));
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), c.follows ? 2u : 1u) << c.what;
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::KeyDown) << c.what;
    EXPECT_EQ(ev[0].vk, c.vk) << c.what;
    EXPECT_EQ(ev[0].ch, c.ch) << c.what;
    if (c.follows) {
        EXPECT_EQ(ev[1].kind, InputEvent::Kind::Char) << c.what;
        EXPECT_EQ(ev[1].ch, c.follows) << c.what;
    }
}

// Text reported with Alt or Ctrl is swallowed, so a menu shortcut types nothing. Right Alt is
// judged by its text: "d" from the D key is that key's own letter and counts as plain Alt, while
// "@" from the Q key is a different character, so the key down gives up its letter and '@' follows
// as a Char. With KMOD_MODE the character rides on the key down, as for a plain key.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlChord,
    ::testing::Values(
        ChordCase{"Alt+H", SDLK_h, SDL_SCANCODE_H, KMOD_LALT, "h", 'H', 0, 0},
        ChordCase{"Alt+Shift+H", SDLK_h, SDL_SCANCODE_H, KMOD_LALT | KMOD_LSHIFT, "H", 'H', 0, 0},
        ChordCase{"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, "1", '1', 0, 0},
        ChordCase{"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, nullptr, 'C', 0, 0},
        ChordCase{"Ctrl+C with text", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, "c", 'C', 0, 0},
        ChordCase{"right Alt as Alt", SDLK_d, SDL_SCANCODE_D, KMOD_RALT, "d", 'D', 0, 0},
        ChordCase{"AltGr+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", 0xE5, 0, '@'},
        ChordCase{"Mode switch", SDLK_e, SDL_SCANCODE_E, KMOD_MODE, "\xE2\x82\xAC", 'E', 0x80, 0},
        ChordCase{"plain key", SDLK_h, SDL_SCANCODE_H, KMOD_NONE, "h", 'H', 'h', 0}),
    [](const ::testing::TestParamInfo<ChordCase>& info) {
        // gtest accepts just letters, digits and underscores in these names, so "Alt+Shift+H"
        // becomes AltShiftH. What is left must still be unique among the cases. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// Desktop mode on the dummy driver: a desktop of one 1024x768 display.
class SdlDesktop : public ::testing::Test {
  protected:
    static constexpr int kW = 1024, kH = 768;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_instance = std::make_unique<Instance>();
        std::string why;
        // Size and scale are passed as 0: in desktop mode the screen takes its size from the
        // display.
        backend = SdlBackend::Open({true, 0, 0, 0}, why);
        ASSERT_TRUE(backend) << why;
        pixels.assign(static_cast<std::size_t>(kW) * kH, 0x000000);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        backend.reset();
        m_instance.reset();
    }
    ScreenPixels screen() const { return {pixels.data(), kW, kH, kW}; }
    static HostWindow window(HWND h, RECT r, HostWindowKind kind = HostWindowKind::Main) {
        HostWindow w;
        w.hwnd = h;
        w.rect = r;
        w.kind = kind;
        w.title = "window " + std::to_string(h);
        return w;
    }
    // Here x and y count from the window's own corner, without scaling. The window must have been
    // through arrange() first, or there is no surface to read.
    std::uint32_t shown(HWND h, int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(backend->windowOf(h));
        Uint32 p = 0;
        std::memcpy(
            &p, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
            s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    }
    // Data1 and data2 carry a position for a move and a size for a resize. The id is looked up
    // now, so the window must already be arranged.
    SDL_Event windowEvent(HWND h, Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(backend->windowOf(h));
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputEvent e;
        while (backend->pollEvent(e))
            out.push_back(e);
        return out;
    }

    std::unique_ptr<SdlBackend> backend;
    std::vector<std::uint32_t> pixels;

  private:
    std::unique_ptr<Instance> m_instance;
};

TEST_F(SdlDesktop, TheScreenIsTheDesktop) {
    EXPECT_TRUE(backend->windowsOfTheirOwn());
    ASSERT_TRUE(backend->hostScreenSize());
    EXPECT_EQ(backend->hostScreenSize()->cx, kW);
    EXPECT_EQ(backend->hostScreenSize()->cy, kH);
    EXPECT_EQ(backend->window(), nullptr); // no window of its own
}

TEST_F(SdlDesktop, EachWindowIsAHostWindowShowingItsPartOfTheScreen) {
    HostWindow w[] = {window(7, {100, 50, 140, 80}, HostWindowKind::Menu),
                      window(3, {90, 40, 300, 200})};
    // The menu stands before its owner in the list, so arrange() cannot count on meeting an owner
    // first.
    w[0].owner = 3;
    backend->arrange(w);
    ASSERT_TRUE(backend->windowOf(3));
    ASSERT_TRUE(backend->windowOf(7));
    int x = 0, y = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(backend->windowOf(3), &x, &y);
    SDL_GetWindowSize(backend->windowOf(3), &cx, &cy);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(cx, 210);
    EXPECT_EQ(cy, 160);
    EXPECT_STREQ(SDL_GetWindowTitle(backend->windowOf(3)), "window 3");
    EXPECT_TRUE(SDL_GetWindowFlags(backend->windowOf(7)) & SDL_WINDOW_POPUP_MENU);
    EXPECT_TRUE(SDL_GetWindowFlags(backend->windowOf(3)) & SDL_WINDOW_BORDERLESS);
    // Point (105, 55) is (15, 15) in window 3, whose corner is (90, 40), and (5, 5) in window 7,
    // whose corner is (100, 50). Both show it, although the menu lies over the big window.
    pixels[55 * kW + 105] = 0x123456; // inside both
    pixels[45 * kW + 95] = 0xABCDEF;  // the big window's only
    // No change is listed, yet the windows must be filled because they are new.
    backend->present(screen(), {}, {});
    EXPECT_EQ(shown(3, 5, 5), 0xABCDEFu);
    EXPECT_EQ(shown(3, 15, 15), 0x123456u);
    EXPECT_EQ(shown(7, 5, 5), 0x123456u);
    // A change reaches the windows it lies in, in their own coordinates.
    pixels[60 * kW + 110] = 0x00FF00;
    RECT changed{110, 60, 111, 61};
    backend->present(screen(), {&changed, 1}, {});
    EXPECT_EQ(shown(7, 10, 10), 0x00FF00u);
    EXPECT_EQ(shown(3, 20, 20), 0x00FF00u);
    // A window gone from the list goes from the desktop.
    backend->arrange({&w[1], 1});
    EXPECT_EQ(backend->windowOf(7), nullptr);
}

// The host counts from the window's corner, so (10, 20) in a window at (90, 40) is screen point
// (100, 60).
TEST_F(SdlDesktop, MouseEventsArePointsOfTheScreen) {
    HostWindow w = window(3, {90, 40, 300, 200});
    backend->arrange({&w, 1});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(backend->windowOf(3));
    e.button.x = 10;
    e.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::ButtonDown);
    EXPECT_EQ(ev[0].x, 100);
    EXPECT_EQ(ev[0].y, 60);
}

// Moves to (100, 40) and (120, 40) answer the two arrange() calls and are swallowed. The first no
// longer matches the window's current place, so comparing with the latest position alone would
// mistake it for a move by the user. Five of the seven host events remain.
TEST_F(SdlDesktop, TheHostsMovesSizesFocusAndCloseAreReportedButItsEchoesAreNot) {
    HostWindow w = window(3, {90, 40, 300, 200});
    backend->arrange({&w, 1});
    // The program moves its window twice; the host reports both places late.
    w.rect = {100, 40, 310, 200};
    backend->arrange({&w, 1});
    w.rect = {120, 40, 330, 200};
    backend->arrange({&w, 1});
    for (SDL_Event e :
         {windowEvent(3, SDL_WINDOWEVENT_MOVED, 100, 40),
          windowEvent(3, SDL_WINDOWEVENT_MOVED, 120, 40),
          windowEvent(3, SDL_WINDOWEVENT_MOVED, 400, 300),
          windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400),
          windowEvent(3, SDL_WINDOWEVENT_MINIMIZED), windowEvent(3, SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(3, SDL_WINDOWEVENT_CLOSE)})
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    std::vector<InputEvent> ev = drain();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::HostMove);
    EXPECT_EQ(ev[0].window, 3);
    EXPECT_EQ(ev[0].x, 400);
    EXPECT_EQ(ev[0].y, 300);
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::HostSize);
    EXPECT_EQ(ev[1].width, 500);
    EXPECT_EQ(ev[1].height, 400);
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::HostState);
    EXPECT_EQ(ev[2].state, HostWindowState::Minimized);
    EXPECT_EQ(ev[3].kind, InputEvent::Kind::FocusIn);
    EXPECT_EQ(ev[3].window, 3);
    EXPECT_EQ(ev[4].kind, InputEvent::Kind::Close);
    EXPECT_EQ(ev[4].window, 3);
}

TEST_F(SdlDesktop, DrawingOnTheBareDesktopIsShownUntilItIsErased) {
    HostWindow w = window(3, {90, 40, 300, 200});
    backend->arrange({&w, 1});
    for (std::uint32_t& p : pixels)
        p = 0x008080;
    RECT all{0, 0, kW, kH};
    ScreenPixels sp = screen();
    sp.desktop = 0x008080;
    backend->present(sp, {&all, 1}, {});
    // Counts live SDL windows, marks included, by probing ids, since SDL2 has no call that lists
    // them.
    auto windows = [] {
        int n = 0;
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_GetWindowFromID(id)) ++n;
        return n;
    };
    EXPECT_EQ(windows(), 1);
    // A line across the desktop and the window: only its part outside the window is a mark.
    for (int x = 50; x < 400; ++x)
        pixels[100 * kW + x] ^= 0xFFFFFF;
    // The line runs from x 50 up to 400 and the window covers 90 up to 300. What remains is 50 to
    // 90 on the left and 300 to 400 on the right; the loop below looks for the right piece, 100
    // wide and 1 high.
    RECT line{50, 100, 400, 101};
    backend->present(sp, {&line, 1}, {});
    EXPECT_EQ(windows(), 3); // the window and the line's two ends beside it
    bool found = false;
    for (Uint32 id = 1; id < 256; ++id) {
        SDL_Window* mark = SDL_GetWindowFromID(id);
        if (!mark || mark == backend->windowOf(3)) continue;
        int x = 0, y = 0, cx = 0, cy = 0;
        SDL_GetWindowPosition(mark, &x, &y);
        SDL_GetWindowSize(mark, &cx, &cy);
        if (x == 300 && y == 100 && cx == 100 && cy == 1) found = true;
        EXPECT_TRUE(SDL_GetWindowFlags(mark) & SDL_WINDOW_TOOLTIP);
    }
    EXPECT_TRUE(found);
    // Erased (inverted again): the marks go.
    for (int x = 50; x < 400; ++x)
        pixels[100 * kW + x] ^= 0xFFFFFF;
    // The erased line must be listed as changed too, so that the backend looks there again and
    // finds bare desktop.
    backend->present(sp, {&line, 1}, {});
    EXPECT_EQ(windows(), 1);
}

TEST_F(SdlWindow, WaitingEndsAtTheDeadlineOrOnInput) {
    auto start = std::chrono::steady_clock::now();
    backend->waitForInput(start + std::chrono::milliseconds(30), {});
    // SDL counts its wait in whole milliseconds of its own clock, which can end a little
    // before ours does; what matters is that the wait was not cut short.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
    push(key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
    // Pending input returns at once, whatever the deadline.
    backend->waitForInput(std::nullopt, {});
    std::vector<InputEvent> ev = drain();
    // The wait must leave the event in place for pollEvent to deliver.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].vk, VK_F1);
}

} // namespace
} // namespace w16
