// Rectangle arithmetic of the SDL backend (screen rectangles, right and bottom excluded).
#pragma once

#include <w16/types.h>

#include <algorithm>

namespace w16 {

inline RECT intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
inline bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline int widthOf(const RECT& r) {
    return r.right - r.left;
}
inline int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace w16
