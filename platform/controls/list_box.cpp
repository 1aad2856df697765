// The list box control: single selection, sorted or in the order given, keyboard and
// mouse selection, a vertical scroll bar, LB_DIR for file lists.
#include "controls/list_box.h"

#include "controls/control_common.h"
#include "controls/control_messages.h"
#include "controls/scroll_bar.h"

#include <w16/kernel.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace w16 {

// The binary search needs items already in strcasecmp order, which LB_INSERTSTRING can break. With
// "a", "B", "b", "c" a new "B" goes to index 3, after both equals.
int sortedInsertPos(const std::vector<ListItem>& items, const char* text) {
    auto it =
        std::upper_bound(items.begin(), items.end(), text, [](const char* t, const ListItem& i) {
            return strcasecmp(t, i.text.c_str()) < 0;
        });
    return static_cast<int>(it - items.begin());
}

// Looks at each item once, with `after` itself last: after = 2 of 4 items gives the order 3, 0, 1,
// 2. Null text finds nothing; an empty prefix matches the first item looked at.
int findItem(const std::vector<ListItem>& items, int after, const char* text, bool exact) {
    int n = static_cast<int>(items.size());
    if (!text || n == 0) return -1;
    std::size_t len = std::strlen(text);
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const std::string& s = items[static_cast<std::size_t>(i)].text;
        bool hit = exact ? strcasecmp(s.c_str(), text) == 0
                         : s.size() >= len && strncasecmp(s.c_str(), text, len) == 0;
        if (hit) return i;
    }
    return -1;
}

