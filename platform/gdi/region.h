// A region: a set of pixels kept as disjoint rectangles.
//
// Used for clip regions, visible regions of window device contexts and update regions.
// The rectangles never overlap; after each operation neighbours that line up are merged,
// so simple shapes stay a handful of rectangles.
#pragma once

#include "gdi/rect.h"

#include <vector>

namespace w16 {

class Region {
  public:
    Region() = default;
    explicit Region(const Rect& r) {
        if (!r.isEmpty()) m_rects.push_back(r);
    }

    const std::vector<Rect>& rects() const { return m_rects; }
    bool isEmpty() const { return m_rects.empty(); }
    bool isRectangle() const { return m_rects.size() == 1; }
    // The smallest rectangle holding the region; empty (0,0,0,0) for an empty region.
    Rect box() const;

    void clear() { m_rects.clear(); }
    void set(const Rect& r) { *this = Region(r); }

    void unite(const Region& other);
    void unite(const Rect& r) { unite(Region(r)); }
    void intersect(const Region& other);
    void intersect(const Rect& r);
    void subtract(const Region& other);
    void subtract(const Rect& r) { subtract(Region(r)); }
    void exclusiveOr(const Region& other);
    void offset(int dx, int dy);

    bool contains(int x, int y) const;
    // True when any pixel of r is in the region.
    bool intersects(const Rect& r) const;
    // True when every pixel of r is in the region (an empty r is contained).
    bool containsRect(const Rect& r) const;
    // Same set of pixels, however the rectangles are cut.
    bool equals(const Region& other) const;

    // NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region calls report.
    int complexity() const;

  private:
    void coalesce();
    std::vector<Rect> m_rects;
};

} // namespace w16
