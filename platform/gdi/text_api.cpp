// Fonts and text output: CreateFont, metrics and extents, TextOut, ExtTextOut, DrawText.
#include "gdi/drawing.h"
#include "gdi/font.h"
#include "gdi/gdi_state.h"
#include "gdi/page_record.h"
#include "gdi/text_log.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

using namespace w16;

namespace {

// Measures, places and paints strings in the font selected into a device context. The public calls
// check their arguments, and TextOut, ExtTextOut and DrawText all end in drawText, which applies
// alignment, fills backgrounds, paints glyphs and lines, and passes the result to the page
// recorder or the screen text log. DrawText first does its own splitting, tab, wrapping and
// mnemonic work and then hands over one finished line at a time. Measuring, painting and the
// recorded pen positions all step by advance plus extra spacing, or by dx if given, so a change to
// that rule must reach each of them.
int textWidth(RealFont& font, std::string_view text, int extra) {
    int w = 0;
    for (unsigned char c : text)
        w += font.advance(c) + extra;
    return w;
}

// Glyph ink straight into a colour surface when the whole run is inside one clip rectangle.
void drawGlyphs(Canvas& canvas, RealFont& font, std::string_view text, int x, int y, const int* dx,
                int extra, std::uint32_t colour) {
    const Pattern ink = Pattern::Solid(colour);
    const Region& clip = *canvas.clip;
    // Pixels are written directly only on a colour surface with a one-rectangle clip. Cutting that
    // rectangle to the surface bounds keeps the row writes below inside the surface's memory.
    const bool direct = !canvas.surface->isMono() && clip.isRectangle();
    const Rect clipRect = direct ? clip.rects()[0].intersected(canvas.surface->bounds()) : Rect{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(text[i]));
        const int gx = x + g.left, gy = y + g.top;
        // The test is made for each glyph, so in a string that crosses the clip edge the glyphs
        // wholly inside still take the short path and the others go through ropFill.
        if (direct && clipRect.contains(Rect::fromSize(gx, gy, g.width, g.height))) {
            for (const GlyphRun& r : g.runs)
                std::fill_n(canvas.surface->row32(gy + r.y) + gx + r.x0, r.x1 - r.x0, colour);
            // Direct writes bypass ropFill, so the touched area has to be extended here. A glyph
            // without runs, such as a space, changes no pixel and adds nothing.
            if (!g.runs.empty())
                canvas.touched = canvas.touched.united(Rect::fromSize(gx, gy, g.width, g.height));
        } else {
            for (const GlyphRun& r : g.runs)
                ropFill(canvas, {gx + r.x0, gy + r.y, gx + r.x1, gy + r.y + 1}, ink, 0xF0);
        }
        // A dx entry replaces the whole step, extra spacing included.
        x += dx ? dx[i] : g.advance + extra;
    }
}

// Where each character's pen stands, as drawGlyphs places them.
std::vector<int> penPositions(RealFont& font, std::string_view text, int x, const int* dx,
                              int extra) {
    // Each entry is the pen before its character is drawn: from x = 10 with advances 6 and 7 and
    // extra 1 the result is 10, 17. The pen after the last character is not returned.
    std::vector<int> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = x;
        x += dx ? dx[i] : font.advance(static_cast<unsigned char>(text[i])) + extra;
    }
    return out;
}

// rect and dx are borrowed from the caller for the length of one drawText call, and dx must hold
// an entry for each character. The defaults mean plain text: no rectangle, natural spacing and no
// underlined character.
struct TextOptions {
    UINT eto = 0;
    const RECT* rect = nullptr;
    const int* dx = nullptr;
    int underlineIndex = -1; // a mnemonic's character
};

