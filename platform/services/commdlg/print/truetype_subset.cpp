/*
 * Builds a smaller TrueType font that holds just the requested glyphs and the components they are
 * made of. Source fetches the needed tables and checks their sizes before anything reads from
 * them. subsetTrueType numbers the glyphs anew, rewrites the references inside composite glyphs,
 * and rebuilds the outline, offset and metric tables to match. assemble then lays the tables out
 * as a font file with its directory and checksums. Numbers in the font are big-endian, and the
 * small helpers at the top read and write them without bounds checks, so callers must have checked
 * the range.
 */
#include "services/commdlg/print/truetype_subset.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace w16 {

namespace {

std::uint32_t get(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}
void put(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}
void append(std::string& s, std::uint32_t v, int bytes) {
    s.resize(s.size() + static_cast<std::size_t>(bytes));
    put(s, s.size() - static_cast<std::size_t>(bytes), v, bytes);
}

// Sums the data as big-endian 32-bit words, wrapping on overflow. Missing bytes of the last word
// count as zero, so unpadded and zero-padded data give the same sum: 01 02 03 04 05 gives 01020304
// + 05000000 = 06020304 in hex.
std::uint32_t checksum(const std::string& s) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                        kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080;

// Offsets of the component glyph numbers in a composite glyph's bytes; false when the
// description runs past its end.
bool componentOffsets(const std::string& g, std::vector<std::size_t>& out) {
    // The first component follows the 10-byte glyph header: the contour count and four bounding
    // box values of two bytes each.
    std::size_t at = 10;
    for (;;) {
        if (at + 4 > g.size()) return false;
        const std::uint32_t flags = get(g, at, 2);
        out.push_back(at + 2);
        // Skips flags and glyph number (4 bytes) plus two arguments of one or two bytes each. With
        // flags 0x0021 the arguments are words and more follow, so a component at 10 has its glyph
        // number at 12 and the next one starts at 18.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (at > g.size()) return false;
        if (!(flags & kMoreComponents)) return true;
    }
}

class Source {
  public:
    // Keeps a reference to the table function, which must outlive this object.
    explicit Source(const SfntTableSource& table) : m_table(table) {}

    bool load() {
        auto head = m_table(sfntTag("head")), maxp = m_table(sfntTag("maxp")),
             hhea = m_table(sfntTag("hhea")), hmtx = m_table(sfntTag("hmtx")),
             loca = m_table(sfntTag("loca")), glyf = m_table(sfntTag("glyf"));
        if (!head || !maxp || !hhea || !hmtx || !loca || !glyf) return false;
        // These minimum sizes cover the fixed fields read below and patched later: two bytes at 50
        // in head, at 4 in maxp and at 34 in hhea.
        if (head->size() < 54 || maxp->size() < 6 || hhea->size() < 36) return false;
        head_ = std::move(*head), maxp_ = std::move(*maxp), hhea_ = std::move(*hhea);
        hmtx_ = std::move(*hmtx), loca_ = std::move(*loca), glyf_ = std::move(*glyf);
        longLoca_ = get(head_, 50, 2) == 1;
        numGlyphs_ = get(maxp_, 4, 2);
        metrics_ = get(hhea_, 34, 2);
        const std::size_t locaEntry = longLoca_ ? 4 : 2;
        // At least one full metric must exist, since metric falls back to the last one. loca needs
        // one entry more than there are glyphs, because a glyph ends where the next begins.
        return numGlyphs_ > 0 && metrics_ > 0 && metrics_ <= numGlyphs_ &&
               hmtx_.size() >= 4 * static_cast<std::size_t>(metrics_) &&
               loca_.size() >= locaEntry * (numGlyphs_ + 1);
    }

    std::uint32_t numGlyphs() const { return numGlyphs_; }
    // The glyph's outline bytes (empty for a blank glyph or a bad offset).
    std::string glyph(std::uint32_t g) const {
        const std::size_t start = location(g), end = location(g + 1);
        if (start >= end || end > glyf_.size()) return {};
        return glyf_.substr(start, end - start);
    }
    std::pair<std::uint32_t, std::uint32_t> metric(std::uint32_t g) const {
        // Glyphs past the full metrics share the last advance width and have only a side bearing,
        // stored after the pairs. With 3 full metrics, glyph 5 takes its advance at 8 and its
        // bearing at 3 * 4 + 2 * 2 = 16. A bearing missing from a short table reads as 0.
        const std::uint32_t m = std::min(g, metrics_ - 1);
        const std::uint32_t advance = get(hmtx_, 4 * m, 2);
        std::size_t lsbAt = g < metrics_ ? 4 * g + 2 : 4 * metrics_ + 2 * (g - metrics_);
        const std::uint32_t lsb = lsbAt + 2 <= hmtx_.size() ? get(hmtx_, lsbAt, 2) : 0;
        return {advance, lsb};
    }
    std::optional<std::string> table(const char (&tag)[5]) const { return m_table(sfntTag(tag)); }

    std::string head_, maxp_, hhea_, hmtx_, loca_, glyf_;

