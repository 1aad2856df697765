/*
 * Turns finished pages into the bytes of one PDF file held in memory. buildPdf drives the work: it
 * reserves object numbers, lets the font set write its objects, then writes the pages with their
 * content and images, and finally the page tree. PdfObjects appends to a single string and notes
 * where an object starts, so finish can write the cross-reference table from those offsets.
 * encodeImage works earlier, while pages are recorded: it packs surface pixels into samples and
 * compresses them, and buildPdf copies the result in unchanged.
 */
#include "services/commdlg/print/pdf_writer.h"

#include "services/commdlg/print/pdf_fonts.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace w16 {

// The second header line is a PDF comment of bytes above 127, which makes transfer tools treat the
// file as binary.
PdfObjects::PdfObjects() : m_out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {}

// The offset is taken before the "N 0 obj" line is appended, because the table must point at that
// line. The file header is already in m_out, so a real offset is never 0 and 0 can mark an
// unwritten number. Numbers may arrive in any order; the table grows to fit.
void PdfObjects::begin(int number) {
    const auto n = static_cast<std::size_t>(number);
    if (m_offsets.size() <= n) m_offsets.resize(n + 1, 0);
    m_offsets[n] = m_out.size();
    m_out += std::to_string(number) + " 0 obj\n";
}

void PdfObjects::object(int number, std::string_view body) {
    begin(number);
    m_out += body;
    m_out += "\nendobj\n";
}

void PdfObjects::stream(int number, std::string_view dictionary, std::string_view data) {
    begin(number);
    m_out += "<< ";
    m_out += dictionary;
    m_out += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    m_out += data;
    m_out += "\nendstream\nendobj\n";
}

std::string PdfObjects::finish(int root, int info) {
    // Sizing the table to m_next makes /Size the highest reserved number plus one, even if the
    // last numbers were not written last.
    m_offsets.resize(static_cast<std::size_t>(m_next), 0);
    const std::size_t xref = m_out.size();
    m_out += "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        // Readers find an entry by multiplication, so it must be exactly 20 bytes: ten digits, a
        // space, five digits, a space, the letter, a space and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", m_offsets[i]);
        m_out += line;
    }
    m_out += "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " +
             std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    // Moving the buffer out avoids copying a large document, but leaves this object used up.
    return std::move(m_out);
}

// compressBound gives the worst case, so compress2 has room for input that does not shrink; size
// then comes back as the real length. The input must not view the output string, which is resized
// first. After a false return the output holds nothing usable.
bool deflate(std::string_view in, int level, std::string& out) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                  level) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

void appendPdfNumber(std::string& out, double v) {
    // Rounding to whole hundredths first keeps the rest in integers: 12.5 becomes 1250 and prints
    // "12.5", 3.07 becomes 307 and prints "3.07". A tiny negative such as -0.001 rounds to 0
    // before the sign test, so "-0" never appears.
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, hundredths / 100).ptr;
    out.append(buf, end);
    if (const long long frac = hundredths % 100) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10) out += static_cast<char>('0' + frac % 10);
    }
}

std::string pdfNumber(double v) {
    std::string s;
    appendPdfNumber(s, v);
    return s;
}

std::string pdfLiteral(std::string_view text) {
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            // Three octal digits are written even for small values, so a digit that follows in the
            // text is not read as part of the escape. Byte 0xE9 becomes \351.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

namespace {

// Tests whether one bit a pixel loses nothing. The top byte of a 32-bit pixel is masked off since
// it carries no colour, and the first coloured or grey pixel ends the scan.
bool isBlackAndWhite(const Surface& s, const Rect& part) {
    if (s.isMono()) return true;
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint32_t* row = s.row32(y);
        for (int x = part.left; x < part.right; ++x) {
            const std::uint32_t v = row[x] & 0xFFFFFF;
            if (v != 0 && v != kXrgbWhite) return false;
        }
    }
    return true;
}

std::string packMonochrome(const Surface& s, const Rect& part) {
    // Rows are padded to whole bytes, as PDF expects: a width of 10 gives (10 + 7) / 8 = 2 bytes.
    const std::size_t stride = (static_cast<std::size_t>(part.width()) + 7) / 8;
    std::string out(stride * static_cast<std::size_t>(part.height()), '\0');
    for (int y = part.top; y < part.bottom; ++y) {
        auto* dst = reinterpret_cast<std::uint8_t*>(out.data()) +
                    stride * static_cast<std::size_t>(y - part.top);
        for (int x = part.left; x < part.right; ++x) {
            // Any nonzero colour counts as white here, which is right only after isBlackAndWhite
            // has accepted the same rectangle.
            const bool white = s.isMono() ? s.monoBit(x, y) : (s.row32(y)[x] & 0xFFFFFF) != 0;
            const int i = x - part.left;
            // The leftmost pixel is the highest bit. Pixel 9 of a row lands in byte 1 with mask
            // 0x80 >> 1 = 0x40. Black needs no write because the buffer starts as zeros.
            if (white) dst[i >> 3] |= static_cast<std::uint8_t>(0x80 >> (i & 7));
        }
    }
    return out;
}

// Needs a 32-bit surface; encodeImage sends mono ones to packMonochrome. Samples go out as red,
// green, blue with no padding between rows.
std::string packRgb(const Surface& s, const Rect& part) {
    std::string out;
    out.reserve(static_cast<std::size_t>(part.width()) * part.height() * 3);
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint32_t* row = s.row32(y);
        for (int x = part.left; x < part.right; ++x) {
            out += static_cast<char>(row[x] >> 16);
            out += static_cast<char>(row[x] >> 8);
            out += static_cast<char>(row[x]);
        }
    }
    return out;
}

} // namespace

