/*
 * Turns changed areas of the screen into one frame message: they are clipped, their places and
 * sizes written as a header, and their pixels, with the cursor laid in, packed as RGB and
 * compressed. Header and pixels follow the same clipped list in the same order, so a reader can
 * tell from the sizes where each rectangle's pixels begin. The functions at the end build text
 * messages and the JSON strings to put in them. Nothing is kept between calls.
 */
#include "backends/web/frame_encoder.h"

#include "backends/common/cursor_overlay.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace w16 {
namespace {

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

std::vector<RECT> clipped(const ScreenPixels& s, std::span<const RECT> changed) {
    std::vector<RECT> out;
    for (const RECT& r : changed) {
        RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.width),
               std::min(r.bottom, s.height)};
        if (!isEmpty(c)) out.push_back(c);
    }
    // Merging also keeps the count well inside its 16-bit field, at the price of sending unchanged
    // pixels between the rectangles. 256 rectangles are still sent one by one, 257 become one.
    if (out.size() > kMaxFrameRects) {
        RECT all = out.front();
        for (const RECT& r : out) {
            all.left = std::min(all.left, r.left);
            all.top = std::min(all.top, r.top);
            all.right = std::max(all.right, r.right);
            all.bottom = std::max(all.bottom, r.bottom);
        }
        out.assign(1, all);
    }
    return out;
}

void put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void appendPixels(std::vector<unsigned char>& raw, const ScreenPixels& s, const RECT& r,
                  const CursorOverlay& cursor) {
    for (int y = r.top; y < r.bottom; ++y) {
        // The stride counts pixels, not bytes, and may be larger than the width.
        const std::uint32_t* row = s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride;
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t p = WithCursor(row[x] & 0xFFFFFF, x, y, cursor);
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
}

} // namespace

std::string encodeFrame(const ScreenPixels& screen, std::span<const RECT> changed,
                        const CursorOverlay& cursor) {
    if (!screen.pixels || screen.width <= 0 || screen.height <= 0) return {};
    std::vector<RECT> rects = clipped(screen, changed);
    if (rects.empty()) return {};
    std::string out;
    out += kFrameMessage;
    put16(out, static_cast<int>(rects.size()));
    std::vector<unsigned char> raw;
    std::size_t pixels = 0;
    for (const RECT& r : rects) {
        put16(out, r.left);
        put16(out, r.top);
        put16(out, r.right - r.left);
        put16(out, r.bottom - r.top);
        pixels += static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top);
    }
    raw.reserve(pixels * 3);
    for (const RECT& r : rects)
        appendPixels(raw, screen, r, cursor);
    // Small repaints are worth the better ratio; a whole screen has to be quick.
    int level = pixels < 64 * 1024 ? 6 : 1;
    // The buffer takes the worst case first and is cut to the real size after compress2 has put it
    // in size. The stream starts right behind the header, for one rectangle at 3 + 8 = 11.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::size_t head = out.size();
    out.resize(head + size);
    if (compress2(reinterpret_cast<Bytef*>(out.data() + head), &size, raw.data(),
                  static_cast<uLong>(raw.size()), level) != Z_OK)
        return {};
    out.resize(head + size);
    return out;
}

std::string controlMessage(std::string_view json) {
    std::string out(1, kControlMessage);
    out += json;
    return out;
}

std::string jsonUtf8(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Bytes from 0x80 up are negative where char is signed and would pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace w16
