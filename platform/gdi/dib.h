// Reading and writing device-independent bitmaps (BI_RGB at 1, 4, 8, 24 and 32 bits per
// pixel, bottom-up or top-down).
//
// Every header field is checked before any pixel is read: sizes, plane count, depth,
// compression, colour count and, where the caller gives one, the byte size of the buffer
// that holds header, colour table and bits. A bad DIB is refused, never read past.
#pragma once

#include "gdi/surface.h"

#include <w16/gdi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace w16 {

class DibReader {
  public:
    // A packed DIB (header, colour table, bits) held in data.
    static std::optional<DibReader> fromPacked(std::span<const std::uint8_t> data);
    // A packed DIB behind a pointer with no known size (the API's pattern brush): the header
    // decides how much is read.
    static std::optional<DibReader> fromPackedUnchecked(const void* packed);
    // Header and colour table from info, `rows` scan lines of bits (-1: the header's height).
    static std::optional<DibReader> fromInfo(const BITMAPINFO* info, const void* bits,
                                             int rows = -1);

    int width() const { return m_width; }
    int height() const { return m_height; } // always positive
    bool topDown() const { return m_topDown; }
    int bitCount() const { return m_bitCount; }
    int rows() const { return m_rows; } // scan lines present in the bits
    std::size_t rowBytes() const { return m_rowBytes; }
    const std::vector<std::uint32_t>& colours() const { return m_colours; } // XRGB

    // The pixel (x, y counted from the top of the image) as XRGB; rows not present read black.
    std::uint32_t pixel(int x, int y) const;
    // Pixel of a stored scan line (0 = first row in memory).
    std::uint32_t storedPixel(int x, int line) const;
    // The whole image as a surface of that format, or nullopt when too large.
    std::optional<Surface> decode(PixelFormat format) const;

    // Checks a header on its own; returns bytes of colour table it needs, or -1 when bad.
    static long long checkHeader(const BITMAPINFOHEADER& h);
    static std::size_t rowBytesFor(int width, int bitCount) {
        return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    }

  private:
    bool init(const BITMAPINFOHEADER& h, const std::uint8_t* table, const std::uint8_t* bits,
              int rows);
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitCount = 0;
    int m_rows = 0;
    std::size_t m_rowBytes = 0;
    std::vector<std::uint32_t> m_colours;
    const std::uint8_t* m_bits = nullptr;
};

// Writes scan lines of a surface as DIB bits in the header's depth (1, 4, 8 or 24) and
// fills the colour table (2, 16 or 256 entries). Lines are counted from the bottom.
// Returns the lines written.
int encodeDibLines(const Surface& s, int start, int lines, std::uint8_t* bits, BITMAPINFO* info);

} // namespace w16