// The heart of the text calls: the string with its top left cell corner at logical x, y
// (after alignment), opaque and clipped as asked.
BOOL drawText(HDC hdc, int x, int y, std::string_view text, const TextOptions& o) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (text.empty()) {
        // Only the opaque rectangle: no font is needed (a common way to fill a rectangle).
        if ((o.eto & ETO_OPAQUE) && o.rect) {
            Drawing d(*dc);
            if (d.canDraw()) {
                TextCall call;
                call.opaque = d.toSurface(Rect(*o.rect));
                call.background = d.value(dc->state.bkColor);
                call.clip = d.canvas.clip;
                ropFill(d.canvas, call.opaque, Pattern::Solid(call.background), 0xF0);
                recordText(d, call);
            }
        }
        // Empty text counts as success even when nothing was filled, and the current position
        // stays where it was.
        return TRUE;
    }
    // tm below refers into the font, so this shared pointer must stay alive until the end of the
    // function.
    std::shared_ptr<RealFont> font = dc->font();
    const TEXTMETRIC& tm = font->metrics();
    const DcState& st = dc->state;
    int width = 0;
    if (o.dx)
        for (std::size_t i = 0; i < text.size(); ++i)
            width += o.dx[i];
    else
        width = textWidth(*font, text, st.charExtra);
    const bool updateCp = st.textAlign & TA_UPDATECP;
    if (updateCp) {
        // From here on x and y are the current position; the caller's coordinates play no part,
        // not even in the logged reference point.
        x = st.position.x;
        y = st.position.y;
    }
    // TA_CENTER contains the TA_RIGHT bit, so it serves as the mask and the masked value is
    // compared as a whole; testing the TA_RIGHT bit alone would also match centred text. For x =
    // 60 and width 15, left is 53 centred, 45 right aligned and 60 otherwise.
    const UINT h = st.textAlign & TA_CENTER;
    int left = h == TA_CENTER ? x - width / 2 : h == TA_RIGHT ? x - width : x;
    // TA_BASELINE contains TA_BOTTOM in the same way. With y = 30, ascent 12 and height 16, top is
    // 18 for baseline, 14 for bottom and 30 for top alignment.
    const UINT v = st.textAlign & TA_BASELINE;
    int top = v == TA_BASELINE ? y - tm.tmAscent : v == TA_BOTTOM ? y - tm.tmHeight : y;
    // This comes before the canDraw check, so the position advances even where nothing can be
    // painted. Right aligned text leaves it at the left edge, ready for text that continues
    // leftwards.
    if (updateCp) dc->state.position.x = h == TA_RIGHT ? left : left + width;

    Drawing d(*dc);
    if (!d.canDraw()) return TRUE;
    // Declared outside the block because the canvas keeps a pointer to it until the last fill
    // below.
    Region clipped;
    if ((o.eto & ETO_CLIPPED) && o.rect) {
        // The clip is copied before it is narrowed, so the region the canvas pointed to stays
        // unchanged for later calls.
        clipped = *d.canvas.clip;
        clipped.intersect(d.toSurface(Rect(*o.rect)));
        d.canvas.clip = &clipped;
    }
    const std::uint32_t bk = d.value(st.bkColor), fg = d.value(st.textColor);
    TextCall call;
    call.background = bk;
    call.clip = d.canvas.clip;
    if ((o.eto & ETO_OPAQUE) && o.rect) {
        // The opaque rectangle is always limited to itself.
        Canvas opaque = d.canvas;
        call.opaque = d.toSurface(Rect(*o.rect));
        ropFill(opaque, call.opaque, Pattern::Solid(bk), 0xF0);
        // The fill ran on a copy of the canvas, so the area it touched has to be merged back or it
        // would be lost.
        d.canvas.touched = d.canvas.touched.united(opaque.touched);
    }
    // From here on the positions used for painting are surface coordinates; left and top were
    // still logical ones.
    Rect cell = d.toSurface(Rect::fromSize(left, top, width, tm.tmHeight));
    if (st.bkMode == OPAQUE && !text.empty()) {
        // A white background on a page still blank there changes no pixel.
        const PageRecorder* page = d.recorder();
        if (!page || bk != kXrgbWhite || !page->blank(cell))
            ropFill(d.canvas, cell, Pattern::Solid(bk), 0xF0);
        // The background is noted even if the fill was skipped, so the page record still knows
        // that the text was opaque.
        call.cellBackground = cell;
    }
    if (text.empty()) return TRUE;
    drawGlyphs(d.canvas, *font, text, cell.left, cell.top, o.dx, st.charExtra, fg);
    // The underline leaves one empty row below the baseline: with cell.top 30 and ascent 12 the
    // baseline is at 42 and the line fills row 43. A strike-out would be at 30 + 12 - 4 = 38.
    const int lineY = cell.top + tm.tmAscent + 1;
    if (font->underline()) call.lines.push_back({cell.left, lineY, cell.right, lineY + 1});
    if (font->strikeOut()) {
        const int sy = cell.top + tm.tmAscent - tm.tmAscent / 3;
        call.lines.push_back({cell.left, sy, cell.right, sy + 1});
    }
    if (o.underlineIndex >= 0 && o.underlineIndex < static_cast<int>(text.size())) {
        // The underline starts after the advances of the characters before it and is as wide as
        // its own character, without the extra space. It does not look at dx; DrawText, which sets
        // the index, leaves dx null.
        int ux = cell.left;
        for (int i = 0; i < o.underlineIndex; ++i)
            ux += font->advance(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])) +
                  st.charExtra;
        int uw = font->advance(
            static_cast<unsigned char>(text[static_cast<std::size_t>(o.underlineIndex)]));
        call.lines.push_back({ux, lineY, ux + uw, lineY + 1});
    }
    for (const Rect& line : call.lines)
        ropFill(d.canvas, line, Pattern::Solid(fg), 0xF0);
    if (d.recorder()) {
        call.text = {font,
                     text,
                     penPositions(*font, text, cell.left, o.dx, st.charExtra),
                     cell.top + tm.tmAscent,
                     fg,
                     cell};
        recordText(d, call);
    }
    if (dc->device->kind() == DeviceKind::Display) {
        // The log gets two points: the cell's corner after alignment, and this one, the reference
        // point the text was aligned to.
        const Rect ref = d.toSurface(Rect::fromSize(x, y, 1, 1));
        addTextRecord({hdc,
                       {cell.left, cell.top},
                       std::string(text),
                       st.textColor,
                       st.bkColor,
                       // An opaque rectangle puts the text on its background too.
                       st.bkMode == OPAQUE || ((o.eto & ETO_OPAQUE) && o.rect),
                       {ref.left, ref.top}});
    }
    return TRUE;
}

