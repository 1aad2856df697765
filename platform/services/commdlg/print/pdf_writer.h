// PDF output of printed pages: one compressed image per page.
//
// A page that holds only black and white is stored as a 1-bit grey image (the usual
// printed text page, about a megabyte before compression at 300 dpi); any other page as
// 8-bit RGB. Images are deflated with zlib (FlateDecode) and placed to fill the page.
#pragma once

#include "gdi/surface.h"

#include <string>
#include <string_view>
#include <vector>

namespace w16 {

struct PdfImage {
    int width = 0;
    int height = 0;
    bool monochrome = false; // 1-bit DeviceGray (1 = white), else 8-bit DeviceRGB
    std::string deflated;    // the image samples, zlib-compressed
};

// The surface as a page image; an empty image (width 0) when compression fails.
PdfImage EncodePageImage(const Surface& page);

// A complete PDF file: each image fills one page of the given size in points (1/72 inch).
std::string BuildPdf(const std::vector<PdfImage>& pages, double widthPt, double heightPt,
                     std::string_view title);

} // namespace w16
