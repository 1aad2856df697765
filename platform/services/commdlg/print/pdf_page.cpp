/*
 * Turns drawing calls into PDF operators appended to m_ops, and gathers the images and font
 * numbers the page needs in m_page. Colour, line width, font and render mode are remembered as
 * last written, so an operator is added only when the value changes; this holds only if each q and
 * Q outside place() goes through beginClip and endClip. Text leaves its BT block open for the next
 * text, so other drawing must call endText first. finish() closes the page, fills in the pictures
 * and resets everything but the shared font set and the transform.
 */
#include "services/commdlg/print/pdf_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace w16 {

namespace {

// Goes from the highest four bits to the lowest, keeping leading zeros: 0x1A becomes "001A".
void appendHex4(std::string& out, unsigned v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(v >> shift) & 0xF];
}

// The colour as PDF components: "r g b" or one grey value.
void appendColour(std::string& out, std::uint32_t xrgb, const char* rgbOp, const char* greyOp) {
    const unsigned r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
    // Equal components need one number instead of three: 0x808080 is written as 128 / 255 with the
    // grey operator.
    if (r == g && g == b) {
        appendPdfNumber(out, r / 255.0);
        out += ' ';
        out += greyOp;
    } else {
        for (unsigned c : {r, g, b}) {
            appendPdfNumber(out, c / 255.0);
            out += ' ';
        }
        out += rgbOp;
    }
    out += '\n';
}

// Curve control points are included; a Bézier curve stays within their hull, so the box may be too
// large but not too small. Rounding goes outward for the same reason.
Rect boundsOf(const VectorPath& path, double grow) {
    if (path.points().empty()) return {};
    double l = path.points()[0].x, t = path.points()[0].y, r = l, b = t;
    for (const VectorPath::Point& p : path.points()) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {static_cast<int>(std::floor(l - grow)), static_cast<int>(std::floor(t - grow)),
            static_cast<int>(std::ceil(r + grow)), static_cast<int>(std::ceil(b + grow))};
}

} // namespace

PdfPageContent::PdfPageContent(PdfFontSet& fonts, int dpi, double sheetHeightPt, POINT offset)
    : m_fonts(fonts) {
    // At 300 dpi a pixel is 0.24 points. The negative y scale turns the page over, as PDF counts
    // upward from the bottom: on a 792-point sheet with offset (75, 75), pixel (0, 0) lands at 18,
    // 774.
    const double s = 72.0 / dpi;
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.6g", s);
    m_prefix = std::string(scale) + " 0 0 -" + scale + " " + pdfNumber(offset.x * s) + " " +
               pdfNumber(sheetHeightPt - offset.y * s) + " cm\n";
}

void PdfPageContent::endText() {
    if (!m_inText) return;
    m_ops += "ET\n";
    m_inText = false;
}

void PdfPageContent::beginClip(const Region& clip, const Rect& bounds) {
    // q is not allowed inside a text block, so the block has to be closed before the state is
    // saved.
    endText();
    m_ops += "q\n";
    bool any = false;
    for (const Rect& r : clip.rects()) {
        if (!r.intersects(bounds)) continue;
        n(r.left), n(r.top), n(r.width()), n(r.height());
        m_ops += "re\n";
        any = true;
    }
    // With no rectangle in reach, an empty one makes the clip hide everything; W needs a path to
    // work on.
    if (!any) m_ops += "0 0 0 0 re\n";
    m_ops += "W n\n";
    m_clipped = true;
}

void PdfPageContent::endClip() {
    if (!m_clipped) return;
    endText();
    m_ops += "Q\n";
    m_clipped = false;
    // What the clip's q saved comes back; what was set inside is forgotten.
    m_fill.reset();
    m_stroke.reset();
    m_width.reset();
    m_font = -1;
    // -1 equals neither mode used by text(), so the next text writes its mode again.
    m_renderMode = -1;
}

void PdfPageContent::fillColour(std::uint32_t xrgb) {
    // An unknown colour compares unequal to any value, so it is always written.
    if (m_fill == xrgb) return;
    appendColour(m_ops, xrgb, "rg", "g");
    m_fill = xrgb;
}

