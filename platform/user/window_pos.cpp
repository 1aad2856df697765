// SetWindowPos and everything built on it: ShowWindow with the show states, MoveWindow,
// BringWindowToTop, minimised icons and maximised windows.
#include "user/activation.h"
#include "user/host_services.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/save_bits.h"
#include "user/user_state.h"
#include "user/window.h"

#include <algorithm>

namespace w16 {

namespace {

// Raises a window within its parent's list; owned windows stay above their owner.
bool raise(Window& w, HWND after) {
    Window* p = windowFromHandle(w.parent);
    if (!p) return false;
    std::vector<HWND> before = p->children;
    // linkToParent takes the window out of the list before it looks for the one to follow, so
    // naming the window itself would send it to the top. That case leaves the order alone.
    if (after != HWND_TOP && after != HWND_BOTTOM && after == w.hwnd) return false;
    linkToParent(w, w.parent, after);
    if (isTopLevel(w) && after == HWND_TOP) {
        // Everything this window owns moves above it, keeping their own order.
        std::vector<HWND> owned;
        for (HWND h : p->children)
            if (Window* o = windowFromHandle(h); o && o->owner == w.hwnd) owned.push_back(h);
        // The front of the list is the top, and each link puts a window at the front, so walking
        // backwards keeps the order. From X, A, B, W, raising W gives W, X, A, B; then B goes to
        // the front and A before it, for A, B, W, X.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            if (Window* o = windowFromHandle(*it)) linkToParent(*o, w.parent, HWND_TOP);
    } else if (isTopLevel(w) && w.owner) {
        // An owned window never sinks below its owner.
        auto& c = p->children;
        auto me = std::find(c.begin(), c.end(), w.hwnd);
        auto own = std::find(c.begin(), c.end(), w.owner);
        // A smaller position is higher up, so here the owner lies over the window it owns. The
        // window is put back right in front of its owner: W, A becomes A, W.
        if (own < me) {
            c.erase(me);
            c.insert(std::find(c.begin(), c.end(), w.owner), w.hwnd);
        }
    }
    return p->children != before;
}

Rect iconSlot(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    Window* p = windowFromHandle(w->parent);
    Rect area = p ? Rect{0, 0, p->client.width(), p->client.height()} : Rect{};
    int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
    int perRow = std::max(1, area.width() / sx);
    // Slots run left to right along the bottom edge, then row by row upwards. With a spacing of 75
    // and a parent 640 wide a row holds 8, so slot 9 is column 1 of row 1.
    for (int slot = 0; slot < 1000; ++slot) {
        int col = slot % perRow, row = slot / perRow;
        Rect r = iconRect(POINT{area.left + col * sx + (sx - GetSystemMetrics(SM_CXICON)) / 2,
                                area.bottom - (row + 1) * sy + 4});
        bool taken = false;
        for (HWND h : p->children) {
            Window* o = windowFromHandle(h);
            if (o && h != hwnd && o->show == ShowState::Minimized && o->rect.intersects(r))
                taken = true;
        }
        if (!taken) return r;
    }
    return iconRect(POINT{0, area.bottom - sy});
}

// Owned pop-ups go away while their owner is an icon and come back with it.
void showOwnedPopups(HWND owner, bool show) {
    // A copy, because hiding and showing run handlers that can change the desktop's list.
    std::vector<HWND> tops = topLevelWindows();
    for (HWND h : tops) {
        Window* o = windowFromHandle(h);
        if (!o || o->owner != owner) continue;
        if (!show && (o->style & WS_VISIBLE)) {
            // Marks just the pop-ups hidden here, so those the program had hidden itself stay
            // hidden when the owner comes back.
            o->hiddenWithOwner = true;
            SendMessage(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            SetWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        } else if (show && o->hiddenWithOwner) {
            o->hiddenWithOwner = false;
            SendMessage(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            SetWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    }
}

void placeMinimized(HWND hwnd, UINT flags) {
    // The handlers of the pop-ups may destroy this window, hence the second lookup before any of
    // its state is changed.
    if (isTopLevel(*windowFromHandle(hwnd))) showOwnedPopups(hwnd, false);
    if (!windowFromHandle(hwnd)) return;
    Window* w = windowFromHandle(hwnd);
    // Saved from the normal state alone, as the rectangle of a maximised window would otherwise
    // replace the one to restore to.
    if (w->show == ShowState::Normal) w->normalRect = w->rect;
    w->wasMaximized = w->show == ShowState::Maximized;
    w->show = ShowState::Minimized;
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    Rect r = w->hasIconPos ? iconRect(w->iconPos) : iconSlot(hwnd);
    w->hasIconPos = true;
    // Goes back from the rectangle to the icon centred in it: with a rectangle 100 wide and an
    // icon 32 wide, the icon starts 34 in from the left. Later calls reuse this position and do
    // not look for a slot.
    w->iconPos = {r.left + (r.width() - GetSystemMetrics(SM_CXICON)) / 2, r.top};
    SetWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), flags | SWP_FRAMECHANGED);
}

void placeMaximized(HWND hwnd, UINT flags) {
    Window* w = windowFromHandle(hwnd);
    // Read before the state changes, since the pop-ups hidden with the icon come back at the end
    // on this condition.
    bool wasIcon = w->show == ShowState::Minimized;
    if (w->show == ShowState::Normal) w->normalRect = w->rect;
    w->show = ShowState::Maximized;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    MINMAXINFO mmi = defaultMinMaxInfo(hwnd);
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!windowFromHandle(hwnd)) return;
    SetWindowPos(hwnd, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                 mmi.ptMaxSize.y, flags | SWP_FRAMECHANGED);
    if (wasIcon && windowFromHandle(hwnd)) showOwnedPopups(hwnd, true);
}

void placeNormal(HWND hwnd, UINT flags) {
    Window* w = windowFromHandle(hwnd);
    bool wasIcon = w->show == ShowState::Minimized;
    w->show = ShowState::Normal;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    Rect r = w->normalRect;
    SetWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), flags | SWP_FRAMECHANGED);
    if (wasIcon && windowFromHandle(hwnd)) showOwnedPopups(hwnd, true);
}

} // namespace

} // namespace w16

