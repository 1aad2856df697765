/*
 * Turns the text of a pixel map into a grid of colour indices, and turns such a grid into the
 * bytes of a bitmap, icon, cursor or .ICO file. The parser reads header statements until 'rows',
 * then exactly as many pixel rows as the height says, looking each character up in a legend that
 * the header may change. It stops at the first error and hands back an empty map with the message
 * and line. The writers append little-endian fields to a byte vector and build on each other: the
 * icon form adds a mask to the colour rows, and the cursor and .ICO forms put their own prefix
 * before the icon form.
 */
#include "pixmap.h"

#include <array>
#include <charconv>
#include <cstring>

namespace w16::rc {

namespace {

// Negative, so it cannot clash with the indices 0 to 15; the row writers test for any value below
// 0.
constexpr int kTransparent = -1;
// Marks a character without a legend entry, or a name that is no colour. It does not reach the
// pixels, because row() rejects it.
constexpr int kUnset = -2;

// The 16 standard colours in palette order, as red, green, blue.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The position of a name is its palette index, so the order must match kPalette: "red" is entry 9,
// which is {255, 0, 0}.
constexpr std::array<const char*, 16> kColourNames = {
    "black",    "darkred",   "darkgreen", "darkyellow", "darkblue", "darkmagenta",
    "darkcyan", "lightgrey", "darkgrey",  "red",        "green",    "yellow",
    "blue",     "magenta",   "cyan",      "white"};

// Folds ASCII letters only, then respells "gray", so "DarkGray" becomes "darkgrey" and matches the
// name table.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // "gray" and "grey" are both fine.
    if (auto p = out.find("gray"); p != std::string::npos) out.replace(p, 4, "grey");
    return out;
}

// Tries "transparent", then the names, then a decimal index. The number must use up the whole word
// and lie in 0 to 15: "9" gives 9, while "16" and "9x" give kUnset.
int colourByName(std::string_view name) {
    std::string n = lower(name);
    if (n == "transparent") return kTransparent;
    for (std::size_t i = 0; i < kColourNames.size(); ++i)
        if (n == kColourNames[i]) return static_cast<int>(i);
    int index = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
    if (ec == std::errc() && end == n.data() + n.size() && index >= 0 && index <= 15) return index;
    return kUnset;
}

// Splits at runs of spaces and tabs. The pieces are views into the line, so they last only as long
// as the map text; a blank line gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// True only if the whole word is a number. A word such as "12x" still stores 12 in out before the
// call returns false, so callers must not use out after a failure.
bool number(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Dropping '\r' lets CR LF files parse. Blanks at the end of a pixel row go too, so they do not
// count towards its width.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Works in two states told apart by m_rowsLeft: at 0 a line is a header statement, above 0 it is a
// row of pixels. Used for one run() only, since the result is moved out.
class Parser {
  public:
    // Preloads the legend so that simple maps need no 'colour' lines: 0 to 9 and a to f in either
    // case stand for the indices 0 to 15, so 'C' is 12. A bitmap cannot hold transparency, so '.'
    // has no meaning there.
    Parser(std::string_view text, PixmapKind kind) : m_text(text), m_kind(kind) {
        for (int c = 0; c < 10; ++c)
            m_legend['0' + c] = c;
        for (int c = 0; c < 6; ++c)
            m_legend['a' + c] = m_legend['A' + c] = 10 + c;
        if (kind != PixmapKind::Bitmap) m_legend['.'] = kTransparent;
    }

    PixmapResult run() {
        std::string_view line;
        while (nextLine(line)) {
            std::string_view t = trimRight(line);
            // Rows are tested before comments and blank lines, because '#' may be a legend
            // character; inside the rows such a line is pixel data.
            if (m_rowsLeft > 0) {
                if (!row(t)) break;
                continue;
            }
            std::size_t lead = t.find_first_not_of(" \t");
            if (lead == std::string_view::npos || t[lead] == '#') continue;
            if (!header(words(t))) break;
        }
        // Catches text that ended too early. A map with a size but no 'rows' statement gets the
        // message about too few rows as well.
        if (m_result.error.empty() && (m_result.map.width == 0 || m_rowsLeft != 0 || !m_sawRows))
            fail(m_result.map.width == 0 ? "no 'pixmap WIDTH HEIGHT' line"
                                         : "fewer rows than the height says");
        // Drops any partly filled map, so an error comes with zero sides and no pixels.
        if (!m_result.error.empty()) m_result.map = PixelMap{};
        return std::move(m_result);
    }

  private:
    // Accepts a last line without a newline. In that case m_pos ends one past the text size, which
    // is why the test at the top is >= and not ==.
    bool nextLine(std::string_view& line) {
        if (m_pos >= m_text.size()) return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos) end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        ++m_line;
        return true;
    }

    // Returns false so that a caller can record the error and stop in one statement. The line
    // recorded is the one last read.
    bool fail(std::string message) {
        m_result.error = std::move(message);
        m_result.errorLine = m_line;
        return false;
    }

    // Needs at least one word in w; run() ensures that by skipping blank lines.
    bool header(const std::vector<std::string_view>& w) {
        PixelMap& map = m_result.map;
        // With the rows all read, m_rowsLeft is back at 0 and lines come here again; only blank
        // lines and comments may follow.
        if (m_sawRows) return fail("text after the last row");
        if (w[0] == "pixmap") {
            int limit = m_kind == PixmapKind::Bitmap ? kMaxBitmapSide : kMaxIconSide;
            // A nonzero width is the sign that 'pixmap' has been seen, for this check and for
            // 'hotspot' and 'rows'.
            if (map.width) return fail("second 'pixmap' line");
            if (w.size() != 3 || !number(w[1], map.width) || !number(w[2], map.height) ||
                map.width < 1 || map.height < 1 || map.width > limit || map.height > limit) {
                // number() may have stored one side already, so both are cleared.
                map.width = map.height = 0;
                return fail("expected 'pixmap WIDTH HEIGHT' with sides from 1 to " +
                            std::to_string(limit));
            }
            return true;
        }
        if (w[0] == "hotspot") {
            if (m_kind != PixmapKind::Cursor) return fail("only cursors have a hot spot");
            if (!map.width) return fail("'hotspot' before 'pixmap'");
            // The hot spot counts from 0, so a map 32 wide takes X from 0 to 31.
            if (w.size() != 3 || !number(w[1], map.hotX) || !number(w[2], map.hotY) ||
                map.hotX < 0 || map.hotY < 0 || map.hotX >= map.width || map.hotY >= map.height)
                return fail("expected 'hotspot X Y' inside the map");
            return true;
        }
        if (w[0] == "colour" || w[0] == "color") {
            // The character must be a single byte, which shuts out non-ASCII characters in UTF-8.
            // A blank cannot be one either, since words() splits on it.
            if (w.size() != 3 || w[1].size() != 1) return fail("expected 'colour CHARACTER NAME'");
            unsigned char c = static_cast<unsigned char>(w[1][0]);
            int colour = colourByName(w[2]);
            if (colour == kUnset) return fail("unknown colour '" + std::string(w[2]) + "'");
            if (colour == kTransparent && m_kind == PixmapKind::Bitmap)
                return fail("a bitmap has no transparent colour");
            // Replaces a preloaded meaning or an earlier 'colour' line for the same character.
            m_legend[c] = colour;
            return true;
        }
        if (w[0] == "rows") {
            if (!map.width) return fail("'rows' before 'pixmap'");
            if (w.size() != 1) return fail("nothing may follow 'rows'");
            // Switches run() to reading pixels from the next line on.
            m_rowsLeft = map.height;
            m_sawRows = true;
            map.pixels.reserve(static_cast<std::size_t>(map.width) * map.height);
            return true;
        }
        return fail("unknown statement '" + std::string(w[0]) + "'");
    }

    bool row(std::string_view t) {
        PixelMap& map = m_result.map;
        if (t.size() != static_cast<std::size_t>(map.width))
            return fail("row has " + std::to_string(t.size()) + " pixels, the width is " +
                        std::to_string(map.width));
        for (char ch : t) {
            // The cast keeps bytes from 0x80 up from becoming negative indices where char is
            // signed.
            int colour = m_legend[static_cast<unsigned char>(ch)];
            if (colour == kUnset)
                return fail(std::string("character '") + ch + "' is not in the legend");
            map.pixels.push_back(static_cast<std::int8_t>(colour));
        }
        --m_rowsLeft;
        return true;
    }

    std::string_view m_text;
    PixmapKind m_kind;
    std::size_t m_pos = 0;
    int m_line = 0;
    int m_rowsLeft = 0;
    bool m_sawRows = false;
    // Starts with every entry unset, before the constructor body adds the defaults; a zero here
    // would silently mean black.
    std::array<int, 256> m_legend = [] {
        std::array<int, 256> a{};
        a.fill(kUnset);
        return a;
    }();
    PixmapResult m_result;
};

// Low byte first, whatever the byte order of the host: 0x0102 is stored as 02 01.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Bytes in a row of 4-bit pixels, rounded up to a multiple of 4. Width 9 needs 36 bits: (36 + 31)
// / 32 = 2, times 4 gives 8 bytes.
std::size_t colourStride(int width) {
    return static_cast<std::size_t>((width * 4 + 31) / 32) * 4;
}
// The same rounding at one bit per pixel: widths 1 to 32 take 4 bytes, 33 takes 8.
std::size_t maskStride(int width) {
    return static_cast<std::size_t>((width + 31) / 32) * 4;
}

// BITMAPINFOHEADER and the 16-entry colour table.
void putHeader(std::vector<std::uint8_t>& out, int width, int rows, std::uint32_t imageBytes) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // Not always the height of the picture: iconResource passes twice that, to count the mask rows
    // too.
    put32(out, static_cast<std::uint32_t>(rows));
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, 0); // no compression
    put32(out, imageBytes);
    put32(out, 0); // pixels per metre
    put32(out, 0);
    put32(out, 0); // colours used: all 16
    put32(out, 0); // colours important: all
    for (const auto& rgb : kPalette) {
        // Table entries are stored as blue, green, red and a zero byte, the reverse of kPalette.
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
}

