/*
 * Carries out ternary raster operations on clipped rectangles, row by row. ropFill and ropBlit cut
 * the area against the surface and the clip, bring pixels into 32-bit words, let applyRow combine
 * them, and pack the result again for monochrome surfaces. Monochrome pixels are widened to 0 or
 * 0xFFFFFF in between, so that one set of loops serves both formats. Plain fills and colour copies
 * take block-memory shortcuts first. The drawing functions widen the canvas's touched box as they
 * go, while stretchSurface works apart from any canvas and returns a new surface.
 */
#include "gdi/raster.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace w16 {
namespace {

// The 24 colour bits of an XRGB word. Inverting operations are cut to it so that the unused top
// byte stays zero; it also stands for a monochrome 1 once widened.
constexpr std::uint32_t kMask = 0xFFFFFF;

// The clipped parts of rect, one call per row piece.
template <class F> void forClippedRows(Canvas& canvas, const Rect& rect, F&& row) {
    // The callback gets y and a half-open column range that lies within both the surface and the
    // clip, so it needs no bounds checks. touched grows to a bounding box, which may include gaps
    // between clip pieces.
    if (!canvas.surface || !canvas.clip) return;
    Rect limited = rect.intersected(canvas.surface->bounds());
    if (limited.isEmpty()) return;
    for (const Rect& c : canvas.clip->rects()) {
        Rect part = limited.intersected(c);
        if (part.isEmpty()) continue;
        canvas.touched = canvas.touched.united(part);
        for (int y = part.top; y < part.bottom; ++y)
            row(y, part.left, part.right);
    }
}

// One row of the pattern, picked out once so that the pixel loops need not look at y. For a solid
// pattern cells and phase stay unset and must not be read.
struct PatternRow {
    bool solid;
    std::uint32_t value;
    std::uint32_t cells[8];
    int phase; // cell of surface column x is cells[(x + phase) & 7]

    PatternRow(const Pattern& p, int y) : solid(p.solid), value(p.cells[0][0]) {
        if (solid) return;
        // The & 7 wraps negative distances properly too: y = 3 with origin.y = 5 gives -2 & 7 = 6.
        std::memcpy(cells, p.cells[(y - p.origin.y) & 7], sizeof cells);
        phase = -p.origin.x;
    }
    // The eight pattern values of columns x, x + 1, ... x + 7 (repeating from there).
    void rotated(int x, std::uint32_t out[8]) const {
        // With origin.x = 3, column 3 gives cells[0] and column 2 gives cells[7].
        for (int k = 0; k < 8; ++k)
            out[k] = cells[(x + k + phase) & 7];
    }
};

// d[i] = op(p, s[i], d[i]) over a row starting at surface column x.
template <bool HasSource, class Op>
void rowLoop(std::uint32_t* d, const std::uint32_t* s, const PatternRow& p, int x, int n, Op op) {
    // A solid pattern needs one value for the whole row, which keeps this loop free of any lookup.
    if (p.solid) {
        const std::uint32_t pv = p.value;
        for (int i = 0; i < n; ++i)
            d[i] = op(pv, HasSource ? s[i] : 0u, d[i]) & kMask;
    } else {
        // pr is turned so that pr[0] belongs to column x; from here on the index counts from the
        // start of the piece, not from the surface's left edge.
        std::uint32_t pr[8];
        p.rotated(x, pr);
        int i = 0;
        // Eight at a time, so that the pattern lines up with the lanes.
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; ++k)
                d[i + k] = op(pr[k], HasSource ? s[i + k] : 0u, d[i + k]) & kMask;
        // i is a multiple of 8 when this loop starts, so i & 7 continues the pattern without a
        // jump.
        for (; i < n; ++i)
            d[i] = op(pr[i & 7], HasSource ? s[i] : 0u, d[i]) & kMask;
    }
}

