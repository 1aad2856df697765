// The combo box: an edit field (or, for CBS_DROPDOWNLIST, a selection field) over a list
// that is always open (CBS_SIMPLE) or drops down as a pop-up of the height given at
// creation. The list is a list box; the combo box forwards its CB_ messages to it.
#include "controls/control_common.h"
#include "controls/control_messages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace w16 {

namespace {

// Builds a combo box from child or pop-up windows and keeps the field in step with the list.
// create makes the list and, unless the kind is CBS_DROPDOWNLIST, an edit control, and the Combo
// record holds their handles and the box's state. The list owns the items and the selection; other
// code asks it through toList, and showSelection copies the selected text to the field. Events
// from the list come in through fromList and those from the edit control through WM_COMMAND, and
// both are turned into CBN_ notifications for the parent. dropDown and closeUp open and close the
// pop-up, and the dropped flag makes repeated calls harmless.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

struct Combo {
    HWND edit = 0;
    HWND list = 0;
    // The height given at creation, counting field and list together; dropDown takes the field's
    // share off.
    int droppedHeight = 100;
    int simpleHeight = 0; // CBS_SIMPLE: the height last asked for, before the list was fitted
    bool fitting = false; // the box is being cut to its list's whole rows
    bool dropped = false;
    bool focused = false;
    bool buttonDown = false;
    bool showing = false; // the field is being set from the list: no edit notifications
    HFONT font = 0;
    FontMetrics fm;
};

DWORD styleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}
// The low two style bits form a number, not separate flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. They must be compared as a whole.
DWORD kindOf(HWND h) {
    return styleOf(h) & 3;
}
// The font's height plus room for borders and padding: a font 16 high gives a field of 22.
int fieldHeight(const Combo& c) {
    return c.fm.height + 6;
}

Rect buttonRect(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    return {c.right - GetSystemMetrics(SM_CXVSCROLL), c.top, c.right, c.bottom};
}

Rect fieldRect(HWND hwnd, const Combo& cb) {
    RECT c;
    GetClientRect(hwnd, &c);
    // The field stops 2 pixels short of the button. In a client area 100 wide with a 16-pixel
    // button, the button starts at 84 and the field ends at 82. CBS_SIMPLE has no button, so its
    // field takes the whole width.
    int right = kindOf(hwnd) == CBS_SIMPLE ? c.right : buttonRect(hwnd).left - 2;
    return {c.left, c.top, right, c.top + fieldHeight(cb)};
}

LRESULT toList(const Combo& c, UINT msg, WPARAM w, LPARAM l) {
    return SendMessage(c.list, msg, w, l);
}

