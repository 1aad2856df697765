// Relations, text, words and longs, coordinates and lookups of windows.
#include "user/activation.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/user_state.h"
#include "user/window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace w16;

namespace {

// The sign is tested before the cast: -1 as a size_t plus 2 would wrap to 1 and pass as a valid
// range.
bool extraRange(const Window& w, int offset, int size) {
    return offset >= 0 && static_cast<std::size_t>(offset) + size <= w.extra.size();
}

} // namespace

// There is no result to report a dead handle with, so the caller's rectangle is then left as it
// was.
void GetWindowRect(HWND hwnd, LPRECT r) {
    if (!r || !windowFromHandle(hwnd)) return;
    *r = windowRectOnScreen(hwnd).toRECT();
}

// The stored rectangle is relative to the parent, so only its size is used: a client area of {10,
// 30, 210, 130} is reported as {0, 0, 200, 100}.
void GetClientRect(HWND hwnd, LPRECT r) {
    Window* w = windowFromHandle(hwnd);
    if (!r || !w) return;
    *r = RECT{0, 0, w->client.width(), w->client.height()};
}

void ClientToScreen(HWND hwnd, LPPOINT p) {
    if (!p || !windowFromHandle(hwnd)) return;
    POINT o = clientOrigin(hwnd);
    p->x += o.x;
    p->y += o.y;
}

void ScreenToClient(HWND hwnd, LPPOINT p) {
    if (!p || !windowFromHandle(hwnd)) return;
    POINT o = clientOrigin(hwnd);
    p->x -= o.x;
    p->y -= o.y;
}

// A handle of 0 stands for the screen. With client origins of (100, 50) for from and (30, 20) for
// to, the point (5, 5) becomes (75, 35). Both handles are checked first, so a dead one leaves all
// the points unchanged.
void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
    if (!pts) return;
    if ((from && !windowFromHandle(from)) || (to && !windowFromHandle(to))) return;
    POINT a = from ? clientOrigin(from) : POINT{0, 0};
    POINT b = to ? clientOrigin(to) : POINT{0, 0};
    for (UINT i = 0; i < n; ++i) {
        pts[i].x += a.x - b.x;
        pts[i].y += a.y - b.y;
    }
}

// Grows a client rectangle to the window rectangle around it. With a frame of 4, a caption of 20
// and no menu, {0, 0, 100, 50} becomes {-4, -24, 104, 54}. The menu counts as a single row,
// whatever its real height when wrapped.
void AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD ex) {
    if (!r) return;
    int f = frameWidth(style, ex);
    r->left -= f;
    r->right += f;
    r->top -= f + captionHeight(style) + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    r->bottom += f;
}

void AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) {
    AdjustWindowRectEx(r, style, menu, 0);
}

// A top-level window answers with its owner, or 0 if it has none; the desktop is not reported as
// its parent.
HWND GetParent(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle()) return 0;
    if (isTopLevel(*w)) return (w->style & WS_POPUP) || w->owner ? w->owner : 0;
    return w->parent;
}

HWND SetParent(HWND child, HWND parent) {
    Window* w = windowFromHandle(child);
    if (!w || child == desktopHandle()) return 0;
    HWND newParent = parent ? parent : desktopHandle();
    // Putting a window under itself or under a child of its own would close a loop in the tree.
    if (!windowFromHandle(newParent) || newParent == child || IsChild(child, newParent)) return 0;
    HWND old = w->parent == desktopHandle() ? 0 : w->parent;
    // Both are read before the relinking because they depend on the ancestors. The window's
    // rectangle is relative to its parent, so afterwards the old place on the screen could no
    // longer be worked out from it.
    bool visible = reallyVisible(child);
    Rect screen = windowRectOnScreen(child);
    if (visible) invalidateScreenArea(Region(screen));
    unlinkFromParent(*w);
    linkToParent(*w, newParent, HWND_TOP);
    if (visible) invalidateWindowTree(child);
    return old ? old : desktopHandle();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    // The other commands look among the siblings, which are in the parent's list with the top of
    // the Z order first, so "next" means lower. The desktop has no parent and gets 0.
    Window* p = windowFromHandle(w->parent);
    if (!p) return 0;
    const auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return c.empty() ? 0 : c.front();
    case GW_HWNDLAST:
        return c.empty() ? 0 : c.back();
    case GW_HWNDNEXT:
        return (it == c.end() || it + 1 == c.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == c.end() || it == c.begin()) ? 0 : *(it - 1);
    }
    return 0;
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : desktopHandle(), GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT flag) {
    return GetWindow(hwnd, flag);
}

// Climbs from hwnd and stops at the first window without WS_CHILD, so a popup does not count as a
// child. A window is not its own child either.
BOOL IsChild(HWND parent, HWND hwnd) {
    if (!windowFromHandle(parent)) return FALSE;
    Window* w = windowFromHandle(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        if (w->parent == parent) return TRUE;
        w = windowFromHandle(w->parent);
    }
    return FALSE;
}

