// An integer rectangle that excludes its right and bottom edges, as every rectangle of
// the platform does, with the few operations the raster code needs.
#pragma once

#include <w16/types.h>

#include <algorithm>

namespace w16 {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
    static constexpr Rect fromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

    constexpr RECT toRECT() const { return {left, top, right, bottom}; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool contains(const Rect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    constexpr bool intersects(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && r.left < right && left < r.right && r.top < bottom &&
               top < r.bottom;
    }
    // The common part; an empty rectangle (all zero) when there is none.
    constexpr Rect intersected(const Rect& r) const {
        Rect out{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom)};
        return out.isEmpty() ? Rect{} : out;
    }
    // The smallest rectangle holding both; an empty one does not count.
    constexpr Rect united(const Rect& r) const {
        if (isEmpty()) return r.isEmpty() ? Rect{} : r;
        if (r.isEmpty()) return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }
    constexpr Rect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // Left/right and top/bottom swapped where given the wrong way round.
    constexpr Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace w16
