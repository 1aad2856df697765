// Invalidation, WM_PAINT, BeginPaint/EndPaint, window DCs and scrolling.
#include "user/painting.h"

#include "gdi/display_dc.h"
#include "gdi/region_handle.h"
#include "gdi/screen.h"
#include "kernel/instance.h"
#include "user/caret.h"
#include "user/host_services.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/save_bits.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <algorithm>
#include <cstring>

namespace w16 {

namespace {

// DCs handed out by GetDC/GetWindowDC/BeginPaint, so ReleaseDC and EndPaint can check them.
struct DcCache {
    struct Entry {
        HDC dc;
        HWND hwnd;
        bool whole; // a window DC (GetWindowDC)
    };
    // DCs that are out at the moment. A handle that is not in this list is refused by giveBackDC.
    std::vector<Entry> live;
    // Returned DCs waiting for reuse, at most eight. They keep the state of their last use until
    // takeDC resets them.
    std::vector<HDC> spare;
};
DcCache& dcCache() {
    return Instance::the<DcCache>();
}

Region screenRegion() {
    SIZE s = host::screenSize();
    return Region(Rect{0, 0, s.cx, s.cy});
}

// Reuses a spare DC or creates one, and records it as live. The visible region is in screen
// coordinates. The origin is the window's top left corner for a whole-window DC, the client origin
// otherwise, and (0, 0) for the desktop or no window. Returns 0 when no DC could be made, and then
// nothing is recorded.
HDC takeDC(HWND hwnd, bool whole, const Region& visible) {
    DcCache& c = dcCache();
    POINT origin = whole ? POINT{windowRectOnScreen(hwnd).left, windowRectOnScreen(hwnd).top}
                         : clientOrigin(hwnd);
    if (!hwnd || hwnd == desktopHandle()) origin = {0, 0};
    HDC dc = 0;
    // A spare whose state does not reset is passed over and the next one tried. When the list runs
    // out dc is still 0, which leads to a new DC below.
    while (!c.spare.empty() && !dc) {
        dc = c.spare.back();
        c.spare.pop_back();
        if (!resetDCState(dc)) dc = 0;
    }
    // A reused DC still has the origin and clipping of its last window, so both are replaced
    // before it goes out.
    if (dc) {
        setDisplayDCOrigin(dc, origin);
        setDisplayDCVisibleRegion(dc, visible);
    } else {
        dc = createDisplayDC(origin, visible);
    }
    if (dc) c.live.push_back({dc, hwnd, whole});
    return dc;
}

// Takes the DC off the live list before it is kept or deleted, so a second release of the same
// handle finds no entry and returns false.
bool giveBackDC(HDC dc) {
    DcCache& c = dcCache();
    auto it = std::find_if(c.live.begin(), c.live.end(), [&](auto& e) { return e.dc == dc; });
    if (it == c.live.end()) return false;
    c.live.erase(it);
    // A handful of spare DCs is enough; the rest go back to GDI.
    if (c.spare.size() < 8)
        c.spare.push_back(dc);
    else
        DeleteDC(dc);
    return true;
}

// redrawOff holds painting back without clearing the pending flags, so the work is still there
// when redrawing is turned on again.
bool needsPaint(const Window& w) {
    return (w.framePending || !w.update.isEmpty() || w.internalPaint) && !w.redrawOff;
}

// Depth first, a parent before its children, so that a child paints over its parent's background.
// A hidden window ends the search in its whole subtree. With a filter only that very window can
// match, but the search still descends through the others to reach it.
HWND findPainter(HWND h, HWND filter) {
    Window* w = windowFromHandle(h);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if ((!filter || filter == h) && needsPaint(*w)) return h;
    for (HWND c : w->children)
        if (HWND f = findPainter(c, filter)) return f;
    return 0;
}

} // namespace

// Starts from the window's own rectangle and only ever takes away: the screen edge, the ancestors,
// the children, then whatever lies above. A hidden window gives an empty region, so a DC clipped
// to it draws nothing.
Region visibleRegion(HWND hwnd, WindowArea area) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !reallyVisible(hwnd)) return {};
    Region vis(area == WindowArea::Client ? clientRectOnScreen(hwnd) : windowRectOnScreen(hwnd));
    vis.intersect(screenRegion());
    HWND desk = desktopHandle();
    // Client areas are used here, not window rectangles, so a child cannot draw on the frame of
    // its parent.
    for (HWND p = w->parent; p && p != desk; p = windowFromHandle(p)->parent)
        vis.intersect(clientRectOnScreen(p));
    // The desktop leaves out its children whatever its style, otherwise painting its background
    // would wipe the top-level windows.
    if ((w->style & WS_CLIPCHILDREN) || hwnd == desk) {
        for (HWND c : w->children) {
            Window* cw = windowFromHandle(c);
            if (cw && (cw->style & WS_VISIBLE)) vis.subtract(windowRectOnScreen(c));
        }
    }
    // Windows above, level by level up to the top.
    for (HWND cur = hwnd; cur && cur != desk;) {
        // Each round handles one level. A window above an ancestor also covers this one, so the
        // climb goes on until the level below the desktop is done.
        Window* cw = windowFromHandle(cur);
        Window* p = windowFromHandle(cw->parent);
        if (!p) break;
        // The style tested is that of cur, which changes while climbing: a parent with
        // WS_CLIPSIBLINGS thereby clips its descendants against its own siblings too.
        bool clip = cw->parent == desk || (cw->style & WS_CLIPSIBLINGS);
        if (clip) {
            // The child list runs from top to bottom, so the siblings in front of cur are the ones
            // above it.
            for (HWND s : p->children) {
                if (s == cur) break;
                Window* sw = windowFromHandle(s);
                if (sw && (sw->style & WS_VISIBLE)) vis.subtract(windowRectOnScreen(s));
            }
        }
        cur = cw->parent;
    }
    return vis;
}

