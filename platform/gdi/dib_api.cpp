// Device-independent bitmaps at the API: CreateDIBitmap, SetDIBits, GetDIBits,
// SetDIBitsToDevice, StretchDIBits.
#include "gdi/bitmaps.h"
#include "gdi/blit.h"
#include "gdi/dib.h"
#include "gdi/gdi_state.h"

#include <algorithm>
#include <cstring>

using namespace w16;

namespace {

// Stored scan line of a bottom-up DIB band [start, start + lines) for an image row y
// counted from the top; -1 when the row is not in the band.
int bandLine(const DibReader& dib, int start, int y) {
    int fromBottom = dib.topDown() ? y : dib.height() - 1 - y;
    int line = fromBottom - start;
    return line >= 0 && line < dib.rows() ? line : -1;
}

// The image rows [top, bottom) of the band, decoded into a colour surface the size of
// the image (rows outside stay black) and the range of top-based rows present.
Surface decodeBand(const DibReader& dib, int start, Rect& present) {
    Surface s(dib.width(), dib.height(), PixelFormat::XRGB32);
    int first = dib.height(), last = -1;
    for (int y = 0; y < dib.height(); ++y) {
        int line = bandLine(dib, start, y);
        if (line < 0) continue;
        first = std::min(first, y);
        last = std::max(last, y);
        std::uint32_t* row = s.row32(y);
        for (int x = 0; x < dib.width(); ++x)
            row[x] = dib.storedPixel(x, line);
    }
    // The band's rows are consecutive, so first and last describe them fully. When none falls
    // inside the image, present is empty.
    present = last < 0 ? Rect{} : Rect{0, first, dib.width(), last + 1};
    return s;
}

Source dibSource(const Drawing& d) {
    Source s;
    if (d.mono()) s.conversion = SourceConversion::ColourByLight;
    return s;
}

// A bottom-up band is placed by the target's height, not the DIB's: with target height 10 and
// start 2, stored row 0 lands at y = 7. Rows outside the target are skipped and not counted, and
// columns beyond the narrower width keep their old pixels.
int setBitmapLines(Surface& target, const DibReader& dib, int start) {
    int set = 0;
    for (int i = 0; i < dib.rows(); ++i) {
        int y = dib.topDown() ? start + i : target.height() - 1 - (start + i);
        if (y < 0 || y >= target.height()) continue;
        const int w = std::min(target.width(), dib.width());
        for (int x = 0; x < w; ++x)
            target.setPixel(x, y, dib.storedPixel(x, i));
        ++set;
    }
    return set;
}

} // namespace

// The size comes from header but the pixels from info, and the two may differ; setBitmapLines fits
// one to the other. Without CBM_INIT, info and bits are not looked at.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || usage != DIB_RGB_COLORS) return 0;
    auto format = compatibleFormat(hdc);
    if (!format || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN)
        return 0;
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (!Surface::isValidSize(width, height)) return 0;
    auto surface = std::make_shared<Surface>(width, height, *format);
    if (init & CBM_INIT) {
        auto dib = DibReader::fromInfo(info, bits);
        if (!dib) return 0;
        setBitmapLines(*surface, *dib, 0);
    }
    return AddBitmap(std::move(surface), false);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    BitmapObject* bm = findBitmap(bitmap);
    if (!bm || !bm->surface || usage != DIB_RGB_COLORS || lines == 0) return 0;
    auto dib = DibReader::fromInfo(info, bits, lines);
    if (!dib) return 0;
    // Counts the rows really set, so a band partly outside the bitmap gives less than it holds.
    return setBitmapLines(*bm->surface, *dib, start);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
    BitmapObject* bm = findBitmap(bitmap);
    if (!bm || !bm->surface || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Surface& s = *bm->surface;
    if (h.biBitCount == 0) h.biBitCount = s.isMono() ? 1 : 24;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return 0;
    // encodeDibLines finds the colour table through biSize, so resetting it puts the table
    // straight after the 40-byte header.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = s.width();
    // A positive height declares bottom-up rows, the order encodeDibLines writes.
    h.biHeight = s.height();
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage =
        static_cast<DWORD>(DibReader::rowBytesFor(s.width(), h.biBitCount) * s.height());
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    // The header is complete by now, so a call without bits tells the caller the dimensions and,
    // in biSizeImage, the buffer size.
    if (!bits) return s.height();
    if (start >= static_cast<UINT>(s.height())) return 0;
    const int n = std::min<int>(lines, s.height() - static_cast<int>(start));
    return encodeDibLines(s, static_cast<int>(start), n, static_cast<std::uint8_t*>(bits), info);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    DcObject* dc = findDC(hdc);
    if (!dc || usage != DIB_RGB_COLORS || lines == 0 || width <= 0 || height <= 0) return 0;
    // The cap keeps the count positive as an int; fromInfo takes a negative one as the full
    // height.
    auto dib = DibReader::fromInfo(info, bits, static_cast<int>(std::min<UINT>(lines, 32767)));
    if (!dib) return 0;
    Rect present;
    Surface image = decodeBand(*dib, static_cast<int>(start), present);
    // ySrc counts from the bottom of a bottom-up image.
    const int top = dib->topDown() ? ySrc : dib->height() - ySrc - height;
    // Only rows the band supplies may be drawn. In a bottom-up image of height 100, ySrc 20 and
    // height 30 give top 50; a band of the lowest 40 lines starts at row 60, leaving rows 60 to
    // 79.
    Rect srcRect = Rect{xSrc, top, xSrc + width, top + height}.intersected(present);
    if (srcRect.isEmpty()) return dib->rows();
    Drawing d(*dc);
    if (d.canDraw()) {
        // The destination shifts by whatever was cut from the source, 10 rows down in that
        // example, so bands sent one by one line up.
        Rect dest = Rect::fromSize(x + srcRect.left - xSrc, y + srcRect.top - top, srcRect.width(),
                                   srcRect.height());
        blitScaled(d, dest, image, srcRect, dibSource(d), 0xCC);
    }
    return dib->rows();
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DcObject* dc = findDC(hdc);
    if (!dc || usage != DIB_RGB_COLORS) return 0;
    auto dib = DibReader::fromInfo(info, bits);
    if (!dib) return 0;
    Rect present;
    Surface image = decodeBand(*dib, 0, present);
    Drawing d(*dc);
    if (d.canDraw() && width != 0 && height != 0 && srcWidth != 0 && srcHeight != 0) {
        bool mirrorX = false, mirrorY = false;
        Rect dest = signedExtent(x, y, width, height, mirrorX, mirrorY);
        // Normalised in the caller's row order first, then turned over if bottom-up: at height
        // 100, rows 20 to 50 from the bottom become 50 to 80 from the top.
        Rect src = signedExtent(xSrc, ySrc, srcWidth, srcHeight, mirrorX, mirrorY);
        // ySrc counts from the bottom of a bottom-up image.
        if (!dib->topDown())
            src = Rect::fromSize(src.left, dib->height() - src.bottom, src.width(), src.height());
        blitScaled(d, dest, image, src, dibSource(d), ropIndex(rop), mirrorX, mirrorY);
    }
    return dib->height();
}