  private:
    std::size_t location(std::uint32_t g) const {
        // The short form of loca stores offsets divided by two.
        return longLoca_ ? get(loca_, 4 * g, 4)
                         : 2 * static_cast<std::size_t>(get(loca_, 2 * g, 2));
    }
    const SfntTableSource& m_table;
    bool longLoca_ = false;
    std::uint32_t numGlyphs_ = 0, metrics_ = 0;
};

std::string assemble(std::vector<std::pair<std::uint32_t, std::string>> tables) {
    // The directory must be sorted by tag, as readers may search it by halves.
    std::sort(tables.begin(), tables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log2 = 0;
    // Finds the largest power of two not above the table count, for the search fields of the
    // header. Nine tables give power 8 and log2 3, so the fields are 128, 3 and 144 - 128 = 16.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    std::string out;
    append(out, 0x00010000, 4);
    append(out, n, 2);
    append(out, power * 16, 2);
    append(out, log2, 2);
    append(out, n * 16 - power * 16, 2);
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(n);
    for (const auto& [tag, data] : tables) {
        append(out, tag, 4);
        append(out, checksum(data), 4);
        append(out, static_cast<std::uint32_t>(offset), 4);
        append(out, static_cast<std::uint32_t>(data.size()), 4);
        // Offsets advance by the padded size while the directory holds the true one. The loop that
        // appends the data must pad the same way and keep the same order, or the offsets point
        // elsewhere.
        offset += (data.size() + 3) & ~std::size_t{3};
    }
    std::size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        if (tag == sfntTag("head")) headAt = out.size();
        out += data;
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    // The adjustment field in head must be zero until now, both for the checksum of head in the
    // directory and for this sum over the whole file.
    put(out, headAt + 8, 0xB1B0AFBAu - checksum(out), 4);
    return out;
}

} // namespace

// New glyph i is glyphs[i], so the caller can use positions in its list as glyph numbers;
// components are added after them. A repeated glyph keeps a slot for each position, and references
// from composites go to the first. Bad glyph numbers or damaged composites give nullopt.
std::optional<std::string> subsetTrueType(const SfntTableSource& table,
                                          const std::vector<std::uint16_t>& glyphs) {
    Source src(table);
    if (!src.load() || glyphs.empty()) return std::nullopt;
    std::vector<std::uint32_t> order(glyphs.begin(), glyphs.end());
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered; // source glyph -> first new
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] >= src.numGlyphs()) return std::nullopt;
        renumbered.emplace(order[i], static_cast<std::uint32_t>(i));
    }
    std::vector<std::string> outlines;
    // The list grows during this loop, so components of components are handled as well. A
    // component is added only if it has no number yet, which also ends circular references. With
    // glyphs {0, 36} and 36 using 68, glyph 68 becomes number 2.
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::string g = src.glyph(order[i]);
        // A negative contour count marks a composite glyph. Blank glyphs have no bytes and go
        // through as they are.
        if (g.size() >= 10 && static_cast<std::int16_t>(get(g, 0, 2)) < 0) {
            std::vector<std::size_t> refs;
            if (!componentOffsets(g, refs)) return std::nullopt;
            for (std::size_t at : refs) {
                const std::uint32_t component = get(g, at, 2);
                if (component >= src.numGlyphs()) return std::nullopt;
                auto [it, added] =
                    renumbered.emplace(component, static_cast<std::uint32_t>(order.size()));
                if (added) order.push_back(component);
                put(g, at, it->second, 2);
            }
        }
        // Glyph numbers and the count in maxp are 16-bit.
        if (order.size() > 0xFFFF) return std::nullopt;
        outlines.push_back(std::move(g));
    }
    std::string glyf, loca, hmtx;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The offset is noted before the outline is added. A blank glyph adds nothing, so its
        // entry equals the next one, which is how loca says "no outline".
        append(loca, static_cast<std::uint32_t>(glyf.size()), 4);
        glyf += outlines[i];
        glyf.resize((glyf.size() + 3) & ~std::size_t{3}, '\0');
        auto [advance, lsb] = src.metric(order[i]);
        append(hmtx, advance, 2);
        append(hmtx, lsb, 2);
    }
    // The closing entry gives the last glyph its end.
    append(loca, static_cast<std::uint32_t>(glyf.size()), 4);
    const auto count = static_cast<std::uint32_t>(order.size());
    std::string head = src.head_, maxp = src.maxp_, hhea = src.hhea_;
    put(head, 8, 0, 4);  // the whole font's checksum goes here at the end
    put(head, 50, 1, 2); // long offsets in loca
    put(maxp, 4, count, 2);
    // hmtx now has a full advance and bearing pair for each glyph, so the number of full metrics
    // equals the glyph count.
    put(hhea, 34, count, 2);
    std::vector<std::pair<std::uint32_t, std::string>> tables{
        {sfntTag("head"), head}, {sfntTag("hhea"), hhea}, {sfntTag("maxp"), maxp},
        {sfntTag("hmtx"), hmtx}, {sfntTag("loca"), loca}, {sfntTag("glyf"), glyf}};
    // Glyph instructions depend on these tables, so they are copied whole; a font without them is
    // fine. The tag is copied to a local array because the lookup takes an array of five
    // characters, not a pointer.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const char t[5] = {tag[0], tag[1], tag[2], tag[3], 0};
        if (auto data = src.table(t)) tables.emplace_back(sfntTag(t), std::move(*data));
    }
    return assemble(std::move(tables));
}

} // namespace w16