// The 4-bit rows, bottom row first; transparent pixels are black (index 0).
void putColourRows(std::vector<std::uint8_t>& out, const PixelMap& map) {
    std::size_t stride = colourStride(map.width);
    for (int y = map.height - 1; y >= 0; --y) {
        std::size_t start = out.size();
        // The new row starts as zeros, so the pixels can be ORed in and the padding stays zero.
        out.resize(start + stride, 0);
        for (int x = 0; x < map.width; ++x) {
            int c = map.at(x, y);
            std::uint8_t nibble = static_cast<std::uint8_t>(c < 0 ? 0 : c);
            // The left pixel of each pair takes the high half of the byte: colours 5 and 9 give
            // 0x59.
            out[start + x / 2] |= (x % 2 == 0) ? static_cast<std::uint8_t>(nibble << 4) : nibble;
        }
    }
}

// The AND mask, bottom row first: 1 where the pixel is transparent.
void putMaskRows(std::vector<std::uint8_t>& out, const PixelMap& map) {
    std::size_t stride = maskStride(map.width);
    for (int y = map.height - 1; y >= 0; --y) {
        std::size_t start = out.size();
        out.resize(start + stride, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
        for (int x = 0; x < map.width; ++x)
            if (map.at(x, y) < 0) out[start + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
}

} // namespace

// The text need only live for the call, because the result owns its pixels.
PixmapResult parsePixelMap(std::string_view text, PixmapKind kind) {
    return Parser(text, kind).run();
}

// Header, colour table and colour rows, with no file header in front. A 1 by 1 map gives 40 + 64 +
// 4 = 108 bytes.
std::vector<std::uint8_t> bitmapResource(const PixelMap& map) {
    std::vector<std::uint8_t> out;
    putHeader(out, map.width, map.height,
              static_cast<std::uint32_t>(colourStride(map.width) * map.height));
    putColourRows(out, map);
    return out;
}

// Holds the colour rows, then the mask, under a doubled height. For a 2 by 2 map each part has 2
// rows of 4 bytes, so the image size is 16 and the header says 4 rows.
std::vector<std::uint8_t> iconResource(const PixelMap& map) {
    std::vector<std::uint8_t> out;
    std::size_t image = (colourStride(map.width) + maskStride(map.width)) * map.height;
    putHeader(out, map.width, map.height * 2, static_cast<std::uint32_t>(image));
    putColourRows(out, map);
    putMaskRows(out, map);
    return out;
}

// Two words with the hot spot, X first, go before the same bytes an icon would have.
std::vector<std::uint8_t> cursorResource(const PixelMap& map) {
    std::vector<std::uint8_t> out;
    put16(out, static_cast<unsigned>(map.hotX));
    put16(out, static_cast<unsigned>(map.hotY));
    std::vector<std::uint8_t> image = iconResource(map);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<std::uint8_t> IcoFile(const PixelMap& map) {
    std::vector<std::uint8_t> image = iconResource(map);
    std::vector<std::uint8_t> out;
    put16(out, 0);                                              // reserved
    put16(out, 1);                                              // icon file
    put16(out, 1);                                              // one image
    out.push_back(static_cast<std::uint8_t>(map.width & 0xFF)); // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(map.height & 0xFF));
    out.push_back(16); // colours
    out.push_back(0);
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    // Counts header, colour table, colour rows and mask together: 120 bytes for a 2 by 2 map.
    put32(out, static_cast<std::uint32_t>(image.size()));
    put32(out, 22); // offset of the image: after this 6 + 16 byte directory
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

} // namespace w16::rc
