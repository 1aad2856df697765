// A TrueType font cut down to the glyphs a document uses, for embedding in a PDF.
//
// The result holds the tables a PDF viewer draws TrueType outlines from (head, hhea,
// maxp, hmtx, loca, glyf, and the hinting tables cvt, fpgm, prep when present), with the
// glyphs renumbered in the order given. Glyphs that composite glyphs are built from come
// after them, with the composites' references rewritten.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace w16 {

// A table of the source font by its tag ('head' ...), or nullopt when it has none.
using SfntTableSource = std::function<std::optional<std::string>(std::uint32_t tag)>;

constexpr std::uint32_t sfntTag(const char (&t)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
           static_cast<unsigned char>(t[3]);
}

// The font of glyphs[0], glyphs[1] ... of the source as glyphs 0, 1 ... (glyphs[0] is
// best the missing-glyph box, glyph 0). nullopt when a required table is missing or
// inconsistent, or a glyph number is outside the font.
std::optional<std::string> subsetTrueType(const SfntTableSource& source,
                                          const std::vector<std::uint16_t>& glyphs);

} // namespace w16