// Clips the area to the client, adds it to what is pending and passes it down to the visible
// children. Keep does not take back an earlier Erase: the flag is set here but not cleared.
void invalidateClient(HWND hwnd, const Region& area, Background background) {
    Window* w = windowFromHandle(hwnd);
    if (!w || area.isEmpty()) return;
    Region a = area;
    a.intersect(Rect{0, 0, w->client.width(), w->client.height()});
    if (a.isEmpty()) return;
    w->update.unite(a);
    if (background == Background::Erase) w->erasePending = true;
    POINT o = clientOrigin(hwnd);
    Rect box = a.box().translated(o.x, o.y);
    // Pop-ups above may hold a copy of these pixels, which is about to go stale. The bounding box
    // is used, so a copy may be dropped needlessly but none that overlaps the area is missed.
    discardSavedBitsUnder(box, hwnd);
    // With WS_CLIPCHILDREN the parent's painting leaves the children's pixels alone, so they have
    // nothing to repaint.
    if (w->style & WS_CLIPCHILDREN) return;
    for (HWND c : w->children) {
        Window* cw = windowFromHandle(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        Region part = a;
        // A child's rect and client are both in its parent's client coordinates, the same as the
        // area.
        part.intersect(cw->rect);
        if (part.isEmpty()) continue;
        // Children see it in their own window coordinates: frame and client.
        Region forChild = part;
        // Moves the part into the child's client coordinates. With the child's client at (12, 30),
        // the point (20, 40) becomes (8, 10). Whatever lies on the child's frame is cut off by the
        // clipping in the recursive call.
        forChild.offset(-cw->client.left, -cw->client.top);
        Region frame = part;
        frame.subtract(cw->client);
        // The update region covers the client only, so damage to the frame is kept as a flag and
        // the frame is later painted as a whole.
        if (!frame.isEmpty()) cw->framePending = true;
        invalidateClient(c, forChild, background);
    }
}

// A window whose client fills its whole rectangle has no frame, and gets no WM_NCPAINT for it.
void invalidateFrame(HWND hwnd) {
    if (Window* w = windowFromHandle(hwnd)) {
        if (w->client != w->rect) w->framePending = true;
    }
}

// Replaces the update region instead of adding to it, as the whole client covers anything pending.
// Unlike invalidateClient it also reaches the children of a window with WS_CLIPCHILDREN, and
// hidden ones.
void invalidateWindowTree(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    invalidateFrame(hwnd);
    w->update.set(Rect{0, 0, w->client.width(), w->client.height()});
    w->erasePending = true;
    for (HWND c : w->children)
        invalidateWindowTree(c);
}

namespace {

// Hands each window its share of a screen area, from the top of the Z order down.
void distribute(HWND hwnd, Region& remaining) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || remaining.isEmpty()) return;
    Rect wr = windowRectOnScreen(hwnd);
    if (!remaining.intersects(wr)) return;
    // The children work on this copy and each takes its own rectangle out of it. What is left
    // afterwards is the part that the window itself shows. For a window at (0, 0)-(50, 100) with a
    // child at (10, 10)-(20, 20), that is the window without the small square.
    Region mine = remaining;
    mine.intersect(wr);
    Rect cr = clientRectOnScreen(hwnd);
    for (HWND c : w->children)
        distribute(c, mine);
    Region frame = mine;
    frame.subtract(cr);
    if (!frame.isEmpty()) w->framePending = true;
    Region client = mine;
    client.intersect(cr);
    if (!client.isEmpty()) {
        client.offset(-cr.left, -cr.top);
        w->update.unite(client);
        w->erasePending = true;
    }
    // The whole window rectangle goes, children included, so the windows further down get just
    // what this one leaves uncovered.
    remaining.subtract(wr);
}

} // namespace

