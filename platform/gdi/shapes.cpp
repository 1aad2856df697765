#include "gdi/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace w16 {

void LinePixels(POINT a, POINT b, const std::function<void(int, int)>& plot) {
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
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

ConvexShape::ConvexShape(const Rect& box, int cornerWidth, int cornerHeight) : m_box(box) {
    const int cw = std::clamp(cornerWidth, 0, box.width());
    const int ch = std::clamp(cornerHeight, 0, box.height());
    if (cw <= 1 || ch <= 1) return;
    // Rows of the corner ellipse sampled at pixel centres.
    const double a = cw / 2.0, b = ch / 2.0;
    for (int j = 0; j < (ch + 1) / 2; ++j) {
        double t = (j + 0.5 - b) / b;
        double hw = a * std::sqrt(std::max(0.0, 1.0 - t * t));
        int left = static_cast<int>(std::ceil(a - hw - 0.5));
        m_cornerInset.push_back(std::clamp(left, 0, (cw + 1) / 2));
    }
}

std::pair<int, int> ConvexShape::span(int y) const {
    if (y < m_box.top || y >= m_box.bottom) return {0, 0};
    const int fromTop = y - m_box.top, fromBottom = m_box.bottom - 1 - y;
    const int j = std::min(fromTop, fromBottom);
    const int inset = j < static_cast<int>(m_cornerInset.size()) ? m_cornerInset[j] : 0;
    return {m_box.left + inset, m_box.right - inset};
}

std::pair<int, int> ConvexShape::interior(int y, int inset) const {
    auto [l, r] = span(y);
    l += inset;
    r -= inset;
    for (int k = 1; k <= inset; ++k)
        for (int yy : {y - k, y + k}) {
            auto [l2, r2] = span(yy);
            if (l2 >= r2) return {0, 0};
            l = std::max(l, l2);
            r = std::min(r, r2);
        }
    return l < r ? std::pair{l, r} : std::pair{0, 0};
}

void PolygonSpans(const POINT* points, int count, bool winding,
                  const std::function<void(int, int, int)>& fill) {
    if (count < 3) return;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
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
            if (p.y == q.y) continue;
            bool down = q.y > p.y;
            double y0 = down ? p.y : q.y, y1 = down ? q.y : p.y;
            if (cy < y0 || cy >= y1) continue;
            double x = p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            xs.push_back({x, down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int wind = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            wind += xs[i].dir;
            bool inside = winding ? wind != 0 : (i % 2 == 0);
            if (!inside || i + 1 >= xs.size()) continue;
            int x0 = static_cast<int>(std::ceil(xs[i].x - 0.5));
            int x1 = static_cast<int>(std::ceil(xs[i + 1].x - 0.5));
            if (x1 > x0) fill(y, x0, x1);
        }
    }
}

} // namespace w16