std::string itemText(const Combo& c, int i) {
    LRESULT n = toList(c, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0) return {};
    // LB_GETTEXT also writes a terminating null, which LB_GETTEXTLEN does not count, so the buffer
    // gets one extra character that the resize below takes off again. A negative length, as for an
    // index out of range, has already given an empty string.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    toList(c, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Shows the selected item in the field.
void showSelection(HWND hwnd, Combo& c) {
    int i = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
    if (c.edit) {
        std::string t = i >= 0 ? itemText(c, i) : std::string();
        // Setting the text makes the edit control report a change while SendMessage is still
        // running. The flag tells the WM_COMMAND handler to keep that from the parent, which
        // should hear of edits by the user.
        c.showing = true;
        SendMessage(c.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
        c.showing = false;
        // When the user is in the field, the new text is selected whole, so typing replaces it.
        if (GetFocus() == c.edit) SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    RECT f = fieldRect(hwnd, c).toRECT();
    InvalidateRect(hwnd, &f, FALSE);
}

void closeUp(HWND hwnd, Combo& c, bool take) {
    if (!c.dropped) return;
    // The flag is cleared before the capture is released and the list hidden, so a nested closeUp
    // caused by those calls returns at once and CBN_CLOSEUP goes out a single time.
    c.dropped = false;
    (void)take;
    if (GetCapture() == c.list) ReleaseCapture();
    SendMessage(c.list, kComboListNotify, hwnd, 0);
    ShowWindow(c.list, SW_HIDE);
    RECT b = buttonRect(hwnd).toRECT();
    InvalidateRect(hwnd, &b, FALSE);
    notifyParent(hwnd, CBN_CLOSEUP);
}

void dropDown(HWND hwnd, Combo& c) {
    if (c.dropped || kindOf(hwnd) == CBS_SIMPLE) return;
    // The parent hears of the drop before the list is measured, so items it adds in its handler
    // count towards the height. It may also destroy the box there, hence the check that follows.
    notifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT w;
    GetWindowRect(hwnd, &w);
    // As tall as the template asks, but no taller than the items need.
    const int items = std::max(1, static_cast<int>(toList(c, LB_GETCOUNT, 0, 0)));
    const int need = items * static_cast<int>(toList(c, LB_GETITEMHEIGHT, 0, 0)) + 2;
    // With a font 16 high, a field of 22 and a creation height of 100, the limit is 78. Three
    // items of 16 need 50, so the list is 50 high; ten need 162, so it stays at 78 and scrolls.
    int h = std::min(std::max(c.fm.height + 2, c.droppedHeight - fieldHeight(c)), need);
    int top = w.bottom;
    // A list that would run off the bottom of the screen opens above the box instead. On a screen
    // 480 high, a box from 428 to 450 with a list of 78 would reach 528, so the list starts at 428
    // - 78 = 350. It does not start above the top of the screen.
    if (top + h > GetSystemMetrics(SM_CYSCREEN)) top = std::max(0, static_cast<int>(w.top) - h);
    // With an edit field the list is as wide as the field alone; otherwise it spans the button
    // too.
    int width = kindOf(hwnd) == CBS_DROPDOWN ? fieldRect(hwnd, c).width() : w.right - w.left;
    SetWindowPos(c.list, HWND_TOP, w.left, top, width, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    c.dropped = true;
    SendMessage(c.list, kComboListNotify, hwnd, 1);
    int cur = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
    // Selecting the current item again brings it into view now that the list has its final size.
    if (cur >= 0) toList(c, LB_SETCURSEL, static_cast<WPARAM>(cur), 0);
    // The capture sends mouse input to the list even when the pointer is outside it, so the list
    // can notice clicks elsewhere. closeUp gives the capture back.
    SetCapture(c.list);
    UpdateWindow(c.list);
}

void paint(HWND hwnd, Combo& c) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT cr;
    GetClientRect(hwnd, &cr);
    HBRUSH parentBrush = controlColors(hwnd, dc, CTLCOLOR_DLG);
    FillRect(dc, &cr, parentBrush);
    DWORD kind = kindOf(hwnd);
    if (kind != CBS_SIMPLE) {
        Rect b = buttonRect(hwnd);
        // The button is kept to the height of the field, even if the window is taller.
        b.bottom = b.top + fieldHeight(c);
        drawArrowButton(dc, b, Arrow::Down, c.buttonDown ? Face::Pushed : Face::Raised,
                        IsWindowEnabled(hwnd) ? Enablement::Enabled : Enablement::Disabled);
        // The 3.1 drop button's arrow sits over a short bar.
        fillRect(
            dc,
            {b.left + b.width() / 2 - 3, b.bottom - 5, b.left + b.width() / 2 + 4, b.bottom - 4},
            GetSysColor(COLOR_BTNTEXT));
    }
    // The field is painted here just for CBS_DROPDOWNLIST; in the other kinds an edit control
    // covers that place and paints itself.
    if (kind == CBS_DROPDOWNLIST) {
        Rect f = fieldRect(hwnd, c);
        frameRect(dc, f, GetSysColor(COLOR_WINDOWFRAME));
        Rect in{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
        // Colours are asked for a second time because the field uses the edit colours, while the
        // background above used the dialog's. The text colour must be read after this call.
        HBRUSH brush = controlColors(hwnd, dc, CTLCOLOR_EDIT);
        COLORREF fg = GetTextColor(dc), bg = GetBkColor(dc);
        RECT ir = in.toRECT();
        FillRect(dc, &ir, brush);
        int i = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
        std::string t = i >= 0 ? itemText(c, i) : std::string();
        HGDIOBJ old = SelectObject(dc, controlFont(c.font));
        Rect text{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
        if (c.focused) {
            fillRect(dc, text, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, IsWindowEnabled(hwnd) ? fg : GetSysColor(COLOR_GRAYTEXT));
        }
        (void)bg;
        SetBkMode(dc, TRANSPARENT);
        RECT tr = Rect{text.left + 1, text.top, text.right, text.bottom}.toRECT();
        // DT_NOPREFIX keeps an ampersand in an item as a plain character instead of an underline
        // for the next letter.
        DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (c.focused) drawFocusRect(dc, text);
        if (old) SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

void layout(HWND hwnd, Combo& c) {
    Rect f = fieldRect(hwnd, c);
    if (c.edit) MoveWindow(c.edit, f.left, f.top, f.width(), f.height(), TRUE);
    if (kindOf(hwnd) == CBS_SIMPLE) {
        RECT cr;
        GetClientRect(hwnd, &cr);
        // The list is sized from the height asked for, not from the present window, which may have
        // been cut already. Otherwise each layout could shrink the box further.
        MoveWindow(c.list, 0, f.bottom + 1, cr.right, std::max(0, c.simpleHeight - f.bottom - 1),
                   TRUE);
        // A list cut to whole rows leaves no strip under it: the box ends with the list.
        RECT lr;
        GetWindowRect(c.list, &lr);
        // Say the field is 22 high and 100 was asked for: the list is offered 77. If it cuts
        // itself to 66, the box is set to 22 + 1 + 66 = 89, while simpleHeight stays 100.
        const int bottom = f.bottom + 1 + static_cast<int>(lr.bottom - lr.top);
        if (bottom != cr.bottom && !c.fitting) {
            // SetWindowPos comes back here through WM_SIZE and also sends WM_WINDOWPOSCHANGING.
            // The flag stops a second resize in the nested call and keeps the cut height from
            // being stored as the one asked for.
            c.fitting = true;
            SetWindowPos(hwnd, 0, 0, 0, cr.right, bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            c.fitting = false;
        }
    }
}

LRESULT create(HWND hwnd, LPARAM lParam) {
    // The record must exist before any window is created or resized below, since those calls send
    // messages back to this window and they are handled through it.
    Combo& c = controlStates<Combo>().make(hwnd);
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    DWORD st = styleOf(hwnd), kind = st & 3;
    // Without a kind in the style the box becomes CBS_SIMPLE, and the style is updated so that
    // later kindOf calls agree.
    if (kind == 0) {
        kind = CBS_SIMPLE;
        SetWindowLong(hwnd, GWL_STYLE, st | CBS_SIMPLE);
    }
    c.fm = fontMetrics(0);
    c.droppedHeight = cs ? cs->cy : 100;
    c.simpleHeight = cs ? cs->cy : 0;
    auto inst = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
    DWORD listStyle = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | ((st & CBS_SORT) ? LBS_SORT : 0) |
                      ((st & CBS_NOINTEGRALHEIGHT) ? LBS_NOINTEGRALHEIGHT : 0);
    if (kind == CBS_SIMPLE) {
        c.list = CreateWindow("LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 0, 0,
                              hwnd, static_cast<HMENU>(kListId), inst, nullptr);
    } else {
        // The dropped list must reach beyond the box and lie over other windows, so it is a
        // topmost pop-up and not a child. It starts hidden, without WS_VISIBLE.
        c.list = CreateWindowEx(WS_EX_TOPMOST, "ComboLBox", nullptr, WS_POPUP | listStyle, 0, 0, 0,
                                0, hwnd, 0, inst, nullptr);
    }
    // Returning -1 from WM_CREATE makes the window's creation fail; WM_NCDESTROY then drops the
    // record.
    if (!c.list) return -1;
    // Gives the list the handle of its combo box; the 0 says that it is not dropped, as in
    // closeUp.
    SendMessage(c.list, kComboListNotify, hwnd, 0);
    if (kind != CBS_DROPDOWNLIST) {
        DWORD es =
            WS_CHILD | WS_VISIBLE | WS_BORDER | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        c.edit = CreateWindow("EDIT", cs && cs->lpszName ? cs->lpszName : "", es, 0, 0, 0, 0, hwnd,
                              static_cast<HMENU>(kEditId), inst, nullptr);
        if (!c.edit) return -1;
    }
    if (kind != CBS_SIMPLE) {
        // The window is as tall as its field; the rest of the height is the dropped list's.
        RECT w;
        GetWindowRect(hwnd, &w);
        SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, fieldHeight(c),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout(hwnd, c);
    return 0;
}

void fromList(HWND hwnd, Combo& c, WORD code) {
    switch (code) {
    case LBN_SELCHANGE:
        // The field is updated first, so a parent that reads the text on CBN_SELCHANGE gets the
        // new item.
        showSelection(hwnd, c);
        notifyParent(hwnd, CBN_SELCHANGE);
        break;
    case LBN_DBLCLK:
        notifyParent(hwnd, CBN_DBLCLK);
        break;
    case LBN_SELCANCEL:
        closeUp(hwnd, c, false);
        break;
    case kListCommit:
        if (c.buttonDown) {
            c.buttonDown = false;
        }
        closeUp(hwnd, c, true);
        break;
    }
}

void moveSelection(HWND hwnd, Combo& c, int delta) {
    int n = static_cast<int>(toList(c, LB_GETCOUNT, 0, 0));
    if (n == 0) return;
    int i = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
    // The target is kept within the list: with 5 items and item 3 selected, a step of 8 gives 11,
    // cut to 4. With no selection either direction picks item 0.
    int to = std::clamp(i < 0 ? 0 : i + delta, 0, n - 1);
    // At either end the selection does not move, so the parent gets no CBN_SELCHANGE.
    if (to == i) return;
    toList(c, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    showSelection(hwnd, c);
    notifyParent(hwnd, CBN_SELCHANGE);
}

// Returns true when the key has been used; on false the caller passes it on to DefWindowProc.
// Enter and Escape count as used just while the list is down.
bool onKey(HWND hwnd, Combo& c, WPARAM vk) {
    bool alt = GetKeyState(VK_MENU) < 0;
    switch (vk) {
    case VK_F4:
        c.dropped ? closeUp(hwnd, c, true) : dropDown(hwnd, c);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            c.dropped ? closeUp(hwnd, c, true) : dropDown(hwnd, c);
            return true;
        }
        moveSelection(hwnd, c, vk == VK_UP ? -1 : 1);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        moveSelection(hwnd, c, vk == VK_PRIOR ? -8 : 8);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (c.dropped) {
            closeUp(hwnd, c, vk == VK_RETURN);
            return true;
        }
        return false;
    }
    return false;
}

LRESULT message(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        paint(hwnd, c);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Stores each height asked for from outside, so layout can fit the list afresh. Moves
        // without a size change and the box's own fitting are left out.
        if (wp && !(wp->flags & SWP_NOSIZE) && !c.fitting) c.simpleHeight = wp->cy;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        layout(hwnd, c);
        return 0;
    // While the list is down, Enter and Escape close it rather than the dialog.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        // The edit control is the real holder of the focus. CBN_SETFOCUS is then sent when its
        // EN_SETFOCUS arrives, not here, so the parent does not get it twice.
        if (c.edit) {
            SetFocus(c.edit);
            return 0;
        }
        c.focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // With an edit control, losing the focus to it is not leaving the combo box; its
        // EN_KILLFOCUS does the closing and notifying.
        if (c.edit) return 0;
        c.focused = false;
        closeUp(hwnd, c, true);
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (c.edit) EnableWindow(c.edit, wParam != 0);
        EnableWindow(c.list, wParam != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A CBS_DROPDOWNLIST field cannot be typed in, so a click anywhere on the box counts as a
        // click on the button.
        bool onButton = buttonRect(hwnd).contains(p.x, p.y) || (kindOf(hwnd) == CBS_DROPDOWNLIST);
        SetFocus(c.edit ? c.edit : hwnd);
        if (!onButton || kindOf(hwnd) == CBS_SIMPLE) return 0;
        if (c.dropped) {
            closeUp(hwnd, c, true);
            return 0;
        }
        c.buttonDown = true;
        RECT b = buttonRect(hwnd).toRECT();
        InvalidateRect(hwnd, &b, FALSE);
        dropDown(hwnd, c);
        c.buttonDown = false;
        InvalidateRect(hwnd, &b, FALSE);
        return 0;
    }
    case WM_KEYDOWN:
        if (onKey(hwnd, c, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Arrow keys pressed with Alt arrive as WM_SYSKEYDOWN. Other system keys, such as Alt+F4,
        // go on to the default handling.
        if ((wParam == VK_UP || wParam == VK_DOWN) && onKey(hwnd, c, wParam)) return 0;
        break;
    case WM_CHAR:
        if (!c.edit && wParam >= 32) {
            char s[2] = {static_cast<char>(wParam), 0};
            int cur = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
            LRESULT i =
                toList(c, LB_FINDSTRING, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(s));
            if (i >= 0 && i != cur) {
                toList(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                showSelection(hwnd, c);
                notifyParent(hwnd, CBN_SELCHANGE);
            }
        }
        return 0;
    case WM_COMMAND:
        // In this message layout lParam carries the control's handle in its low word and the
        // notification code in its high word.
        if (static_cast<HWND>(LOWORD(lParam)) == c.edit) {
            switch (HIWORD(lParam)) {
            case EN_CHANGE:
                if (!c.showing) notifyParent(hwnd, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!c.showing) notifyParent(hwnd, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                c.focused = true;
                notifyParent(hwnd, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                c.focused = false;
                closeUp(hwnd, c, true);
                notifyParent(hwnd, CBN_KILLFOCUS);
                break;
            }
        }
        return 0;
    case kComboListNotify:
        fromList(hwnd, c, wParam);
        return 0;
    case WM_CTLCOLOR:
        // The field and the list take the colours the combo box's parent gives.
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, WM_CTLCOLOR, wParam, lParam);
        break;
    case WM_SETFONT:
        c.font = static_cast<HFONT>(wParam);
        // The metrics come first, because the field height used for the resize and the layout
        // below depends on them.
        c.fm = fontMetrics(c.font);
        if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
        SendMessage(c.list, WM_SETFONT, wParam, lParam);
        if (kindOf(hwnd) != CBS_SIMPLE) {
            RECT w;
            GetWindowRect(hwnd, &w);
            SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, fieldHeight(c),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        layout(hwnd, c);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return c.font;
    case WM_SETTEXT:
        if (c.edit) return SendMessage(c.edit, WM_SETTEXT, wParam, lParam);
        {
            // Without an edit control the text can only be that of an item, so setting it selects
            // the exact match. If there is none, the selection stays and CB_ERR is returned.
            LRESULT i = toList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            if (i < 0) return CB_ERR;
            toList(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            showSelection(hwnd, c);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit) return SendMessage(c.edit, msg, wParam, lParam);
        int i = static_cast<int>(toList(c, LB_GETCURSEL, 0, 0));
        std::string t = i >= 0 ? itemText(c, i) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
        auto* buf = reinterpret_cast<char*>(lParam);
        // A size of 0 must be caught here, since wParam - 1 below would wrap round to a huge
        // count.
        if (!buf || wParam == 0) return 0;
        // One place is kept for the null: with a buffer of 5, "Hello" is copied as "Hell" and 4 is
        // returned.
        std::size_t n = std::min<std::size_t>(t.size(), wParam - 1);
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case CB_ADDSTRING:
        return toList(c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return toList(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return toList(c, LB_DELETESTRING, wParam, lParam);
    case CB_DIR:
        return toList(c, LB_DIR, wParam, lParam);
    case CB_RESETCONTENT:
        toList(c, LB_RESETCONTENT, 0, 0);
        if (c.edit) SendMessage(c.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return toList(c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return toList(c, LB_GETCURSEL, 0, 0);
    // A selection set by the program updates the field but sends no CBN_SELCHANGE, unlike one made
    // with keys or mouse.
    case CB_SETCURSEL: {
        LRESULT r = toList(c, LB_SETCURSEL, wParam, 0);
        showSelection(hwnd, c);
        return r;
    }
    case CB_GETLBTEXT:
        return toList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return toList(c, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING:
        return toList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return toList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT r = toList(c, LB_SELECTSTRING, wParam, lParam);
        // A failed search leaves the field as it was.
        if (r >= 0) showSelection(hwnd, c);
        return r;
    }
    case CB_GETITEMDATA:
        return toList(c, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return toList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
        wParam ? dropDown(hwnd, c) : closeUp(hwnd, c, true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.dropped;
    // The rectangle is worked out from the creation height, starting at the top of the box, so the
    // answer does not depend on whether the list is down. It is at least as high as the field.
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return CB_ERR;
        RECT w;
        GetWindowRect(hwnd, &w);
        *r = {w.left, w.top, w.right, w.top + std::max(c.droppedHeight, fieldHeight(c))};
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        if (!c.edit) return CB_ERR;
        SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!c.edit) return CB_ERR;
        return SendMessage(c.edit, EM_GETSEL, 0, 0);
    case CB_SETEDITSEL:
        if (!c.edit) return CB_ERR;
        // lParam holds the start and end of the selection packed together and is passed on
        // unchanged.
        SendMessage(c.edit, EM_SETSEL, 0, lParam);
        return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WS_VSCROLL and WS_BORDER belong to the list: the combo box itself has no frame.
    if (msg == WM_NCCALCSIZE) return 0;
    if (msg == WM_NCPAINT) return 0;
    if (msg == WM_NCHITTEST) return HTCLIENT;
    if (msg == WM_CREATE) return create(hwnd, lParam);
    // Holding a shared pointer here keeps the record valid for the whole call, even when a
    // parent's handler destroys the box during a notification.
    std::shared_ptr<Combo> c = controlStates<Combo>().hold(hwnd);
    // The pop-up list is no child of the box, so it is destroyed here; a CBS_SIMPLE list has
    // WS_CHILD and goes with its parent. Clearing the handle keeps later messages from using a
    // window that is gone.
    if (msg == WM_DESTROY && c && c->list && !(GetWindowLong(c->list, GWL_STYLE) & WS_CHILD)) {
        DestroyWindow(c->list);
        c->list = 0;
    }
    if (msg == WM_NCDESTROY) {
        controlStates<Combo>().drop(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Until WM_CREATE has made the record, messages get the default handling.
    if (!c) return DefWindowProc(hwnd, msg, wParam, lParam);
    return message(hwnd, *c, msg, wParam, lParam);
}

} // namespace w16
