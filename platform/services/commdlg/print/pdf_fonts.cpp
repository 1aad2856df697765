/*
 * Collects the fonts and characters used while pages are built, then writes them as PDF font
 * objects in one go. Two levels share the work: a File holds the FreeType face and the list of
 * glyphs used, and an Instance adds one size and boldness with its own widths. A resource number
 * is an index into m_instances, and several instances may point to one File. Callers get a number
 * from resource(), pass it to code() for each character, and call write() last, because only
 * glyphs that have a code by then enter the subset.
 */
#include "services/commdlg/print/pdf_fonts.h"

#include "services/commdlg/print/pdf_writer.h"
#include "services/commdlg/print/truetype_subset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace w16 {

// A failed FreeType start leaves the pointer null; resource() checks it and then turns fonts down
// instead of loading them.
struct PdfFontSet::Library {
    FT_Library library = nullptr;
    Library() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~Library() {
        if (library) FT_Done_FreeType(library);
    }
};

struct PdfFontSet::File {
    FT_Face face = nullptr;
    std::string postScriptName;
    // glyphs and unicode grow together and stay the same length. Entry 0 is filled from the start
    // for the missing-glyph slot, so real codes begin at 1 and a 0 in codes can mean "none yet".
    std::vector<std::uint16_t> glyphs{0};   // by code: the glyph in the font file
    std::vector<char32_t> unicode{0};       // by code: the character it shows
    std::array<std::uint16_t, 256> codes{}; // by ANSI character; 0: none yet
    ~File() {
        if (face) FT_Done_Face(face);
    }
    std::optional<std::string> table(std::uint32_t tag) const {
        FT_ULong length = 0;
        // The first call, with no buffer, only asks for the length; the second fills a string of
        // that size. A table of length zero is treated as absent.
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
            return std::nullopt;
        std::string data(length, '\0');
        if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(data.data()), &length) != 0)
            return std::nullopt;
        return data;
    }
};

PdfFontSet::PdfFontSet() = default;
PdfFontSet::~PdfFontSet() {
    m_files.clear(); // faces before their library
}

int PdfFontSet::resource(const RealFont& font) {
    if (font.filePath().empty()) return -1;
    const auto key =
        std::make_tuple(font.filePath(), font.faceIndex(), font.pixelSize(), font.emboldened());
    // A stored -1 is found here too, so a font that failed is not opened again for the same key.
    if (auto it = m_byKey.find(key); it != m_byKey.end()) return it->second;
    // One embedded file per path and face, shared by every size.
    std::size_t file = m_files.size();
    // Entries of -1 must be passed over, since they have no instance to look up.
    for (auto& [k, r] : m_byKey)
        if (r >= 0 && std::get<0>(k) == font.filePath() && std::get<1>(k) == font.faceIndex())
            file = m_instances[static_cast<std::size_t>(r)].file;
    if (file == m_files.size()) {
        if (!m_library) m_library = std::make_unique<Library>();
        auto f = std::make_unique<File>();
        if (!m_library->library || FT_New_Face(m_library->library, font.filePath().c_str(),
                                               font.faceIndex(), &f->face) != 0)
            f->face = nullptr;
        // Outlines in glyf and loca, not CFF: only those embed as TrueType. A font that
        // cannot is remembered, so that its text goes to pictures without asking again.
        if (!f->face || !FT_IS_SFNT(f->face) ||
            !subsetTrueType([&](std::uint32_t tag) { return f->table(tag); }, {0})) {
            m_byKey.emplace(key, -1);
            return -1;
        }
        // The name is later written after a slash without escaping, so blanks, non-ASCII bytes and
        // PDF delimiters are left out. A face without a PostScript name is called "Font".
        const char* ps = FT_Get_Postscript_Name(f->face);
        for (const char* p = ps ? ps : "Font"; *p; ++p)
            if (*p > ' ' && *p < 0x7F && !std::strchr("()<>[]{}/%#", *p)) f->postScriptName += *p;
        m_files.push_back(std::move(f));
    }
    // Instances are only appended, so resource numbers given out earlier stay valid.
    m_instances.push_back({file, font.pixelSize(), font.emboldened(), {}});
    const int r = static_cast<int>(m_instances.size() - 1);
    m_byKey.emplace(key, r);
    return r;
}

