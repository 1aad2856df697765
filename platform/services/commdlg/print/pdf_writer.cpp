// PDF output of printed pages.
#include "services/commdlg/print/pdf_writer.h"

#include <zlib.h>

#include <cstdio>

namespace w16 {

namespace {

// Turns page surfaces into compressed images and wraps them in a PDF with one full-page image per
// page. EncodePageImage packs a page to one bit per pixel when it holds nothing but black and
// white, else to three bytes, and deflates the result. BuildPdf then numbers the objects and
// writes them through a builder that notes where each begins, since the table at the end of a PDF
// lists byte offsets. The encoded images must therefore all be at hand before the document is
// built.
bool isBlackAndWhite(const Surface& page) {
    for (int y = 0; y < page.height(); ++y) {
        const std::uint32_t* row = page.row32(y);
        for (int x = 0; x < page.width(); ++x) {
            // The top byte carries no color and is masked off, so leftovers in it cannot turn a
            // text page into a color one.
            std::uint32_t v = row[x] & 0xFFFFFF;
            if (v != 0 && v != kXrgbWhite) return false;
        }
    }
    return true;
}

// Rows start on a byte boundary and a set bit is white, as DeviceGray reads one-bit samples. A
// width of 2550 takes (2550 + 7) / 8 = 319 bytes a row, the last two bits unused.
std::vector<std::uint8_t> packMonochrome(const Surface& page) {
    const std::size_t stride = (static_cast<std::size_t>(page.width()) + 7) / 8;
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(page.height()), 0);
    for (int y = 0; y < page.height(); ++y) {
        std::uint8_t* dst = out.data() + stride * static_cast<std::size_t>(y);
        if (page.isMono()) {
            // Rows of a mono surface are copied as they stand, so they must already have the
            // leftmost pixel in the high bit and 1 for white.
            const std::uint8_t* src = page.row(y);
            for (std::size_t i = 0; i < stride; ++i)
                dst[i] = src[i];
            continue;
        }
        const std::uint32_t* row = page.row32(y);
        // Pixel 10 goes to byte 1 as 0x80 >> 2 = 0x20. Whatever is not black becomes white, which
        // is right only because isBlackAndWhite has passed the page.
        for (int x = 0; x < page.width(); ++x)
            if (row[x] & 0xFFFFFF) dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
    return out;
}

// Writes red, green, blue with no padding between rows, as DeviceRGB samples are read; a Letter
// page at 2550 x 3300 comes to 25,245,000 bytes.
std::vector<std::uint8_t> packRgb(const Surface& page) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(page.width()) * page.height() * 3);
    for (int y = 0; y < page.height(); ++y) {
        const std::uint32_t* row = page.row32(y);
        for (int x = 0; x < page.width(); ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x]));
        }
    }
    return out;
}

bool deflateBytes(const std::vector<std::uint8_t>& in, int level, std::string& out) {
    // compressBound gives the worst case, so the output cannot run out of room. compress2 then
    // puts the real length in size, and the second resize cuts the string to it.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, in.data(),
                  static_cast<uLong>(in.size()), level) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

// A PDF literal string: parentheses and backslashes escaped, control bytes octal.
std::string literal(std::string_view text) {
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            // Three digits in each escape keep a digit that follows in the text from being read as
            // part of it: byte 233 becomes \351.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

// Appends the document to one string, in order. The numbers from 1 to the count given to the
// constructor must each be written once, in whatever order, before finish is called; a number
// above the count would write outside m_offsets.
class PdfBuilder {
  public:
    explicit PdfBuilder(std::size_t objects) : m_offsets(objects + 1, 0) {
        m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    }
    void object(int number, std::string_view body) {
        begin(number);
        m_out += body;
        m_out += "\nendobj\n";
    }
    void stream(int number, std::string_view dictionary, std::string_view data) {
        begin(number);
        m_out += "<< ";
        m_out += dictionary;
        // The length covers the data alone, not the line break added before endstream.
        m_out += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
        m_out += data;
        m_out += "\nendstream\nendobj\n";
    }
    std::string finish(int root, int info) {
        // Taken before the table is written, because startxref must point at the word xref.
        std::size_t xref = m_out.size();
        m_out += "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
        char line[32];
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            // Table entries are 20 bytes long, since readers find entry n by multiplying. Object
            // 1, written right after the 15-byte header, gets 0000000015.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", m_offsets[i]);
            m_out += line;
        }
        m_out += "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " +
                 std::to_string(root) + " 0 R /Info " + std::to_string(info) +
                 " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // Moves the text out, so the builder is spent after this call.
        return std::move(m_out);
    }

  private:
    void begin(int number) {
        // The offset is noted before the object's first byte is appended.
        m_offsets[static_cast<std::size_t>(number)] = m_out.size();
        m_out += std::to_string(number) + " 0 obj\n";
    }
    // Indexed by object number; entry 0 is the table's fixed free entry and holds no offset.
    std::vector<std::size_t> m_offsets;
    std::string m_out;
};

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

PdfImage EncodePageImage(const Surface& page) {
    PdfImage image;
    // isMono is asked first, so the 32-bit row scan is skipped for one-bit surfaces.
    const bool mono = page.isMono() || isBlackAndWhite(page);
    // Text pages compress hard anyway; photographs would make level 6 slow for little gain.
    const bool ok = mono ? deflateBytes(packMonochrome(page), 6, image.deflated)
                         : deflateBytes(packRgb(page), 1, image.deflated);
    // A failed compression returns a default image, not one with partly filled data.
    if (!ok) return {};
    image.width = page.width();
    image.height = page.height();
    image.monochrome = mono;
    return image;
}

std::string BuildPdf(const std::vector<PdfImage>& pages, double widthPt, double heightPt,
                     std::string_view title) {
    // Objects: 1 catalog, 2 page tree, 3 info, then per page: page, contents, image.
    const int first = 4;
    // Two pages make 3 + 3 * 2 = 9 objects: the first page has 4, 5 and 6, the second 7, 8 and 9.
    PdfBuilder pdf(3 + 3 * pages.size());
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page numbers are worked out ahead, as the page tree is written before the pages it points
    // to. The formula must match the one in the loop below.
    for (std::size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(first + 3 * static_cast<int>(i)) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) +
                      " >>");
    pdf.object(3, "<< /Title " + literal(title) + " /Producer (w16 printer) >>");
    const std::string w = number(widthPt), h = number(heightPt);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = first + 3 * static_cast<int>(i);
        const PdfImage& image = pages[i];
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
                             "] /Resources << /XObject << /Im0 " + std::to_string(page + 2) +
                             " 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
        // A PDF image fills a square one unit wide, so the matrix stretches it to the page: 612.00
        // by 792.00 for Letter. The pixel size plays no part in the placing.
        pdf.stream(page + 1, "", "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q");
        // The filter named here must fit the zlib data from deflateBytes, and the color space and
        // bit depth must fit the packing chosen, or the samples would be misread.
        pdf.stream(page + 2,
                   "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                       " /Height " + std::to_string(image.height) +
                       (image.monochrome ? " /ColorSpace /DeviceGray /BitsPerComponent 1"
                                         : " /ColorSpace /DeviceRGB /BitsPerComponent 8") +
                       " /Filter /FlateDecode",
                   image.deflated);
    }
    return pdf.finish(1, 3);
}

} // namespace w16
