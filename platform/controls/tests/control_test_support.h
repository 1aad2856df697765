// Shared pieces of the control tests: a parent window that records the notifications
// (WM_COMMAND) and scroll messages its controls send, and may answer WM_CTLCOLOR.
#pragma once

#include <w16testing/harness.h>

#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ctltest {

// Records what controls report to their parent window and gives tests the means to drive them.
// Notifications, owner-draw requests and scroll messages reach parentProc, which appends them to
// the single ParentLog behind parentLog(), where a test reads them back. ControlTest empties that
// log before it creates the parent, so records from one test do not reach the next. A test makes
// its control with make(), acts on it through the harness or messages, then compares text,
// selection and log.
struct Note {
    HWND control;
    WORD id;
    WORD code;
};

struct ParentLog {
    std::vector<Note> notes;
    std::vector<DRAWITEMSTRUCT> draws;
    struct Scroll {
        UINT msg;
        WORD code;
        int pos;
        HWND bar;
    };
    std::vector<Scroll> scrolls;
    std::vector<WORD> scrollCodes() const {
        std::vector<WORD> out;
        for (const Scroll& s : scrolls)
            out.push_back(s.code);
        return out;
    }
    HBRUSH ctlBrush = 0; // answer to WM_CTLCOLOR when set
    COLORREF ctlText = RGB(0, 0, 0), ctlBack = RGB(255, 255, 255);
    std::function<void(const DRAWITEMSTRUCT&)> onDraw;
    std::function<void(const Note&)> onNote; // after the note is logged
    int count(WORD code) const {
        int n = 0;
        for (const Note& x : notes)
            if (x.code == code) ++n;
        return n;
    }
    std::vector<WORD> codes() const {
        std::vector<WORD> out;
        for (const Note& x : notes)
            out.push_back(x.code);
        return out;
    }
};

// A window procedure has no argument for test state, so it meets the test in this static. Being in
// an inline function, it is one object across source files.
inline ParentLog& parentLog() {
    static ParentLog log;
    return log;
}

inline LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ParentLog& log = parentLog();
    switch (m) {
    case WM_COMMAND:
        // The id is in wParam; lParam packs the control handle in its low word and the code in its
        // high word.
        log.notes.push_back({static_cast<HWND>(LOWORD(l)), w, HIWORD(l)});
        // The hook gets a reference into the vector. If it causes further notes, the vector may
        // move, so it should read the note first.
        if (log.onNote) log.onNote(log.notes.back());
        return 0;
    case WM_DRAWITEM: {
        const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        log.draws.push_back(*di);
        if (log.onDraw) log.onDraw(*di);
        return TRUE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The cast through a signed 16-bit type keeps negative positions: 0xFFFF is logged as -1,
        // not 65535.
        log.scrolls.push_back(
            {m, w, static_cast<std::int16_t>(LOWORD(l)), static_cast<HWND>(HIWORD(l))});
        return 0;
    case WM_CTLCOLOR:
        // The colours take effect only together with a brush; without one the message falls
        // through to DefWindowProc.
        if (log.ctlBrush) {
            SetTextColor(static_cast<HDC>(w), log.ctlText);
            SetBkColor(static_cast<HDC>(w), log.ctlBack);
            return log.ctlBrush;
        }
        break;
    }
    return DefWindowProc(h, m, w, l);
}

class ControlTest : public ::testing::Test {
  protected:
    ControlTest() {
        parentLog() = ParentLog{};
        WNDCLASS wc{};
        wc.lpfnWndProc = parentProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, which keeps index 0
        // distinct from no brush.
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "CtlParent";
        RegisterClass(&wc);
        parent = CreateWindow("CtlParent", "Parent",
                              WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                              600, 440, 0, 0, 0, nullptr);
        h.runUntilIdle();
    }
    ~ControlTest() override {
        // A brush put in the log belongs to the fixture. It must be deleted before the log is
        // reset, which would drop the handle.
        if (parentLog().ctlBrush) DeleteObject(parentLog().ctlBrush);
        parentLog() = ParentLog{};
    }

    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int hgt,
              int id = 100) {
        HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, hgt, parent,
                              static_cast<HMENU>(id), 0, nullptr);
        h.runUntilIdle();
        return c;
    }

    // The buffer has one byte more than the text for the terminating zero, which the last resize
    // cuts off again.
    static std::string textOf(HWND c) {
        int n = static_cast<int>(SendMessage(c, WM_GETTEXTLENGTH, 0, 0));
        std::string s(static_cast<std::size_t>(n) + 1, '\0');
        SendMessage(c, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<std::size_t>(n));
        return s;
    }
    static std::pair<int, int> selOf(HWND e) {
        LRESULT r = SendMessage(e, EM_GETSEL, 0, 0);
        return {LOWORD(r), HIWORD(r)};
    }
    static void setSel(HWND e, int a, int b) { SendMessage(e, EM_SETSEL, 0, MAKELPARAM(a, b)); }
    static void putClipboard(HWND owner, const std::string& s) {
        OpenClipboard(owner);
        EmptyClipboard();
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(s.size() + 1));
        auto* p = static_cast<char*>(GlobalLock(g));
        std::memcpy(p, s.c_str(), s.size() + 1);
        GlobalUnlock(g);
        // The clipboard owns the block from here on, so it is unlocked first and not freed here.
        SetClipboardData(CF_TEXT, g);
        CloseClipboard();
    }
    // Gives an empty string both when the clipboard cannot be opened and when it holds no text.
    static std::string clipboardText(HWND owner) {
        std::string out;
        if (!OpenClipboard(owner)) return out;
        if (HANDLE g = GetClipboardData(CF_TEXT)) {
            if (auto* p = static_cast<const char*>(GlobalLock(g))) {
                out = p;
                GlobalUnlock(g);
            }
        }
        CloseClipboard();
        return out;
    }

    // Declared as a member, the harness exists before the constructor body creates windows and
    // outlives the destructor body.
    w16testing::Harness h;
    HWND parent = 0;
};

} // namespace ctltest
