#include "gdi/font.h"

#include "gdi/builtin_font.h"
#include "gdi/gdi_state.h"
#include "kernel/cp1252.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace w16 {

// --- FreeType objects with owners ------------------------------------------------------------

class FreeTypeLibrary {
  public:
    FreeTypeLibrary() {
        // A failed start leaves a null library; FontFace then opens no file and its face stays
        // null.
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (m_library) FT_Done_FreeType(m_library);
    }
    FT_Library get() const { return m_library; }

  private:
    FT_Library m_library = nullptr;
};

// One face file; realised fonts of any size share it, each with its own FT_Size.
// Without a face (no scalable font installed) the built-in glyphs draw.
class FontFace {
    // Members are destroyed after the destructor's body, so FT_Done_Face still finds a living
    // library even when this face holds the last reference.
    std::shared_ptr<FreeTypeLibrary> m_library; // outlives the face

  public:
    FontFace(std::shared_ptr<FreeTypeLibrary> library, const std::string& path, std::string family,
             bool bold, bool fixed)
        : m_library(std::move(library)), family(std::move(family)), bold(bold), fixed(fixed) {
        if (m_library->get() && !path.empty() &&
            FT_New_Face(m_library->get(), path.c_str(), index, &face) != 0)
            face = nullptr;
        if (face) this->path = path;
    }
    ~FontFace() {
        if (face) FT_Done_Face(face);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face face = nullptr;
    std::string path; // the file, once it opened
    int index = 0;    // the face in it
    std::string family;
    bool bold;
    bool fixed;
};

namespace {

enum class Kind { Sans, Serif, Mono };

struct Mapping {
    Kind kind;
    // Makes the font bold even when the request asks for normal weight; both findFace and realize
    // act on it.
    bool forceBold;
};

// The platform's face names and what stands in for them here.
Mapping mapFace(const LOGFONT& lf) {
    struct Entry {
        const char* name;
        Kind kind;
        bool bold;
    };
    static constexpr Entry kFaces[] = {
        {"System", Kind::Sans, true},
        {"Fixedsys", Kind::Mono, false},
        {"Terminal", Kind::Mono, false},
        {"MS Sans Serif", Kind::Sans, false},
        {"MS Shell Dlg", Kind::Sans, false},
        {"Helv", Kind::Sans, false},
        {"Helvetica", Kind::Sans, false},
        {"Arial", Kind::Sans, false},
        {"Small Fonts", Kind::Sans, false},
        {"MS Serif", Kind::Serif, false},
        {"Tms Rmn", Kind::Serif, false},
        {"Times", Kind::Serif, false},
        {"Times New Roman", Kind::Serif, false},
        {"Courier", Kind::Mono, false},
        {"Courier New", Kind::Mono, false},
    };
    // One byte longer than the field and zeroed, so a name that fills all LF_FACESIZE bytes still
    // ends in a null.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    // Whole names are compared without regard to case: "arial" is found, "Arial Black" is not and
    // goes on to pitch and family.
    for (const Entry& e : kFaces)
        if (strcasecmp(name, e.name) == 0) return {e.kind, e.bold};
    // Unknown faces by pitch and family.
    const BYTE family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 0x03;
    // Pitch is tested before the roman family, so a fixed-pitch roman request gets the Mono kind.
    if (pitch == FIXED_PITCH || family == FF_MODERN) return {Kind::Mono, false};
    if (family == FF_ROMAN) return {Kind::Serif, false};
    return {Kind::Sans, false};
}

const char* liberationFamily(Kind k) {
    return k == Kind::Serif  ? "Liberation Serif"
           : k == Kind::Mono ? "Liberation Mono"
                             : "Liberation Sans";
}
const char* dejavuFamily(Kind k) {
    return k == Kind::Serif ? "DejaVu Serif" : k == Kind::Mono ? "DejaVu Sans Mono" : "DejaVu Sans";
}

// The family's file closest to the weight and slant asked for, only when the family really is
// installed.
std::string findFile(const std::vector<InstalledFace>& installed, const char* family, bool bold,
                     bool italic, bool& gotBold) {
    const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const InstalledFace* best = nullptr;
    auto distance = [&](const InstalledFace& f) {
        // A wrong slant weighs more than any difference of weight, and that more than a
        // narrower or wider cut of the family.
        return ((f.slant != FC_SLANT_ROMAN) != italic ? 100000 : 0) +
               std::abs(f.weight - weight) * 1000 + std::abs(f.width - FC_WIDTH_NORMAL);
    };
    for (const InstalledFace& f : installed)
        if (strcasecmp(f.family.c_str(), family) == 0 && (!best || distance(f) < distance(*best)))
            best = &f;
    if (!best) return {};
    gotBold = best->weight >= FC_WEIGHT_DEMIBOLD;
    return best->file;
}

// Every scalable face of the families above, in one question to fontconfig.
std::vector<InstalledFace> listInstalledFaces(FcConfig* config) {
    std::vector<InstalledFace> faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = nullptr;
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        set = FcFontList(config, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        InstalledFace face;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        face.family = reinterpret_cast<const char*>(family);
        bool wanted = false;
        for (Kind k : {Kind::Sans, Kind::Serif, Kind::Mono})
            wanted = wanted || strcasecmp(face.family.c_str(), liberationFamily(k)) == 0 ||
                     strcasecmp(face.family.c_str(), dejavuFamily(k)) == 0;
        if (!wanted) continue;
        face.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &face.weight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &face.slant);
        FcPatternGetInteger(set->fonts[i], FC_WIDTH, 0, &face.width);
        faces.push_back(std::move(face));
    }
    // The same order whatever order fontconfig lists them in.
    std::sort(faces.begin(), faces.end(),
              [](const InstalledFace& a, const InstalledFace& b) { return a.file < b.file; });
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return faces;
}

std::string requestKey(const std::string& family, bool bold, bool italic, int height) {
    return family + (bold ? "|b" : "|r") + (italic ? "i|" : "|") + std::to_string(height);
}

// The face's glyph for an ANSI character; a character it lacks above 0x7F shows as '?'.
FT_UInt glyphIndex(FT_Face f, unsigned char c) {
    FT_UInt index = FT_Get_Char_Index(f, unicodeFromAnsi(c));
    if (index == 0 && c >= 0x80) index = FT_Get_Char_Index(f, '?');
    return index;
}

// Glyphs are drawn without anti-aliasing, from outlines fitted to the pixel grid. For the
// regular faces FreeType's auto-hinter does the fitting, in its monochrome mode: it gives
// their stems one even width, where the faces' own instructions at these small sizes make
// some stems ("I", "t", "b") a pixel bolder than their neighbours. The bold faces' own
// instructions keep every stem at an even two pixels, which the auto-hinter does not.
constexpr FT_Int32 kRenderFlags =
    FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_FORCE_AUTOHINT;
constexpr FT_Int32 kBoldRenderFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
} // namespace