void PdfPageContent::strokeColour(std::uint32_t xrgb) {
    if (m_stroke == xrgb) return;
    appendColour(m_ops, xrgb, "RG", "G");
    m_stroke = xrgb;
}

bool PdfPageContent::text(const Region& clip, const RecordedText& t) {
    const int r = m_fonts.resource(*t.font);
    // Both tests come before any output, so on false the content is unchanged and the caller can
    // draw the text another way.
    if (r < 0 || t.penX.size() != t.text.size()) return false;
    const double size = m_fonts.size(r);
    // Outlines may reach a little beyond the character cells.
    const int slack = static_cast<int>(std::ceil(size / 2));
    const Rect bounds{t.bounds.left - slack, t.bounds.top, t.bounds.right + slack, t.bounds.bottom};
    const bool clipped = !clip.containsRect(bounds);
    if (clipped) beginClip(clip, bounds);
    if (!m_inText) {
        m_ops += "BT\n";
        m_inText = true;
    }
    if (m_font != r) {
        m_ops += "/F" + std::to_string(r) + " ";
        n(size);
        m_ops += "Tf\n";
        m_font = r;
    }
    fillColour(t.colour);
    // A face without its bold is made bold as the screen does: a pixel wider.
    const int mode = m_fonts.emboldened(r) ? 2 : 0;
    // Mode 2 fills and then strokes each outline, so the stroke needs the text's colour too and a
    // width of one pixel.
    if (mode == 2) {
        strokeColour(t.colour);
        if (m_width != 1.0) {
            m_ops += "1 w\n";
            m_width = 1.0;
        }
    }
    if (m_renderMode != mode) {
        m_ops += std::to_string(mode) + " Tr\n";
        m_renderMode = mode;
    }
    // The page transform has y pointing down, which would draw glyphs upside down; the -1 turns
    // them upright again around the baseline.
    m_ops += "1 0 0 -1 ";
    n(t.penX[0]);
    n(t.baseline);
    m_ops += "Tm\n[<";
    // x follows where a PDF reader's pen stands after each glyph, so that it can be compared with
    // the recorded positions.
    double x = t.penX[0];
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const auto c = static_cast<unsigned char>(t.text[i]);
        const std::uint16_t code = m_fonts.code(r, c, t.font->advance(c));
        // Where the layout put the character, when the font's width did not bring it there.
        const double shift = t.penX[i] - x;
        // Numbers in a TJ array are thousandths of the size and move the pen back, hence the
        // minus: 2 pixels to the right at size 20 is -100. The tolerance ignores the tiny
        // differences left by rounded widths.
        if (std::abs(shift) > 0.01) {
            m_ops += "> ";
            appendPdfNumber(m_ops, -shift * 1000 / size);
            m_ops += " <";
        }
        appendHex4(m_ops, code);
        x = t.penX[i] + m_fonts.advance(r, code);
    }
    m_ops += ">] TJ\n";
    if (clipped) endClip();
    m_page.fonts.insert(r);
    return true;
}

