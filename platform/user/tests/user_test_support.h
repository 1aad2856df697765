// Shared pieces of the USER tests: a window procedure that records what it gets and
// paints its client area in a colour of its own, and a fixture with a fresh platform.
#pragma once

#include <w16testing/harness.h>

#include <w16/gdi.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace usertest {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// What the test windows saw. One per test; the fixture resets it.
struct Recorder {
    std::vector<Logged> log;
    std::map<HWND, COLORREF> colour;
    std::map<HWND, int> paints;
    // A test may answer a message itself: return true when it did, with the result.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> answer;
    int count(HWND h, UINT m) const {
        int n = 0;
        for (const Logged& l : log)
            if (l.hwnd == h && l.msg == m) ++n;
        return n;
    }
    std::vector<UINT> messagesOf(HWND h) const {
        std::vector<UINT> out;
        for (const Logged& l : log)
            if (l.hwnd == h) out.push_back(l.msg);
        return out;
    }
};

inline Recorder& rec() {
    static Recorder r;
    return r;
}

inline LRESULT testProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    rec().log.push_back({h, m, w, l});
    LRESULT result = 0;
    if (rec().answer && rec().answer(h, m, w, l, result)) return result;
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        auto it = rec().colour.find(h);
        if (it != rec().colour.end()) {
            RECT r;
            GetClientRect(h, &r);
            HBRUSH b = CreateSolidBrush(it->second);
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        ++rec().paints[h];
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

class UserTest : public ::testing::Test {
  protected:
    UserTest() {
        rec() = Recorder{};
        registerClass("Test", 0);
        registerClass("TestDbl", CS_DBLCLKS);
        registerClass("TestSave", CS_SAVEBITS);
        registerClass("TestRedraw", CS_HREDRAW | CS_VREDRAW);
    }
    ~UserTest() override { rec() = Recorder{}; }

    static void registerClass(const char* name, UINT style) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = testProc;
        wc.cbWndExtra = 8;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // A visible pop-up window painted in one colour.
    HWND popup(int x, int y, int w, int hgt, COLORREF c, const char* cls = "Test",
               DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = 0) {
        HWND hwnd = CreateWindow(cls, "", style & ~WS_VISIBLE, x, y, w, hgt, owner, 0, 0, nullptr);
        rec().colour[hwnd] = c;
        if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
        h.runUntilIdle();
        return hwnd;
    }

    HWND child(HWND parent, int id, int x, int y, int w, int hgt, COLORREF c, DWORD extra = 0) {
        HWND hwnd = CreateWindow("Test", "", WS_CHILD | WS_VISIBLE | extra, x, y, w, hgt, parent,
                                 static_cast<HMENU>(id), 0, nullptr);
        rec().colour[hwnd] = c;
        h.runUntilIdle();
        return hwnd;
    }

    w16testing::Harness h;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

} // namespace usertest
