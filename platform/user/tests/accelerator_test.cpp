// Accelerator tables: virtual-key and character entries with their modifiers, the
// highlight of the bar item (or none with NOINVERT), disabled commands held back.
#include "menu_test_support.h"

using namespace menutest;
using w16testing::Alt;
using w16testing::Ctrl;
using w16testing::Shift;

namespace {

class Accelerators : public MenuTest {
  protected:
    // Runs the queued input through a loop that asks the table first, as programs do.
    void pump(HWND w, HACCEL acc) {
        MSG m;
        // PeekMessage makes the loop end once the queue is empty, where GetMessage would wait for
        // more input.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            if (TranslateAccelerator(w, acc, &m)) {
                // A translated key is used up: it is counted, and neither turned into a character
                // nor dispatched.
                ++translated;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    int translated = 0;
};

// One key press with its modifiers, and the command that must come of it.
struct KeyCase {
    WORD vk;
    unsigned mods;
    int command; // 0: none
};

} // namespace

TEST_F(Accelerators, KeysAndCharactersGiveTheirCommands) {
    HWND w = frame();
    HACCEL acc = LoadAccelerators(0, MAKEINTRESOURCE(1));
    ASSERT_NE(acc, 0);
    EXPECT_EQ(LoadAccelerators(0, MAKEINTRESOURCE(1)), acc) << "loaded once";
    // Ctrl with a letter gives the letter's place in the alphabet as character code: 'Z' is 0x5A,
    // its low five bits are 0x1A, which is 26.
    const KeyCase cases[] = {
        {'Z', Ctrl, IDM_UNDO},         // "^Z": the character 26
        {VK_INSERT, Ctrl, IDM_COPY},   // virtual key with Ctrl
        {VK_BACK, Alt, IDM_UNDO},      // virtual key with Alt
        {VK_INSERT, Shift, IDM_PASTE}, // virtual key with Shift
        {VK_F3, 0, IDM_OPEN},          // plain virtual key
        {VK_F1, 0, IDM_INDEX},         // NOINVERT entry
        {VK_INSERT, 0, 0},             // modifiers must match exactly
        {VK_F3, Ctrl, 0},
        {'Z', 0, 0}, // a plain 'z' is not ^Z
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " mods " << c.mods);
        // Cleared for each case, so the single WM_COMMAND expected below can only come from this
        // key.
        rec().log.clear();
        h.queueKey(c.vk, c.mods);
        pump(w, acc);
        auto cmds = messages(w, WM_COMMAND);
        if (!c.command) {
            EXPECT_TRUE(cmds.empty());
            continue;
        }
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].wParam, c.command);
        // The high word tells the source, 1 for an accelerator and 0 for a menu. The low word
        // would hold a control's window and is 0 here.
        EXPECT_EQ(HIWORD(cmds[0].lParam), 1) << "from an accelerator";
        EXPECT_EQ(LOWORD(cmds[0].lParam), 0);
    }
}

TEST_F(Accelerators, BarItemLightsUpUnlessNoInvert) {
    HWND w = frame();
    HACCEL acc = LoadAccelerators(0, MAKEINTRESOURCE(1));
    w16::Rect file = w16::menuBarItemRect(w, 0), help = w16::menuBarItemRect(w, 2);
    COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF fileDuring = 0, helpDuring = 0;
    // The pixels are read inside WM_COMMAND, because the highlight is gone by the time pump
    // returns. Returning false leaves the message to its usual handling.
    rec().answer = [&](HWND hw, UINT m, WPARAM id, LPARAM, LRESULT&) {
        if (hw == w && m == WM_COMMAND) {
            if (id == IDM_OPEN) fileDuring = h.pixel(file.left + 1, file.top + 1);
            if (id == IDM_INDEX) helpDuring = h.pixel(help.left + 1, help.top + 1);
        }
        return false;
    };
    h.queueKey(VK_F3);
    pump(w, acc);
    EXPECT_EQ(fileDuring, hi) << "File, which holds Open, is highlighted while the command runs";
    EXPECT_NE(h.pixel(file.left + 1, file.top + 1), hi) << "and plain again afterwards";
    h.queueKey(VK_F1);
    pump(w, acc);
    EXPECT_EQ(commands(w, IDM_INDEX), 1);
    EXPECT_NE(helpDuring, hi) << "F1 is NOINVERT: no highlight";
    // 0 is the starting value, so this shows that the handler ran and took a sample.
    EXPECT_NE(helpDuring, 0u);
}

TEST_F(Accelerators, DisabledCommandIsNotSentUnlessInitMenuPopupEnablesIt) {
    HWND w = frame();
    HACCEL acc = LoadAccelerators(0, MAKEINTRESOURCE(1));
    h.queueKey('X', Ctrl); // Cu&t is grayed
    pump(w, acc);
    // A key whose command is disabled still counts as translated, so it does not reach the window
    // as ordinary input.
    EXPECT_EQ(translated, 1) << "the key is taken";
    EXPECT_EQ(commands(w, IDM_CUT), 0);
    auto inits = messages(w, WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u) << "the program may update the popup first";
    // wParam is the popup that holds the item and the low word of lParam its position in the bar,
    // here 1 for the second popup.
    EXPECT_EQ(inits[0].wParam, GetSubMenu(GetMenu(w), 1));
    EXPECT_EQ(LOWORD(inits[0].lParam), 1);
    // The item is enabled while WM_INITMENUPOPUP is handled. The same key then sends the command,
    // so its state must be checked after this message and not before.
    rec().answer = [&](HWND hw, UINT m, WPARAM popup, LPARAM, LRESULT& r) {
        if (hw != w || m != WM_INITMENUPOPUP) return false;
        EnableMenuItem(static_cast<HMENU>(popup), IDM_CUT, MF_BYCOMMAND | MF_ENABLED);
        r = 0;
        return true;
    };
    h.queueKey('X', Ctrl);
    pump(w, acc);
    EXPECT_EQ(commands(w, IDM_CUT), 1);
}

TEST_F(Accelerators, BadArgumentsTranslateNothing) {
    HWND w = frame();
    HACCEL acc = LoadAccelerators(0, MAKEINTRESOURCE(1));
    // The same F3 message is used throughout. It is refused with each bad argument and accepted at
    // the end, which shows that the arguments were the cause.
    MSG m{w, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(w, 0, &m));
    EXPECT_FALSE(TranslateAccelerator(0, acc, &m));
    EXPECT_FALSE(TranslateAccelerator(w, acc, nullptr));
    EXPECT_FALSE(TranslateAccelerator(w, GetMenu(w), &m)) << "a menu is not a table";
    // Releasing the key must not run the command a second time.
    MSG up{w, WM_KEYUP, VK_F3, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(w, acc, &up));
    EXPECT_EQ(LoadAccelerators(0, MAKEINTRESOURCE(77)), 0);
    EXPECT_TRUE(TranslateAccelerator(w, acc, &m));
    EXPECT_EQ(commands(w, IDM_OPEN), 1);
}