char32_t unicodeFromAnsi(unsigned char c) {
    return *codePointOfCp1252(c, Cp1252Mode::Lossless); // every byte has one in this mode
}

// --- realised fonts ---------------------------------------------------------------------------

RealFont::RealFont(std::shared_ptr<FontFace> face, const LOGFONT& request, int height)
    : m_face(std::move(face)), m_emPixels(0) {
    m_faceName = m_face->family;
    m_underline = request.lfUnderline != 0;
    m_strikeOut = request.lfStrikeOut != 0;
    const bool wantBold = request.lfWeight >= FW_SEMIBOLD;
    TEXTMETRIC& tm = m_metrics;
    tm.tmWeight = wantBold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = request.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_underline;
    tm.tmStruckOut = m_strikeOut;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    const BYTE family = m_face->fixed ? FF_MODERN : (request.lfPitchAndFamily & 0xF0);
    // The low bit set means variable pitch, as the platform defines it.
    tm.tmPitchAndFamily = static_cast<BYTE>((m_face->fixed ? 0 : TMPF_FIXED_PITCH) |
                                            (m_face->face ? TMPF_TRUETYPE | TMPF_VECTOR : 0) |
                                            (family ? family : FF_SWISS));
    if (wantBold && !m_face->bold) m_boldShift = 1;

    FT_Face f = m_face->face;
    if (!f) {
        const int cell = height > 0 ? height : height < 0 ? -height * 5 / 4 : 16;
        m_emPixels = cell;
        tm.tmHeight = cell;
        tm.tmAscent = cell - cell / 5;
        tm.tmDescent = cell - tm.tmAscent;
    } else {
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        double ascender = os2 ? os2->usWinAscent : f->ascender;
        double descender = os2 ? os2->usWinDescent : -f->descender;
        const double upem = f->units_per_EM ? f->units_per_EM : 2048;
        double em;
        if (height > 0)
            em = height * upem / (ascender + descender);
        else if (height < 0)
            em = -height;
        else
            em = 12;
        em = std::clamp(em, 1.0, 1000.0);
        FT_Size size = nullptr;
        if (FT_New_Size(f, &size) == 0) {
            FT_Activate_Size(size);
            FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
        }
        m_pixelSize = static_cast<double>(std::lround(em * 64)) / 64;
        m_size = size;
        const double scale = em / upem;
        // Ascent and descent round up (an 11-pixel character gets the familiar 13-pixel
        // cell); a requested cell height is kept exactly.
        tm.tmAscent = static_cast<int>(std::ceil(ascender * scale - 0.05));
        const int descent = static_cast<int>(std::ceil(descender * scale - 0.05));
        tm.tmHeight = height > 0 ? height : tm.tmAscent + descent;
        tm.tmAscent = std::min(tm.tmAscent, tm.tmHeight);
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
        m_emPixels = static_cast<int>(std::lround(em));
        const double hheaTotal =
            f->ascender - f->descender + (f->height - (f->ascender - f->descender));
        tm.tmExternalLeading =
            std::max(0, static_cast<int>(std::lround((hheaTotal - ascender - descender) * scale)));
    }
    tm.tmInternalLeading = std::max(0, tm.tmHeight - m_emPixels);
    measureAdvances();
    int total = 0, widest = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        total += m_advances[c];
    for (int c = 'a'; c <= 'z'; ++c)
        total += m_advances[c];
    for (int c = 0x20; c <= 0xFF; ++c)
        widest = std::max(widest, m_advances[c]);
    tm.tmAveCharWidth = (total + 26) / 52;
    tm.tmMaxCharWidth = widest;
    tm.tmOverhang = 0;
}