// A null pointer or a count of zero or less becomes an empty view. Otherwise the count is taken as
// it is, with no search for a terminator, so the caller must have that many characters.
std::string_view textOf(LPCSTR text, int count) {
    if (!text || count <= 0) return {};
    return {text, static_cast<std::size_t>(count)};
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    // Works on a copy, so forcing the terminator does not write to the caller's structure. A name
    // that fills the whole array loses its last character.
    LOGFONT lf = *font;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    // Heights of exactly 1000 and -1000 are still accepted; anything beyond gives no font and a
    // zero handle.
    if (lf.lfHeight < -1000 || lf.lfHeight > 1000) return 0;
    return addGdiObject(HandleKind::Font, std::make_unique<FontObject>(lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    // The array starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long name is
    // cut and still terminated. A null face leaves the name empty.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    DcObject* dc = findDC(hdc);
    if (!dc || !metrics) return FALSE;
    *metrics = dc->font()->metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
    DcObject* dc = findDC(hdc);
    if (!dc || !face || count <= 0) return 0;
    FontObject* f = findFont(dc->state.font);
    std::string name(f ? f->logfont.lfFaceName : "");
    // The name asked for when the font was created wins over the face it was mapped to. The real
    // face's name is used only when no name was given or no font object is found.
    if (name.empty()) name = dc->font()->faceName();
    // One place is kept for the terminator: "Arial" with count 5 gives "Aria" and a zero, and the
    // result is 5 because the terminator is counted.
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return static_cast<int>(n + 1);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    DcObject* dc = findDC(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
    std::shared_ptr<RealFont> font = dc->font();
    // The extra space counts after the last character too: advances 8 and 6 with extra 2 give 18.
    // A count of 0 gives width 0 but still the full cell height.
    size->cx = textWidth(*font, textOf(text, count), dc->state.charExtra);
    size->cy = font->metrics().tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE s;
    if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
    // Width goes in the low word and height in the high word, so a width above 65535 wraps. A
    // result of 0 means failure.
    return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy));
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
    DcObject* dc = findDC(hdc);
    if (!dc || !widths || first > last || last > 0xFF) return FALSE;
    std::shared_ptr<RealFont> font = dc->font();
    // widths must have room for last - first + 1 entries, and the extra spacing is not included.
    // The counter has to be wider than a character: an unsigned char could never exceed 255 and
    // the loop would not end.
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = font->advance(static_cast<unsigned char>(c));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || (count > 0 && !text)) return FALSE;
    return drawText(hdc, x, y, textOf(text, count), {});
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    // A null text with count 0 is let through, since that is a valid way to fill just the
    // rectangle.
    if (count > 0 && !text) return FALSE;
    TextOptions o;
    o.eto = options;
    o.rect = rect;
    o.dx = dx;
    return drawText(hdc, x, y, textOf(text, count), o);
}