void invalidateScreenArea(const Region& area) {
    if (area.isEmpty()) return;
    Region remaining = area;
    std::vector<HWND> tops = topLevelWindows();
    for (HWND h : tops)
        distribute(h, remaining);
    if (remaining.isEmpty()) return;
    Window* d = windowFromHandle(desktopHandle());
    if (!d) return;
    // What no top-level window claimed belongs to the desktop. Its client coordinates are taken as
    // screen coordinates, so nothing is shifted.
    d->update.unite(remaining);
    d->erasePending = true;
}

// The 64 rounds bound the frame painting: a window that invalidates its frame again in every
// WM_NCPAINT would otherwise keep the loop going for good. After the last round the answer is
// false.
bool findPaintMessage(MSG& out, HWND filter) {
    for (int guard = 0; guard < 64; ++guard) {
        HWND found = 0;
        for (HWND h : topLevelWindows())
            if ((found = findPainter(h, filter))) break;
        // The desktop comes last, when no other window has anything to paint.
        if (!found) {
            Window* d = windowFromHandle(desktopHandle());
            if (d && (!filter || filter == d->hwnd) && needsPaint(*d)) found = d->hwnd;
        }
        if (!found) return false;
        Window* w = windowFromHandle(found);
        // The flag is cleared before the message goes out, so a frame invalidated by the handler
        // stays pending. The search then starts afresh, because the handler may have changed or
        // destroyed windows.
        if (w->update.isEmpty() && !w->internalPaint) {
            // Only the frame: paint it on the way and look again.
            w->framePending = false;
            SendMessage(found, WM_NCPAINT, 1, 0);
            continue;
        }
        // Nothing is cleared here. The same window is reported again until BeginPaint or a
        // validation empties its update region.
        out = MSG{};
        out.hwnd = found;
        out.message = WM_PAINT;
        stampMessage(out);
        return true;
    }
    return false;
}

