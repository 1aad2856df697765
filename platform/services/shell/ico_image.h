// Icons as pixels: the images of .ICO file bytes, and icon handles made of them. Shared
// by ExtractIcon and Program Manager (which also writes them out as PNG files).
#pragma once

#include <w16/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace w16 {

struct IconImageView;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top-down; alpha 0 or 255
};

// The image at index of an .ICO file's bytes; nullopt for anything malformed.
std::optional<RgbaImage> decodeIcoFile(std::span<const std::uint8_t> bytes, int index);
// The pixels of an RT_ICON image; nullopt when its parts do not hold the whole image.
std::optional<RgbaImage> rgbaFromIconImage(const IconImageView& view);
// True when the bytes start like an .ICO file (reserved 0, type 1).
bool looksLikeIcoFile(std::span<const std::uint8_t> bytes);
// A new icon handle of the image (at most 256 pixels a side); 0 on failure.
HICON createIconFromRgba(const RgbaImage& image);

} // namespace w16
