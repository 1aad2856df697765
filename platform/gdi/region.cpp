/*
 * Does set arithmetic on pixel regions stored as lists of non-overlapping rectangles. Subtraction
 * is the base: union, exclusive or, containment and equality work on copies that have another
 * region cut out of them. A union appends only pixels that were not there before, so no pixel is
 * held twice, and code that paints rectangle by rectangle can rely on that. coalesce() then joins
 * pieces that line up, though one shape can still end up cut in different ways.
 */
#include "gdi/region.h"

#include <algorithm>

namespace w16 {
namespace {

// Pieces of a that r does not cover (at most four).
void subtractRect(const Rect& a, const Rect& r, std::vector<Rect>& out) {
    if (!a.intersects(r)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width of a, those left and right only the rows
    // shared with r, so the pieces never overlap. For a = {0,0,10,10} and r = {2,3,5,6} they are
    // {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top > a.top) out.push_back({a.left, a.top, a.right, r.top});
    if (r.bottom < a.bottom) out.push_back({a.left, r.bottom, a.right, a.bottom});
    int top = std::max(a.top, r.top), bottom = std::min(a.bottom, r.bottom);
    if (r.left > a.left) out.push_back({a.left, top, r.left, bottom});
    if (r.right < a.right) out.push_back({r.right, top, a.right, bottom});
}

} // namespace

Rect Region::box() const {
    Rect b;
    for (const Rect& r : m_rects)
        b = b.united(r);
    return b;
}

void Region::unite(const Region& other) {
    Region extra = other;
    extra.subtract(*this);
    m_rects.insert(m_rects.end(), extra.m_rects.begin(), extra.m_rects.end());
    coalesce();
}

void Region::intersect(const Region& other) {
    std::vector<Rect> out;
    for (const Rect& a : m_rects)
        for (const Rect& b : other.m_rects) {
            Rect c = a.intersected(b);
            if (!c.isEmpty()) out.push_back(c);
        }
    m_rects = std::move(out);
    coalesce();
}

void Region::intersect(const Rect& r) {
    std::vector<Rect> out;
    for (const Rect& a : m_rects) {
        Rect c = a.intersected(r);
        if (!c.isEmpty()) out.push_back(c);
    }
    m_rects = std::move(out);
}

void Region::subtract(const Region& other) {
    for (const Rect& r : other.m_rects) {
        if (m_rects.empty()) break;
        std::vector<Rect> out;
        out.reserve(m_rects.size() + 4);
        for (const Rect& a : m_rects)
            subtractRect(a, r, out);
        m_rects = std::move(out);
    }
    coalesce();
}

void Region::exclusiveOr(const Region& other) {
    // Must be worked out before this region is cut below; afterwards the shared pixels would count
    // as belonging to other alone.
    Region onlyOther = other;
    onlyOther.subtract(*this);
    subtract(other);
    m_rects.insert(m_rects.end(), onlyOther.m_rects.begin(), onlyOther.m_rects.end());
    coalesce();
}

void Region::offset(int dx, int dy) {
    for (Rect& r : m_rects)
        r = r.translated(dx, dy);
}

bool Region::contains(int x, int y) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const Rect& r) { return r.contains(x, y); });
}

bool Region::intersects(const Rect& r) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const Rect& a) { return a.intersects(r); });
}

bool Region::containsRect(const Rect& r) const {
    if (r.isEmpty()) return true;
    // Several pieces may cover r jointly, so testing them one at a time would not be enough.
    Region rest(r);
    rest.subtract(*this);
    return rest.isEmpty();
}

bool Region::equals(const Region& other) const {
    // Equal shapes can have different rectangle lists, so check instead that neither region has a
    // pixel outside the other.
    Region a = *this;
    a.subtract(other);
    if (!a.isEmpty()) return false;
    Region b = other;
    b.subtract(*this);
    return b.isEmpty();
}

int Region::complexity() const {
    constexpr int kNull = 1, kSimple = 2, kComplex = 3;
    if (m_rects.empty()) return kNull;
    return m_rects.size() == 1 ? kSimple : kComplex;
}

// Merges rectangles that share a full edge, first side by side, then stacked.
void Region::coalesce() {
    if (m_rects.size() < 2) return;
    bool merged = true;
    // Stacking can create new side-by-side neighbours, so passes repeat until nothing merges. Each
    // merge removes a rectangle, so the loop ends.
    while (merged) {
        merged = false;
        std::sort(m_rects.begin(), m_rects.end(), [](const Rect& a, const Rect& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        std::vector<Rect> out;
        out.reserve(m_rects.size());
        for (const Rect& r : m_rects) {
            if (!out.empty()) {
                Rect& last = out.back();
                if (last.top == r.top && last.bottom == r.bottom && last.right == r.left) {
                    last.right = r.right;
                    merged = true;
                    continue;
                }
            }
            out.push_back(r);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                // out is ordered by top, so no later rectangle can touch this one.
                if (out[j].top > out[i].bottom) break;
                if (out[j].top == out[i].bottom && out[j].left == out[i].left &&
                    out[j].right == out[i].right) {
                    out[i].bottom = out[j].bottom;
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
        m_rects = std::move(out);
    }
}

} // namespace w16