void paintNow(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !reallyVisible(hwnd)) return;
    // With an update region the frame is left to BeginPaint, which sends WM_NCPAINT itself. Just a
    // frame without one is painted here.
    if (w->framePending && w->update.isEmpty()) {
        w->framePending = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // The handler may have destroyed the window, so the pointer is looked up again before use.
        w = windowFromHandle(hwnd);
        if (!w) return;
    }
    if (!w->update.isEmpty() || w->internalPaint) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
}

} // namespace w16

using namespace w16;

// Without a window the whole screen is invalidated, and both the rectangle and the erase flag are
// ignored.
void InvalidateRect(HWND hwnd, LPCRECT r, BOOL erase) {
    if (!hwnd) {
        invalidateScreenArea(Region(Rect{0, 0, host::screenSize().cx, host::screenSize().cy}));
        return;
    }
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    Rect area = r ? Rect(*r).normalized() : Rect{0, 0, w->client.width(), w->client.height()};
    invalidateClient(hwnd, Region(area), erase ? Background::Erase : Background::Keep);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    if (!rgn) {
        InvalidateRect(hwnd, nullptr, erase);
        return;
    }
    if (Region* r = regionFromHandle(rgn))
        invalidateClient(hwnd, *r, erase ? Background::Erase : Background::Keep);
}

void ValidateRect(HWND hwnd, LPCRECT r) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    if (!r) {
        w->update.clear();
        w->erasePending = false;
        w->internalPaint = false;
        return;
    }
    w->update.subtract(Rect(*r).normalized());
    // The erase flag covers the whole update region, so it stays while any part is left. A pending
    // frame is not touched.
    if (w->update.isEmpty()) w->erasePending = false;
}

void ValidateRgn(HWND hwnd, HRGN rgn) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    if (!rgn) {
        ValidateRect(hwnd, nullptr);
        return;
    }
    if (Region* r = regionFromHandle(rgn)) w->update.subtract(*r);
    if (w->update.isEmpty()) w->erasePending = false;
}

void UpdateWindow(HWND hwnd) {
    paintNow(hwnd);
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN rgn, UINT flags) {
    if (!hwnd) hwnd = desktopHandle();
    Window* w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    // A valid region wins over the rectangle, and with neither the whole client is meant.
    Region area = rgn && regionFromHandle(rgn) ? *regionFromHandle(rgn)
                  : rect                       ? Region(Rect(*rect).normalized())
                         : Region(Rect{0, 0, w->client.width(), w->client.height()});
    if (flags & RDW_INVALIDATE) {
        invalidateClient(hwnd, area, flags & RDW_ERASE ? Background::Erase : Background::Keep);
        if (flags & RDW_FRAME) invalidateFrame(hwnd);
        // The descendants are invalidated whole, frames included, not just where the area touches
        // them.
        if (flags & RDW_ALLCHILDREN)
            for (HWND c : descendants(hwnd))
                invalidateWindowTree(c);
        if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        w = windowFromHandle(hwnd);
        w->update.subtract(area);
        if (flags & RDW_NOFRAME) {
        } else if (!rect && !rgn) {
            w->framePending = false;
        }
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
        if (flags & RDW_NOERASE) w->erasePending = false;
        if (w->update.isEmpty()) w->erasePending = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        paintNow(hwnd);
        if (flags & RDW_ALLCHILDREN || !(flags & RDW_NOCHILDREN))
            for (HWND c : descendants(hwnd))
                paintNow(c);
    }
    return TRUE;
}