namespace {

// State of one list window, kept in controlStates under its handle. A cur of -1 means no
// selection; top is the item drawn in the first row.
struct ListBox {
    std::vector<ListItem> items;
    int cur = -1;
    int top = 0;
    HFONT font = 0;
    FontMetrics fm;
    bool focused = false;
    bool tracking = false;
    HWND combo = 0; // set for the list of a combo box: notifications go there
    bool comboDropped = false;
    // The style cannot tell this later, because ShowScrollBar clears WS_VSCROLL while the bar is
    // hidden.
    bool wantsBar = false; // made with WS_VSCROLL: the bar comes and goes with the need
    int askedHeight = 0;   // the window height last asked for, before it was cut to whole rows
};

DWORD styleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

// Other code divides by this, so the metrics must be there before a row is counted; listBoxProc
// fills them at WM_NCCREATE.
int itemHeight(const ListBox& l) {
    return l.fm.height;
}

// Counts whole rows and leaves out a partly shown last one. The floor of 1 keeps scrolling usable
// in a window lower than one row.
int visibleRows(HWND hwnd, const ListBox& l) {
    RECT c;
    GetClientRect(hwnd, &c);
    return std::max(1, (c.bottom - c.top) / itemHeight(l));
}

// The window height a list takes when `height` is asked for: whole rows, so no row shows
// cut in half, unless LBS_NOINTEGRALHEIGHT or the height holds less than one row.
int integralHeight(HWND hwnd, const ListBox& l, int height) {
    const DWORD style = styleOf(hwnd);
    if (style & LBS_NOINTEGRALHEIGHT) return height;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
    // The frame and scroll bar come off before rows are counted and go back on after: with edges
    // of 2 and 16-pixel rows, a height of 100 holds 6 rows and becomes 98.
    const int edges =
        (frame.bottom - frame.top) + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const int rows = (height - edges) / itemHeight(l);
    return rows >= 1 ? edges + rows * itemHeight(l) : height;
}

// Fits the window to whole rows of the current font, from the height last asked for.
void refitHeight(HWND hwnd, const ListBox& l) {
    RECT w;
    GetWindowRect(hwnd, &w);
    // This comes back as WM_WINDOWPOSCHANGING, which does the cutting and stores the same
    // askedHeight again, so repeated refits do not shrink the list.
    SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, l.askedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A combo box gets every code from its list through a private message. A plain list tells its
// parent, but holds back selection changes and double clicks unless it has LBS_NOTIFY.
void notify(HWND hwnd, const ListBox& l, WORD code) {
    if (l.combo) {
        SendMessage(l.combo, kComboListNotify, code, 0);
        return;
    }
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
        if (!(styleOf(hwnd) & LBS_NOTIFY)) return;
    notifyParent(hwnd, code);
}

// Brings the bar in line with the items and top. SetScrollRange hides the bar for an empty range
// and shows it again for a real one, which can change the client area and lead back here through
// WM_SIZE.
void updateScroll(HWND hwnd, ListBox& l) {
    if (!l.wantsBar) return;
    int maxTop = std::max(0, static_cast<int>(l.items.size()) - visibleRows(hwnd, l));
    int lo, hi;
    GetScrollRange(hwnd, SB_VERT, &lo, &hi);
    // A hidden bar reads as 0 to 0, so a list that fits its window makes no call here.
    if (lo != 0 || hi != maxTop) SetScrollRange(hwnd, SB_VERT, 0, maxTop, TRUE);
    if (GetScrollPos(hwnd, SB_VERT) != l.top) SetScrollPos(hwnd, SB_VERT, l.top, TRUE);
}

// The clamp keeps the last page full: 20 items in 8 rows stop at top = 12. Passing l.top itself
// pulls the view back after the list shrank or the window grew.
void setTop(HWND hwnd, ListBox& l, int top) {
    int maxTop = std::max(0, static_cast<int>(l.items.size()) - visibleRows(hwnd, l));
    top = std::clamp(top, 0, maxTop);
    if (top == l.top) return;
    l.top = top;
    InvalidateRect(hwnd, nullptr, FALSE);
    updateScroll(hwnd, l);
}

void invalidateItem(HWND hwnd, const ListBox& l, int i) {
    if (i < 0) return;
    RECT c;
    GetClientRect(hwnd, &c);
    int y = (i - l.top) * itemHeight(l);
    RECT r{c.left, y, c.right, y + itemHeight(l)};
    InvalidateRect(hwnd, &r, FALSE);
}

// Scrolls by the least that brings the item into view: with 5 rows from top 0, item 7 gives top 3
// and lands in the last row.
void showItem(HWND hwnd, ListBox& l, int i) {
    if (i < 0) return;
    int rows = visibleRows(hwnd, l);
    if (i < l.top)
        setTop(hwnd, l, i);
    else if (i >= l.top + rows)
        setTop(hwnd, l, i - rows + 1);
}

// Moves the selection without a notification, which is what the LB_ messages need. An index past
// the end clears the selection.
void select(HWND hwnd, ListBox& l, int i, bool scroll) {
    if (i >= static_cast<int>(l.items.size())) i = -1;
    if (i == l.cur) {
        if (scroll) showItem(hwnd, l, i);
        return;
    }
    // The old row is marked before cur changes and the new one after, so both are repainted.
    invalidateItem(hwnd, l, l.cur);
    l.cur = i;
    invalidateItem(hwnd, l, l.cur);
    if (scroll) showItem(hwnd, l, i);
}

// The route for mouse and keyboard. It notifies when the selection really moved, and after the
// change, so a handler that asks LB_GETCURSEL gets the new item.
void userSelect(HWND hwnd, ListBox& l, int i) {
    int before = l.cur;
    select(hwnd, l, i, true);
    if (l.cur != before) notify(hwnd, l, LBN_SELCHANGE);
}

// WM_ERASEBKGND erases nothing, so the rows and the strip below them must together cover the
// client area.
void paint(HWND hwnd, ListBox& l) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, controlFont(l.font));
    HBRUSH brush = controlColors(l.combo ? l.combo : hwnd, dc, CTLCOLOR_LISTBOX);
    COLORREF fg = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT),
             bg = GetBkColor(dc);
    RECT c;
    GetClientRect(hwnd, &c);
    int h = itemHeight(l);
    int y = 0;
    for (int i = l.top; i < static_cast<int>(l.items.size()) && y < c.bottom; ++i, y += h) {
        RECT row{c.left, y, c.right, y + h};
        if (row.bottom <= ps.rcPaint.top || row.top >= ps.rcPaint.bottom) continue;
        bool sel = i == l.cur;
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
        SetBkColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHT) : bg);
        // A selected row gets its background from ETO_OPAQUE in the text call instead.
        if (!sel) FillRect(dc, &row, brush);
        const std::string& t = l.items[static_cast<std::size_t>(i)].text;
        ExtTextOut(dc, c.left + 2, y, (sel ? ETO_OPAQUE : 0) | ETO_CLIPPED, &row, t.data(),
                   static_cast<UINT>(t.size()), nullptr);
        if (sel && l.focused) drawFocusRect(dc, Rect(row));
    }
    if (y < c.bottom) {
        RECT rest{c.left, y, c.right, c.bottom};
        FillRect(dc, &rest, brush);
    }
    // With the focus but no selection, the first row carries the focus rectangle; that is why the
    // focus messages invalidate row max(0, cur).
    if (l.focused && l.cur < 0 && !l.items.empty() && l.top == 0)
        drawFocusRect(dc, {c.left, 0, c.right, h});
    if (old) SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