PdfImage encodeImage(const Surface& surface, const Rect& wanted) {
    // Clipping keeps the pixel loops inside the surface. A rectangle wholly outside also gives the
    // empty image of width 0.
    const Rect part = wanted.intersected(surface.bounds());
    if (part.isEmpty()) return {};
    PdfImage image;
    const bool mono = isBlackAndWhite(surface, part);
    // Black and white compresses hard anyway; photographs would make level 6 slow for
    // little gain.
    const bool ok = mono ? deflate(packMonochrome(surface, part), 6, image.deflated)
                         : deflate(packRgb(surface, part), 1, image.deflated);
    if (!ok) return {};
    image.width = part.width();
    image.height = part.height();
    image.monochrome = mono;
    return image;
}

std::string buildPdf(const std::vector<PdfPage>& pages, PdfFontSet& fonts, double widthPt,
                     double heightPt, std::string_view title) {
    PdfObjects pdf;
    // The numbers come first because objects refer to each other before they are written: here
    // catalog is 1, tree 2 and info 3.
    const int catalog = pdf.reserve(), tree = pdf.reserve(), info = pdf.reserve();
    pdf.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.object(info, "<< /Title " + pdfLiteral(title) + " /Producer (w16 printer) >>");
    // The fonts are written once and shared by the pages. The position in this vector is the
    // number in the resource name, so F2 refers to the object in fontObjects[2]; an entry of 0 is
    // left out of a page's font list.
    const std::vector<int> fontObjects = fonts.write(pdf);
    const std::string box = "[0 0 " + pdfNumber(widthPt) + " " + pdfNumber(heightPt) + "]";
    std::string kids;
    for (const PdfPage& page : pages) {
        const int number = pdf.reserve(), content = pdf.reserve();
        kids += std::to_string(number) + " 0 R ";
        std::string resources = "/ProcSet [/PDF /Text /ImageB /ImageC]";
        std::string fontList;
        for (int f : page.fonts)
            if (f >= 0 && static_cast<std::size_t>(f) < fontObjects.size() && fontObjects[f])
                fontList +=
                    "/F" + std::to_string(f) + " " + std::to_string(fontObjects[f]) + " 0 R ";
        if (!fontList.empty()) resources += " /Font << " + fontList + ">>";
        std::string imageList;
        std::vector<int> imageObjects;
        for (std::size_t i = 0; i < page.images.size(); ++i) {
            // Image numbers are needed in the page's resources before the image streams exist, so
            // they are kept here for the second loop, which must run in the same order.
            imageObjects.push_back(pdf.reserve());
            imageList +=
                "/Im" + std::to_string(i) + " " + std::to_string(imageObjects.back()) + " 0 R ";
        }
        if (!imageList.empty()) resources += " /XObject << " + imageList + ">>";
        pdf.object(number, "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox " +
                               box + " /Resources << " + resources + " >> /Contents " +
                               std::to_string(content) + " 0 R >>");
        pdf.stream(content, "/Filter /FlateDecode", page.content);
        for (std::size_t i = 0; i < page.images.size(); ++i) {
            const PdfImage& image = page.images[i];
            pdf.stream(imageObjects[i],
                       "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                           " /Height " + std::to_string(image.height) +
                           (image.monochrome ? " /ColorSpace /DeviceGray /BitsPerComponent 1"
                                             : " /ColorSpace /DeviceRGB /BitsPerComponent 8") +
                           " /Filter /FlateDecode",
                       image.deflated);
        }
    }
    // The tree comes last because its /Kids list is complete only after the page loop; its number
    // was already used as /Parent.
    pdf.object(tree, "<< /Type /Pages /Kids [ " + kids + "] /Count " +
                         std::to_string(pages.size()) + " >>");
    return pdf.finish(catalog, info);
}

} // namespace w16
