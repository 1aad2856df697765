/*
 * Shows a modal box with a text, an icon and a row of buttons, and returns the id of the chosen
 * button. MessageBox measures the layout, disables the owner, creates the window and runs its own
 * message loop until the box has a result. The state lives on the stack of that call, and a
 * registry keyed by window handle lets the window procedure find it. Input handlers just record an
 * answer; the loop sees it after the dispatch and does the cleanup. The registry entry therefore
 * has to be made before the window is shown and erased before the state goes away.
 */
#include "user/message_box.h"

#include "kernel/instance.h"
#include "user/host_services.h"
#include "user/menu_state.h"
#include "user/message_box_icons.h"
#include "user/window.h"
#include "user/window_class.h"

#include <w16/controls.h>
#include <w16/gdi.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace w16 {

namespace {

constexpr const char* kBoxClass = "#32770MB";
constexpr int kMargin = 16;
constexpr int kIconGap = 16;
constexpr int kButtonGap = 12;
constexpr WPARAM kDialogBoxIdle = 0; // WM_ENTERIDLE wParam: a dialog box waits

// State of one open box. A result of 0 means still open, so no button may use 0 as its id.
struct Box {
    std::string text;
    UINT type = 0;
    MessageBoxLayout layout;
    HICON icon = 0;
    int focus = 0;    // index of the button with the focus
    int pressed = -1; // index held by the mouse
    // The held button is drawn down just while the pointer is over it.
    bool pressedInside = false;
    int result = 0;
};

// The pointers are not owned. Several entries can exist at once when a message handled in one
// box's loop opens another box.
struct BoxRegistry {
    std::map<HWND, Box*> boxes;
};

Box* boxOf(HWND hwnd) {
    auto& m = Instance::the<BoxRegistry>().boxes;
    auto it = m.find(hwnd);
    return it == m.end() ? nullptr : it->second;
}

bool hasCancel(UINT type) {
    UINT t = type & MB_TYPEMASK;
    return t == MB_OKCANCEL || t == MB_YESNOCANCEL || t == MB_RETRYCANCEL;
}

// The answer of Escape and Close: Cancel where there is one, OK in a box with OK alone.
int cancelAnswer(UINT type) {
    if (hasCancel(type)) return IDCANCEL;
    // A Yes/No or Abort/Retry/Ignore box falls through to 0, which answer() ignores, so Escape
    // leaves it open.
    if ((type & MB_TYPEMASK) == MB_OK) return IDOK;
    return 0;
}

void fill(HDC dc, const Rect& r, COLORREF c) {
    if (r.isEmpty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = r.toRECT();
    FillRect(dc, &rr, b);
    DeleteObject(b);
}

// A push button in the 3.1 look: black outline with its corners left out (two pixels thick
// for the default button), white light on the top and left, grey shade on the right and
// bottom, flat and shifted while pressed, the focus as a dotted frame around the text.
void drawButton(HDC dc, const BoxButton& b, bool isDefault, bool focused, bool pressed) {
    Rect r = b.rect;
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    int t = isDefault ? 2 : 1;
    fill(dc, {r.left + 1, r.top, r.right - 1, r.top + t}, black);
    fill(dc, {r.left + 1, r.bottom - t, r.right - 1, r.bottom}, black);
    fill(dc, {r.left, r.top + 1, r.left + t, r.bottom - 1}, black);
    fill(dc, {r.right - t, r.top + 1, r.right, r.bottom - 1}, black);
    Rect face{r.left + t, r.top + t, r.right - t, r.bottom - t};
    fill(dc, face, GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shade = GetSysColor(COLOR_BTNSHADOW);
    int shift = 0;
    if (pressed) {
        fill(dc, {face.left, face.top, face.right, face.top + 1}, shade);
        fill(dc, {face.left, face.top, face.left + 1, face.bottom}, shade);
        shift = 1;
    } else {
        // The shade is painted after the light and overlaps it, so the edges meet in a step: on
        // row bottom - 2 the leftmost column stays light while the next one turns to shade.
        fill(dc, {face.left, face.top, face.right - 1, face.top + 2}, light);
        fill(dc, {face.left, face.top, face.left + 2, face.bottom - 1}, light);
        fill(dc, {face.left + 1, face.bottom - 2, face.right, face.bottom}, shade);
        fill(dc, {face.right - 2, face.top + 1, face.right, face.bottom}, shade);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT tr = face.translated(shift, shift).toRECT();
    DrawText(dc, b.text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT m = tr;
        // DT_CALCRECT measures into a copy, leaving tr, already shifted for a pressed button, as
        // the centre of the frame. Adding w back whole keeps odd widths exact: w = 21 around cx =
        // 50 gives 38 to 63, the text plus 2 pixels on each side.
        DrawText(dc, b.text.c_str(), -1, &m, DT_SINGLELINE | DT_CALCRECT);
        int w = m.right - m.left, h = m.bottom - m.top;
        int cx = (tr.left + tr.right) / 2, cy = (tr.top + tr.bottom) / 2;
        Rect f{cx - w / 2 - 2, cy - h / 2 - 1, cx - w / 2 + w + 2, cy - h / 2 + h + 1};
        COLORREF dot = GetSysColor(COLOR_BTNTEXT);
        for (int x = f.left; x < f.right; x += 2) {
            SetPixel(dc, x, f.top, dot);
            SetPixel(dc, x, f.bottom - 1, dot);
        }
        for (int y = f.top; y < f.bottom; y += 2) {
            SetPixel(dc, f.left, y, dot);
            SetPixel(dc, f.right - 1, y, dot);
        }
    }
}

int defaultIndex(const Box& b) {
    // The field holds a button index: MB_DEFBUTTON2 (0x100) gives 1. An index past the end is
    // clamped, so MB_DEFBUTTON3 in a box with two buttons selects the second. The layout must be
    // filled first, since clamp needs at least one button.
    int d = static_cast<int>((b.type & MB_DEFMASK) >> 8);
    return std::clamp(d, 0, static_cast<int>(b.layout.buttons.size()) - 1);
}

void paintBox(HWND hwnd, Box& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    // This has to be the font MessageBox measured with, or the text would wrap differently from
    // its rectangle.
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (b.icon) DrawIcon(dc, b.layout.icon.left, b.layout.icon.top, b.icon);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT tr = b.layout.text.toRECT();
    // The wrapping flags match those used in layoutMessageBox; DT_NOPREFIX shows an ampersand in
    // the message as it is.
    DrawText(dc, b.text.c_str(), -1, &tr, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int def = defaultIndex(b);
    for (std::size_t i = 0; i < b.layout.buttons.size(); ++i) {
        int k = static_cast<int>(i);
        // The button with the focus is the default one while it has it.
        drawButton(dc, b.layout.buttons[i], k == b.focus || (b.focus < 0 && k == def), k == b.focus,
                   k == b.pressed && b.pressedInside);
    }
    if (old) SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// Leaves the window alone: a nonzero id ends the loop in MessageBox, and 0 means there is no
// answer for this input.
void answer(Box& b, int id) {
    if (id) b.result = id;
}

int buttonAt(const Box& b, POINT p) {
    for (std::size_t i = 0; i < b.layout.buttons.size(); ++i)
        if (b.layout.buttons[i].rect.contains(p.x, p.y)) return static_cast<int>(i);
    return -1;
}

// Looks for the letter after the ampersand, so 'y' matches "&Yes" and answers at once without
// moving the focus. "OK" and "Cancel" have no ampersand and cannot match.
bool mnemonic(Box& b, BYTE ch) {
    auto want = static_cast<char>(std::toupper(ch));
    for (const BoxButton& btn : b.layout.buttons) {
        std::size_t amp = btn.text.find('&');
        if (amp != std::string::npos && amp + 1 < btn.text.size() &&
            std::toupper(static_cast<unsigned char>(btn.text[amp + 1])) == want) {
            answer(b, btn.id);
            return true;
        }
    }
    return false;
}

void moveFocus(HWND hwnd, Box& b, int dir) {
    int n = static_cast<int>(b.layout.buttons.size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the second step: from button 0
    // of 3 going back, -1 becomes 2.
    b.focus = ((b.focus + dir) % n + n) % n;
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Box* b = boxOf(hwnd);
    // Messages sent during creation and destruction arrive while the window is not registered and
    // get the default handling.
    if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        paintBox(hwnd, *b);
        return 0;
    case WM_ERASEBKGND: {
        auto dc = static_cast<HDC>(wParam);
        HWND owner = GetParent(hwnd);
        // The owner may give the box its colours, as it does for its dialogs.
        auto brush = static_cast<HBRUSH>(
            owner ? SendMessage(owner, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_MSGBOX)) : 0);
        RECT r;
        GetClientRect(hwnd, &r);
        if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            // The lower bound keeps the index valid should the focus be negative, a case paintBox
            // also allows for.
            answer(*b, b->layout.buttons[static_cast<std::size_t>(std::max(b->focus, 0))].id);
            return 0;
        case VK_SPACE:
            answer(*b, b->layout.buttons[static_cast<std::size_t>(std::max(b->focus, 0))].id);
            return 0;
        case VK_ESCAPE:
            answer(*b, cancelAnswer(b->type));
            return 0;
        case VK_TAB:
            moveFocus(hwnd, *b, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
            return 0;
        case VK_LEFT:
        case VK_UP:
            moveFocus(hwnd, *b, -1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocus(hwnd, *b, 1);
            return 0;
        }
        // Other keys end here; letters act through the WM_CHAR that TranslateMessage makes of
        // them.
        return 0;
    case WM_CHAR:
        mnemonic(*b, static_cast<BYTE>(wParam));
        return 0;
    case WM_SYSCHAR:
        // Alt+Space goes on to DefWindowProc, which opens the system menu.
        if (wParam != ' ' && mnemonic(*b, static_cast<BYTE>(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int i = buttonAt(*b, p);
        if (i < 0) return 0;
        b->pressed = i;
        b->pressedInside = true;
        b->focus = i;
        // With the capture, moves and the release reach the box even when the pointer has left it,
        // so a press cannot stay stuck.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (b->pressed >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = buttonAt(*b, p) == b->pressed;
            // Repaints just when the pointer crosses the edge of the held button, not on each
            // move.
            if (inside != b->pressedInside) {
                b->pressedInside = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (b->pressed >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int i = b->pressed;
            b->pressed = -1;
            if (GetCapture() == hwnd) ReleaseCapture();
            InvalidateRect(hwnd, nullptr, TRUE);
            // The answer counts if the button is released where it was pressed; sliding off first
            // cancels the click.
            if (buttonAt(*b, p) == i) answer(*b, b->layout.buttons[static_cast<std::size_t>(i)].id);
        }
        return 0;
    case WM_CLOSE:
        // DefWindowProc would destroy the window here. Recording the answer instead leaves the
        // destruction to MessageBox, and a box without a cancel answer stays open.
        answer(*b, cancelAnswer(b->type));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by the system and must be masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            answer(*b, cancelAnswer(b->type));
            return 0;
        }
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* boxClass() {
    MenuState& s = menuState();
    if (!s.boxClass) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = boxProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = kBoxClass;
        classRegistry().add(wc, true);
        s.boxClass = true;
    }
    return kBoxClass;
}

// Disables the owner (or, for a task-modal box without one, every top-level window) and
// enables them again when the box goes.
class ModalGuard {
  public:
    ModalGuard(HWND owner, bool task) {
        if (owner) {
            // Windows that are already disabled are not recorded, so a window the program had
            // disabled itself is not enabled when the box goes.
            if (IsWindowEnabled(owner)) m_disabled.push_back(owner);
        } else if (task) {
            for (HWND h : topLevelWindows())
                if (IsWindowVisible(h) && IsWindowEnabled(h)) m_disabled.push_back(h);
        }
        for (HWND h : m_disabled)
            EnableWindow(h, FALSE);
    }
    // Covers the early return when the box window cannot be created.
    ~ModalGuard() { release(); }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;
    void release() {
        // A recorded window may have been destroyed while the box was open. Clearing the list
        // afterwards makes a second call harmless.
        for (HWND h : m_disabled)
            if (IsWindow(h)) EnableWindow(h, TRUE);
        m_disabled.clear();
    }

  private:
    std::vector<HWND> m_disabled;
};

} // namespace

// Unknown types get a lone OK, so the list is never empty, which defaultIndex and the Enter key
// rely on. The rectangles stay empty until the layout sets them.
std::vector<BoxButton> messageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort", {}}, {IDRETRY, "&Retry", {}}, {IDIGNORE, "&Ignore", {}}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNO:
        return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry", {}}, {IDCANCEL, "Cancel", {}}};
    default:
        return {{IDOK, "OK", {}}};
    }
}

// Works in client coordinates and expects the drawing font to be selected in dc already.
MessageBoxLayout layoutMessageBox(HDC dc, const std::string& text, UINT type, SIZE screen) {
    MessageBoxLayout l;
    l.buttons = messageBoxButtons(type);
    bool icon = (type & MB_ICONMASK) >= MB_ICONHAND && (type & MB_ICONMASK) <= MB_ICONASTERISK;
    int iconSize = GetSystemMetrics(SM_CXICON);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The text wraps at five eighths of the screen.
    int maxText = std::max(64, screen.cx * 5 / 8 - (icon ? iconSize + kIconGap : 0));
    // On a screen 640 wide with a 32-pixel icon, the limit is 400 - 48 = 352.
    RECT tr{0, 0, maxText, 0};
    if (!text.empty())
        DrawText(dc, text.c_str(), -1, &tr,
                 DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
    // DT_CALCRECT widens the rectangle for a word that does not fit, so the width is capped again.
    // The height is at least one line, even for an empty text.
    int textW = std::min<int>(tr.right - tr.left, maxText),
        textH = std::max<int>(tr.bottom - tr.top, tm.tmHeight);
    int bh = tm.tmHeight + 10;
    // A text taller than the screen is cut so that the box and its buttons stay on it.
    int frame = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    // Takes off what is stacked around the text below: a margin above and below it, the button row
    // and 12 pixels under that. On a tiny screen this can be negative, so the next line keeps one
    // text line.
    int maxTextH = screen.cy - frame - 2 * kMargin - bh - kMargin * 3 / 4;
    textH = std::max(std::min(textH, maxTextH), tm.tmHeight);
    int bw = 0;
    for (const BoxButton& b : l.buttons) {
        RECT m{0, 0, 0, 0};
        DrawText(dc, b.text.c_str(), -1, &m, DT_SINGLELINE | DT_CALCRECT);
        bw = std::max<int>(bw, m.right - m.left + 2 * tm.tmAveCharWidth);
    }
    // All buttons share the width of the widest label, with a minimum: at an average character
    // width of 7 that is 64.
    bw = std::max(bw, tm.tmAveCharWidth * 8 + 8);
    int n = static_cast<int>(l.buttons.size());
    int rowW = n * bw + (n - 1) * kButtonGap;
    int contentW = (icon ? iconSize + kIconGap : 0) + textW;
    int contentH = std::max(icon ? iconSize : 0, textH);
    // The wider of content and button row sets the width, and the other is centred in it. Three
    // buttons of 64 make a row of 216 and a width of 248; content of 100 then starts at 74.
    int width = std::max(contentW, rowW) + 2 * kMargin;
    int x = (width - contentW) / 2;
    if (icon) {
        l.icon = Rect::fromSize(x, kMargin, iconSize, iconSize);
        x += iconSize + kIconGap;
    }
    // A text shorter than the icon is centred beside it: 16 against 32 puts it 8 below the margin.
    // A taller text starts at the margin, level with the icon's top.
    int textTop = kMargin + (contentH - textH) / 2;
    l.text = Rect::fromSize(x, textTop, textW, textH);
    int by = kMargin + contentH + kMargin;
    int bx = (width - rowW) / 2;
    for (BoxButton& b : l.buttons) {
        b.rect = Rect::fromSize(bx, by, bw, bh);
        bx += bw + kButtonGap;
    }
    l.client = {width, by + bh + kMargin * 3 / 4};
    return l;
}

} // namespace w16

using namespace w16;

int MessageBox(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type) {
    if (hwnd && !IsWindow(hwnd)) hwnd = 0;
    // A child window is replaced by its top-level window, since that is the one to disable.
    HWND owner = hwnd ? topLevelOf(hwnd) : 0;
    Box box;
    box.text = text ? text : "";
    box.type = type;
    box.icon = messageBoxIcon(type & MB_ICONMASK);
    SIZE screen = host::screenSize();
    {
        // The box has no window yet, so the screen DC does the measuring. Failing here returns 0
        // before any window has been disabled.
        HDC dc = GetDC(0);
        if (!dc) return 0;
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        box.layout = layoutMessageBox(dc, box.text, type, screen);
        if (old) SelectObject(dc, old);
        ReleaseDC(0, dc);
    }
    box.focus = defaultIndex(box);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD ex = WS_EX_DLGMODALFRAME | ((type & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
    RECT wr{0, 0, box.layout.client.cx, box.layout.client.cy};
    AdjustWindowRectEx(&wr, style, FALSE, ex);
    int cx = wr.right - wr.left, cy = wr.bottom - wr.top;
    // A box larger than the screen is placed at 0, so that its caption stays reachable.
    int x = std::max(0, (screen.cx - cx) / 2), y = std::max(0, (screen.cy - cy) / 2);

    ModalGuard guard(owner, (type & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0);
    HWND wnd = CreateWindowEx(ex, boxClass(), caption ? caption : "Error", style, x, y, cx, cy,
                              owner, 0, 0, nullptr);
    if (!wnd) return 0;
    auto& registry = Instance::the<BoxRegistry>().boxes;
    // Registered before ShowWindow, so that the first erase and paint find the state.
    registry[wnd] = &box;
    // Close is grayed where the box has no answer for it.
    if (!cancelAnswer(type))
        EnableMenuItem(GetSystemMenu(wnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    MessageBeep(type & MB_ICONMASK);
    ShowWindow(wnd, SW_SHOW);
    SetFocus(wnd);
    UpdateWindow(wnd);
    bool quit = false;
    int quitCode = 0;
    MSG msg;
    // If something else destroys the window, the loop ends with the result still 0.
    while (!box.result && IsWindow(wnd)) {
        // The owner hears when the box waits, as it does for its dialogs.
        if (owner && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            SendMessage(owner, WM_ENTERIDLE, kDialogBoxIdle, MAKELPARAM(wnd, 0));
            // The owner's handler may have answered or destroyed the box, and GetMessage could
            // then wait for a message that never comes.
            if (box.result || !IsWindow(wnd)) break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit = true;
            // The exit code is signed 16-bit: 0xFFFF becomes -1.
            quitCode = static_cast<std::int16_t>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The owner is enabled before the box is destroyed; while disabled it could not take the
    // activation back, and another window might get it.
    guard.release();
    // Erased first, so that messages sent by DestroyWindow no longer reach the Box.
    Instance::the<BoxRegistry>().boxes.erase(wnd);
    if (IsWindow(wnd)) DestroyWindow(wnd);
    if (owner && IsWindow(owner) && !GetActiveWindow()) SetActiveWindow(owner);
    // The loop took WM_QUIT out of the queue, so it is posted again for the program's own loop to
    // end.
    if (quit) PostQuitMessage(quitCode);
    return box.result;
}