std::uint16_t PdfFontSet::code(int resource, unsigned char c, int advancePx) {
    Instance& in = m_instances[static_cast<std::size_t>(resource)];
    File& f = *m_files[in.file];
    // Codes belong to the file, not to the size: a character first used at one size keeps its code
    // at the others, and only its width is stored per instance.
    std::uint16_t& code = f.codes[c];
    if (code == 0) {
        // The same glyph the screen font draws for the character.
        FT_UInt glyph = FT_Get_Char_Index(f.face, unicodeFromAnsi(c));
        // Characters below 0x80 that the font lacks keep glyph 0. The unicode entry below still
        // records the real character, so a '?' drawn in its place copies as what was meant.
        if (glyph == 0 && c >= 0x80) glyph = FT_Get_Char_Index(f.face, '?');
        // The code is the position the next push takes in both lists. At most 256 characters can
        // be added, so it fits in 16 bits.
        code = static_cast<std::uint16_t>(f.glyphs.size());
        f.glyphs.push_back(static_cast<std::uint16_t>(glyph));
        f.unicode.push_back(unicodeFromAnsi(c));
    }
    // The first advance wins, as a code has one width per instance. It is kept in thousandths of
    // the size with two decimals: 7 pixels at size 13 give 538.46.
    if (!in.widths.count(code))
        in.widths[code] = std::round(advancePx * 1000.0 / in.size * 100) / 100;
    return code;
}

// Undoes the scaling with the rounded width, as a PDF reader will: 538.46 at size 13 gives
// 6.99998, not 7. An unknown code gives 0, which matches the /DW 0 that write() sets.
double PdfFontSet::advance(int resource, std::uint16_t code) const {
    const Instance& in = m_instances[static_cast<std::size_t>(resource)];
    auto it = in.widths.find(code);
    return it == in.widths.end() ? 0 : it->second * in.size / 1000;
}

namespace {

std::string hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

// Characters that copy as something: printable ones, not the control positions.
bool copies(char32_t u) {
    return u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0);
}

std::string toUnicodeMap(const std::vector<char32_t>& unicode) {
    std::string entries;
    int count = 0;
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block has to state its count before its entries, so they are gathered first. PDF
    // allows at most 100 in a block: 256 entries become blocks of 100, 100 and 56.
    auto flush = [&] {
        if (count == 0) return;
        out += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        count = 0;
    };
    // Code 0 is the missing glyph and stands for no character, so it gets no entry.
    for (std::size_t code = 1; code < unicode.size(); ++code) {
        if (!copies(unicode[code])) continue;
        entries += "<" + hex4(static_cast<unsigned>(code)) + "> <" +
                   hex4(static_cast<unsigned>(unicode[code])) + ">\n";
        if (++count == 100) flush();
    }
    flush();
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Six capital letters naming this subset, from the glyphs it holds.
std::string subsetTag(const std::vector<std::uint16_t>& glyphs, std::size_t salt) {
    // The salt is the file's index, so two files with the same glyph list start the hash from
    // different values.
    std::uint32_t h = 2166136261u + static_cast<std::uint32_t>(salt);
    for (std::uint16_t g : glyphs)
        h = (h ^ g) * 16777619u;
    std::string tag;
    // The letters are base-26 digits of the hash, lowest first: 27 would give "BBAAAA".
    for (int i = 0; i < 6; ++i, h /= 26)
        tag += static_cast<char>('A' + h % 26);
    return tag;
}

} // namespace