// Reports the bounding box in client coordinates and leaves the update region as it is. With erase
// set, the background is drawn now through a DC clipped to the visible part of that region.
BOOL GetUpdateRect(HWND hwnd, LPRECT r, BOOL erase) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    Rect box = w->update.box();
    if (r) *r = box.toRECT();
    if (erase && !box.isEmpty() && w->erasePending) {
        HDC dc = GetDC(hwnd);
        if (dc) {
            Region clip = w->update;
            POINT o = clientOrigin(hwnd);
            clip.offset(o.x, o.y);
            clip.intersect(visibleRegion(hwnd, WindowArea::Client));
            setDisplayDCVisibleRegion(dc, clip);
            // Only a nonzero answer counts as erased. After a zero the flag stays, and BeginPaint
            // sends WM_ERASEBKGND again.
            if (SendMessage(hwnd, WM_ERASEBKGND, dc, 0)) {
                if (Window* ww = windowFromHandle(hwnd)) ww->erasePending = false;
            }
            ReleaseDC(hwnd, dc);
        }
    }
    // The box was taken before the erase handler ran, so the result describes the state at the
    // call.
    return box.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = windowFromHandle(hwnd);
    Region* out = regionFromHandle(rgn);
    if (!w || !out) return 0; // ERROR
    *out = w->update;
    RECT dummy;
    // Called just for its erasing. The region was copied beforehand, so what the handler does to
    // the update region does not show in the result.
    if (erase) GetUpdateRect(hwnd, &dummy, TRUE);
    return out->complexity();
}

// Paints a pending frame, takes over the update region and hands out a DC clipped to it. EndPaint
// has to follow, to give back the DC and show the caret again.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !ps) return 0;
    *ps = PAINTSTRUCT{};
    caretState().hideForPaint(hwnd);
    if (w->framePending) {
        w->framePending = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = windowFromHandle(hwnd);
        if (!w) return 0;
    }
    ++w->paintCount;
    // All pending state is taken and cleared before the erase message and the program's drawing.
    // Anything invalidated from here on therefore leads to another WM_PAINT instead of being lost.
    Region update = std::move(w->update);
    w->update.clear();
    w->internalPaint = false;
    bool erase = w->erasePending;
    w->erasePending = false;
    POINT o = clientOrigin(hwnd);
    Region clip = update;
    // The clipping is in screen coordinates but rcPaint stays in client ones. With the client at
    // (100, 50), an update of (0, 0)-(20, 10) clips to (100, 50)-(120, 60).
    clip.offset(o.x, o.y);
    clip.intersect(visibleRegion(hwnd, WindowArea::Client));
    HDC dc = takeDC(hwnd, false, clip);
    if (!dc) return 0;
    ps->hdc = dc;
    ps->rcPaint = update.box().toRECT();
    // Ends up TRUE only if an erase was pending and the handler answered 0, which tells the
    // program to draw the background itself.
    ps->fErase = TRUE;
    if (erase && SendMessage(hwnd, WM_ERASEBKGND, dc, 0)) ps->fErase = FALSE;
    if (!erase) ps->fErase = FALSE;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return;
    giveBackDC(ps->hdc);
    caretState().showAfterPaint(hwnd);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return takeDC(0, true, screenRegion());
    if (!windowFromHandle(hwnd)) return 0;
    return takeDC(hwnd, false, visibleRegion(hwnd, WindowArea::Client));
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return takeDC(0, true, screenRegion());
    if (!windowFromHandle(hwnd)) return 0;
    return takeDC(hwnd, true, visibleRegion(hwnd, WindowArea::Whole));
}

// The window argument plays no part: the DC alone identifies the live entry.
int ReleaseDC(HWND, HDC dc) {
    return giveBackDC(dc) ? 1 : 0;
}