const std::string& RealFont::filePath() const {
    return m_face->path;
}

int RealFont::faceIndex() const {
    return m_face->index;
}

// Every character's advance from the face's own metrics (its horizontal metrics table),
// rounded to whole pixels, without loading any outline: a font's measures cost no rendering,
// and a glyph is drawn where these advances put it.
void RealFont::measureAdvances() {
    FT_Face f = m_face->face;
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        if (!f || !m_size) {
            m_advances[c] = builtinGlyph(ch, m_metrics.tmHeight, m_metrics.tmAscent).advance;
            continue;
        }
        FT_Activate_Size(static_cast<FT_Size>(m_size));
        FT_Fixed advance = 0; // 16.16 pixels
        if (FT_Get_Advance(f, glyphIndex(f, ch), FT_LOAD_NO_HINTING, &advance) != 0) advance = 0;
        m_advances[c] = static_cast<int>((advance + 0x8000) >> 16) + m_boldShift;
    }
}

RealFont::~RealFont() {
    // The size must go before the face that owns it; m_face is released only after this body has
    // run.
    if (m_size) FT_Done_Size(static_cast<FT_Size>(m_size));
}

const Glyph& RealFont::glyph(unsigned char c) {
    auto& slot = m_glyphs[c];
    // Each glyph has its own allocation, so a returned reference stays good while others are
    // added. A glyph that failed to load is kept too and not tried again.
    if (!slot) slot = std::make_unique<Glyph>(render(c));
    return *slot;
}