// --- DrawText ---------------------------------------------------------------------------------

namespace {

// One line ready to draw: mnemonic markers are already gone from text, underline is an index into
// it or -1, and width includes the extra spacing.
struct Line {
    std::string text;
    int underline = -1;
    int width = 0;
};

// Removes mnemonic markers: "&x" underlines x, "&&" is a literal '&'.
std::string stripPrefix(std::string_view in, int& underline) {
    std::string out;
    underline = -1;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) {
            ++i;
            // The index is taken before the character is appended, so it refers to the output:
            // "Save &As" gives "Save As" and 5. With several markers the last one wins. "A&&B"
            // gives "A&B" and no underline.
            if (in[i] != '&') underline = static_cast<int>(out.size());
        } else if (in[i] == '&') {
            // A lone '&' at the end has nothing to mark and is dropped.
            continue;
        }
        out.push_back(in[i]);
    }
    return out;
}

std::string expandTabs(std::string_view in, RealFont& font, int tabWidth, int extra) {
    std::string out;
    int x = 0;
    for (char c : in) {
        if (c != '\t') {
            out.push_back(c);
            x += font.advance(static_cast<unsigned char>(c)) + extra;
            continue;
        }
        // At least 1, so that the loop below moves forward even if the font's space has no width.
        const int space = std::max(1, font.advance(' ') + extra);
        // The next stop is strictly to the right, so a tab standing on a stop moves a full tab
        // width. With stops every 40 and x = 45 the next is 80; spaces of 3 need 12 steps and end
        // at 81, as the last one may overshoot. A tab always gives at least one space.
        int next = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
        do {
            out.push_back(' ');
            x += space;
        } while (x < next);
    }
    return out;
}

