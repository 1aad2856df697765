// The demo program of the whole-program tests: a frame window with a menu, a one-line
// entry field, a Copy button and a result line. Copy (or Enter in the field) puts the
// field's text in the result line and in the caption; File > Clear empties both; Help >
// About shows a message box; File > Exit ends the program. In the field, Ctrl+C copies
// its text to the clipboard and Ctrl+V pastes the clipboard's text at its end; a full
// field beeps.
//
// The field and the button are small window classes of the demo's own, drawn with GDI.
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>

#include <cstring>
#include <string>

namespace {

constexpr WORD kFieldId = 10;
constexpr WORD kCopyId = 11;
constexpr WORD kResultId = 12;
constexpr UINT kClearCommand = 101;
constexpr UINT kExitCommand = 102;
constexpr UINT kAboutCommand = 103;
constexpr int kMaxField = 64;

std::string windowText(HWND hwnd) {
    char buf[256] = "";
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

void paintText(HWND hwnd, bool framed) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (framed) FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    std::string text = windowText(hwnd);
    TextOut(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    EndPaint(hwnd, &ps);
}

void placeCaret(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    std::string text = windowText(hwnd);
    DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
    ReleaseDC(hwnd, dc);
    SetCaretPos(4 + LOWORD(extent), 4);
}

void copyToClipboard(HWND hwnd, const std::string& text) {
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1))) {
        if (auto* p = static_cast<char*>(GlobalLock(mem))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(mem);
            SetClipboardData(CF_TEXT, mem);
        } else {
            GlobalFree(mem);
        }
    }
    CloseClipboard();
}

std::string clipboardText(HWND hwnd) {
    std::string text;
    if (!OpenClipboard(hwnd)) return text;
    if (HANDLE mem = GetClipboardData(CF_TEXT)) {
        if (auto* p = static_cast<const char*>(GlobalLock(mem))) {
            text.assign(p, strnlen(p, GlobalSize(mem)));
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK fieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        paintText(hwnd, true);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        CreateCaret(hwnd, 0, 1, 16);
        placeCaret(hwnd);
        ShowCaret(hwnd);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        return 0;
    case WM_CHAR: {
        std::string text = windowText(hwnd);
        if (wParam == '\r') {
            SendMessage(GetParent(hwnd), WM_COMMAND, kCopyId, 0);
            return 0;
        }
        if (wParam == 3) { // Ctrl+C
            copyToClipboard(hwnd, text);
            return 0;
        }
        if (wParam == 8 && !text.empty()) {
            text.pop_back();
        } else if (wParam == 0x16) { // Ctrl+V
            text += clipboardText(hwnd);
        } else if (wParam >= 0x20) {
            text += static_cast<char>(wParam);
        } else {
            return 0;
        }
        if (static_cast<int>(text.size()) > kMaxField) {
            MessageBeep(0);
            text.resize(kMaxField);
        }
        SetWindowText(hwnd, text.c_str());
        InvalidateRect(hwnd, nullptr, TRUE);
        if (GetFocus() == hwnd) placeCaret(hwnd);
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        bool pressed = GetWindowWord(hwnd, 0) != 0;
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &r, face);
        DeleteObject(face);
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        HPEN light =
            CreatePen(PS_SOLID, 1, pressed ? GetSysColor(COLOR_BTNSHADOW) : RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, light);
        MoveTo(dc, inner.left, inner.bottom - 1);
        LineTo(dc, inner.left, inner.top);
        LineTo(dc, inner.right, inner.top);
        SelectObject(dc, old);
        DeleteObject(light);
        if (pressed) inner = {inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1};
        SetBkMode(dc, TRANSPARENT);
        std::string text = windowText(hwnd);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        SetWindowWord(hwnd, 0, 1);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd) return 0;
        ReleaseCapture();
        SetWindowWord(hwnd, 0, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        RECT r;
        GetClientRect(hwnd, &r);
        int x = static_cast<std::int16_t>(LOWORD(lParam)),
            y = static_cast<std::int16_t>(HIWORD(lParam));
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            SendMessage(GetParent(hwnd), WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, 0));
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK resultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        paintText(hwnd, false);
        return 0;
    }
    if (msg == WM_SETTEXT) {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HMENU demoMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kClearCommand, "&Clear");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kExitCommand, "E&xit");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, kAboutCommand, "&About...");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, help, "&Help");
    return bar;
}

void command(HWND frame, WORD id) {
    HWND field = GetDlgItem(frame, kFieldId), result = GetDlgItem(frame, kResultId);
    switch (id) {
    case kCopyId: {
        std::string text = windowText(field);
        SetWindowText(result, text.c_str());
        SetWindowText(frame, text.empty() ? "Demo" : ("Demo - " + text).c_str());
        SetFocus(field);
        break;
    }
    case kClearCommand:
        SetWindowText(field, "");
        InvalidateRect(field, nullptr, TRUE);
        SetWindowText(result, "");
        SetWindowText(frame, "Demo");
        break;
    case kAboutCommand:
        MessageBox(frame, "A demo of the w16 platform.", "About Demo", MB_OK);
        break;
    case kExitCommand:
        DestroyWindow(frame);
        break;
    }
}

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    switch (msg) {
    case WM_CREATE: {
        HINSTANCE inst = create->hInstance;
        CreateWindow("DemoField", "", WS_CHILD | WS_VISIBLE, 70, 10, 200, 24, hwnd, kFieldId, inst,
                     nullptr);
        CreateWindow("DemoButton", "&Copy", WS_CHILD | WS_VISIBLE, 280, 10, 80, 24, hwnd, kCopyId,
                     inst, nullptr);
        CreateWindow("DemoResult", "", WS_CHILD | WS_VISIBLE, 10, 50, 350, 24, hwnd, kResultId,
                     inst, nullptr);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 10, 14, "Name:", 5);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(hwnd, kFieldId));
        return 0;
    case WM_COMMAND:
        command(hwnd, static_cast<WORD>(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool registerClasses(HINSTANCE inst) {
    WNDCLASS wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    struct {
        const char* name;
        WNDPROC proc;
        int extra;
    } classes[] = {{"DemoFrame", frameProc, 0},
                   {"DemoField", fieldProc, 0},
                   {"DemoButton", buttonProc, 2},
                   {"DemoResult", resultProc, 0}};
    for (const auto& c : classes) {
        wc.lpszClassName = c.name;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        if (!RegisterClass(&wc)) return false;
    }
    return true;
}

} // namespace

int PASCAL WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    if (!registerClasses(inst)) return 1;
    HWND frame = CreateWindow("DemoFrame", "Demo", WS_OVERLAPPEDWINDOW, 40, 30, 400, 160, 0,
                              demoMenu(), inst, nullptr);
    if (!frame) return 1;
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
