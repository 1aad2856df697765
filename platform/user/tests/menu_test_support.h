// Shared pieces of the menu tests: the ids of menu_test.rc and a fixture with a window
// class whose menu is menu 1, plus helpers that find messages in the log.
#pragma once

#include "user/menu.h"
#include "user/menu_bar.h"
#include "user_test_support.h"

#include <w16/menus.h>

#include <string>

namespace menutest {

using namespace usertest;

constexpr UINT IDM_NEW = 100, IDM_OPEN = 101, IDM_SAVE = 102, IDM_WRAP = 103, IDM_EXIT = 104;
constexpr UINT IDM_UNDO = 200, IDM_CUT = 201, IDM_COPY = 202, IDM_PASTE = 203;
constexpr UINT IDM_INDEX = 300, IDM_HELPHELP = 301, IDM_ABOUT = 302;

class MenuTest : public UserTest {
  protected:
    MenuTest() {
        WNDCLASS wc{};
        wc.lpfnWndProc = testProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszMenuName = MAKEINTRESOURCE(1);
        wc.lpszClassName = "MenuFrame";
        EXPECT_NE(RegisterClass(&wc), 0);
    }

    // A visible overlapped window with menu 1 and a system menu.
    HWND frame(int width = 500, int height = 300, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND w = CreateWindow("MenuFrame", "Menus", style, 40, 30, width, height, 0, 0, 0, nullptr);
        ShowWindow(w, SW_SHOW);
        UpdateWindow(w);
        h.runUntilIdle();
        rec().log.clear();
        return w;
    }

    // Screen point of the middle of a bar item.
    static POINT barPoint(HWND w, int index) {
        w16::Rect r = w16::menuBarItemRect(w, index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Screen point of the middle of item index of the popup window shown for menu.
    static POINT popupPoint(HWND popupWindow, HMENU menu, int index) {
        w16::Menu* m = w16::menuFromHandle(menu);
        RECT wr;
        GetWindowRect(popupWindow, &wr);
        if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return {-1, -1};
        const w16::Rect& r = m->items[static_cast<std::size_t>(index)].rect;
        return {wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }

    std::vector<Logged> messages(HWND w, UINT msg) const {
        std::vector<Logged> out;
        for (const Logged& l : rec().log)
            if (l.hwnd == w && l.msg == msg) out.push_back(l);
        return out;
    }
    int commands(HWND w, UINT id) const {
        int n = 0;
        for (const Logged& l : rec().log)
            if (l.hwnd == w && l.msg == WM_COMMAND && l.wParam == id) ++n;
        return n;
    }
    // The ids of WM_MENUSELECT in order (0xFFFF flags, the end, as -1).
    std::vector<int> selections(HWND w) const {
        std::vector<int> out;
        for (const Logged& l : rec().log)
            if (l.hwnd == w && l.msg == WM_MENUSELECT)
                out.push_back(LOWORD(l.lParam) == 0xFFFF ? -1 : l.wParam);
        return out;
    }
    // The top-level popup windows of the menu loop that show now.
    std::vector<HWND> openPopups() const {
        std::vector<HWND> out;
        char name[16];
        for (HWND w : h.allWindows())
            if (GetClassName(w, name, sizeof name) && std::string(name) == "#32768" &&
                IsWindowVisible(w))
                out.push_back(w);
        return out;
    }
};

} // namespace menutest
