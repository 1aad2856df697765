// The demo program of the whole-program tests: a frame window with a menu, a one-line
// entry field, a Copy button, a result line and a multi-line notes field, all standard
// controls. Copy (or Enter in the field) puts the field's text in the result line and in
// the caption; File > Clear empties the fields; Help > About shows a message box; File >
// Exit ends the program. A full field beeps. The fields cut, copy and paste through the
// clipboard as edit controls do. Closing the window, or the end of the session, asks
// first when the notes field holds text.
#include <w16/controls.h>
#include <w16/gdi.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>

#include <string>

namespace {

constexpr WORD kFieldId = 10;
constexpr WORD kCopyId = 11;
constexpr WORD kResultId = 12;
constexpr WORD kNotesId = 13;
constexpr UINT kClearCommand = 101;
constexpr UINT kExitCommand = 102;
constexpr UINT kAboutCommand = 103;
constexpr int kMaxField = 64;

std::string windowText(HWND hwnd) {
    char buf[256] = "";
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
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

void command(HWND frame, WORD id, WORD notification) {
    HWND field = GetDlgItem(frame, kFieldId), result = GetDlgItem(frame, kResultId);
    switch (id) {
    case kFieldId:
        if (notification == EN_MAXTEXT) MessageBeep(0);
        break;
    case kCopyId: {
        std::string text = windowText(field);
        SetWindowText(result, text.c_str());
        SetWindowText(frame, text.empty() ? "Demo" : ("Demo - " + text).c_str());
        SetFocus(field);
        break;
    }
    case kClearCommand:
        SetWindowText(field, "");
        SetWindowText(GetDlgItem(frame, kNotesId), "");
        SetWindowText(result, "");
        SetWindowText(frame, "Demo");
        SetFocus(field);
        break;
    case kAboutCommand:
        MessageBox(frame, "A demo of the w16 platform.", "About Demo", MB_OK);
        break;
    case kExitCommand:
        DestroyWindow(frame);
        break;
    }
}

// Notes are the demo's unsaved work: ending with some asks the user.
bool mayEnd(HWND frame) {
    if (GetWindowTextLength(GetDlgItem(frame, kNotesId)) == 0) return true;
    return MessageBox(frame, "Your notes are not saved. End anyway?", "End Demo",
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        HINSTANCE inst = reinterpret_cast<CREATESTRUCT*>(lParam)->hInstance;
        CreateWindow("Static", "&Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 14, 56, 16, hwnd,
                     0xFFFF, inst, nullptr);
        HWND field = CreateWindow("Edit", "",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                  70, 10, 200, 24, hwnd, kFieldId, inst, nullptr);
        SendMessage(field, EM_LIMITTEXT, kMaxField, 0);
        CreateWindow("Button", "&Copy", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 280,
                     10, 80, 24, hwnd, kCopyId, inst, nullptr);
        CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 46, 350, 18, hwnd,
                     kResultId, inst, nullptr);
        CreateWindow("Edit", "",
                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                         ES_WANTRETURN,
                     10, 70, 350, 60, hwnd, kNotesId, inst, nullptr);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(hwnd, kFieldId));
        return 0;
    case WM_COMMAND:
        command(hwnd, static_cast<WORD>(wParam), HIWORD(lParam));
        return 0;
    case WM_QUERYENDSESSION:
        return mayEnd(hwnd) ? TRUE : FALSE;
    case WM_CLOSE:
        if (mayEnd(hwnd)) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Enter in the one-line field is the Copy button, as in a form.
bool enterInField(HWND frame, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN ||
        msg.hwnd != GetDlgItem(frame, kFieldId))
        return false;
    SendMessage(frame, WM_COMMAND, kCopyId, MAKELPARAM(GetDlgItem(frame, kCopyId), BN_CLICKED));
    return true;
}

} // namespace

int PASCAL WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    WNDCLASS wc{};
    wc.hInstance = inst;
    wc.lpfnWndProc = frameProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DemoFrame";
    if (!RegisterClass(&wc)) return 1;
    HWND frame = CreateWindow("DemoFrame", "Demo", WS_OVERLAPPEDWINDOW, 40, 30, 400, 210, 0,
                              demoMenu(), inst, nullptr);
    if (!frame) return 1;
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (enterInField(frame, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
