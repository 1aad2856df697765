// Bitmaps, icons and cursors read from resource bytes, for the layers that make GDI
// bitmaps, icons and cursors of them.
//
// A BITMAP resource is a device-independent bitmap without file header: a 40-byte
// BITMAPINFOHEADER, the colour table, the pixel rows bottom-up, each padded to 4 bytes.
// An ICON or CURSOR resource (RT_ICON / RT_CURSOR) is a DIB whose height counts twice:
// the colour (XOR) rows followed by the 1-bit AND mask rows; a cursor's bytes start with
// its hot spot (two WORDs). RT_GROUP_ICON / RT_GROUP_CURSOR directories name the images.
#pragma once

#include <w16/types.h>

#include <optional>
#include <span>

namespace w16 {

struct DibView {
    int width = 0;
    int height = 0;                // rows of the image (positive; rows are stored bottom-up)
    int bitCount = 0;              // 1, 4, 8 or 24
    std::span<const BYTE> header;  // the BITMAPINFOHEADER and the colour table
    std::span<const BYTE> colours; // RGBQUAD entries: blue, green, red, 0
    std::span<const BYTE> bits;    // height rows of stride() bytes, bottom row first
    int stride() const { return ((width * bitCount + 31) / 32) * 4; }
};

// The parts of a DIB; nullopt for a header or size that does not hold together
// (compressed, top-down or larger than 16384 pixels a side bitmaps are refused).
std::optional<DibView> parseDib(std::span<const BYTE> bytes);

struct IconImageView {
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};        // cursors; icons have 0,0
    DibView image;              // height rows of colour
    std::span<const BYTE> mask; // height rows of 1-bit AND mask, bottom-up, 4-byte padded
    int maskStride() const { return ((width + 31) / 32) * 4; }
};

// A cursor's image starts with its hot spot; an icon's does not.
enum class ImageKind { Icon, Cursor };

// An RT_ICON or RT_CURSOR resource's bytes taken apart.
std::optional<IconImageView> parseIconImage(std::span<const BYTE> bytes, ImageKind kind);

// The first image of the named icon or cursor group of a module (0: the program).
std::optional<IconImageView> findIconImage(HINSTANCE module, LPCSTR name, ImageKind kind);

} // namespace w16
