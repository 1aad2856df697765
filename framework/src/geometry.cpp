/*
 * Combines rectangles: an intersection without area is reset to zero, a union ignores an empty
 * input, and both return whether any area remains.
 */
#include <fw/geometry.h>

#include <algorithm>

BOOL CRect::IntersectRect(const RECT& a, const RECT& b) {
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    // Touching edges do not overlap: 0 to 10 and 10 to 20 leave a width of 0.
    if (IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}

BOOL CRect::UnionRect(const RECT& a, const RECT& b) {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty())
        *this = rb;
    else if (rb.IsRectEmpty())
        *this = ra;
    else
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
    return !IsRectEmpty();
}