std::vector<int> PdfFontSet::write(PdfObjects& pdf) {
    // Zero marks a font that was not written. A file skipped below leaves its descriptor at 0, and
    // then every instance of it keeps 0 in the returned list.
    std::vector<int> fontOf(m_instances.size(), 0);
    std::vector<int> descriptorOf(m_files.size(), 0), unicodeOf(m_files.size(), 0);
    std::vector<std::string> nameOf(m_files.size());
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        File& f = *m_files[i];
        std::optional<std::string> subset =
            subsetTrueType([&](std::uint32_t tag) { return f.table(tag); }, f.glyphs);
        if (!subset) continue; // its text then shows in the page's fallback font
        std::string packed;
        if (!deflate(*subset, 6, packed)) continue;
        nameOf[i] = subsetTag(f.glyphs, i) + "+" + f.postScriptName;
        const int file = pdf.reserve();
        // /Length1 is the size of the font before compression, not that of the stored bytes.
        pdf.stream(file, "/Length1 " + std::to_string(subset->size()) + " /Filter /FlateDecode",
                   packed);
        FT_Face face = f.face;
        const double em = face->units_per_EM ? face->units_per_EM : 1000;
        // Font units become thousandths of the em: with 2048 units per em, 1900 gives 928.
        auto scaled = [&](double v) { return std::to_string(std::lround(v * 1000 / em)); };
        // Either table may be missing and its pointer null. The ascender then stands in for the
        // cap height, and the italic angle is 0.
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_Postscript* post =
            static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        // The values are single bits: 1 fixed width, 4 symbolic, 64 italic, so an italic
        // fixed-width face gets 69.
        const int flags = (FT_IS_FIXED_WIDTH(face) ? 1 : 0) | 4 |
                          ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? 64 : 0);
        descriptorOf[i] = pdf.reserve();
        pdf.object(descriptorOf[i],
                   "<< /Type /FontDescriptor /FontName /" + nameOf[i] + " /Flags " +
                       std::to_string(flags) + " /FontBBox [" + scaled(face->bbox.xMin) + " " +
                       scaled(face->bbox.yMin) + " " + scaled(face->bbox.xMax) + " " +
                       scaled(face->bbox.yMax) + "] /ItalicAngle " +
                       std::to_string(post ? (post->italicAngle >> 16) : 0) + " /Ascent " +
                       scaled(face->ascender) + " /Descent " + scaled(face->descender) +
                       " /CapHeight " +
                       scaled(os2 && os2->sCapHeight ? os2->sCapHeight : face->ascender) +
                       " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>");
        std::string map = toUnicodeMap(f.unicode), mapPacked;
        unicodeOf[i] = pdf.reserve();
        // Compression is optional for this map, so a failure stores it plain, whereas a font that
        // fails to compress is left out.
        if (deflate(map, 6, mapPacked))
            pdf.stream(unicodeOf[i], "/Filter /FlateDecode", mapPacked);
        else
            pdf.stream(unicodeOf[i], "", map);
    }
    for (std::size_t r = 0; r < m_instances.size(); ++r) {
        const Instance& in = m_instances[r];
        if (!descriptorOf[in.file]) continue;
        // Runs of consecutive codes: "first [w w w]".
        std::string widths;
        // The map is sorted by code, which makes runs visible: widths 500, 600 and 250 for codes
        // 1, 2 and 5 give "1 [500 600] 5 [250]". The -1 matches no code, so the first one opens a
        // run.
        int next = -1;
        for (const auto& [code, w] : in.widths) {
            if (code != next)
                widths += (next < 0 ? "" : "] ") + std::to_string(code) + " [";
            else
                widths += ' ';
            widths += pdfNumber(w);
            next = code + 1;
        }
        if (next >= 0) widths += "]";
        const int cid = pdf.reserve();
        pdf.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nameOf[in.file] +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            std::to_string(descriptorOf[in.file]) +
                            " 0 R /CIDToGIDMap /Identity /DW 0 /W [" + widths + "] >>");
        fontOf[r] = pdf.reserve();
        pdf.object(fontOf[r], "<< /Type /Font /Subtype /Type0 /BaseFont /" + nameOf[in.file] +
                                  " /Encoding /Identity-H /DescendantFonts [" +
                                  std::to_string(cid) + " 0 R] /ToUnicode " +
                                  std::to_string(unicodeOf[in.file]) + " 0 R >>");
    }
    return fontOf;
}

} // namespace w16
