/*
 * Creates surfaces and reads, writes and fills their pixels in XRGB, choosing the storage by
 * format and ignoring points outside the bounds.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace w16 {

Surface::Surface(int width, int height, PixelFormat format) : m_format(format) {
    // Returning early keeps the zero sizes, so contains() then rejects every point.
    if (!isValidSize(width, height)) return;
    m_width = width;
    m_height = height;
    m_stride = strideFor(width, format);
    m_bytes.resize(static_cast<std::size_t>(m_stride) * height); // black: zeroed memory
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (!contains(x, y)) return 0;
    if (isMono()) return monoBit(x, y) ? kXrgbWhite : 0;
    return row32(y)[x];
}

void Surface::setPixel(int x, int y, std::uint32_t xrgb) {
    if (!contains(x, y)) return;
    if (isMono())
        setMonoBit(x, y, monoFromColour(xrgb));
    else
        row32(y)[x] = xrgb & 0xFFFFFF;
}

void Surface::fill(std::uint32_t xrgb) {
    if (isMono()) {
        // Whole bytes are written, which also sets the padding bits at the row ends.
        std::fill(m_bytes.begin(), m_bytes.end(), monoFromColour(xrgb) ? 0xFF : 0x00);
        return;
    }
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row32(y), m_width, xrgb & 0xFFFFFF);
}

} // namespace w16
