// Text pixel maps compiled into device-independent bitmaps, icons and cursors.
// The text format is described in README.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace w16::rc {

enum class PixmapKind { Bitmap, Icon, Cursor };

// A parsed map: one colour index 0..15 per pixel, top row first; -1 is transparent.
struct PixelMap {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::int8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct PixmapResult {
    PixelMap map;
    std::string error; // empty on success
    int errorLine = 0; // 1-based line of the pixel-map text
};

constexpr int kMaxBitmapSide = 2048;
constexpr int kMaxIconSide = 256;

PixmapResult parsePixelMap(std::string_view text, PixmapKind kind);

// Resource forms (see README.md): a BITMAP resource, an RT_ICON image, an RT_CURSOR image.
std::vector<std::uint8_t> bitmapResource(const PixelMap& map);
std::vector<std::uint8_t> iconResource(const PixelMap& map);
std::vector<std::uint8_t> cursorResource(const PixelMap& map);

// A whole .ICO file holding the map as its one image.
std::vector<std::uint8_t> IcoFile(const PixelMap& map);

} // namespace w16::rc