// Operations that ignore the source are handled first, in both instantiations. The loops that read
// s directly stand behind if constexpr, so ropFill can pass a null source. Codes without a loop of
// their own end in evaluateRop, where a missing source counts as 0.
template <bool HasSource>
void applyRow(std::uint8_t rop, std::uint32_t* d, const std::uint32_t* s, const PatternRow& p,
              int x, int n) {
    using U = std::uint32_t;
    switch (rop) {
    case 0x00:
        std::fill_n(d, n, 0u);
        return;
    case 0xFF:
        std::fill_n(d, n, kMask);
        return;
    // 0xAA is the destination itself, so there is nothing to write.
    case 0xAA:
        return;
    case 0x55:
        for (int i = 0; i < n; ++i)
            d[i] = ~d[i] & kMask;
        return;
    case 0xF0:
        if (p.solid)
            std::fill_n(d, n, p.value);
        else
            rowLoop<false>(d, s, p, x, n, [](U pv, U, U) { return pv; });
        return;
    case 0x5A:
        rowLoop<false>(d, s, p, x, n, [](U pv, U, U dv) { return pv ^ dv; });
        return;
    case 0x0F:
        rowLoop<false>(d, s, p, x, n, [](U pv, U, U) { return ~pv; });
        return;
    case 0xA0:
        rowLoop<false>(d, s, p, x, n, [](U pv, U, U dv) { return pv & dv; });
        return;
    case 0xFA:
        rowLoop<false>(d, s, p, x, n, [](U pv, U, U dv) { return pv | dv; });
        return;
    default:
        break;
    }
    if constexpr (HasSource) {
        switch (rop) {
        case 0xCC:
            std::memmove(d, s, static_cast<std::size_t>(n) * 4);
            return;
        case 0x33:
            for (int i = 0; i < n; ++i)
                d[i] = ~s[i] & kMask;
            return;
        case 0x88:
            for (int i = 0; i < n; ++i)
                d[i] &= s[i];
            return;
        case 0xEE:
            for (int i = 0; i < n; ++i)
                d[i] |= s[i];
            return;
        case 0x66:
            for (int i = 0; i < n; ++i)
                d[i] ^= s[i];
            return;
        case 0x44:
            for (int i = 0; i < n; ++i)
                d[i] = s[i] & ~d[i] & kMask;
            return;
        case 0x11:
            for (int i = 0; i < n; ++i)
                d[i] = ~(s[i] | d[i]) & kMask;
            return;
        case 0xBB:
            for (int i = 0; i < n; ++i)
                d[i] = (~s[i] | d[i]) & kMask;
            return;
        case 0x22:
            for (int i = 0; i < n; ++i)
                d[i] = ~s[i] & d[i];
            return;
        case 0xC0:
            rowLoop<true>(d, s, p, x, n, [](U pv, U sv, U) { return pv & sv; });
            return;
        // Bits 3, 4, 5 and 7 of 0xB8 are set: where the source is 1 the destination stays, where
        // it is 0 the pattern goes in.
        case 0xB8:
            rowLoop<true>(d, s, p, x, n, [](U pv, U sv, U dv) { return (pv & ~sv) | (sv & dv); });
            return;
        // The reverse of 0xB8: source ones take the pattern and source zeros keep the destination.
        case 0xE2:
            rowLoop<true>(d, s, p, x, n, [](U pv, U sv, U dv) { return (pv & sv) | (dv & ~sv); });
            return;
        default:
            break;
        }
    }
    rowLoop<HasSource>(d, s, p, x, n,
                       [rop](U pv, U sv, U dv) { return evaluateRop(rop, pv, sv, dv); });
}

// Each byte of monochrome bits spread to eight all-ones or all-zero words.
struct ExpandedBits {
    // The leftmost pixel is the high bit, so masks[0x80] has only its first word set.
    std::uint32_t masks[256][8];
    constexpr ExpandedBits() : masks() {
        for (int v = 0; v < 256; ++v)
            for (int b = 0; b < 8; ++b)
                masks[v][b] = ((v >> (7 - b)) & 1) ? 0xFFFFFFFFu : 0u;
    }
};
constexpr ExpandedBits kExpandedBits;