// Splits a paragraph into lines no wider than maxWidth, breaking at spaces (a word that
// does not fit alone is broken where it must).
void wrap(const std::string& para, RealFont& font, int extra, int maxWidth,
          std::vector<std::string>& out) {
    std::size_t start = 0;
    while (start <= para.size()) {
        if (start == para.size()) {
            // An empty paragraph still gives one empty line, so blank lines keep their height.
            if (start == 0) out.emplace_back();
            return;
        }
        int w = 0;
        std::size_t i = start, lastSpace = std::string::npos;
        while (i < para.size()) {
            int cw = font.advance(static_cast<unsigned char>(para[i])) + extra;
            if (para[i] == ' ') lastSpace = i;
            // A space never ends a line, so one just past the limit is still noted as a break
            // point: with letters 10 wide and maxWidth 70, "one two three" gives "one two" and not
            // "one". The i > start test always takes at least one character, so even a tiny width
            // makes progress.
            if (w + cw > maxWidth && i > start && para[i] != ' ') break;
            w += cw;
            ++i;
        }
        if (i >= para.size()) {
            out.push_back(para.substr(start));
            return;
        }
        // Without a usable space the word is cut at i. With maxWidth 60 in the same example the
        // scan stops inside "two", goes back to the space at 3 and puts out "one".
        std::size_t end = lastSpace != std::string::npos && lastSpace > start ? lastSpace : i;
        std::string line = para.substr(start, end - start);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
        start = end;
        // The spaces at the break belong to neither line, and spaces that end the paragraph do not
        // start another one.
        while (start < para.size() && para[start] == ' ')
            ++start;
        if (start == para.size()) return;
    }
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DcObject* dc = findDC(hdc);
    if (!dc || !rect || !text) return 0;
    std::string_view all = count < 0 ? std::string_view(text)
                                     : std::string_view(text, static_cast<std::size_t>(count));
    std::shared_ptr<RealFont> font = dc->font();
    const TEXTMETRIC& tm = font->metrics();
    const int extra = dc->state.charExtra;
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int tabChars = (format & DT_TABSTOP) ? std::max(1, (format >> 8) & 0xFF) : 8;
    // Tab stops are counted in average character widths: the default of 8 with an average of 6
    // puts a stop every 48 pixels.
    const int tabWidth = tabChars * tm.tmAveCharWidth;
    const int rectWidth = rect->right - rect->left;

    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        // A single line is kept whole; carriage returns and line feeds in it stay as ordinary
        // characters.
        paragraphs.emplace_back(all);
    } else {
        std::string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            char c = all[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // A carriage return with a line feed after it is one break, so "a\r\nb" makes two
                // paragraphs and not three.
                if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            } else {
                cur.push_back(c);
            }
        }
        // Added even when empty, so text ending in a break has a blank last line and empty text
        // has one line.
        paragraphs.push_back(cur);
    }
    std::vector<Line> lines;
    for (const std::string& para : paragraphs) {
        std::string p = (format & DT_EXPANDTABS) ? expandTabs(para, *font, tabWidth, extra) : para;
        std::vector<std::string> pieces;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            wrap(p, *font, extra, std::max(1, rectWidth), pieces);
        else
            pieces.push_back(p);
        for (const std::string& piece : pieces) {
            Line l;
            // Markers are removed after wrapping, so the underline index counts from the start of
            // its own line and not of the paragraph.
            l.text = (format & DT_NOPREFIX) ? piece : stripPrefix(piece, l.underline);
            l.width = textWidth(*font, l.text, extra);
            lines.push_back(std::move(l));
        }
    }
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        // Only right and bottom change; the top left corner stays. The function returns before
        // anything is drawn.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // Vertical placement applies to a single line only; several lines start at the top whatever
    // the flags say.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - height) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - height;
    }
    const UINT savedAlign = dc->state.textAlign;
    // x and y are already final here. The context's own alignment would shift each line again, and
    // TA_UPDATECP would ignore them, so it is set aside until the loop is done.
    dc->state.textAlign = TA_LEFT | TA_TOP;
    for (const Line& l : lines) {
        int x = rect->left;
        // A width of 61 in a rectangle 100 wide starts 19 pixels in. A line wider than the
        // rectangle gets a negative offset and sticks out on both sides, where it is clipped
        // unless DT_NOCLIP is set.
        if (format & DT_CENTER)
            x = rect->left + (rectWidth - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        TextOptions o;
        o.eto = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
        o.rect = rect;
        o.underlineIndex = l.underline;
        drawText(hdc, x, y, l.text, o);
        y += lineHeight;
    }
    dc->state.textAlign = savedAlign;
    return y - rect->top;
}