int itemAt(HWND hwnd, const ListBox& l, int y) {
    (void)hwnd;
    // Integer division rounds toward zero, so without this test y = -5 would count as the first
    // row.
    if (y < 0) return -1;
    int i = l.top + y / itemHeight(l);
    return i < static_cast<int>(l.items.size()) ? i : -1;
}

// Stores a copy of the text and returns its index. Null text becomes an empty string.
LRESULT addAt(HWND hwnd, ListBox& l, int at, const char* text) {
    if (!text) text = "";
    // Messages carry indexes as signed 16-bit values, which end at 32767.
    if (l.items.size() >= 32767) {
        notify(hwnd, l, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    at = std::clamp(at, 0, static_cast<int>(l.items.size()));
    l.items.insert(l.items.begin() + at, ListItem{text, 0});
    // Keeps the same item selected: with cur = 2, an insertion at 2 moves it to 3.
    if (l.cur >= at) ++l.cur;
    InvalidateRect(hwnd, nullptr, FALSE);
    updateScroll(hwnd, l);
    return at;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Adds the files and directories that match the pattern, then the drives if asked. The result is
// that of the last insertion, or LB_ERR when nothing was added.
LRESULT listDirectory(HWND hwnd, ListBox& l, UINT attrs, const char* spec) {
    LRESULT last = LB_ERR;
    bool sorted = styleOf(hwnd) & LBS_SORT;
    auto add = [&](const std::string& s) {
        int at = sorted ? sortedInsertPos(l.items, s.c_str()) : static_cast<int>(l.items.size());
        last = addAt(hwnd, l, at, s.c_str());
    };
    if (spec && *spec) {
        find_t f{};
        unsigned want = (attrs & DDL_DIRECTORY ? _A_SUBDIR : 0) | (attrs & DDL_HIDDEN ? 0x02 : 0) |
                        (attrs & DDL_SYSTEM ? 0x04 : 0);
        // Bounds the loop even if the search keeps finding entries; the continue below still
        // advances both the search and the guard.
        int guard = 0;
        for (unsigned rc = _dos_findfirst(spec, want, &f); rc == 0 && guard < 32767;
             rc = _dos_findnext(&f), ++guard) {
            bool dir = f.attrib & _A_SUBDIR;
            // strnlen stays inside the array even when a name fills it without a terminator.
            std::string name(f.name, strnlen(f.name, sizeof f.name));
            if (dir) {
                // The directory's entry for itself is dropped, while the one for its parent stays
                // and shows as [..].
                if (!(attrs & DDL_DIRECTORY) || name == ".") continue;
                std::string s = "[";
                s += upper(name);
                s += ']';
                add(s);
            } else if (!(attrs & DDL_EXCLUSIVE)) {
                add(name);
            }
        }
    }
    if (attrs & DDL_DRIVES) {
        for (unsigned d = 1; d <= 26; ++d) {
            diskfree_t info{};
            // A drive that does not answer is left out; d = 3 becomes [-c-].
            if (_dos_getdiskfree(d, &info) != 0) continue;
            std::string s = "[-";
            s += static_cast<char>('a' + d - 1);
            s += "-]";
            add(s);
        }
    }
    return last;
}

// No length comes with the message, so the caller's buffer must hold one byte more than
// LB_GETTEXTLEN reports, for the terminator.
LRESULT copyText(const ListBox& l, WPARAM index, LPARAM buf) {
    if (index >= l.items.size() || !buf) return LB_ERR;
    const std::string& t = l.items[index].text;
    std::memcpy(reinterpret_cast<char*>(buf), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

LRESULT message(HWND hwnd, ListBox& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A 16-bit 0xFFFF becomes -1 here, which the searches take as from the top.
    auto index = static_cast<std::int16_t>(wParam);
    int count = static_cast<int>(l.items.size());
    switch (msg) {
    case WM_PAINT:
        paint(hwnd, l);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCLBUTTONDBLCLK: // a quick second press on the bar is another press
        if (trackWindowScrollBar(hwnd, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        l.font = static_cast<HFONT>(wParam);
        // The new metrics must be in place first, since the refit and the scroll range both divide
        // by the row height.
        l.fm = fontMetrics(l.font);
        refitHeight(hwnd, l);
        updateScroll(hwnd, l);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return l.font;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE)) {
            // Stored before the cut, so a later font change starts from the height asked for and
            // not from a rounded one.
            l.askedHeight = wp->cy;
            wp->cy = integralHeight(hwnd, l, wp->cy);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        updateScroll(hwnd, l);
        // More rows may fit now, which can leave top past the last full page.
        setTop(hwnd, l, l.top);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        l.focused = true;
        invalidateItem(hwnd, l, std::max(0, l.cur));
        notify(hwnd, l, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l.focused = false;
        invalidateItem(hwnd, l, std::max(0, l.cur));
        notify(hwnd, l, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        // A combo box's list takes neither focus nor capture, and reports a press outside itself
        // as LBN_SELCANCEL.
        if (!l.combo && GetFocus() != hwnd) SetFocus(hwnd);
        RECT c;
        GetClientRect(hwnd, &c);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (l.combo && !Rect(c).contains(p.x, p.y)) {
            SendMessage(l.combo, kComboListNotify, LBN_SELCANCEL, 0);
            return 0;
        }
        int i = itemAt(hwnd, l, p.y);
        if (i >= 0) userSelect(hwnd, l, i);
        l.tracking = true;
        if (!l.combo) SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE: {
        // A plain list follows the pointer while the button is down. A dropped combo list also
        // follows it with no button pressed, as long as it is inside the client area.
        if (!l.tracking && !(l.combo && l.comboDropped)) return 0;
        RECT c;
        GetClientRect(hwnd, &c);
        int y = GET_Y_LPARAM(lParam);
        if (!Rect(c).contains(GET_X_LPARAM(lParam), y) && l.comboDropped && !l.tracking) return 0;
        // Beyond the top or bottom edge, each move selects the next hidden row, and selecting it
        // scrolls the view.
        if (y < 0) {
            if (l.top > 0) userSelect(hwnd, l, l.top - 1);
        } else if (y >= c.bottom) {
            userSelect(hwnd, l, std::min(count - 1, l.top + visibleRows(hwnd, l)));
        } else if (int i = itemAt(hwnd, l, y); i >= 0) {
            userSelect(hwnd, l, i);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        bool was = l.tracking;
        l.tracking = false;
        if (!l.combo && GetCapture() == hwnd) ReleaseCapture();
        if (l.combo) {
            RECT c;
            GetClientRect(hwnd, &c);
            bool inside = Rect(c).contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // The press or a move already made the selection; this tells the combo that the choice
            // is final.
            if (inside) SendMessage(l.combo, kComboListNotify, kListCommit, 0);
            (void)was;
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (itemAt(hwnd, l, GET_Y_LPARAM(lParam)) >= 0) {
            // The second press arrives as this message and not as WM_LBUTTONDOWN, so both halves
            // are replayed and the row is selected before LBN_DBLCLK goes out.
            message(hwnd, l, WM_LBUTTONDOWN, wParam, lParam);
            message(hwnd, l, WM_LBUTTONUP, wParam, lParam);
            notify(hwnd, l, LBN_DBLCLK);
        }
        return 0;
    case WM_KEYDOWN: {
        // The cases below clamp to count - 1, which would be -1 for an empty list.
        if (count == 0) return 0;
        int rows = visibleRows(hwnd, l), i = l.cur;
        switch (wParam) {
        case VK_UP:
            i = std::max(0, i - 1);
            break;
        case VK_DOWN:
            i = std::min(count - 1, i + 1);
            break;
        case VK_PRIOR:
            i = std::max(0, i - (rows - 1));
            break;
        case VK_NEXT:
            // A page is one row less than the view, so one row stays in sight: with 8 rows, item 2
            // of 20 moves to 9.
            i = std::min(count - 1, std::max(0, i) + (rows - 1));
            break;
        case VK_HOME:
            i = 0;
            break;
        case VK_END:
            i = count - 1;
            break;
        default:
            return 0;
        }
        userSelect(hwnd, l, i);
        return 0;
    }
    case WM_CHAR: {
        if (wParam < 32) return 0;
        char s[2] = {static_cast<char>(wParam), 0};
        // Typing the same letter again steps through the items that begin with it, since the
        // search starts below the current one and wraps.
        int i = findItem(l.items, l.cur, s, false);
        if (i >= 0) userSelect(hwnd, l, i);
        return 0;
    }
    case WM_VSCROLL: {
        int rows = visibleRows(hwnd, l), t = l.top;
        switch (wParam) {
        case SB_LINEUP:
            --t;
            break;
        case SB_LINEDOWN:
            ++t;
            break;
        case SB_PAGEUP:
            t -= rows;
            break;
        case SB_PAGEDOWN:
            t += rows;
            break;
        case SB_TOP:
            t = 0;
            break;
        case SB_BOTTOM:
            // setTop cuts this down to the last full page.
            t = count;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            t = static_cast<std::int16_t>(LOWORD(lParam));
            break;
        default:
            return 0;
        }
        setTop(hwnd, l, t);
        return 0;
    }
    case LB_ADDSTRING: {
        const char* t = reinterpret_cast<const char*>(lParam);
        bool sorted = styleOf(hwnd) & LBS_SORT;
        return addAt(hwnd, l, sorted ? sortedInsertPos(l.items, t ? t : "") : count, t);
    }
    case LB_INSERTSTRING:
        // LBS_SORT is ignored here. A negative index appends, as does index = count.
        if (index > count) return LB_ERR;
        return addAt(hwnd, l, index < 0 ? count : index, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING:
        if (index < 0 || index >= count) return LB_ERR;
        l.items.erase(l.items.begin() + index);
        // Deleting the selected item leaves no selection; deleting one above it shifts cur along
        // with its item.
        if (l.cur == index)
            l.cur = -1;
        else if (l.cur > index)
            --l.cur;
        setTop(hwnd, l, l.top);
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScroll(hwnd, l);
        return static_cast<LRESULT>(l.items.size());
    case LB_RESETCONTENT:
        l.items.clear();
        l.cur = -1;
        l.top = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScroll(hwnd, l);
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL:
        return l.cur;
    case LB_SETCURSEL:
        select(hwnd, l, index, true);
        // Clearing the selection with -1 works but also answers LB_ERR.
        return (index < 0 || index >= count) ? LB_ERR : index;
    case LB_GETSEL:
        return (index < 0 || index >= count) ? LB_ERR : (index == l.cur);
    case LB_SETSEL:
        if (wParam)
            select(hwnd, l, static_cast<std::int16_t>(LOWORD(lParam)), true);
        else if (static_cast<std::int16_t>(LOWORD(lParam)) == l.cur ||
                 static_cast<std::int16_t>(LOWORD(lParam)) == -1)
            select(hwnd, l, -1, false);
        return 0;
    case LB_GETTEXT:
        // 0xFFFF lies beyond the 32767-item limit, so copyText refuses it like other bad indexes.
        return copyText(l, static_cast<WPARAM>(index < 0 ? 0xFFFF : index), lParam);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count) return LB_ERR;
        return static_cast<LRESULT>(l.items[static_cast<std::size_t>(index)].text.size());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        int i = findItem(l.items, index, reinterpret_cast<const char*>(lParam),
                         msg == LB_FINDSTRINGEXACT);
        return i < 0 ? LB_ERR : i;
    }
    case LB_SELECTSTRING: {
        int i = findItem(l.items, index, reinterpret_cast<const char*>(lParam), false);
        if (i < 0) return LB_ERR;
        select(hwnd, l, i, true);
        return i;
    }
    case LB_GETTOPINDEX:
        return l.top;
    case LB_SETTOPINDEX:
        // max(1, count) lets an empty list accept 0.
        if (index < 0 || index >= std::max(1, count)) return LB_ERR;
        setTop(hwnd, l, index);
        return 0;
    case LB_GETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        return l.items[static_cast<std::size_t>(index)].data;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        l.items[static_cast<std::size_t>(index)].data = static_cast<DWORD>(lParam);
        return 0;
    case LB_GETITEMHEIGHT:
        return itemHeight(l);
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || index < 0 || index >= count) return LB_ERR;
        RECT c;
        GetClientRect(hwnd, &c);
        int y = (index - l.top) * itemHeight(l);
        *r = {c.left, y, c.right, y + itemHeight(l)};
        return 0;
    }
    case LB_DIR:
        return listDirectory(hwnd, l, wParam, reinterpret_cast<const char*>(lParam));
    case kComboListNotify: // the combo box introduces itself, and says when it is dropped
        // In this direction wParam is the combo's handle; in notify the same message carries a
        // code there.
        l.combo = static_cast<HWND>(wParam);
        l.comboDropped = lParam != 0;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ListBox& l = controlStates<ListBox>().make(hwnd);
        l.fm = fontMetrics(0);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Read now, because the first updateScroll may already take WS_VSCROLL away.
        l.wantsBar = cs && (cs->style & WS_VSCROLL);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Holding the pointer keeps the state alive if a notification handler destroys the window
    // while message() is still running.
    std::shared_ptr<ListBox> l = controlStates<ListBox>().hold(hwnd);
    if (msg == WM_NCDESTROY) {
        controlStates<ListBox>().drop(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY have no state to work on.
    if (!l) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Must come before refitHeight, which asks for this height again.
        l->askedHeight = cs ? cs->cy : 0;
        refitHeight(hwnd, *l);
        updateScroll(hwnd, *l);
        return 0;
    }
    return message(hwnd, *l, msg, wParam, lParam);
}

LRESULT comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A click on the list leaves the activation where it was.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return listBoxProc(hwnd, msg, wParam, lParam);
}

} // namespace w16
