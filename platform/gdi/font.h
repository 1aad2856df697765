// Fonts: a LOGFONT request mapped to a real face and size, with its glyphs cached.
//
// The face mapper turns the platform's face names into installed scalable faces found
// with fontconfig (Liberation first, DejaVu as fallback); glyphs are rendered by FreeType
// in monochrome (no anti-aliasing) and kept as runs of ink per row, one cache per
// realised font, for the 8-bit Windows ANSI character set. Without any scalable font a
// small built-in bitmap font draws instead (and stderr says which package to install).
#pragma once

#include "gdi/objects.h"

#include <w16/gdi.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _FcConfig; // fontconfig's configuration

namespace w16 {

struct GlyphRun {
    std::int16_t y;  // row, from the top of the glyph's box
    std::int16_t x0; // first ink column, from the box's left
    std::int16_t x1; // one past the last
};

struct Glyph {
    int advance = 0; // pen movement in pixels
    int left = 0;    // box left relative to the pen position
    int top = 0;     // box top relative to the top of the character cell
    int width = 0;
    int height = 0;
    std::vector<GlyphRun> runs;
};

class FreeTypeLibrary;
class FontFace;

// A face file fontconfig knows, with what it says of the face.
struct InstalledFace {
    std::string family;
    std::string file;
    int weight = 0;  // fontconfig's scale (80 regular, 200 bold)
    int slant = 0;   // 0 upright
    int width = 100; // 100 normal
};

class RealFont {
  public:
    RealFont(std::shared_ptr<FontFace> face, const LOGFONT& request, int emPixels);
    ~RealFont();

    const TEXTMETRIC& metrics() const { return m_metrics; }
    const std::string& faceName() const { return m_faceName; }
    bool underline() const { return m_underline; }
    bool strikeOut() const { return m_strikeOut; }
    // The glyph of an ANSI character (rendered on first use).
    const Glyph& glyph(unsigned char c);
    // Its advance, known without rendering it.
    int advance(unsigned char c) const { return m_advances[c]; }
    // Where the outlines come from, for a device that embeds the font (the printer's
    // PDF): the file FreeType reads (empty for the built-in font), the face's index in
    // it, the size in pixels they are scaled to, and whether a missing bold is faked.
    const std::string& filePath() const;
    int faceIndex() const;
    double pixelSize() const { return m_pixelSize; }
    bool emboldened() const { return m_boldShift != 0; }

  private:
    void measureAdvances();
    Glyph render(unsigned char c);
    std::shared_ptr<FontFace> m_face;
    TEXTMETRIC m_metrics{};
    std::string m_faceName;
    int m_emPixels;
    double m_pixelSize = 0;
    void* m_size = nullptr; // FT_Size of this font
    int m_boldShift = 0;    // synthetic emboldening when the face has no bold
    bool m_underline = false;
    bool m_strikeOut = false;
    std::array<int, 256> m_advances{};
    std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

class FontEngine {
  public:
    FontEngine();
    ~FontEngine();
    // A realised font for the request; shared between equal requests. Never null.
    std::shared_ptr<RealFont> realize(const LOGFONT& request);

  private:
    std::shared_ptr<FontFace> findFace(const LOGFONT& request);
    std::shared_ptr<FreeTypeLibrary> m_library;
    ::_FcConfig* m_fontconfig = nullptr;
    std::vector<InstalledFace> m_installed; // listed once, when the first face is looked for
    std::map<std::string, std::shared_ptr<FontFace>> m_faces;
    std::map<std::string, std::weak_ptr<RealFont>> m_fonts;
    std::map<std::string, std::shared_ptr<RealFont>> m_keep; // stock-sized fonts stay warm
    bool m_warned = false;
};

class FontObject final : public GdiObject {
  public:
    explicit FontObject(const LOGFONT& lf) : logfont(lf) {}
    LOGFONT logfont;
    std::shared_ptr<RealFont> realized(); // realised on first use

  private:
    std::shared_ptr<RealFont> m_font;
};

FontObject* findFont(HFONT h);

// The Windows-1252 character's Unicode code point (undefined positions map to themselves).
char32_t unicodeFromAnsi(unsigned char c);

} // namespace w16
