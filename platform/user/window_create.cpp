// CreateWindow and DestroyWindow.
#include "kernel/instance.h"
#include "user/activation.h"
#include "user/caret.h"
#include "user/clipboard.h"
#include "user/host_services.h"
#include "user/host_windows.h"
#include "user/menu_bar.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"

#include <cstring>

namespace w16 {

namespace {

bool isDefault(int v) {
    return v == CW_USEDEFAULT || v == CW_USEDEFAULT16;
}

// CW_USEDEFAULT: overlapped windows cascade down from the top left, three quarters of the
// screen in size, and start again at the top when they would leave the screen.
void defaultPlacement(int& x, int& y, int& cx, int& cy) {
    // Only x and cx are asked whether they are defaults: y then follows x, and cy follows cx,
    // whatever the caller passed in them.
    SIZE s = host::screenSize();
    UserState& us = userState();
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    bool defPos = isDefault(x);
    bool defSize = isDefault(cx);
    if (defSize) {
        cx = s.cx * 3 / 4;
        cy = s.cy * 3 / 4;
    }
    if (defPos) {
        // Worked with a 640x480 screen and a step of 24: the default size is 480x360, slot 5 puts
        // the window at 120,120 where it just fits, and slot 6 at 144,144 would reach down to 504,
        // so it goes to 0,0 instead. The counter is then 1, so the next window takes the second
        // step and not the corner again.
        int slot = us.cascade++;
        x = y = slot * step;
        if (x + cx > s.cx || y + cy > s.cy) {
            us.cascade = 1;
            x = y = 0;
        }
    }
    // A default size is cut to what is left of the screen, which matters when the caller gave x:
    // at x 300 on a screen 640 wide, the width 480 becomes 340.
    if (defSize) {
        cx = std::min(cx, s.cx - x);
        cy = std::min(cy, s.cy - y);
    }
}

void applyMinMax(HWND hwnd, int& cx, int& cy) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !(w->style & (WS_THICKFRAME | WS_CAPTION)) || (w->style & WS_CHILD)) return;
    // The defaults go in first and the window may change them. This message arrives before
    // WM_NCCREATE, and its handler may destroy the window, so the caller looks the handle up
    // again.
    MINMAXINFO mmi = defaultMinMaxInfo(hwnd);
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The upper bound is lifted to the lower one when a handler returns a maximum below the
    // minimum, as std::clamp is undefined for crossed bounds.
    cx = std::clamp(cx, static_cast<int>(mmi.ptMinTrackSize.x),
                    std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp(cy, static_cast<int>(mmi.ptMinTrackSize.y),
                    std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

void freeWindow(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    // The backend is told while the handle still resolves, and the unlinking needs w, so the
    // handle is removed last.
    if (isTopLevel(*w))
        if (Backend* b = userState().backendIfChosen()) b->windowGone(hwnd);
    menuWindowGone(hwnd);
    unlinkFromParent(*w);
    Instance::ensure().handles().remove(hwnd, HandleKind::Window);
}

// WM_DESTROY goes to the window before its children, WM_NCDESTROY after them.
void destroyTree(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    // Makes DestroyWindow return FALSE when a handler calls it again for this window.
    w->destroying = true;
    forgetWindow(hwnd);
    caretState().ownerGone(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = windowFromHandle(hwnd);
    if (!w) return;
    // A copy, because freeing a child takes it out of w->children. It is made after WM_DESTROY, so
    // it reflects what that handler did to the children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        destroyTree(c);
    timerList().killAllFor(hwnd);
    messageQueue().removeMessagesFor(hwnd);
    clipboardState().ownerGone(hwnd);
    forgetWindow(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    freeWindow(hwnd);
}

} // namespace

} // namespace w16

using namespace w16;

HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE inst, void* param) {
    return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int cx,
                    int cy, HWND parentHwnd, HMENU menu, HINSTANCE inst, void* param) {
    UserState& us = userState();
    HWND desk = us.desktop();
    std::shared_ptr<WindowClass> cls = classRegistry().find(className, inst);
    if (!cls) return 0;
    HWND parent = desk, owner = 0;
    // A child needs a live parent. For other windows parentHwnd names an owner instead: its
    // top-level window is taken, and the parent stays the desktop.
    if (style & WS_CHILD) {
        if (!windowFromHandle(parentHwnd)) return 0;
        parent = parentHwnd;
    } else if (parentHwnd) {
        if (!windowFromHandle(parentHwnd)) return 0;
        owner = topLevelOf(parentHwnd);
    }
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (overlapped) {
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
        defaultPlacement(x, y, cx, cy);
    } else {
        if (isDefault(x)) x = y = 0;
        if (isDefault(cx)) cx = cy = 0;
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);

    auto object = std::make_unique<Window>();
    Window* w = object.get();
    w->cls = cls;
    w->text = name ? name : "";
    // The show bits wait in the local style until the end. With WS_VISIBLE stored here, ShowWindow
    // would take the window as already shown and send no WM_SHOWWINDOW.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->owner = owner;
    w->id = menu;
    w->instance = inst;
    w->proc = cls->proc;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    w->rect = w->client = Rect::fromSize(x, y, cx, cy);
    w->normalRect = w->rect;
    // The handle table takes over the object. From here w is good for as long as the handle
    // resolves, hence the lookups after messages.
    HWND hwnd = Instance::ensure().handles().add(HandleKind::Window, std::move(object));
    if (!hwnd) return 0;
    w->hwnd = hwnd;
    linkToParent(*w, parent, HWND_TOP);
    // A window of the host's desktop that the host cannot make is no window.
    if (isTopLevel(*w) && !userState().backend().windowMade(hwnd, hostKindOf(hwnd))) {
        unlinkFromParent(*w);
        Instance::ensure().handles().remove(hwnd, HandleKind::Window);
        return 0;
    }
    if (!menu && !(style & WS_CHILD)) w->id = classMenuFor(hwnd);

    applyMinMax(hwnd, cx, cy);
    if (!windowFromHandle(hwnd)) return 0;
    w->rect = w->client = Rect::fromSize(x, y, cx, cy);
    w->normalRect = w->rect;

    CREATESTRUCT cs{param, inst,      menu,   parentHwnd, cy, cx, y, x, static_cast<LONG>(style),
                    name,  className, exStyle};
    auto lp = reinterpret_cast<LPARAM>(&cs);
    if (!SendMessage(hwnd, WM_NCCREATE, 0, lp)) {
        if (windowFromHandle(hwnd)) {
            // A refused WM_NCCREATE is followed by WM_NCDESTROY alone: WM_CREATE was not sent, so
            // there is nothing for WM_DESTROY to match.
            SendMessage(hwnd, WM_NCDESTROY, 0, 0);
            freeWindow(hwnd);
        }
        return 0;
    }
    if (!windowFromHandle(hwnd)) return 0;
    recalcClient(hwnd);
    if (SendMessage(hwnd, WM_CREATE, 0, lp) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    w = windowFromHandle(hwnd);
    if (!w) return 0;
    w->created = true;
    SendMessage(
        hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
    w = windowFromHandle(hwnd);
    if (!w) return 0;
    // The client origin is relative to the parent and can be negative: -4 travels as 0xFFFC, so a
    // receiver has to read each half as signed 16 bits.
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && windowFromHandle(parent))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, menu));
    if (!windowFromHandle(hwnd)) return 0;
    // The show bits held back above are applied now. Minimise is tested first, so it wins when
    // both state bits are set.
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return windowFromHandle(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle() || w->destroying) return FALSE;
    w->destroying = true;
    // Owned pop-ups go first, as they cannot outlive their owner.
    std::vector<HWND> owned;
    // Collected before destroying, because each DestroyWindow changes the list that
    // topLevelWindows refers to.
    for (HWND h : topLevelWindows())
        if (Window* o = windowFromHandle(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned)
        DestroyWindow(h);
    w = windowFromHandle(hwnd);
    if (!w) return TRUE;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (userState().active == hwnd ? 0 : SWP_NOACTIVATE));
    w = windowFromHandle(hwnd);
    if (!w) return TRUE;
    // Covers a window that was active without being visible, for which the hiding step was
    // skipped.
    if (userState().active == hwnd) activateOtherThan(hwnd);
    if (isChildStyle(*w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && windowFromHandle(w->parent))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    destroyTree(hwnd);
    return TRUE;
}