// Monochrome pixels as two values: zero bits become `black`, one bits `white`.
void unpackMono(const Surface& s, int y, int x0, int n, std::uint32_t* out, std::uint32_t black = 0,
                std::uint32_t white = kMask) {
    const std::uint8_t* row = s.row(y);
    int i = 0;
    // Up to the next byte boundary, then a byte at a time.
    for (; i < n && ((x0 + i) & 7); ++i) {
        int x = x0 + i;
        out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? white : black;
    }
    // XOR selects without a branch: a zero mask leaves black, and an all-ones mask gives black ^
    // black ^ white, which is white. For x0 = 5 the loop above takes three single pixels before
    // whole bytes begin.
    const std::uint32_t flip = black ^ white;
    for (; i + 8 <= n; i += 8) {
        const auto& bits = kExpandedBits.masks[row[(x0 + i) >> 3]];
        for (int b = 0; b < 8; ++b)
            out[i + b] = black ^ (flip & bits[b]);
    }
    for (; i < n; ++i) {
        int x = x0 + i;
        out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? white : black;
    }
}

// Bit 0 alone decides, which is enough because widened values are 0 or 0xFFFFFF. Bits are changed
// one at a time, so neighbours in the same byte outside the range survive.
void packMono(Surface& s, int y, int x0, int n, const std::uint32_t* in) {
    std::uint8_t* row = s.row(y);
    for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        if (in[i] & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<std::uint8_t>(~bit);
    }
}

// Source pixels of one row in the destination's terms. Returns a pointer to n values,
// either straight into the source surface or into buf.
const std::uint32_t* fetchSource(const Source& src, int y, int x0, int n, std::uint32_t* buf) {
    // The shifted range must lie inside the source surface, as nothing is checked here; ropBlit
    // sees to that by cutting its area first. A colour source without conversion is returned in
    // place, so callers must treat the result as read-only and must not expect it in buf.
    const Surface& s = *src.surface;
    const int sx = x0 + src.dx, sy = y + src.dy;
    if (!s.isMono()) {
        const std::uint32_t* row = s.row32(sy) + sx;
        switch (src.conversion) {
        case SourceConversion::ColourToMono:
            for (int i = 0; i < n; ++i)
                buf[i] = (row[i] & kMask) == src.sourceBackground ? kMask : 0;
            return buf;
        case SourceConversion::ColourByLight:
            for (int i = 0; i < n; ++i)
                buf[i] = monoFromColour(row[i]) ? kMask : 0;
            return buf;
        default:
            return row;
        }
    }
    if (src.conversion == SourceConversion::MonoToColour)
        unpackMono(s, sy, sx, n, buf, src.foreground, src.background);
    else
        unpackMono(s, sy, sx, n, buf);
    return buf;
}

// Puts back the pixels a gapped pattern does not draw.
void restoreGaps(const Pattern& p, int y, int x0, int n, std::uint32_t* d,
                 const std::uint32_t* before) {
    // before must hold the same n pixels as they were ahead of the operation; cells that are drawn
    // keep their new value.
    for (int i = 0; i < n; ++i)
        if (!p.isDrawn(x0 + i, y)) d[i] = before[i];
}

// Rows are worked in pieces of this many pixels, with buffers on the stack.
constexpr int kChunk = 512;

// Copies or fills whole rows at once where a piece spans the full width: one long
// memory operation runs at memory speed, row-sized ones do not.
bool fullWidth(const Surface& s, const Rect& part) {
    // Callers then handle part's rows as a single run of memory starting at its first row.
    // Monochrome rows are left out because they hold bits, not words.
    return part.left == 0 && part.right == s.width() && !s.isMono();
}

} // namespace

