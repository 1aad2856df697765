/*
 * Turns the bytes of an .ICO file, or an icon image already parsed, into top-down pixels, and
 * turns such pixels back into an icon handle. decodeIcoFile finds one image through the directory,
 * has parseIconImage split it and passes the parts to rgbaFromIconImage, which compares their
 * sizes with the dimensions before pixelsOf reads them. The small readers and pixelsOf check no
 * bounds themselves, so those length tests must come first.
 */
#include "services/shell/ico_image.h"

#include "kernel/resource_images.h"
#include <w16/gdi.h>

namespace w16 {

namespace {

constexpr int kMaxIconSide = 256;

std::uint32_t rd16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
std::uint32_t rd32(std::span<const std::uint8_t> b, std::size_t at) {
    return rd16(b, at) | rd16(b, at + 2) << 16;
}

// One colour pixel of a DIB row, as 0x00RRGGBB.
std::uint32_t dibPixel(const DibView& dib, int x, int y) {
    // DIB rows are stored bottom-up, so y 0 of a 32-row image is stored row 31.
    const std::uint8_t* row =
        dib.bits.data() + static_cast<std::size_t>(dib.height - 1 - y) * dib.stride();
    auto palette = [&](unsigned i) -> std::uint32_t {
        std::size_t at = i * 4;
        // A colour table may be shorter than the bit depth allows; an index past its end gives
        // black. The fourth byte of an entry is not used, so three bytes are enough.
        if (at + 3 > dib.colours.size()) return 0;
        return dib.colours[at + 2] << 16 | dib.colours[at + 1] << 8 | dib.colours[at];
    };
    switch (dib.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x 10 reads byte 1 shifted right by 5.
        return palette(row[x / 8] >> (7 - x % 8) & 1);
    case 4:
        return palette(row[x / 2] >> (x % 2 ? 0 : 4) & 0xF);
    case 8:
        return palette(row[x]);
    case 24:
        return row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3];
    }
    return 0;
}

RgbaImage pixelsOf(const IconImageView& view) {
    RgbaImage out;
    out.width = view.width;
    out.height = view.height;
    out.pixels.resize(static_cast<std::size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        // The mask has its own stride but is bottom-up like the colours.
        const std::uint8_t* mask =
            view.mask.data() + static_cast<std::size_t>(view.height - 1 - y) * view.maskStride();
        for (int x = 0; x < view.width; ++x) {
            // A set mask bit makes the whole pixel 0, whatever its colour; the others get alpha
            // 255.
            bool transparent = mask[x / 8] >> (7 - x % 8) & 1;
            out.pixels[static_cast<std::size_t>(y) * view.width + x] =
                transparent ? 0 : 0xFF000000u | dibPixel(view.image, x, y);
        }
    }
    return out;
}

} // namespace

bool looksLikeIcoFile(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 && rd16(bytes, 0) == 0 && rd16(bytes, 2) == 1;
}

std::optional<RgbaImage> decodeIcoFile(std::span<const std::uint8_t> bytes, int index) {
    if (!looksLikeIcoFile(bytes)) return std::nullopt;
    std::uint32_t count = rd16(bytes, 4);
    if (count == 0 || index < 0 || static_cast<std::uint32_t>(index) >= count) return std::nullopt;
    // The header takes 6 bytes and an entry 16, so index 1 starts at byte 22.
    std::size_t entry = 6 + static_cast<std::size_t>(index) * 16;
    if (entry + 16 > bytes.size()) return std::nullopt;
    std::uint32_t size = rd32(bytes, entry + 8);
    std::uint32_t offset = rd32(bytes, entry + 12);
    // Subtracting after the offset test avoids a sum of two 32-bit values that could wrap.
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
    auto view = parseIconImage(bytes.subspan(offset, size), ImageKind::Icon);
    if (!view) return std::nullopt;
    return rgbaFromIconImage(*view);
}

std::optional<RgbaImage> rgbaFromIconImage(const IconImageView& view) {
    if (view.width <= 0 || view.height <= 0 || view.width > kMaxIconSide ||
        view.height > kMaxIconSide)
        return std::nullopt;
    // The stored dimensions alone prove nothing about the data, and pixelsOf trusts both buffers
    // to hold height full rows.
    if (view.image.bits.size() < static_cast<std::size_t>(view.image.stride()) * view.height ||
        view.mask.size() < static_cast<std::size_t>(view.maskStride()) * view.height)
        return std::nullopt;
    return pixelsOf(view);
}

HICON createIconFromRgba(const RgbaImage& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || w > kMaxIconSide || h > kMaxIconSide ||
        image.pixels.size() != static_cast<std::size_t>(w) * h)
        return 0;
    // The AND mask rows are WORD-aligned, as in a monochrome bitmap.
    const std::size_t andStride = static_cast<std::size_t>((w + 15) / 16) * 2;
    // A width of 33 gives 6 bytes a row. The zeroed bits mean opaque until a pixel says otherwise.
    std::vector<std::uint8_t> andBits(andStride * h, 0);
    std::vector<std::uint32_t> xorBits(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * w + x;
            // Alpha 0 sets the mask bit and leaves the colour 0, so the backdrop stays as it is.
            // Any other alpha counts as opaque, and its alpha byte is dropped.
            std::uint32_t p = image.pixels[at];
            if ((p >> 24) == 0)
                andBits[y * andStride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            else
                xorBits[at] = p & 0xFFFFFF;
        }
    return CreateIcon(0, w, h, 1, 32, andBits.data(), xorBits.data());
}

} // namespace w16
