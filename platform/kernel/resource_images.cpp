/*
 * Takes bitmap, icon and cursor images apart into views that point into the caller's bytes, so no
 * pixels are copied and a view lasts only as long as those bytes. The header is read and checked
 * first; then the colour table, the pixel rows and, for icons and cursors, the mask are cut out in
 * that order, each after a check that enough bytes remain. A lookup by name goes from the group
 * directory to an image id and into the same parsing.
 */
#include "kernel/resource_images.h"

#include "kernel/resource_directory.h"
#include "kernel/resource_reader.h"

namespace w16 {

namespace {

constexpr int kMaxSide = 16384;
constexpr std::size_t kHeaderSize = 40;

struct InfoHeader {
    DWORD size = 0;
    std::int32_t width = 0, height = 0;
    WORD planes = 0, bitCount = 0;
    DWORD compression = 0, sizeImage = 0;
    DWORD coloursUsed = 0;
};

std::optional<InfoHeader> readHeader(ResourceReader& in) {
    InfoHeader h;
    h.size = in.u32();
    h.width = in.s32();
    h.height = in.s32();
    h.planes = in.u16();
    h.bitCount = in.u16();
    h.compression = in.u32();
    h.sizeImage = in.u32();
    in.u32(); // pixels per metre, x and y
    in.u32();
    h.coloursUsed = in.u32();
    in.u32(); // important colours
    // The reader yields zeros past the end and remembers the failure, so one test covers all the
    // reads above. A size above 40 is accepted, and the colour table then starts after the whole
    // header.
    if (in.failed() || h.size < kHeaderSize || h.planes != 1 || h.compression != 0)
        return std::nullopt;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
        return std::nullopt;
    // Twice the side limit is allowed for the height because an icon counts its mask rows too;
    // parseDib narrows it for plain bitmaps. The width limit also keeps the stride sum within int.
    if (h.width <= 0 || h.width > kMaxSide || h.height <= 0 || h.height > 2 * kMaxSide)
        return std::nullopt;
    return h;
}

std::size_t colourCount(const InfoHeader& h) {
    if (h.bitCount == 24) return 0;
    std::size_t full = std::size_t{1} << h.bitCount;
    // A count of 0 or one too large means the full table: at 4 bits, 0 or 20 gives 16 entries,
    // while 10 gives 10.
    return h.coloursUsed && h.coloursUsed < full ? h.coloursUsed : full;
}

std::optional<DibView> viewOf(std::span<const BYTE> bytes, const InfoHeader& h, int rows) {
    DibView view;
    view.width = h.width;
    view.height = rows;
    view.bitCount = h.bitCount;
    std::size_t tableBytes = colourCount(h) * 4;
    if (bytes.size() < h.size + tableBytes) return std::nullopt;
    view.header = bytes.subspan(0, h.size + tableBytes);
    view.colours = bytes.subspan(h.size, tableBytes);
    std::size_t bitsBytes = static_cast<std::size_t>(view.stride()) * rows;
    if (bytes.size() - view.header.size() < bitsBytes) return std::nullopt;
    view.bits = bytes.subspan(view.header.size(), bitsBytes);
    return view;
}

} // namespace

std::optional<DibView> parseDib(std::span<const BYTE> bytes) {
    ResourceReader in(bytes);
    std::optional<InfoHeader> h = readHeader(in);
    if (!h || h->height > kMaxSide) return std::nullopt;
    return viewOf(bytes, *h, h->height);
}

std::optional<IconImageView> parseIconImage(std::span<const BYTE> bytes, ImageKind kind) {
    IconImageView icon;
    if (kind == ImageKind::Cursor) {
        ResourceReader hot(bytes);
        icon.hotSpot.x = hot.u16();
        icon.hotSpot.y = hot.u16();
        if (hot.failed()) return std::nullopt;
        bytes = bytes.subspan(4);
    }
    ResourceReader in(bytes);
    std::optional<InfoHeader> h = readHeader(in);
    // A header height of 64 means 32 colour rows and 32 mask rows; an odd height cannot be split.
    if (!h || h->height % 2 != 0) return std::nullopt;
    int rows = h->height / 2;
    std::optional<DibView> image = viewOf(bytes, *h, rows);
    if (!image) return std::nullopt;
    icon.width = h->width;
    icon.height = rows;
    icon.image = *image;
    std::size_t maskOffset = image->header.size() + image->bits.size();
    std::size_t maskBytes = static_cast<std::size_t>(icon.maskStride()) * rows;
    if (bytes.size() - maskOffset < maskBytes) return std::nullopt;
    icon.mask = bytes.subspan(maskOffset, maskBytes);
    // A hot spot outside the image falls back to the corner and does not fail the image.
    if (icon.hotSpot.x >= icon.width || icon.hotSpot.y >= icon.height) icon.hotSpot = {0, 0};
    return icon;
}

std::optional<IconImageView> findIconImage(HINSTANCE module, LPCSTR name, ImageKind kind) {
    bool cursor = kind == ImageKind::Cursor;
    auto group = findResourceBytes(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group) return std::nullopt;
    // Directory: reserved, type, count, then 14-byte entries ending in the image's id.
    ResourceReader in(*group);
    in.u16();
    in.u16();
    WORD count = in.u16();
    // Skips the first entry up to its last WORD, the id; later entries are not read.
    in.bytes(12);
    WORD id = in.u16();
    if (in.failed() || count == 0 || id == 0) return std::nullopt;
    auto image = findResourceBytes(module, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
    if (!image) return std::nullopt;
    return parseIconImage(*image, kind);
}

} // namespace w16
