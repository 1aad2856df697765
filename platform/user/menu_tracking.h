// The menu loop: the bar, the system menu box and a stack of open popups, driven by the
// mouse (press, drag and release, or click to open and click to choose) and the keyboard
// (arrows, Enter, Escape, mnemonics, Alt and F10 to leave). It runs its own message loop
// with the mouse captured, and posts the choice when it ends.
#pragma once

#include "gdi/rect.h"

#include <w16/menus.h>
#include <w16/user.h>

#include <vector>

namespace w16 {

class MenuTracker {
  public:
    enum class Mode { Bar, Popup };
    // The tracker is the instance's menu loop from construction to destruction.
    MenuTracker(HWND owner, Mode mode);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Entry by a press on the bar or the system menu box (screen point).
    void startByMouse(LRESULT hit, POINT pt);
    // Entry by Alt or F10 (ch 0), Alt+Space (' ') or Alt+letter.
    void startByKey(BYTE ch);
    // Entry by TrackPopupMenu.
    void startPopup(HMENU menu, POINT at, UINT flags);
    // Runs until the user chooses or leaves; then posts the choice.
    void run();

    // For painting: the popup windows that are open now.
    HMENU menuOfPopupWindow(HWND wnd) const;

  private:
    struct Level {
        HMENU menu = 0;
        HWND wnd = 0;
        int sel = -1;
        POINT origin{};
        SIZE size{};
    };
    struct Hit {
        enum Kind { None, SysBox, Bar, Popup } kind = None;
        int level = -1;
        int item = -1;
    };
    static constexpr int kSysBox = -1;
    static constexpr int kNone = -2;
    // Whether selecting a bar item also drops its popup.
    enum class BarAction { HiliteOnly, OpenPopup };
    // Whether a popup opens with its first item selected (keyboard) or none (mouse).
    enum class FirstItem { Unselected, Selected };
    // What made a selection; WM_MENUSELECT tells the owner.
    enum class Input { Keyboard, Mouse };
    enum class PopupKind { Menu, System };
    enum class Hilite { Off, On };

    bool hasBar() const { return m_mode == Mode::Bar && m_bar; }
    Hit hitTest(POINT pt) const;
    void onMouse(const MSG& m);
    void onKey(const MSG& m);
    void onChar(BYTE ch);
    void moveInBar(int dir);
    void moveInPopup(int dir);
    void selectBar(int index, BarAction action, FirstItem firstItem, Input input);
    void openPopup(HMENU menu, POINT at, int indexInParent, PopupKind kind, FirstItem firstItem);
    void closeFrom(std::size_t level);
    void selectInPopup(std::size_t level, int item, Input input);
    void openSubmenuOf(std::size_t level, FirstItem firstItem);
    void choose(HMENU menu, int item);
    void sendSelect(HMENU menu, int item, Input input);
    void setBarHilite(int index, Hilite hilite);
    static PopupKind kindOf(HMENU menu);
    bool mnemonicIn(HMENU menu, BYTE ch, int& index) const;
    void finish();
    Rect sysBoxOnScreen() const;
    HMENU barItemPopup(int index) const;

    HWND m_owner;
    MenuTracker* m_outer = nullptr;
    Mode m_mode;
    HMENU m_bar = 0;
    HMENU m_sys = 0;
    bool m_hasSysBox = false;
    int m_barSel = kNone;
    std::vector<Level> m_levels;
    bool m_dropped = false; // moving over the bar opens popups
    bool m_buttonDown = false;
    bool m_releaseOutsideEnds = false;
    bool m_altPressed = false;
    bool m_done = false;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_chosen = false;
    UINT m_command = 0;
    bool m_systemCommand = false;
    bool m_choiceByMouse = false;
    POINT m_choicePoint{};
};

// Handles the menu keys and clicks of DefWindowProc; true when it did (result set).
bool menuDefaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The popup window class, registered on first use.
const char* menuPopupClass();

} // namespace w16
