/*
 * Turns DIB memory into XRGB pixels and writes surface rows back out as DIB bits. Each factory
 * copies the header, has checkHeader validate it and size the colour table, then calls init, which
 * copies the colours but keeps only a pointer to the bits, so the caller's buffer must outlive the
 * reader. Both pixel and decode turn rows counted from the top into stored lines and read through
 * storedPixel, which does the range checks. Encoding needs no reader: it writes a fixed palette
 * and matches pixels to it.
 */
#include "gdi/dib.h"

#include <algorithm>
#include <cstring>

namespace w16 {
namespace {

// Takes blue, green and red in that byte order and ignores a fourth, so it serves table entries,
// 24-bit and 32-bit pixels alike: bytes 0x10 0x20 0x30 give 0x302010.
std::uint32_t xrgbFromQuad(const std::uint8_t* q) {
    return (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
}

BITMAPINFOHEADER readHeader(const void* p) {
    BITMAPINFOHEADER h;
    // Copied rather than cast, since a packed DIB may start at an unaligned address.
    std::memcpy(&h, p, sizeof h);
    return h;
}

// The standard 16 colours, then a 6x6x6 cube and greys: the palette of 4 and 8-bit output.
std::vector<std::uint32_t> outputPalette(int bitCount) {
    static constexpr std::uint32_t k16[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bitCount == 1) return {0x000000, 0xFFFFFF};
    std::vector<std::uint32_t> p(k16, k16 + 16);
    if (bitCount == 4) return p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(static_cast<std::uint32_t>((r * 51) << 16 | (g * 51) << 8 | (b * 51)));
    // 16 + 216 entries are in place here, so 24 greys follow, from 8 to 238, to make exactly 256.
    for (int i = 0; p.size() < 256; ++i) {
        std::uint32_t v = static_cast<std::uint32_t>(8 + i * 10);
        p.push_back(v << 16 | v << 8 | v);
    }
    return p;
}

int nearest(const std::vector<std::uint32_t>& palette, std::uint32_t c) {
    int best = 0;
    long best_d = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long dr = static_cast<long>((palette[i] >> 16) & 0xFF) - ((c >> 16) & 0xFF);
        long dg = static_cast<long>((palette[i] >> 8) & 0xFF) - ((c >> 8) & 0xFF);
        long db = static_cast<long>(palette[i] & 0xFF) - (c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie or duplicate: 0xFF0000 is entry 9
        // and also in the cube, and gives 9.
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

} // namespace

long long DibReader::checkHeader(const BITMAPINFOHEADER& h) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return -1;
    // INT32_MIN has no positive counterpart in int, so it is refused before init negates the
    // height.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return -1;
    const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (!Surface::isValidSize(h.biWidth, static_cast<int>(std::min<long long>(height, 1 << 30))))
        return -1;
    if (h.biPlanes != 1 || h.biCompression != BI_RGB) return -1;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        break;
    default:
        return -1;
    }
    const long long maxColours = h.biBitCount <= 8 ? (1ll << h.biBitCount) : 256;
    if (h.biClrUsed > maxColours) return -1;
    // A count of zero means a full table up to 8 bits and none above: 4 bits gives 16 colours, 64
    // bytes. Deeper images may still carry a table, which must be skipped to reach packed bits.
    long long colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? maxColours : 0);
    return colours * 4;
}

// Expects a header that checkHeader accepted. A negative row count stands for the full height and
// a larger one is cut to it; storedPixel later checks lines against m_rows.
bool DibReader::init(const BITMAPINFOHEADER& h, const std::uint8_t* table, const std::uint8_t* bits,
                     int rows) {
    m_width = h.biWidth;
    m_topDown = h.biHeight < 0;
    m_height = m_topDown ? -h.biHeight : h.biHeight;
    m_bitCount = h.biBitCount;
    m_rowBytes = rowBytesFor(m_width, m_bitCount);
    m_rows = rows < 0 ? m_height : std::min(rows, m_height);
    m_bits = bits;
    const long long tableBytes = checkHeader(h);
    for (long long i = 0; i < tableBytes / 4; ++i)
        m_colours.push_back(xrgbFromQuad(table + i * 4));
    return bits != nullptr;
}

std::optional<DibReader> DibReader::fromPacked(std::span<const std::uint8_t> data) {
    if (data.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    BITMAPINFOHEADER h = readHeader(data.data());
    long long tableBytes = checkHeader(h);
    if (tableBytes < 0) return std::nullopt;
    const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    const long long image = static_cast<long long>(rowBytesFor(h.biWidth, h.biBitCount)) * height;
    // Summed in 64 bits and compared before any pixel is read. A 10 x 10 image at 24 bits has
    // 32-byte rows, so it needs 40 + 0 + 320 = 360 bytes.
    const long long need = static_cast<long long>(h.biSize) + tableBytes + image;
    if (need > static_cast<long long>(data.size())) return std::nullopt;
    DibReader r;
    if (!r.init(h, data.data() + h.biSize, data.data() + h.biSize + tableBytes, -1))
        return std::nullopt;
    return r;
}

// With no buffer size to compare, the memory must really hold the table and rows that the header
// declares.
std::optional<DibReader> DibReader::fromPackedUnchecked(const void* packed) {
    if (!packed) return std::nullopt;
    BITMAPINFOHEADER h = readHeader(packed);
    long long tableBytes = checkHeader(h);
    if (tableBytes < 0) return std::nullopt;
    auto* p = static_cast<const std::uint8_t*>(packed);
    DibReader r;
    if (!r.init(h, p + h.biSize, p + h.biSize + tableBytes, -1)) return std::nullopt;
    return r;
}

std::optional<DibReader> DibReader::fromInfo(const BITMAPINFO* info, const void* bits, int rows) {
    if (!info || !bits) return std::nullopt;
    BITMAPINFOHEADER h = readHeader(info);
    if (checkHeader(h) < 0) return std::nullopt;
    DibReader r;
    // The table is found through biSize, so headers longer than BITMAPINFOHEADER work too.
    auto* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    if (!r.init(h, table, static_cast<const std::uint8_t*>(bits), rows)) return std::nullopt;
    return r;
}

std::uint32_t DibReader::storedPixel(int x, int line) const {
    if (x < 0 || x >= m_width || line < 0 || line >= m_rows) return 0;
    const std::uint8_t* row = m_bits + m_rowBytes * static_cast<std::size_t>(line);
    unsigned index;
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel sits in the top bit: x = 10 reads byte 1, shifted right by 5.
        index = (row[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    case 4:
        index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        break;
    case 8:
        index = row[x];
        break;
    case 24:
        return xrgbFromQuad(row + 3 * x);
    default:
        return xrgbFromQuad(row + 4 * x);
    }
    // A table may hold fewer colours than the depth can index; an index past its end reads black.
    return index < m_colours.size() ? m_colours[index] : 0;
}

std::uint32_t DibReader::pixel(int x, int y) const {
    if (y < 0 || y >= m_height) return 0;
    return storedPixel(x, m_topDown ? y : m_height - 1 - y);
}

std::optional<Surface> DibReader::decode(PixelFormat format) const {
    if (!Surface::isValidSize(m_width, m_height)) return std::nullopt;
    Surface s(m_width, m_height, format);
    for (int y = 0; y < m_height; ++y) {
        int line = m_topDown ? y : m_height - 1 - y;
        if (line >= m_rows) continue;
        if (format == PixelFormat::XRGB32) {
            std::uint32_t* out = s.row32(y);
            for (int x = 0; x < m_width; ++x)
                out[x] = storedPixel(x, line);
        } else {
            for (int x = 0; x < m_width; ++x)
                s.setPixel(x, y, storedPixel(x, line));
        }
    }
    return s;
}

// On entry info must hold the depth and biSize, with room behind the header for the whole table,
// and bits must have room for each line asked for.
int encodeDibLines(const Surface& s, int start, int lines, std::uint8_t* bits, BITMAPINFO* info) {
    BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = h.biBitCount;
    std::vector<std::uint32_t> palette;
    if (bpp <= 8) palette = outputPalette(bpp);
    auto* table = reinterpret_cast<std::uint8_t*>(info) + h.biSize;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        table[i * 4] = static_cast<std::uint8_t>(palette[i]);
        table[i * 4 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
        table[i * 4 + 2] = static_cast<std::uint8_t>(palette[i] >> 16);
        table[i * 4 + 3] = 0;
    }
    if (!bits) return lines;
    const std::size_t rowBytes = DibReader::rowBytesFor(s.width(), bpp);
    int written = 0;
    for (int i = 0; i < lines; ++i) {
        int line = start + i; // from the bottom
        int y = s.height() - 1 - line;
        if (y < 0 || y >= s.height()) break;
        std::uint8_t* row = bits + rowBytes * static_cast<std::size_t>(i);
        // Cleared first because the 1 and 4-bit cases OR into the row, and so that the padding is
        // zero.
        std::memset(row, 0, rowBytes);
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t c = s.pixel(x, y);
            switch (bpp) {
            case 1:
                if (monoFromColour(c)) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
                break;
            case 4:
                row[x >> 1] |= static_cast<std::uint8_t>(nearest(palette, c) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(nearest(palette, c));
                break;
            case 24:
                row[3 * x] = static_cast<std::uint8_t>(c);
                row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
                break;
            default:
                break;
            }
        }
        ++written;
    }
    return written;
}

} // namespace w16
