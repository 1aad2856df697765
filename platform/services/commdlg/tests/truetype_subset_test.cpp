// Subsets of a real TrueType font (Liberation, found through fontconfig's fc-match) read
// back with FreeType: each glyph keeps its outline and advance under its new number, and
// composite glyphs bring their parts along.
#include "services/commdlg/print/truetype_subset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace w16;

namespace {

// Asks fc-match for the file behind a family name. The format prints the path alone with no
// newline, so it can go to FreeType as it stands. If the command cannot be started the result is
// empty, the face then fails to open and the test stops at its assertion.
std::string fontFile(const char* family) {
    std::string cmd = std::string("fc-match -f '%{file}' '") + family + "'";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// Owns one FreeType face. A font that fails to open leaves get() null, so tests check that before
// anything else. The second constructor reads from memory that FreeType does not copy, so the
// string must outlive the Face; that is why the test declares the bytes before the subset.
class Face {
  public:
    Face(FT_Library lib, const std::string& path) { FT_New_Face(lib, path.c_str(), 0, &m_face); }
    Face(FT_Library lib, const std::string* bytes) {
        FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &m_face);
    }
    ~Face() {
        if (m_face) FT_Done_Face(m_face);
    }
    FT_Face get() const { return m_face; }
    std::optional<std::string> table(std::uint32_t tag) const {
        FT_ULong length = 0;
        // With no buffer and a length of 0 FreeType only reports the table's size; the second call
        // fills a string of that size. A table the font lacks gives nullopt.
        if (FT_Load_Sfnt_Table(m_face, tag, 0, nullptr, &length) != 0) return std::nullopt;
        std::string data(length, '\0');
        FT_Load_Sfnt_Table(m_face, tag, 0, reinterpret_cast<FT_Byte*>(data.data()), &length);
        return data;
    }
    // The glyph's unscaled outline points and advance, as one comparable list.
    std::vector<long> outline(unsigned glyph) const {
        std::vector<long> v;
        // FT_LOAD_NO_SCALE keeps coordinates in font units, with no hinting or rounding, so two
        // outlines can be compared for exact equality. Composite glyphs arrive as the joined
        // points of their parts.
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE) != 0) return {-1};
        const FT_Outline& o = m_face->glyph->outline;
        v.push_back(m_face->glyph->metrics.horiAdvance);
        for (int i = 0; i < o.n_points; ++i) {
            v.push_back(o.points[i].x);
            v.push_back(o.points[i].y);
        }
        for (int i = 0; i < o.n_contours; ++i)
            v.push_back(o.contours[i]);
        return v;
    }

  private:
    FT_Face m_face = nullptr;
};

class SubsetTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running without a library.
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&lib), 0); }
    // FT_Done_FreeType also destroys faces still open, so each Face has to be gone by now; as
    // locals of the test body they are.
    void TearDown() override { FT_Done_FreeType(lib); }
    FT_Library lib = nullptr;
};

} // namespace

TEST_F(SubsetTest, GlyphsKeepTheirOutlinesUnderNewNumbers) {
    for (const char* family : {"Liberation Mono", "Liberation Serif"}) {
        Face source(lib, fontFile(family));
        ASSERT_TRUE(source.get()) << family;
        // The missing glyph, "Hi!", and characters whose glyphs are built from others.
        std::vector<std::uint16_t> glyphs{0};
        for (char32_t c : {U'H', U'i', U'!', U'\u00C5', U'\u00E9', U'\u00D1'})
            glyphs.push_back(static_cast<std::uint16_t>(FT_Get_Char_Index(source.get(), c)));
        auto bytes = subsetTrueType([&](std::uint32_t tag) { return source.table(tag); }, glyphs);
        ASSERT_TRUE(bytes) << family;
        EXPECT_LT(bytes->size(), 30000u) << "a subset, not the whole font";
        Face subset(lib, &*bytes);
        ASSERT_TRUE(subset.get()) << family;
        // Not an equality, because parts of composite glyphs that nobody asked for add glyphs
        // beyond the seven requested.
        EXPECT_GE(subset.get()->num_glyphs, static_cast<long>(glyphs.size()));
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_EQ(subset.outline(static_cast<unsigned>(i)), source.outline(glyphs[i]))
                << family << " glyph " << i;
    }
}

TEST_F(SubsetTest, BrokenOrMissingTablesGiveNothing) {
    Face source(lib, fontFile("Liberation Sans"));
    ASSERT_TRUE(source.get());
    std::map<std::uint32_t, std::string> tables;
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"})
        tables[sfntTag({tag[0], tag[1], tag[2], tag[3], 0})] =
            *source.table(sfntTag({tag[0], tag[1], tag[2], tag[3], 0}));
    // The returned function keeps a reference to the map, so the map must live until
    // subsetTrueType has returned.
    auto from = [&](const std::map<std::uint32_t, std::string>& t) {
        return [&t](std::uint32_t tag) -> std::optional<std::string> {
            auto it = t.find(tag);
            if (it == t.end()) return std::nullopt;
            return it->second;
        };
    };
    // The full set of tables has to work first; otherwise the failures expected below would prove
    // nothing.
    ASSERT_TRUE(subsetTrueType(from(tables), {0, 36}));
    EXPECT_FALSE(subsetTrueType(from(tables), {0, 60000})) << "glyph outside the font";
    EXPECT_FALSE(subsetTrueType(from(tables), {})) << "no glyph at all";
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"}) {
        auto cut = tables;
        const std::uint32_t t = sfntTag({tag[0], tag[1], tag[2], tag[3], 0});
        cut.erase(t);
        EXPECT_FALSE(subsetTrueType(from(cut), {0, 36})) << "without " << tag;
        if (std::string(tag) == "glyf") continue; // a short glyf only empties glyphs
        cut = tables;
        // Keeps an eighth of the table: a head table of 54 bytes shrinks to 6, too short for its
        // fixed fields.
        cut[t].resize(cut[t].size() / 8);
        EXPECT_FALSE(subsetTrueType(from(cut), {0, 36})) << "short " << tag;
    }
}
