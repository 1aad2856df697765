// The button control: push and default push buttons, check boxes (two and three states,
// manual and automatic), radio buttons (automatic ones grouped by WS_GROUP), group boxes
// and owner-drawn buttons, in the 3.1 look.
#include "controls/control_common.h"
#include "controls/control_messages.h"

#include <algorithm>
#include <strings.h>

namespace w16 {

namespace {

// Draws and runs button windows, with one Button record per window holding its check value, press
// and focus state. buttonProc creates the record on WM_NCCREATE, looks it up for later messages
// and passes it to message, which reads the button's type from the window style on each call.
// Mouse and space key input goes through setPushed for the pressed look and ends in clicked, which
// changes automatic check states by sending BM_SETCHECK and then tells the parent. Painting goes
// through paint, which picks a drawing routine by type; owner-drawn buttons are drawn by the
// parent instead, through WM_DRAWITEM.
struct Button {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool tracking = false;
    bool spaceDown = false;
    HFONT font = 0;
};

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}
DWORD typeOf(HWND hwnd) {
    return styleOf(hwnd) & BS_TYPEMASK;
}

bool isCheck(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool isRadio(DWORD t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

constexpr int kBox = 12; // check box and radio button size

// SendMessage returns after the parent has handled WM_DRAWITEM, so the structure can live on the
// stack and the caller can release dc straight afterwards. The action tells the parent whether to
// draw everything or just a selection or focus change.
void drawOwner(HWND hwnd, HDC dc, const Button& b, UINT action) {
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    di.itemAction = action;
    di.itemState = (b.pushed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    di.hwndItem = hwnd;
    di.hDC = dc;
    GetClientRect(hwnd, &di.rcItem);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(di.CtlID),
                reinterpret_cast<LPARAM>(&di));
}

// The text rectangle a label takes, for the focus rectangle around it.
Rect labelRect(HDC dc, const char* text, int n, const Rect& area, UINT fmt) {
    RECT m = area.toRECT();
    // DT_CALCRECT measures the text without drawing it, and DrawText then leaves the result at the
    // top left of m, so centring has to be worked out by hand below. With an area 100 wide and
    // text 40 wide, DT_CENTER puts x at area.left + 30.
    DrawText(dc, text, n, &m, fmt | DT_CALCRECT);
    int w = m.right - m.left, h = m.bottom - m.top;
    int x = area.left;
    if (fmt & DT_CENTER) x = area.left + (area.width() - w) / 2;
    int y = (fmt & DT_VCENTER) ? area.top + (area.height() - h) / 2 : area.top;
    // Text larger than its area would give a focus rectangle outside the label, so the result is
    // cut to the area.
    return Rect::fromSize(x, y, w, h).intersected(area);
}

void drawLabel(HWND hwnd, HDC dc, const Rect& area, UINT fmt, bool focus, COLORREF colour) {
    char text[512];
    // Text longer than 511 characters is cut, as the buffer also holds the terminating null.
    int n = GetWindowText(hwnd, text, sizeof text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? colour : GetSysColor(COLOR_GRAYTEXT));
    RECT r = area.toRECT();
    DrawText(dc, text, n, &r, fmt);
    // An empty label gets no focus rectangle, as there is nothing to put it around.
    if (focus && n > 0) {
        Rect t = labelRect(dc, text, n, area, fmt);
        drawFocusRect(dc, {t.left - 1, t.top, t.right + 1, t.bottom});
    }
}

void drawPush(HWND hwnd, HDC dc, const Button& b, const Rect& c) {
    controlColors(hwnd, dc, CTLCOLOR_BTN);
    bool def = typeOf(hwnd) == BS_DEFPUSHBUTTON;
    drawPushFace(dc, c, b.pushed ? Face::Pushed : Face::Raised,
                 def ? PushKind::Default : PushKind::Normal);
    // The label keeps one pixel more distance from the edge on a default button than on a normal
    // one.
    int inset = def ? 3 : 2;
    Rect area{c.left + inset, c.top + inset, c.right - inset, c.bottom - inset};
    // The label moves one pixel right and down with the pressed face, and its focus rectangle
    // moves too because drawLabel works it out from the same area.
    if (b.pushed) area = area.translated(1, 1);
    drawLabel(hwnd, dc, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, b.focused,
              GetSysColor(COLOR_BTNTEXT));
}

void drawCheckMark(HDC dc, const Rect& box, UINT check, DWORD type) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    fillRect(dc, box, GetSysColor(COLOR_WINDOW));
    frameRect(dc, box, frame);
    if (check == BST_UNCHECKED) return;
    // The 3.1 check is a cross from corner to corner; the third state shows it greyed.
    bool grey = check == BST_INDETERMINATE && (type == BS_3STATE || type == BS_AUTO3STATE);
    COLORREF ink = grey ? GetSysColor(COLOR_BTNSHADOW) : frame;
    // Both diagonals are drawn pixel by pixel inside the frame. In a 12-pixel box i runs from 1 to
    // 10, one pixel going from left + 1 rightwards and the other from right - 2 leftwards, so the
    // frame itself is not overdrawn.
    for (int i = 1; i < box.width() - 1; ++i) {
        fillRect(dc, Rect::fromSize(box.left + i, box.top + i, 1, 1), ink);
        fillRect(dc, Rect::fromSize(box.right - 1 - i, box.top + i, 1, 1), ink);
    }
}

void drawRadioMark(HDC dc, const Rect& box, bool checked, bool pushed) {
    HPEN pen = CreatePen(0, 1, GetSysColor(COLOR_WINDOWFRAME));
    HBRUSH brush =
        CreateSolidBrush(pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    // GDI leaves out the right and bottom edges of an ellipse's rectangle, which is why the caller
    // passes a box one pixel larger each way.
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (checked) {
        HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        SelectObject(dc, dot);
        Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
        // The dot brush must be out of the DC before it is deleted, so the background brush is
        // selected again first. The same rule puts the two SelectObject calls below ahead of
        // deleting the pen and brush.
        SelectObject(dc, brush);
        DeleteObject(dot);
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

void drawCheckOrRadio(HWND hwnd, HDC dc, const Button& b, const Rect& c, DWORD type) {
    HBRUSH brush = controlColors(hwnd, dc, CTLCOLOR_BTN);
    // The text colour is read after controlColors, so a colour set on the DC for this control is
    // the one the label uses.
    COLORREF text = GetTextColor(dc);
    RECT cr = c.toRECT();
    FillRect(dc, &cr, brush);
    bool left = styleOf(hwnd) & BS_LEFTTEXT;
    // The box is centred vertically: in a client area 20 high it starts (20 - 12) / 2 = 4 pixels
    // down.
    int top = c.top + (c.height() - kBox) / 2;
    Rect box = left ? Rect::fromSize(c.right - kBox, top, kBox, kBox)
                    : Rect::fromSize(c.left, top, kBox, kBox);
    if (isRadio(type))
        drawRadioMark(dc, {box.left, box.top, box.right + 1, box.bottom + 1},
                      b.check == BST_CHECKED, b.pushed);
    else {
        drawCheckMark(dc, box, b.check, type);
        // A pressed check box gets a second frame just inside the first, so its border looks two
        // pixels thick.
        if (b.pushed)
            frameRect(dc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                      GetSysColor(COLOR_WINDOWFRAME));
    }
    Rect area = left ? Rect{c.left, c.top, box.left - 4, c.bottom}
                     : Rect{box.right + 4, c.top, c.right, c.bottom};
    drawLabel(hwnd, dc, area, DT_LEFT | DT_VCENTER | DT_SINGLELINE, b.focused, text);
}

void drawGroup(HWND hwnd, HDC dc, const Rect& c) {
    HBRUSH brush = controlColors(hwnd, dc, CTLCOLOR_BTN);
    COLORREF text = GetTextColor(dc);
    char label[256];
    int n = GetWindowText(hwnd, label, sizeof label);
    SIZE ext{0, 0};
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int h = tm.tmHeight ? tm.tmHeight : 16;
    if (n) GetTextExtentPoint(dc, label, n, &ext);
    // The top line of the frame runs through the middle of the label's height: with a font 16 high
    // it lies 8 pixels below the top of the window.
    int lineY = c.top + h / 2;
    Rect frame{c.left, lineY, c.right, c.bottom};
    frameRect(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
    if (n) {
        // The background brush wipes a gap in the line just drawn, so the frame must come before
        // it and the label after it. The gap is 4 pixels wider than the text, and the label starts
        // 2 pixels into it.
        Rect gap = Rect::fromSize(c.left + 8, c.top, ext.cx + 4, h);
        RECT g = gap.toRECT();
        FillRect(dc, &g, brush);
        Rect area = gap.translated(2, 0);
        drawLabel(hwnd, dc, area, DT_LEFT | DT_SINGLELINE, false, text);
    }
}

void paint(HWND hwnd, Button& b, HDC given = 0) {
    PAINTSTRUCT ps{};
    HDC dc = given ? given : BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT cr;
    GetClientRect(hwnd, &cr);
    Rect c(cr);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(b.font));
    DWORD t = typeOf(hwnd);
    if (t == BS_OWNERDRAW)
        drawOwner(hwnd, dc, b, ODA_DRAWENTIRE);
    else if (t == BS_GROUPBOX)
        drawGroup(hwnd, dc, c);
    else if (isCheck(t) || isRadio(t))
        drawCheckOrRadio(hwnd, dc, b, c, t);
    else
        drawPush(hwnd, dc, b, c);
    // The previous font goes back before EndPaint, so the control's font does not stay selected in
    // the DC.
    if (oldFont) SelectObject(dc, oldFont);
    if (!given) EndPaint(hwnd, &ps);
}

// UpdateWindow paints at once instead of waiting for the queue to empty, so even a short press
// becomes visible before the click is handled.
void repaintNow(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// Returning early when nothing changes avoids a redraw for every mouse move while the button is
// held. An owner-drawn button is not invalidated: its parent is asked directly to draw the
// selection change.
void setPushed(HWND hwnd, Button& b, bool pushed) {
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    if (typeOf(hwnd) == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        if (dc) {
            drawOwner(hwnd, dc, b, ODA_SELECT);
            ReleaseDC(hwnd, dc);
        }
        return;
    }
    repaintNow(hwnd);
}

// Automatic radio buttons: the one clicked is checked, the others of its group cleared.
void checkInGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // The group runs from the last WS_GROUP sibling at or before hwnd up to the next one.
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        siblings.push_back(c);
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return;
    auto first = it;
    // The walk back stops at a WS_GROUP sibling or at the first child, whichever comes first. With
    // siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on B gives the range A to C, and D
    // starts the next group.
    while (first != siblings.begin() && !(styleOf(*first) & WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != siblings.end() && !(styleOf(*last) & WS_GROUP))
        ++last;
    for (auto s = first; s != last; ++s) {
        if (*s == hwnd) continue;
        char name[16];
        // Other kinds of control may stand within the group, and their low style bits mean
        // something else, so the class is checked before the type bits are.
        if (!GetClassName(*s, name, sizeof name) || strcasecmp(name, "button") != 0) continue;
        if ((styleOf(*s) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(*s, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// The check state changes before BN_CLICKED goes out, so a parent that asks for it while handling
// the notification gets the new value. Types without a case here only notify, and their parent
// sets the check itself.
void clicked(HWND hwnd, Button& b) {
    DWORD t = typeOf(hwnd);
    switch (t) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, b.check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // The states go round from unchecked to checked to indeterminate and back: 0, 1, 2, 0.
        SendMessage(hwnd, BM_SETCHECK, (b.check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        checkInGroup(hwnd);
        break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

// The dialog manager uses these codes to tell which buttons can take or lose the default look and
// which are radio buttons. Owner-drawn buttons answer as push buttons that are not the default.
LRESULT dialogCode(HWND hwnd) {
    DWORD t = typeOf(hwnd);
    if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (t == BS_PUSHBUTTON || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (isRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (t == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

LRESULT message(HWND hwnd, Button& b, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD t = typeOf(hwnd);
    switch (msg) {
    case WM_PAINT:
        paint(hwnd, b);
        return 0;
    case WM_ERASEBKGND:
        // Claiming the background as erased avoids flicker, as the drawing routines fill what they
        // need themselves.
        return 1;
    case WM_GETDLGCODE:
        return dialogCode(hwnd);
    case WM_NCHITTEST:
        // A group box lies under the buttons it frames: clicks go through it.
        if (t == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        b.font = static_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return b.font;
    case WM_SETFOCUS:
        b.focused = true;
        if (t == BS_OWNERDRAW) {
            if (HDC dc = GetDC(hwnd)) {
                drawOwner(hwnd, dc, b, ODA_FOCUS);
                ReleaseDC(hwnd, dc);
            }
        } else {
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_KILLFOCUS:
        b.focused = false;
        // Losing the focus in mid-press cancels it: the flags are cleared and the button comes up
        // without a call to clicked.
        if (b.tracking || b.spaceDown) {
            b.tracking = b.spaceDown = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            setPushed(hwnd, b, false);
        }
        if (t == BS_OWNERDRAW) {
            if (HDC dc = GetDC(hwnd)) {
                drawOwner(hwnd, dc, b, ODA_FOCUS);
                ReleaseDC(hwnd, dc);
            }
        } else {
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // Radio and owner-drawn buttons report a double click as such. For the others the second
        // press counts as a normal one, so fast clicking does not lose clicks.
        if (isRadio(t) || t == BS_OWNERDRAW) {
            notifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (t == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus sends messages to other windows, and a handler there may destroy this one, so
        // it is checked before the capture is taken.
        if (!IsWindow(hwnd)) return 0;
        b.tracking = true;
        SetCapture(hwnd);
        setPushed(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b.tracking) {
            RECT c;
            GetClientRect(hwnd, &c);
            // While the mouse is held, the button comes up when the pointer leaves it and goes
            // down again when it returns.
            setPushed(hwnd, b, Rect(c).contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (b.tracking) {
            b.tracking = false;
            // The pressed state already says whether the pointer was last inside, so it is saved
            // before setPushed clears it. A release outside does not click.
            bool inside = b.pushed;
            if (GetCapture() == hwnd) ReleaseCapture();
            setPushed(hwnd, b, false);
            if (inside) clicked(hwnd, b);
        }
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat sends further WM_KEYDOWN messages while the space bar is held; spaceDown
        // makes just the first one count.
        if (wParam == VK_SPACE && !b.spaceDown && t != BS_GROUPBOX) {
            b.spaceDown = true;
            setPushed(hwnd, b, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.spaceDown) {
            b.spaceDown = false;
            setPushed(hwnd, b, false);
            clicked(hwnd, b);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case kButtonClick:
        if (t != BS_GROUPBOX) clicked(hwnd, b);
        return 0;
    case BM_GETCHECK:
        return (isCheck(t) || isRadio(t)) ? b.check : 0;
    case BM_SETCHECK: {
        if (!isCheck(t) && !isRadio(t)) return 0;
        // Values above the type's highest state are lowered to it: 2 stays 2 on a three-state box
        // but becomes 1 on a two-state box or radio button.
        UINT v = std::min<UINT>(wParam, (t == BS_3STATE || t == BS_AUTO3STATE) ? 2 : 1);
        if (v != b.check) {
            b.check = v;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        // A checked radio button takes the tab stop of its group.
        if (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON) {
            DWORD st = styleOf(hwnd);
            SetWindowLong(hwnd, GWL_STYLE, v ? (st | WS_TABSTOP) : (st & ~WS_TABSTOP));
        }
        return 0;
    }
    case BM_GETSTATE:
        return b.check | (b.pushed ? BST_PUSHED : 0) | (b.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(hwnd, b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD st = styleOf(hwnd);
        // The low 16 bits hold the button's own style bits and are replaced; the general window
        // style bits above them stay.
        SetWindowLong(hwnd, GWL_STYLE, (st & ~0xFFFFu) | (wParam & 0xFFFF));
        if (LOWORD(lParam)) repaintNow(hwnd);
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        controlStates<Button>().make(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The local shared pointer keeps the record alive until this call returns, even if a handler
    // further down destroys the window and WM_NCDESTROY drops the stored one.
    std::shared_ptr<Button> b = controlStates<Button>().hold(hwnd);
    if (msg == WM_NCDESTROY) {
        controlStates<Button>().drop(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Messages that arrive while the window has no record get default handling.
    if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
    return message(hwnd, *b, msg, wParam, lParam);
}

} // namespace w16
