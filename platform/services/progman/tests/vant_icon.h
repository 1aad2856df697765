// What VANT's own icon looks like, from its pixel map, and a PNG reader to compare with.
#pragma once

#include "pixmap.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace w16testing {

using namespace w16;

// 0xRRGGBB of the 16-colour palette, in palette order.
inline std::uint32_t PaletteRgb(int index) {
    static constexpr std::uint32_t kPalette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return kPalette[index];
}

// VANT's icon as 0xAARRGGBB pixels, top row first; transparent pixels are 0.
inline std::vector<std::uint32_t> VantIconPixels() {
    std::ifstream in(W16_VANT_ICON_MAP, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rc::PixmapResult r = rc::parsePixelMap(text, rc::PixmapKind::Icon);
    EXPECT_TRUE(r.error.empty()) << r.error;
    std::vector<std::uint32_t> out;
    for (std::int8_t p : r.map.pixels)
        out.push_back(p < 0 ? 0 : 0xFF000000u | PaletteRgb(p));
    return out;
}

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<PngPixels> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA; // little-endian words of 0xAARRGGBB
    PngPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return std::nullopt;
    return out;
}

} // namespace w16testing
