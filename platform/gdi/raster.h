// The raster core: every drawing call ends in these few operations on a surface, clipped
// to a set of rectangles, with a ternary raster operation given by its index byte.
//
// A ternary operation's index byte is a truth table: bit (P << 2 | S << 1 | D) of it is
// the result for pattern bit P, source bit S and destination bit D. It is applied to
// every bit of the pixel (XRGB on colour surfaces, the 0/1 bit on monochrome ones), so
// any of the 256 operations works; the common ones have their own fast loops.
#pragma once

#include "gdi/rect.h"
#include "gdi/region.h"
#include "gdi/surface.h"

#include <cstdint>

namespace w16 {

// The place one drawing call draws: surface, clip (surface coordinates) and the
// bounding box of what it touched.
struct Canvas {
    Surface* surface = nullptr;
    const Region* clip = nullptr;
    Rect touched;
};

// A pattern in the destination's terms: XRGB values for colour destinations, 0 or
// 0xFFFFFF for monochrome ones. Pattern cell (0, 0) lies at surface point origin.
struct Pattern {
    bool solid = true;
    std::uint32_t cells[8][8] = {};
    POINT origin{0, 0};
    // A hatch drawn in transparent mode leaves its gaps alone: bit (7 - column) of
    // drawn[row] says whether that cell is drawn at all.
    bool gaps = false;
    std::uint8_t drawn[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bool isDrawn(int x, int y) const {
        return (drawn[(y - origin.y) & 7] >> (7 - ((x - origin.x) & 7))) & 1;
    }

    static Pattern Solid(std::uint32_t value);
};

// How source pixels become destination pixels.
enum class SourceConversion : std::uint8_t {
    None,          // same format
    MonoToColour,  // 0 -> foreground (text colour), 1 -> background colour
    ColourToMono,  // equal to the source's background colour -> 1, others 0
    ColourByLight, // colour to monochrome by brightness (DIBs, which have no DC colours)
};

struct Source {
    const Surface* surface = nullptr;
    int dx = 0; // source point = destination point + (dx, dy)
    int dy = 0;
    SourceConversion conversion = SourceConversion::None;
    std::uint32_t foreground = 0;              // MonoToColour
    std::uint32_t background = 0xFFFFFF;       // MonoToColour
    std::uint32_t sourceBackground = 0xFFFFFF; // ColourToMono
};

// The operation's index byte from a full 32-bit raster operation code.
constexpr std::uint8_t ropIndex(std::uint32_t rop) {
    return static_cast<std::uint8_t>(rop >> 16);
}
constexpr bool ropUsesSource(std::uint8_t i) {
    return ((i >> 2) & 0x33) != (i & 0x33);
}
constexpr bool ropUsesPattern(std::uint8_t i) {
    return ((i >> 4) & 0x0F) != (i & 0x0F);
}
// The ternary index that applies a binary (pen) operation R2_* with the pen as pattern.
std::uint8_t ropIndexFromRop2(int rop2);
// One result of the operation, bitwise on whole words.
std::uint32_t evaluateRop(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// Fills the rectangle (surface coordinates) with an operation on pattern and destination.
void ropFill(Canvas& canvas, const Rect& rect, const Pattern& pattern, std::uint8_t rop);
// Combines source, pattern and destination over the rectangle; destination pixels whose
// source point lies outside the source surface are left alone.
void ropBlit(Canvas& canvas, const Rect& rect, const Source& source, const Pattern& pattern,
             std::uint8_t rop);

// One pixel with a ROP against a value (pen drawing).
void ropPixel(Canvas& canvas, int x, int y, std::uint32_t value, std::uint8_t rop);

enum class StretchCombine : std::uint8_t { And, Or, Delete };
// The source rectangle scaled to dstWidth by dstHeight (mirrored as asked) in the source's
// format, only for the part of the destination that dstVisible (relative to the
// destination's top left) covers; shrinking combines the dropped pixels by `combine`.
// The result's (0, 0) is dstVisible's top left.
Surface stretchSurface(const Surface& src, const Rect& srcRect, int dstWidth, int dstHeight,
                       const Rect& dstVisible, StretchCombine combine, bool mirrorX = false,
                       bool mirrorY = false);

} // namespace w16