namespace {

// Copies the visible pixels of a screen rectangle by (dx, dy); returns the part of the
// destination that could not be copied (its source was not visible).
Region scrollPixels(const Region& visible, const Rect& area, int dx, int dy) {
    Surface& s = Screen();
    // A pixel is copied only if both its source and its target are visible and inside the area.
    // Covered pixels belong to other windows and must be neither read nor overwritten.
    Region src = visible;
    src.intersect(area);
    Region dst = src;
    dst.offset(dx, dy);
    dst.intersect(visible);
    dst.intersect(area);
    // Row order so that overlapping copies never read what they already wrote.
    std::vector<Rect> rects = dst.rects();
    std::sort(rects.begin(), rects.end(),
              [&](const Rect& a, const Rect& b) { return dy > 0 ? a.top > b.top : a.top < b.top; });
    for (const Rect& r : rects) {
        int w = r.width();
        // Moving down, the lowest row goes first, since each row is read from dy rows above.
        // Within a row memmove copes with the overlap of a sideways scroll. A pixel takes 4 bytes.
        if (dy > 0) {
            for (int y = r.bottom - 1; y >= r.top; --y)
                std::memmove(s.row32(y) + r.left, s.row32(y - dy) + r.left - dx,
                             static_cast<std::size_t>(w) * 4);
        } else {
            for (int y = r.top; y < r.bottom; ++y)
                std::memmove(s.row32(y) + r.left, s.row32(y - dy) + r.left - dx,
                             static_cast<std::size_t>(w) * 4);
        }
        addScreenDamage(r);
    }
    // For an area of rows 0 to 100 scrolled by dy = -10, the target is rows 0 to 90 and rows 90 to
    // 100 are returned as missing.
    Region missing(area);
    missing.intersect(visible);
    missing.subtract(dst);
    return missing;
}

} // namespace

void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clipRect) {
    Window* w = windowFromHandle(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    Rect client{0, 0, w->client.width(), w->client.height()};
    Rect area = scroll ? Rect(*scroll).normalized().intersected(client) : client;
    if (clipRect) area = area.intersected(Rect(*clipRect).normalized());
    POINT o = clientOrigin(hwnd);
    // The caret has to go before the pixels are copied, or its image would be scrolled along with
    // them.
    caretState().hideForPaint(hwnd);
    Region vis = visibleRegion(hwnd, WindowArea::Client);
    Region missing = scrollPixels(vis, area.translated(o.x, o.y), dx, dy);
    missing.offset(-o.x, -o.y);
    // The update region moves with the contents.
    Region moved = w->update;
    // Clipped before and after the shift, so pending damage neither comes from outside the area
    // nor leaves it. With dy = -10 in rows 0 to 100, pending rows 5 to 20 become 0 to 10.
    moved.intersect(area);
    w->update.subtract(area);
    moved.offset(dx, dy);
    moved.intersect(area);
    w->update.unite(moved);
    // Has to follow the shift above, otherwise the newly exposed strip would be moved too.
    invalidateClient(hwnd, missing, Background::Erase);
    // Child windows move only when no scroll rectangle is given. Both of their rectangles shift
    // alike, which keeps the frame width, and each child is repainted whole.
    if (!scroll) {
        for (HWND c : w->children) {
            Window* cw = windowFromHandle(c);
            if (!cw) continue;
            cw->rect = cw->rect.translated(dx, dy);
            cw->client = cw->client.translated(dx, dy);
            invalidateWindowTree(c);
        }
    }
    caretState().showAfterPaint(hwnd);
}

// Scrolls pixels only: no window is invalidated and no child moved. The caller gets the uncovered
// part, in DC coordinates, as a region, a bounding box or both, and has to repaint it.
BOOL ScrollDC(HDC dc, int dx, int dy, LPCRECT scroll, LPCRECT clipRect, HRGN updateRgn,
              LPRECT updateRect) {
    Device* d = deviceOf(dc);
    if (!d || d->kind() != DeviceKind::Display) return FALSE;
    POINT o = d->origin();
    Region vis = d->visibleRegion() ? *d->visibleRegion() : screenRegion();
    // The box of the visible region is already in screen coordinates, so only a given rectangle is
    // shifted by the origin.
    Rect area = scroll ? Rect(*scroll).normalized().translated(o.x, o.y) : vis.box();
    if (clipRect) area = area.intersected(Rect(*clipRect).normalized().translated(o.x, o.y));
    Region missing = scrollPixels(vis, area, dx, dy);
    missing.offset(-o.x, -o.y);
    if (Region* r = regionFromHandle(updateRgn)) *r = missing;
    if (updateRect) *updateRect = missing.box().toRECT();
    return TRUE;
}