Pattern Pattern::Solid(std::uint32_t value) {
    Pattern p;
    p.solid = true;
    p.cells[0][0] = value & kMask;
    return p;
}

std::uint8_t ropIndexFromRop2(int rop2) {
    // A code outside 1 to 16 is treated as 13, the plain copy of the pen.
    if (rop2 < 1 || rop2 > 16) rop2 = 13;
    // The code less one is a four-entry truth table, which is spread over the eight ternary
    // entries so that the source bit makes no difference. Code 13 gives table 1100, true where P
    // is 1, hence 0xF0; code 7 gives 0110, true where P and D differ, hence 0x5A.
    const unsigned table = static_cast<unsigned>(rop2 - 1); // bit (P << 1 | D)
    std::uint8_t index = 0;
    for (unsigned i = 0; i < 8; ++i) {
        unsigned p = (i >> 2) & 1, d = i & 1;
        if ((table >> ((p << 1) | d)) & 1) index |= static_cast<std::uint8_t>(1u << i);
    }
    return index;
}

// Each set index bit adds the positions where P, S and D have just that combination. Index 0x88
// has bits 3 and 7, giving (~p & s & d) | (p & s & d), which is s & d. The top byte is not cleared
// here, so callers mask the result or take a single bit of it.
std::uint32_t evaluateRop(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((index >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

void ropFill(Canvas& canvas, const Rect& rect, const Pattern& pattern, std::uint8_t rop) {
    Surface* surface = canvas.surface;
    if (!surface || !canvas.clip) return;
    // These three operations give one constant colour whatever the destination holds, so the
    // pixels need not be read and can be set in blocks.
    if (pattern.solid && (rop == 0xF0 || rop == 0x00 || rop == 0xFF) && !surface->isMono()) {
        const std::uint32_t v = rop == 0xF0 ? pattern.cells[0][0] : rop == 0xFF ? kMask : 0;
        Rect limited = rect.intersected(surface->bounds());
        for (const Rect& c : canvas.clip->rects()) {
            Rect part = limited.intersected(c);
            if (part.isEmpty()) continue;
            canvas.touched = canvas.touched.united(part);
            if (fullWidth(*surface, part)) {
                // wmemset writes units of wchar_t, so both casts count on wchar_t being as wide as
                // a pixel, 32 bits.
                std::wmemset(reinterpret_cast<wchar_t*>(surface->row32(part.top)),
                             static_cast<wchar_t>(v),
                             static_cast<std::size_t>(part.width()) * part.height());
                continue;
            }
            for (int y = part.top; y < part.bottom; ++y)
                std::wmemset(reinterpret_cast<wchar_t*>(surface->row32(y) + part.left),
                             static_cast<wchar_t>(v), static_cast<std::size_t>(part.width()));
        }
        return;
    }
    std::uint32_t buf[kChunk], before[kChunk];
    forClippedRows(canvas, rect, [&](int y, int x0, int x1) {
        const PatternRow p(pattern, y);
        for (int x = x0; x < x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x);
            // Colour pixels are worked on in place; monochrome ones go through buf and are packed
            // back at the end of the piece.
            std::uint32_t* d = buf;
            if (!surface->isMono())
                d = surface->row32(y) + x;
            else
                unpackMono(*surface, y, x, n, buf);
            // The copy has to be taken before applyRow, which overwrites d.
            if (pattern.gaps) std::memcpy(before, d, static_cast<std::size_t>(n) * 4);
            applyRow<false>(rop, d, nullptr, p, x, n);
            if (pattern.gaps) restoreGaps(pattern, y, x, n, d, before);
            if (surface->isMono()) packMono(*surface, y, x, n, buf);
        }
    });
}

void ropBlit(Canvas& canvas, const Rect& rect, const Source& source, const Pattern& pattern,
             std::uint8_t rop) {
    Surface* surface = canvas.surface;
    if (!surface || !source.surface) return;
    // Only where the source exists.
    Rect area = rect.intersected(source.surface->bounds().translated(-source.dx, -source.dy));
    if (area.isEmpty()) return;
    // Copying within one surface: read from a snapshot so that overlapping parts are
    // copied as they were before the call, whatever order the clip pieces come in.
    Source src = source;
    // Declared at this level because src.surface may point to it until the function ends; it stays
    // empty unless source and destination are the same surface.
    Surface snapshot(0, 0, source.surface->format());
    if (source.surface == surface) {
        Rect from = area.translated(source.dx, source.dy);
        snapshot = Surface(from.width(), from.height(), source.surface->format());
        for (int y = 0; y < from.height(); ++y) {
            if (snapshot.isMono()) {
                for (int x = 0; x < from.width(); ++x)
                    snapshot.setMonoBit(x, y, source.surface->monoBit(from.left + x, from.top + y));
            } else {
                std::memcpy(snapshot.row32(y), source.surface->row32(from.top + y) + from.left,
                            static_cast<std::size_t>(from.width()) * 4);
            }
        }
        src.surface = &snapshot;
        // The snapshot holds just the area, so destination point (area.left, area.top) must now
        // read its pixel (0, 0).
        src.dx = -area.left;
        src.dy = -area.top;
    }
    // Straight colour copies of whole rows: one block move.
    if (rop == 0xCC && src.conversion == SourceConversion::None && !surface->isMono() &&
        !src.surface->isMono()) {
        // Whole rows can go in one move only when source and destination rows have the same width
        // and no sideways shift; a vertical shift does no harm.
        const bool sameRows = src.dx == 0 && src.surface->width() == surface->width();
        Rect limited = area.intersected(surface->bounds());
        for (const Rect& c : canvas.clip->rects()) {
            Rect part = limited.intersected(c);
            if (part.isEmpty()) continue;
            canvas.touched = canvas.touched.united(part);
            if (sameRows && fullWidth(*surface, part)) {
                std::memmove(surface->row32(part.top), src.surface->row32(part.top + src.dy),
                             static_cast<std::size_t>(surface->stride()) * part.height());
                continue;
            }
            for (int y = part.top; y < part.bottom; ++y)
                std::memmove(surface->row32(y) + part.left,
                             src.surface->row32(y + src.dy) + part.left + src.dx,
                             static_cast<std::size_t>(part.width()) * 4);
        }
        return;
    }
    // Rows are split into pieces so that these buffers have a fixed size: a row of 1200 pixels is
    // done as 512, 512 and 176.
    std::uint32_t sbuf[kChunk], dbuf[kChunk], before[kChunk];
    forClippedRows(canvas, area, [&](int y, int x0, int x1) {
        const PatternRow p(pattern, y);
        for (int x = x0; x < x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x);
            const std::uint32_t* s = fetchSource(src, y, x, n, sbuf);
            std::uint32_t* d = dbuf;
            if (!surface->isMono())
                d = surface->row32(y) + x;
            else
                unpackMono(*surface, y, x, n, dbuf);
            if (pattern.gaps) std::memcpy(before, d, static_cast<std::size_t>(n) * 4);
            applyRow<true>(rop, d, s, p, x, n);
            if (pattern.gaps) restoreGaps(pattern, y, x, n, d, before);
            if (surface->isMono()) packMono(*surface, y, x, n, dbuf);
        }
    });
}

void ropPixel(Canvas& canvas, int x, int y, std::uint32_t value, std::uint8_t rop) {
    Surface* s = canvas.surface;
    if (!s || !canvas.clip || !s->contains(x, y) || !canvas.clip->contains(x, y)) return;
    // Reached only for a pixel inside both surface and clip, so rejected points do not enlarge the
    // touched box.
    canvas.touched = canvas.touched.united({x, y, x + 1, y + 1});
    if (s->isMono()) {
        std::uint32_t d = s->monoBit(x, y) ? kMask : 0;
        // The destination bit is widened to match value, and one bit of the result is kept; the
        // source counts as 0.
        s->setMonoBit(x, y, evaluateRop(rop, value, 0, d) & 1);
    } else {
        std::uint32_t& d = s->row32(y)[x];
        d = rop == 0xF0 ? value : evaluateRop(rop, value, 0, d) & kMask;
    }
}

// Each output pixel finds its block of source pixels through range and folds them together with
// And or Or, or takes the first one for Delete. Positions are worked out against the full dstWidth
// by dstHeight, so a partly visible picture shows the same pixels as the whole one would. An empty
// or negative size returns the surface without drawing into it.
Surface stretchSurface(const Surface& src, const Rect& srcRect, int dstWidth, int dstHeight,
                       const Rect& dstVisible, StretchCombine combine, bool mirrorX, bool mirrorY) {
    Surface out(dstVisible.width(), dstVisible.height(), src.format());
    const int asw = srcRect.width(), ash = srcRect.height();
    const int aw = dstWidth, ah = dstHeight;
    if (asw <= 0 || ash <= 0 || aw <= 0 || ah <= 0 || out.width() == 0) return out;
    const int sx0 = srcRect.left, sy0 = srcRect.top;
    // Destination column i takes source columns [i*asw/aw, (i+1)*asw/aw) (at least one).
    auto range = [](int i, int src, int dst, bool mirror) {
        // Mirroring counts the destination from its far end, so the blocks are the same ones in
        // reverse order.
        int k = mirror ? dst - 1 - i : i;
        long long a = static_cast<long long>(k) * src / dst;
        // Shrinking 10 columns to 4 gives column 1 the range 2 to 5, end excluded. Enlarging 2 to
        // 5 gives column 0 the range 0 to 0, which the next line widens to one pixel. The products
        // are 64-bit so that large sizes do not overflow.
        long long b = static_cast<long long>(k + 1) * src / dst;
        if (b <= a) b = a + 1;
        return std::pair<int, int>{static_cast<int>(a), static_cast<int>(b)};
    };
    auto read = [&](int x, int y) -> std::uint32_t {
        // srcRect may reach beyond the surface; pixels out there read as 0.
        if (!src.contains(x, y)) return 0;
        return src.pixel(x, y);
    };
    // Shrinking combines only pixels that exist, so a huge source rectangle costs no more
    // than the source surface itself.
    auto limit = [](std::pair<int, int> r, int origin, int size) {
        // Ranges count from srcRect's edge, so -origin is the surface's first column or row. With
        // origin -5 and size 100 the range is held to 5 to 105.
        r.first = std::max(r.first, -origin);
        r.second = std::min(r.second, size - origin);
        return r;
    };
    for (int oy = 0; oy < out.height(); ++oy) {
        auto [ya, yb] = range(dstVisible.top + oy, ash, ah, mirrorY);
        if (combine == StretchCombine::Delete) yb = ya + 1;
        for (int ox = 0; ox < out.width(); ++ox) {
            auto [xa, xb] = range(dstVisible.left + ox, asw, aw, mirrorX);
            if (combine == StretchCombine::Delete) xb = xa + 1;
            // The first pixel is the starting value. The loops below may meet it again, which
            // changes nothing, since v & v and v | v are both v.
            std::uint32_t v = read(sx0 + xa, sy0 + ya);
            auto [cya, cyb] = limit({ya, yb}, sy0, src.height());
            auto [cxa, cxb] = limit({xa, xb}, sx0, src.width());
            for (int y = cya; y < cyb; ++y)
                for (int x = cxa; x < cxb; ++x) {
                    std::uint32_t p = read(sx0 + x, sy0 + y);
                    v = combine == StretchCombine::And ? (v & p) : (v | p);
                }
            out.setPixel(ox, oy, v);
        }
    }
    return out;
}

} // namespace w16
