/*
 * Creates, draws and destroys icons and cursors, which share one object type and differ only in
 * handle kind. CreateIcon turns raw bits into two surfaces and passes them to createIconHandle,
 * which checks that they match before registering them. Drawing combines the mask and then the
 * image with the destination.
 */
#include "gdi/icon.h"

#include "gdi/drawing.h"
#include "kernel/instance.h"

#include <cstring>

using namespace w16;

namespace w16 {

// Both surfaces must exist with equal sizes and the mask must be monochrome, because drawIconImage
// uses the mask's size for both blits.
HANDLE createIconHandle(HandleKind kind, SurfacePtr andMask, SurfacePtr xorImage, POINT hotspot) {
    if (!andMask || !xorImage || !andMask->isMono() || andMask->width() != xorImage->width() ||
        andMask->height() != xorImage->height())
        return 0;
    if (kind != HandleKind::Icon && kind != HandleKind::Cursor) return 0;
    return addGdiObject(
        kind, std::make_unique<IconObject>(std::move(andMask), std::move(xorImage), hotspot));
}

void drawIconImage(HDC hdc, int x, int y, const IconObject& icon) {
    DcObject* dc = findDC(hdc);
    if (!dc) return;
    Drawing d(*dc);
    if (!d.canDraw()) return;
    Rect dest = d.toSurface(Rect::fromSize(x, y, icon.mask->width(), icon.mask->height()));
    Source mask;
    mask.surface = icon.mask.get();
    // The offsets turn a destination position into a source position: with dest.left at 100, dx is
    // -100 and surface column 105 reads mask column 5.
    mask.dx = -dest.left;
    mask.dy = -dest.top;
    if (!d.mono()) {
        // The mask's bits themselves, not the DC's colours: black clears, white keeps.
        mask.conversion = SourceConversion::MonoToColour;
        mask.foreground = 0;
        mask.background = 0xFFFFFF;
    }
    // 0x88 ANDs the mask in, and 0x66 below XORs the image. The order matters: mask black with an
    // image colour gives that colour, mask white with image black keeps the destination, and white
    // with white inverts it.
    ropBlit(d.canvas, dest, mask, Pattern::Solid(0), 0x88);
    // Copying the mask's source keeps the offsets and, on a colour destination, the black and
    // white used for a monochrome image.
    Source image = mask;
    image.surface = icon.image.get();
    image.conversion = SourceConversion::None;
    if (icon.image->isMono() != d.mono())
        image.conversion =
            d.mono() ? SourceConversion::ColourByLight : SourceConversion::MonoToColour;
    ropBlit(d.canvas, dest, image, Pattern::Solid(0), 0x66);
}

} // namespace w16

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const void* andBits, const void* xorBits) {
    if (width <= 0 || height <= 0 || !Surface::isValidSize(width, height) || !andBits || !xorBits)
        return 0;
    auto mask = std::make_shared<Surface>(width, height, PixelFormat::Mono1);
    // The copy length comes from the surface, so the caller's bits must use the surface's row
    // layout and be at least that long. The same holds for the XOR bits.
    std::memcpy(mask->bytes().data(), andBits, mask->bytes().size());
    const bool mono = planes * bitsPerPixel == 1;
    auto image =
        std::make_shared<Surface>(width, height, mono ? PixelFormat::Mono1 : PixelFormat::XRGB32);
    if (mono || planes * bitsPerPixel == 32) {
        std::memcpy(image->bytes().data(), xorBits, image->bytes().size());
        // Clears the unused top byte of each pixel: 0xFF123456 is stored as 0x00123456.
        if (!mono)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image->row32(y)[x] &= 0xFFFFFF;
    } else {
        return 0;
    }
    // The hotspot is the centre, (16, 16) for a 32 by 32 icon.
    return createIconHandle(HandleKind::Icon, std::move(mask), std::move(image),
                            {width / 2, height / 2});
}

BOOL DestroyIcon(HICON icon) {
    HandleTable& t = Instance::ensure().handles();
    // Removal needs the exact kind, so the handle is tried as an icon and then as a cursor.
    if (t.remove(icon, HandleKind::Icon)) return TRUE;
    return t.remove(icon, HandleKind::Cursor) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    IconObject* i = findIcon(icon);
    // The DC is checked here because drawIconImage returns nothing and could not report a bad one.
    if (!i || !findDC(hdc)) return FALSE;
    drawIconImage(hdc, x, y, *i);
    return TRUE;
}
