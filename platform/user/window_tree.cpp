/*
 * Looks windows up by handle and answers questions about their place in the tree: ancestors,
 * screen position, visibility and stacking. Windows refer to each other by handle: a window holds
 * its parent's, and the parent lists its children's from top to bottom. linkToParent sets both
 * sides, while unlinkFromParent changes just the parent's list. The walks go through
 * windowFromHandle, so a handle that no longer resolves ends a climb and adds no children to a
 * descent.
 */
#include "kernel/instance.h"
#include "user/user_state.h"
#include "user/window.h"

#include <algorithm>

namespace w16 {

Window* windowFromHandle(HWND hwnd) {
    Instance* inst = Instance::current();
    if (!inst || !hwnd) return nullptr;
    return inst->handles().get<Window>(hwnd, HandleKind::Window);
}

HWND desktopHandle() {
    return userState().desktop();
}

bool isTopLevel(const Window& w) {
    return w.parent == desktopHandle();
}

bool isChildStyle(const Window& w) {
    return (w.style & WS_CHILD) && !isTopLevel(w);
}

HWND topLevelOf(HWND hwnd) {
    HWND desk = desktopHandle();
    Window* w = windowFromHandle(hwnd);
    // A broken link on the way up gives 0, not the last window reached.
    while (w && w->parent && w->parent != desk) {
        hwnd = w->parent;
        w = windowFromHandle(hwnd);
    }
    return w ? hwnd : 0;
}

POINT clientOrigin(HWND hwnd) {
    POINT p{0, 0};
    // Adds up client offsets and stops short of the window without a parent: a client area at
    // 10,20 inside one at 100,50 gives 110,70.
    for (Window* w = windowFromHandle(hwnd); w && w->parent; w = windowFromHandle(w->parent)) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

Rect windowRectOnScreen(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return {};
    if (!w->parent) return w->rect;
    POINT o = clientOrigin(w->parent);
    return w->rect.translated(o.x, o.y);
}

Rect clientRectOnScreen(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return {};
    if (!w->parent) return w->client;
    POINT o = clientOrigin(w->parent);
    return w->client.translated(o.x, o.y);
}

bool reallyVisible(HWND hwnd) {
    for (Window* w = windowFromHandle(hwnd); w; w = windowFromHandle(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return windowFromHandle(hwnd) != nullptr;
}

bool windowEnabled(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

void unlinkFromParent(Window& w) {
    if (Window* p = windowFromHandle(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    }
}

void linkToParent(Window& w, HWND parent, HWND insertAfter) {
    w.parent = parent;
    Window* p = windowFromHandle(parent);
    if (!p) return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    if (insertAfter == HWND_BOTTOM) {
        c.push_back(w.hwnd);
        return;
    }
    // An insertAfter that is not a sibling counts as HWND_TOP.
    auto it = std::find(c.begin(), c.end(), insertAfter);
    if (insertAfter == HWND_TOP || it == c.end()) {
        // Owned pop-ups stay above their owner: a window brought to the top goes under
        // nothing, but an owner never rises above the windows it owns.
        c.insert(c.begin(), w.hwnd);
        return;
    }
    c.insert(it + 1, w.hwnd);
}

std::vector<HWND> descendants(HWND root) {
    std::vector<HWND> out;
    Window* r = windowFromHandle(root);
    if (!r) return out;
    // Children go on the stack backwards so that the topmost is popped first: A with children A1
    // and A2, then B, comes out as A, A1, A2, B.
    std::vector<HWND> stack(r->children.rbegin(), r->children.rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        out.push_back(h);
        if (Window* w = windowFromHandle(h))
            stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    return out;
}

// The result is the live list, so a caller that links, unlinks or sends messages while walking it
// must copy it first.
const std::vector<HWND>& topLevelWindows() {
    static const std::vector<HWND> none;
    Window* d = windowFromHandle(desktopHandle());
    return d ? d->children : none;
}

} // namespace w16
