/*
 * Turns an icon resource into an icon handle. findIconImage supplies the colour image and the
 * mask, both are checked against the icon's size, and loadIconResource then copies them pixel by
 * pixel into the top-down buffers CreateIcon takes, with colourAt looking up each colour.
 */
#include "controls/icon_resource.h"

#include "kernel/resource_images.h"

#include <w16/gdi.h>

#include <vector>

namespace w16 {

namespace {

DWORD colourAt(const DibView& d, int x, int row) {
    const BYTE* line = d.bits.data() + static_cast<std::size_t>(row) * d.stride();
    int index = 0;
    switch (d.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5.
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
        break;
    case 8:
        index = line[x];
        break;
    case 24:
        return RGB(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
    default:
        return 0;
    }
    std::size_t at = static_cast<std::size_t>(index) * 4;
    // An index past a short colour table gives black instead of a read beyond its end.
    if (at + 3 > d.colours.size()) return 0;
    // Surface pixels are 0x00RRGGBB.
    return (static_cast<DWORD>(d.colours[at + 2]) << 16) |
           (static_cast<DWORD>(d.colours[at + 1]) << 8) | d.colours[at];
}

} // namespace

HICON loadIconResource(HINSTANCE module, LPCSTR name) {
    std::optional<IconImageView> v = findIconImage(module, name, ImageKind::Icon);
    if (!v || v->width <= 0 || v->height <= 0 || v->width > 256 || v->height > 256) return 0;
    const DibView& d = v->image;
    // The loop below reads v->height rows of both planes, so a short one is refused first.
    if (d.bits.size() < static_cast<std::size_t>(d.stride()) * v->height) return 0;
    if (v->mask.size() < static_cast<std::size_t>(v->maskStride()) * v->height) return 0;
    int w = v->width, h = v->height;
    // CreateIcon wants mask rows padded to 16 bits: w = 33 gives 6 bytes.
    int andStride = ((w + 15) / 16) * 2;
    std::vector<BYTE> andBits(static_cast<std::size_t>(andStride) * h);
    std::vector<DWORD> xorBits(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        int row = h - 1 - y; // resource rows run bottom-up
        const BYTE* m = v->mask.data() + static_cast<std::size_t>(row) * v->maskStride();
        for (int x = 0; x < w; ++x) {
            if ((m[x / 8] >> (7 - x % 8)) & 1)
                andBits[static_cast<std::size_t>(y) * andStride + x / 8] |= BYTE(0x80 >> (x % 8));
            xorBits[static_cast<std::size_t>(y) * w + x] = colourAt(d, x, row);
        }
    }
    return CreateIcon(0, w, h, 1, 32, andBits.data(), xorBits.data());
}

} // namespace w16
