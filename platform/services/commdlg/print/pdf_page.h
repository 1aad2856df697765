// One printed page as PDF content: the recorded drawing calls turned into the page's
// content stream in the order they came, in page pixels (y down) under one transform to
// points on the sheet.
//
// Pictures of the page's own pixels (the drawing calls that only pixels express) are
// cut from the finished page bitmap when the page ends; everything drawn afterwards on
// the same spot is in that bitmap too, so the result looks the same.
#pragma once

#include "gdi/page_recorder.h"
#include "services/commdlg/print/pdf_fonts.h"
#include "services/commdlg/print/pdf_writer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace w16 {

class PdfPageContent {
  public:
    // Page pixels at dpi; the pixel (0, 0) at offset (pixels) from the sheet's top left.
    PdfPageContent(PdfFontSet& fonts, int dpi, double sheetHeightPt, POINT offset);

    bool text(const Region& clip, const RecordedText& text);
    void path(const Region& clip, const VectorPath& path, const PathPaint& paint);
    void image(const Region& clip, const Rect& dest, const Surface& pixels);
    // A picture of the page's own pixels over the rectangle.
    void picture(const Rect& rect);

    bool empty() const { return m_ops.empty(); }
    // The page, its pictures cut from the finished bitmap; the content starts afresh.
    PdfPage finish(const Surface& bitmap);

  private:
    void beginClip(const Region& clip, const Rect& bounds);
    void endClip();
    void endText();
    void fillColour(std::uint32_t xrgb);
    void strokeColour(std::uint32_t xrgb);
    void place(int image, const Rect& dest);
    void n(double v) {
        appendPdfNumber(m_ops, v);
        m_ops += ' ';
    }

    PdfFontSet& m_fonts;
    std::string m_prefix; // the transform to sheet points
    std::string m_ops;
    PdfPage m_page;
    std::vector<std::pair<int, Rect>> m_pictures; // image index, rectangle
    std::map<std::tuple<int, int, int, int>, int> m_pictureAt;
    bool m_clipped = false;
    bool m_inText = false;
    // The graphics state as written so far (nullopt: unknown).
    std::optional<std::uint32_t> m_fill, m_stroke;
    std::optional<double> m_width;
    int m_font = -1;
    int m_renderMode = 0;
};

} // namespace w16