BOOL IsWindow(HWND hwnd) {
    return windowFromHandle(hwnd) ? TRUE : FALSE;
}
BOOL IsWindowVisible(HWND hwnd) {
    return reallyVisible(hwnd) ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
    return windowEnabled(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Already in the wanted state: the answer is given without sending WM_ENABLE.
    if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window must not go on holding the capture, nor the focus, whether it has the
        // focus itself or one of its children does.
        UserState& us = userState();
        if (us.capture == hwnd) us.capture = 0;
        if (us.focus && (us.focus == hwnd || IsChild(hwnd, us.focus))) {
            // A window disabled under a modal dialog gets its focus back afterwards.
            rememberFocus(topLevelOf(hwnd));
            SetFocus(0);
        }
    }
    // SetFocus sends messages, and a window procedure may destroy this window while handling them.
    // So the handle is looked up again, and w is not used after that point.
    if (windowFromHandle(hwnd)) SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

int GetWindowText(HWND hwnd, LPSTR buf, int max) {
    if (!windowFromHandle(hwnd) || !buf || max <= 0) return 0;
    // The buffer holds an empty string even if the window's procedure does not answer WM_GETTEXT.
    buf[0] = 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(max, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buf)));
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    if (!windowFromHandle(hwnd)) return;
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowTextLength(HWND hwnd) {
    if (!windowFromHandle(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

// Looks at direct children only, and the topmost wins when ids are shared. The id is compared as
// 16 bits, so -1 finds a child whose id is 0xFFFF.
HWND GetDlgItem(HWND dlg, int id) {
    Window* w = windowFromHandle(dlg);
    if (!w) return 0;
    for (HWND c : w->children)
        if (Window* cw = windowFromHandle(c); cw && cw->id == static_cast<WORD>(id)) return c;
    return 0;
}

HWND GetDesktopWindow() {
    return desktopHandle();
}

// Takes the topmost visible top-level window under the point, then goes down through its children
// level by level. A disabled top-level window can still be the answer, unlike a disabled child.
HWND WindowFromPoint(POINT pt) {
    for (HWND top : topLevelWindows()) {
        Window* w = windowFromHandle(top);
        if (!w || !(w->style & WS_VISIBLE) || !windowRectOnScreen(top).contains(pt.x, pt.y))
            continue;
        HWND h = top;
        for (;;) {
            Window* cur = windowFromHandle(h);
            // Children lie in the client area, so a point on the frame, or on a minimised window,
            // belongs to the window itself.
            if (cur->show == ShowState::Minimized || !clientRectOnScreen(h).contains(pt.x, pt.y))
                break;
            HWND next = 0;
            for (HWND c : cur->children) {
                Window* cw = windowFromHandle(c);
                // A hidden or disabled child is passed over, and the point goes to a sibling
                // beneath it or else to the parent.
                if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) &&
                    windowRectOnScreen(c).contains(pt.x, pt.y)) {
                    next = c;
                    break;
                }
            }
            if (!next) break;
            h = next;
        }
        return h;
    }
    return desktopHandle();
}

// The point is in the parent's client coordinates, as the children's rectangles are, so nothing is
// converted. Hidden and disabled children count here, unlike in WindowFromPoint. A point outside
// the client area gives 0, and one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* w = windowFromHandle(parent);
    if (!w) return 0;
    if (!Rect{0, 0, w->client.width(), w->client.height()}.contains(pt.x, pt.y)) return 0;
    for (HWND c : w->children)
        if (Window* cw = windowFromHandle(c); cw && cw->rect.contains(pt.x, pt.y)) return c;
    return parent;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_HWNDPARENT:
        return GetParent(hwnd);
    case GWW_ID:
        return w->id;
    }
    // Indexes from 0 up are byte offsets into the extra bytes. A negative index not handled above
    // fails the range test and gives 0.
    if (!extraRange(*w, index, 2)) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_HINSTANCE:
        w->instance = value;
        return old;
    case GWW_ID:
        w->id = value;
        return old;
    case GWW_HWNDPARENT:
        // For a top-level window this word is the owner. A child's parent is left alone, since
        // changing it means relinking the tree, as SetParent does. The old value is returned in
        // either case.
        if (isTopLevel(*w) && (!value || windowFromHandle(value))) w->owner = value;
        return old;
    }
    if (!extraRange(*w, index, 2)) return 0;
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    }
    // The remaining negative indexes name words, so GWW_ID and its like can be read through this
    // call too.
    if (index < 0) return GetWindowWord(hwnd, index);
    if (!extraRange(*w, index, 4)) return 0;
    LONG v;
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // Subclassing: the new procedure takes every later message.
        if (!value) return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_STYLE: {
        // The caller's values for these two bits are dropped. A changed WS_CHILD would alter what
        // IsChild and GetDlgCtrlID answer without the window having moved in the tree.
        DWORD keep = w->style & (WS_VISIBLE | WS_CHILD);
        w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_CHILD)) | keep;
        return old;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        return old;
    }
    if (index < 0) return SetWindowWord(hwnd, index, static_cast<WORD>(value));
    if (!extraRange(*w, index, 4)) return 0;
    auto v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, 4);
    return old;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    // A copy, because the callback may create, destroy or reorder windows and so change the list
    // that topLevelWindows() refers to. Windows destroyed on the way are skipped by the handle
    // test.
    std::vector<HWND> tops = topLevelWindows();
    for (HWND h : tops)
        if (windowFromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc || !windowFromHandle(parent)) return FALSE;
    // Reaches grandchildren and deeper windows as well, from a list made before the first callback
    // runs. FALSE means the callback stopped the walk, or that the arguments were refused.
    for (HWND h : descendants(parent))
        if (windowFromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// A null class or title matches anything. The title must be equal to the letter, while a class
// name may differ in case. The stored text is compared directly, without sending WM_GETTEXT, and
// the topmost match wins.
HWND FindWindow(LPCSTR cls, LPCSTR title) {
    for (HWND h : topLevelWindows()) {
        Window* w = windowFromHandle(h);
        if (!w) continue;
        if (cls && !classNameMatches(*w->cls, cls)) continue;
        if (title && w->text != title) continue;
        return h;
    }
    return 0;
}
