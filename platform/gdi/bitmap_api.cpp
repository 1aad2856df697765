// Device-dependent bitmaps.
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/display_dc.h"
#include "gdi/gdi_state.h"

#include <algorithm>
#include <cstring>

using namespace w16;

namespace w16 {

HBITMAP AddBitmap(SurfacePtr surface, bool discardable) {
    auto bm = std::make_unique<BitmapObject>(std::move(surface));
    bm->discardable = discardable;
    return addGdiObject(HandleKind::Bitmap, std::move(bm));
}

// The pixel format of bitmaps compatible with a DC (0: the screen).
std::optional<PixelFormat> compatibleFormat(HDC hdc) {
    if (!hdc) return PixelFormat::XRGB32;
    DcObject* dc = findDC(hdc);
    if (!dc) return std::nullopt;
    Surface* s = dc->device->surface();
    // A device without a surface counts as colour here, so a null surface yields the same format
    // as the screen.
    return s && s->isMono() ? PixelFormat::Mono1 : PixelFormat::XRGB32;
}

} // namespace w16

namespace {

// Bytes per row of bitmap bits handed in and out: 16-bit aligned monochrome rows,
// 4 bytes per colour pixel.
std::size_t bitsBytes(const Surface& s) {
    // The cast comes before the multiplication so that the product is formed in size_t and not in
    // the type of stride().
    return static_cast<std::size_t>(s.stride()) * s.height();
}

// The DC is checked before the size, so a bad handle yields 0 even for an empty bitmap. With a
// good DC, a zero width or height gives the 1 by 1 monochrome bitmap of CreateBitmap, whatever the
// DC's format, and that bitmap is not discardable.
HBITMAP createCompatible(HDC hdc, int width, int height, bool discardable) {
    auto format = compatibleFormat(hdc);
    if (!format) return 0;
    if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    if (width < 0 || height < 0 || !Surface::isValidSize(width, height)) return 0;
    return AddBitmap(std::make_shared<Surface>(width, height, *format), discardable);
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // This must run before the checks below: an empty size succeeds with a single monochrome pixel
    // even when planes or bitsPerPixel would be refused, and the caller's bits are not read.
    if (width == 0 || height == 0) {
        width = 1;
        height = 1;
        planes = 1;
        bitsPerPixel = 1;
        bits = nullptr;
    }
    // Limiting both factors to 32 keeps planes * bitsPerPixel at 1024 or less, so the products
    // below cannot overflow.
    if (width < 0 || height < 0 || !Surface::isValidSize(width, height) || planes == 0 ||
        planes > 32 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return 0;
    const bool mono = planes * bitsPerPixel == 1;
    auto s =
        std::make_shared<Surface>(width, height, mono ? PixelFormat::Mono1 : PixelFormat::XRGB32);
    if (bits) {
        if (mono) {
            // Copied as one block, so the caller's rows must have the stride of the surface.
            std::memcpy(s->bytes().data(), bits, bitsBytes(*s));
        } else if (planes * bitsPerPixel == 32) {
            std::memcpy(s->bytes().data(), bits, bitsBytes(*s));
            // The unused top byte of each pixel is cleared, so that stored pixels stay 0x00RRGGBB.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    s->row32(y)[x] &= 0xFFFFFF;
        } else if (planes * bitsPerPixel == 24) {
            auto* in = static_cast<const std::uint8_t*>(bits);
            // Rows of 24-bit input are padded to an even number of bytes: width 3 gives 9 bytes,
            // rounded up to 10, while width 2 stays at 6.
            const std::size_t rowBytes = ((static_cast<std::size_t>(width) * 3 + 1) / 2) * 2;
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* row = in + rowBytes * static_cast<std::size_t>(y);
                // Input bytes come in the order blue, green, red: 0x11, 0x22, 0x33 become
                // 0x332211.
                for (int x = 0; x < width; ++x)
                    s->row32(y)[x] = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) |
                                     (row[3 * x + 1] << 8) | row[3 * x];
            }
        }
    }
    return AddBitmap(std::move(s), false);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap) return 0;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    return createCompatible(hdc, width, height, false);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) {
    return createCompatible(hdc, width, height, true);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    BitmapObject* bm = findBitmap(bitmap);
    // A discarded bitmap still has a valid handle but no surface, and is answered with 0 like a
    // bad handle.
    if (!bm || !bm->surface || !bits || count <= 0) return 0;
    std::size_t n = std::min(static_cast<std::size_t>(count), bitsBytes(*bm->surface));
    std::memcpy(bits, bm->surface->bytes().data(), n);
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    BitmapObject* bm = findBitmap(bitmap);
    if (!bm || !bm->surface || !bits || count == 0) return 0;
    Surface& s = *bm->surface;
    // A count beyond the bitmap is cut to its size, and the return value tells how much was taken.
    // A smaller count replaces the first n bytes and leaves the rest as they were.
    std::size_t n = std::min(static_cast<std::size_t>(count), bitsBytes(s));
    std::memcpy(s.bytes().data(), bits, n);
    // The copy may have brought in non-zero top bytes, so they are cleared again. The pass covers
    // the whole surface because n need not end on a row or even a pixel boundary.
    if (!s.isMono())
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.row32(y)[x] &= 0xFFFFFF;
    return static_cast<LONG>(n);
}
