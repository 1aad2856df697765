// Rasterising lines and filled shapes with the platform's pixel rules: a line includes its
// start point and stops short of its end point; a filled shape covers the pixels of its
// bounding rectangle without the right column and bottom row.
#pragma once

#include "gdi/rect.h"

#include <w16/types.h>

#include <functional>
#include <vector>

namespace w16 {

// Calls plot(x, y) for each pixel of the line from a up to, not including, b.
void linePixels(POINT a, POINT b, const std::function<void(int, int)>& plot);

// A convex shape inside box: a rectangle (corners 0), a rectangle with quarter-ellipse
// corners of cornerWidth by cornerHeight, or an ellipse (corners = box size).
class ConvexShape {
  public:
    ConvexShape(const Rect& box, int cornerWidth, int cornerHeight);
    // Columns [left, right) of row y; empty (left >= right) outside the shape.
    std::pair<int, int> span(int y) const;
    // The columns of row y at least `inset` pixels inside the shape in every direction.
    std::pair<int, int> interior(int y, int inset) const;
    const Rect& box() const { return m_box; }

  private:
    int cornerInset(int row) const; // row counted from the top of the corner ellipse
    Rect m_box;
    int m_cornerWidth = 0;
    int m_cornerHeight = 0;
};

// Surface coordinates beyond this are outside any surface by far; the API's coordinates
// are 16-bit values, so clamping changes nothing real and keeps every loop bounded.
constexpr int kCoordinateLimit = 1 << 17;
inline int clampCoordinate(int v) {
    return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v;
}

// Pixel spans of a polygon's interior (pixel centres inside; ALTERNATE or WINDING).
// Calls fill(y, x0, x1) for each span.
// Only rows rowsTop .. rowsBottom - 1 are visited.
void polygonSpans(const POINT* points, int count, bool winding, int rowsTop, int rowsBottom,
                  const std::function<void(int, int, int)>& fill);

} // namespace w16