Glyph RealFont::render(unsigned char c) {
    FT_Face f = m_face->face;
    if (!f || !m_size) return builtinGlyph(c, m_metrics.tmHeight, m_metrics.tmAscent);
    Glyph g;
    g.advance = m_advances[c];
    FT_Activate_Size(static_cast<FT_Size>(m_size));
    const FT_Int32 flags = m_face->bold ? kBoldRenderFlags : kRenderFlags;
    if (FT_Load_Glyph(f, glyphIndex(f, c), flags) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = m_metrics.tmAscent - slot->bitmap_top;
    g.width = static_cast<int>(bm.width) + m_boldShift;
    g.height = static_cast<int>(bm.rows);
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    for (unsigned y = 0; y < bm.rows; ++y) {
        // Ink stays inside the character cell, so an opaque redraw of the cell erases it all.
        const int cellRow = g.top + static_cast<int>(y);
        if (cellRow < 0 || cellRow >= m_metrics.tmHeight) continue;
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        auto ink = [&](int x) {
            auto on = [&](int xx) {
                return xx >= 0 && xx < static_cast<int>(bm.width) &&
                       ((row[xx >> 3] >> (7 - (xx & 7))) & 1);
            };
            return on(x) || (m_boldShift && on(x - 1));
        };
        int x = 0;
        while (x < g.width) {
            if (!ink(x)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < g.width && ink(x))
                ++x;
            g.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(start),
                              static_cast<std::int16_t>(x)});
        }
    }
    return g;
}

std::shared_ptr<RealFont> FontObject::realized() {
    // The font is looked up once and kept, so later changes to logfont would go unnoticed.
    if (!m_font) m_font = Gdi().fonts->realize(logfont);
    return m_font;
}

// --- the engine -------------------------------------------------------------------------------

// Our own fontconfig configuration and FreeType library, made when the first face is
// looked for and released with the engine, so that nothing of them outlives the instance.
FontEngine::FontEngine() = default;

FontEngine::~FontEngine() {
    if (m_fontconfig) FcConfigDestroy(m_fontconfig);
}

std::shared_ptr<FontFace> FontEngine::findFace(const LOGFONT& request) {
    const Mapping m = mapFace(request);
    const bool bold = m.forceBold || request.lfWeight >= FW_SEMIBOLD;
    const bool italic = request.lfItalic != 0;
    const std::string key =
        std::to_string(static_cast<int>(m.kind)) + (bold ? "b" : "r") + (italic ? "i" : "");
    if (auto it = m_faces.find(key); it != m_faces.end()) return it->second;
    if (!m_library) {
        m_library = std::make_shared<FreeTypeLibrary>();
        m_fontconfig = FcInitLoadConfigAndFonts();
        if (m_fontconfig) m_installed = listInstalledFaces(m_fontconfig);
    }
    std::shared_ptr<FontFace> face;
    for (const char* family : {liberationFamily(m.kind), dejavuFamily(m.kind)}) {
        bool gotBold = false;
        std::string path = findFile(m_installed, family, bold, italic, gotBold);
        if (path.empty()) continue;
        auto candidate =
            std::make_shared<FontFace>(m_library, path, family, gotBold, m.kind == Kind::Mono);
        if (candidate->face) {
            face = candidate;
            break;
        }
    }
    if (!face) {
        if (!m_warned) {
            m_warned = true;
            std::fprintf(stderr, "w16: no scalable font found; install the Debian package "
                                 "fonts-liberation2 (drawing with a built-in font meanwhile)\n");
        }
        face = std::make_shared<FontFace>(m_library, std::string(), "System", bold,
                                          m.kind == Kind::Mono);
    }
    m_faces[key] = face;
    return face;
}

std::shared_ptr<RealFont> FontEngine::realize(const LOGFONT& request) {
    LOGFONT lf = request;
    // The weight is raised in the copy before anything uses it, so the face, the key and the
    // metrics all see the same bold request.
    if (mapFace(lf).forceBold && lf.lfWeight < FW_SEMIBOLD) lf.lfWeight = FW_BOLD;
    std::shared_ptr<FontFace> face = findFace(lf);
    // The key starts with the family that was found, not the name requested, so different names
    // that lead to the same face can share a font.
    const std::string key =
        requestKey(face->family, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0, lf.lfHeight) +
        (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "") +
        std::to_string(lf.lfPitchAndFamily);
    // An entry whose font has died can't be locked; the code then falls through and replaces it.
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        if (auto font = it->second.lock()) return font;
    auto font = std::make_shared<RealFont>(face, lf, lf.lfHeight);
    m_fonts[key] = font;
    // A small set of recently used fonts stays warm even when no handle holds it.
    if (m_keep.size() >= 32) m_keep.clear();
    // At 32 entries the whole set is dropped before this one is added. Fonts still held by a
    // FontObject survive that and are found again through m_fonts.
    m_keep[key] = font;
    return font;
}

} // namespace w16