void PdfPageContent::path(const Region& clip, const VectorPath& path, const PathPaint& paint) {
    if (path.empty() || (!paint.fill && !paint.stroke)) return;
    endText();
    // A stroke reaches beyond the points, so the bounds grow by its whole width; a fill needs no
    // margin.
    const bool clipped = !clip.containsRect(boundsOf(path, paint.stroke ? paint.width : 0));
    if (clipped) beginClip(clip, boundsOf(path, paint.stroke ? paint.width : 0));
    // Colours, width and dashes must all be set before the first point, as PDF allows no such
    // operators between building a path and painting it.
    if (paint.fill) fillColour(*paint.fill);
    if (paint.stroke) {
        strokeColour(*paint.stroke);
        if (m_width != paint.width) {
            n(paint.width);
            m_ops += "w\n";
            m_width = paint.width;
        }
        if (paint.stamped) m_ops += "2 J 1 j\n";
        if (!paint.dashes.empty()) {
            m_ops += '[';
            for (std::size_t i = 0; i < paint.dashes.size(); ++i) {
                if (i) m_ops += ' ';
                appendPdfNumber(m_ops, paint.dashes[i]);
            }
            m_ops += "] 0 d\n";
        }
    }
    // p walks the points alongside the verbs: a move or line uses one, a curve three and a close
    // none.
    std::size_t p = 0;
    const auto& pts = path.points();
    for (VectorPath::Verb v : path.verbs()) {
        switch (v) {
        case VectorPath::Verb::Move:
        case VectorPath::Verb::Line:
            n(pts[p].x), n(pts[p].y);
            m_ops += v == VectorPath::Verb::Move ? "m\n" : "l\n";
            p += 1;
            break;
        case VectorPath::Verb::Curve:
            for (int k = 0; k < 3; ++k)
                n(pts[p + k].x), n(pts[p + k].y);
            m_ops += "c\n";
            p += 3;
            break;
        case VectorPath::Verb::Close:
            m_ops += "h\n";
            break;
        }
    }
    if (paint.fill && paint.stroke)
        m_ops += paint.evenOdd ? "B*\n" : "B\n";
    else if (paint.fill)
        m_ops += paint.evenOdd ? "f*\n" : "f\n";
    else
        m_ops += "S\n";
    // Caps, joins and dashes are not remembered in any field, so they go back to the PDF defaults
    // at once, or later strokes would inherit them.
    if (paint.stroke && paint.stamped) m_ops += "0 J 0 j\n";
    if (paint.stroke && !paint.dashes.empty()) m_ops += "[] 0 d\n";
    if (clipped) endClip();
}

// An image fills the unit square with its top at y = 1. For a rectangle 100 by 50 with left 10 and
// bottom 80 the matrix is 100 0 0 -50 10 80, which puts the top at y = 30. The q and Q here keep
// that matrix from later drawing and change no remembered state.
void PdfPageContent::place(int image, const Rect& dest) {
    m_ops += "q ";
    n(dest.width());
    m_ops += "0 0 ";
    n(-dest.height());
    n(dest.left);
    n(dest.bottom);
    m_ops += "cm /Im" + std::to_string(image) + " Do Q\n";
}

void PdfPageContent::image(const Region& clip, const Rect& dest, const Surface& pixels) {
    if (dest.isEmpty()) return;
    // Encoding comes first so that an image that yields nothing leaves no operators behind.
    PdfImage encoded = encodeImage(pixels, pixels.bounds());
    if (encoded.width == 0) return;
    endText();
    const bool clipped = !clip.containsRect(dest);
    if (clipped) beginClip(clip, dest);
    m_page.images.push_back(std::move(encoded));
    place(static_cast<int>(m_page.images.size() - 1), dest);
    if (clipped) endClip();
}

void PdfPageContent::picture(const Rect& rect) {
    if (rect.isEmpty()) return;
    endText();
    const auto key = std::make_tuple(rect.left, rect.top, rect.right, rect.bottom);
    // A rectangle asked for again reuses its image, since both would be cut from the same finished
    // bitmap.
    auto [it, added] = m_pictureAt.emplace(key, static_cast<int>(m_page.images.size()));
    if (added) {
        // The empty entry holds the index that the content already refers to; finish() fills it
        // in.
        m_page.images.emplace_back();
        m_pictures.emplace_back(it->second, rect);
    }
    place(it->second, rect);
}

PdfPage PdfPageContent::finish(const Surface& bitmap) {
    endText();
    for (const auto& [index, rect] : m_pictures) {
        PdfImage& image = m_page.images[static_cast<std::size_t>(index)];
        image = encodeImage(bitmap, rect);
        if (image.width == 0) { // an empty picture rather than a broken page
            image.width = image.height = 1;
            image.monochrome = true;
            deflate(std::string(1, '\xFF'), 6, image.deflated);
        }
    }
    PdfPage page = std::move(m_page);
    // The transform is added only here, so m_ops stays empty on an unused page and empty() can
    // rely on it.
    deflate(m_prefix + m_ops, 6, page.content);
    m_page = PdfPage{};
    m_ops.clear();
    m_pictures.clear();
    m_pictureAt.clear();
    m_fill.reset();
    m_stroke.reset();
    m_width.reset();
    m_font = -1;
    // A new content stream starts in mode 0, so plain text needs no Tr; colours and width start
    // unknown and are written on first use.
    m_renderMode = 0;
    m_inText = false;
    m_clipped = false;
    return page;
}

} // namespace w16