using namespace w16;

// The other calls here that move, size, stack, show or hide a window end up in this one. It
// settles the request through WM_WINDOWPOSCHANGING, applies geometry, order and visibility,
// invalidates what changed, reports it with WM_WINDOWPOSCHANGED, and deals with focus and
// activation last. Handlers run in between and may destroy the window, so w is looked up again
// after them.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle()) return FALSE;
    // Showing a visible window or hiding a hidden one is dropped before the handler sees it. A
    // leftover SWP_SHOWWINDOW would repaint the whole window for nothing.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
    WINDOWPOS wp{hwnd, after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    // The current values stand in for the ignored ones, so the handler sees true numbers and the
    // comparisons below find no change.
    if (flags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
    if (flags & SWP_NOSIZE) wp.cx = w->rect.width(), wp.cy = w->rect.height();
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    // The handler may have edited position, size, order or flags, so from here on wp counts and
    // not the arguments.
    flags = wp.flags;
    Rect newRect = Rect::fromSize(wp.x, wp.y, std::max(wp.cx, 0), std::max(wp.cy, 0));
    bool moved = newRect.left != w->rect.left || newRect.top != w->rect.top;
    bool sized = newRect.width() != w->rect.width() || newRect.height() != w->rect.height();
    // The old state is taken before anything changes. reallyVisible also asks the ancestors, so a
    // window in a hidden parent counts as unseen and exposes nothing.
    bool visibleBefore = reallyVisible(hwnd);
    Rect oldScreen = windowRectOnScreen(hwnd);
    Rect oldClient = w->client;

    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        w->rect = newRect;
        recalcClient(hwnd);
        w = windowFromHandle(hwnd);
        if (!w) return FALSE;
    }
    bool restacked = !(flags & SWP_NOZORDER) && raise(*w, wp.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    bool visibleAfter = reallyVisible(hwnd);
    Rect newScreen = windowRectOnScreen(hwnd);

    // Comes before the window is marked for painting below, while the screen can still show what
    // lies under it.
    if (visibleAfter && (flags & SWP_SHOWWINDOW) && (w->cls->style & CS_SAVEBITS))
        saveBitsUnder(hwnd);
    if (visibleBefore && (moved || sized || !visibleAfter)) {
        // Windows under the change lose their saved copies of the screen first.
        discardSavedBitsUnder(oldScreen, hwnd);
        // A 100x100 window moved 20 to the right exposes a strip 20 wide at its old left edge; a
        // hidden one exposes its whole old rectangle.
        Region exposed(oldScreen);
        if (visibleAfter) exposed.subtract(newScreen);
        // A CS_SAVEBITS pop-up that goes puts the screen back: nothing below repaints.
        if (!visibleAfter && restoreBitsUnder(hwnd)) exposed.clear();
        if (!(flags & SWP_NOREDRAW)) invalidateScreenArea(exposed);
    }
    // Has to follow the restore above, which needs the saved copy.
    if (!visibleAfter) discardSavedBits(hwnd);
    if (visibleAfter && !(flags & SWP_NOREDRAW)) {
        Rect newClient = w->client;
        bool originMoved = newClient.left != oldClient.left || newClient.top != oldClient.top;
        // Resizing alone, with the client origin in place, is the case that can keep its old
        // contents. The class styles are then asked for each axis, so CS_HREDRAW does not react to
        // a change of height.
        bool redrawAll =
            (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || moved || restacked || originMoved;
        if (sized && !redrawAll) {
            redrawAll = ((w->cls->style & CS_HREDRAW) && oldClient.width() != newClient.width()) ||
                        ((w->cls->style & CS_VREDRAW) && oldClient.height() != newClient.height());
        }
        if (redrawAll) {
            invalidateWindowTree(hwnd);
        } else if (sized) {
            // Without CS_HREDRAW/CS_VREDRAW only the frame and the new strip repaint.
            Region fresh(Rect{0, 0, newClient.width(), newClient.height()});
            // Growing from 200x100 to 250x100 leaves the strip from 200 to 250. Shrinking leaves
            // an empty region, so just the frame needs to repaint.
            fresh.subtract(Rect{0, 0, oldClient.width(), oldClient.height()});
            invalidateFrame(hwnd);
            invalidateClient(hwnd, fresh, Background::Erase);
        }
    }
    // What did not change is reported as not asked for, so WM_MOVE and WM_SIZE come only
    // for real changes (a window that re-fits itself on WM_SIZE settles at once).
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    // A changed frame (a menu bar added or swapped) may leave the client area where it
    // was: then there is no WM_MOVE or WM_SIZE to send either.
    const Rect& newClient = w->client;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        wp.flags |= kSwpNoClientMove;
    if (newClient.width() == oldClient.width() && newClient.height() == oldClient.height())
        wp.flags |= kSwpNoClientSize;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    w = windowFromHandle(hwnd);
    if (!w) return TRUE;
    if (!visibleAfter && visibleBefore) {
        if (userState().active == hwnd) activateOtherThan(hwnd);
        // A descendant's focus goes to no window when a top-level window is hidden, and to the
        // parent when a child is. A hidden child's own focus goes to its parent too.
        HWND f = GetFocus();
        if (f && f != hwnd && IsChild(hwnd, f))
            SetFocus(isTopLevel(*w) ? 0 : w->parent);
        else if (f == hwnd && !isTopLevel(*w))
            SetFocus(w->parent);
    }
    // Callers that do not want this must pass SWP_NOACTIVATE: even a plain move activates a
    // visible, enabled top-level window.
    if (!(flags & SWP_NOACTIVATE) && visibleAfter && isTopLevel(*w) && windowEnabled(hwnd))
        activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    // A top-level window is activated as it is raised, a child is not.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | (isTopLevel(*w) ? 0 : SWP_NOACTIVATE));
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle()) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // Sends WM_SHOWWINDOW just when WS_VISIBLE is about to change. A false result means the window
    // is gone, and w must not be touched any more.
    auto announce = [&](bool show) {
        if (static_cast<bool>(wasVisible) != show) SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        return windowFromHandle(hwnd) != nullptr;
    };
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        if (!announce(false)) return wasVisible;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, keep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
        if (!announce(true)) return wasVisible;
        bool activate = cmd == SW_SHOWMINIMIZED;
        bool wasActive = userState().active == hwnd;
        // The window takes its icon place first, without activation, so a hidden one appears as an
        // icon at once.
        if (w->show != ShowState::Minimized) placeMinimized(hwnd, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
        // SW_MINIMIZE hands the activation on, while SW_SHOWMINNOACTIVE leaves it where it was.
        if (cmd == SW_MINIMIZE && wasActive) activateOtherThan(hwnd);
        // An icon has no keyboard focus of its own.
        if (activate || userState().active == hwnd) {
            HWND f = GetFocus();
            if (f && topLevelOf(f) == hwnd) SetFocus(0);
        }
        return wasVisible;
    }
    case SW_SHOWMAXIMIZED:
        if (!announce(true)) return wasVisible;
        if (w->show != ShowState::Maximized) placeMaximized(hwnd, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE: {
        if (!announce(true)) return wasVisible;
        bool activate = cmd != SW_SHOWNOACTIVATE;
        // SW_RESTORE brings an icon back to maximised if it was so before; SW_SHOWNORMAL takes the
        // same icon to normalRect.
        if (w->show == ShowState::Minimized && w->wasMaximized && cmd == SW_RESTORE)
            placeMaximized(hwnd, SWP_NOZORDER | SWP_NOACTIVATE);
        else if (w->show != ShowState::Normal)
            placeNormal(hwnd, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!windowFromHandle(hwnd)) return wasVisible;
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
        return wasVisible;
    }
    // SW_SHOW raises the window and may activate it; SW_SHOWNA leaves order and activation as they
    // are.
    case SW_SHOW:
    case SW_SHOWNA:
        if (!announce(true)) return wasVisible;
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW |
                         (cmd == SW_SHOWNA ? SWP_NOACTIVATE | SWP_NOZORDER : 0));
        return wasVisible;
    }
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    return w && w->show == ShowState::Minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    return w && w->show == ShowState::Maximized;
}
