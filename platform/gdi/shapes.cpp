/*
 * Turns lines, rounded boxes and polygons into pixels or row spans without touching a surface.
 * Lines and polygons hand their output to a callback, while ConvexShape answers for one row at a
 * time. Spans include their left column and exclude their right one, and curved and sloped edges
 * are sampled at pixel centres, so the same geometry gives the same pixels to region building and
 * to other callers.
 */
#include "gdi/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace w16 {

void linePixels(POINT a, POINT b, const std::function<void(int, int)>& plot) {
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        // The error term decides when to step sideways, and a tie stays on the current row. From
        // (0, 0) to (4, 2) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1). Equal end points plot
        // nothing.
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

ConvexShape::ConvexShape(const Rect& box, int cornerWidth, int cornerHeight)
    : m_box(box), m_cornerWidth(std::clamp(cornerWidth, 0, std::max(0, box.width()))),
      m_cornerHeight(std::clamp(cornerHeight, 0, std::max(0, box.height()))) {
    // A corner one pixel wide or high cannot round anything, so both sizes drop to 0 and the shape
    // is a plain rectangle.
    if (m_cornerWidth <= 1 || m_cornerHeight <= 1) m_cornerWidth = m_cornerHeight = 0;
}

// The corner ellipse sampled at pixel centres: how far row j of it starts from its left.
int ConvexShape::cornerInset(int j) const {
    if (m_cornerHeight == 0 || j >= (m_cornerHeight + 1) / 2) return 0;
    const double a = m_cornerWidth / 2.0, b = m_cornerHeight / 2.0;
    const double t = (j + 0.5 - b) / b;
    const double hw = a * std::sqrt(std::max(0.0, 1.0 - t * t));
    // This is the first column whose centre lies in the ellipse. For a 4 by 4 corner, row 0 gives
    // ceil(2 - 1.32 - 0.5) = 1 and row 1 gives 0.
    const int left = static_cast<int>(std::ceil(a - hw - 0.5));
    return std::clamp(left, 0, (m_cornerWidth + 1) / 2);
}

std::pair<int, int> ConvexShape::span(int y) const {
    if (y < m_box.top || y >= m_box.bottom) return {0, 0};
    // Counting from the nearer of the top and bottom edges makes both halves mirror each other.
    const int j = std::min(y - m_box.top, m_box.bottom - 1 - y);
    const int inset = cornerInset(j);
    return {m_box.left + inset, m_box.right - inset};
}

std::pair<int, int> ConvexShape::interior(int y, int inset) const {
    auto [l, r] = span(y);
    l += inset;
    r -= inset;
    for (int k = 1; k <= inset; ++k)
        for (int yy : {y - k, y + k}) {
            auto [l2, r2] = span(yy);
            // An empty row within reach, such as one above the box, means that this row is too
            // close to the edge.
            if (l2 >= r2) return {0, 0};
            l = std::max(l, l2);
            r = std::min(r, r2);
        }
    return l < r ? std::pair{l, r} : std::pair{0, 0};
}

void polygonSpans(const POINT* points, int count, bool winding, int rowsTop, int rowsBottom,
                  const std::function<void(int, int, int)>& fill) {
    if (count < 3) return;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, rowsTop);
    bottom = std::min(bottom, rowsBottom);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            POINT p = points[i], q = points[(i + 1) % count];
            // A horizontal edge crosses no row centre, and skipping it also avoids a division by
            // zero below.
            if (p.y == q.y) continue;
            bool down = q.y > p.y;
            double y0 = down ? p.y : q.y, y1 = down ? q.y : p.y;
            if (cy < y0 || cy >= y1) continue;
            double x = p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            xs.push_back({x, down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int wind = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            wind += xs[i].dir;
            // Alternate filling takes every second gap between sorted crossings; winding fills
            // wherever the directions passed so far do not cancel out.
            bool inside = winding ? wind != 0 : (i % 2 == 0);
            if (!inside || i + 1 >= xs.size()) continue;
            // Both ends round alike, so spans meeting at one x share no pixel: 2.5 gives 2 and 2.6
            // gives 3.
            int x0 = static_cast<int>(std::ceil(xs[i].x - 0.5));
            int x1 = static_cast<int>(std::ceil(xs[i + 1].x - 0.5));
            if (x1 > x0) fill(y, x0, x1);
        }
    }
}

} // namespace w16
