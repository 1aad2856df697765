// PDF output of printed documents: the file's objects and cross-reference table, images
// as deflated samples, and the document put together from its pages and fonts.
//
// A page is its content stream (text, paths and images as the printer recorded them,
// already deflated), the font resources it uses and its images. An image that holds only
// black and white is stored with one bit a pixel, any other as 8-bit RGB; both deflated
// with zlib (FlateDecode).
#pragma once

#include "gdi/rect.h"
#include "gdi/surface.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace w16 {

class PdfFontSet;

// The numbered objects of a file, written as they come, and its cross-reference table.
class PdfObjects {
  public:
    PdfObjects();
    int reserve() { return m_next++; }
    void object(int number, std::string_view body);
    // A stream: dictionary entries (without /Length) and the bytes as stored.
    void stream(int number, std::string_view dictionary, std::string_view data);
    // The finished file; every reserved number must have been written.
    std::string finish(int root, int info);

  private:
    void begin(int number);
    int m_next = 1;
    std::vector<std::size_t> m_offsets; // by number; 0: not written
    std::string m_out;
};

bool deflate(std::string_view in, int level, std::string& out);
// A number as PDF writes it: at most two decimals, no trailing zeros.
std::string pdfNumber(double v);
void appendPdfNumber(std::string& out, double v);
// A literal string: parentheses and backslashes escaped, other bytes octal.
std::string pdfLiteral(std::string_view text);

struct PdfImage {
    int width = 0;
    int height = 0;
    bool monochrome = false; // 1-bit DeviceGray (1 = white), else 8-bit DeviceRGB
    std::string deflated;    // the samples, zlib-compressed
};

// The part of the surface as an image; an empty image (width 0) when compression fails.
PdfImage encodeImage(const Surface& surface, const Rect& part);

struct PdfPage {
    std::string content;          // deflated
    std::set<int> fonts;          // font resources, F0, F1 ...
    std::vector<PdfImage> images; // Im0, Im1 ...
};

// A complete PDF file: pages of the given size in points (1/72 inch) with their fonts.
std::string buildPdf(const std::vector<PdfPage>& pages, PdfFontSet& fonts, double widthPt,
                     double heightPt, std::string_view title);

} // namespace w16
