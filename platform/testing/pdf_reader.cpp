/*
 * Reads a PDF held in memory by searching its text for fixed spellings instead of parsing the full
 * syntax. ReadPdf goes from the last startxref to the cross-reference table, records the object
 * offsets, then follows references from the trailer to the catalog, the page tree and each page.
 * Objects are fetched through those offsets, so the table must be read first. A broken link gives
 * a reason and no partial result.
 */
#include <w16testing/pdf_reader.h>

#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Refers to the caller's bytes without copying them, so they must outlive it. Offsets hold in-use
// objects only; others are simply not found.
struct Reader {
    const std::string& bytes;
    std::map<int, std::size_t> offsets;
    std::string* why;

    // The false is there to be discarded: ReadPdf puts a comma after the call, so one return
    // statement stores the reason and yields nullopt.
    bool fail(const std::string& reason) {
        if (why) *why = reason;
        return false;
    }

    // The text of object n between "n 0 obj" and "endobj" (streams included).
    std::optional<std::string> object(int n) {
        auto it = offsets.find(n);
        if (it == offsets.end()) return std::nullopt;
        std::string head = std::to_string(n) + " 0 obj";
        // The offset must land exactly on the object's own header, such as "4 0 obj"; otherwise
        // the object counts as not found.
        if (bytes.compare(it->second, head.size(), head) != 0) return std::nullopt;
        std::size_t end = bytes.find("endobj", it->second);
        if (end == std::string::npos) return std::nullopt;
        return bytes.substr(it->second + head.size(), end - it->second - head.size());
    }

    // Returns a key's value as text. The blank or bracket required after the key keeps /Im1 from
    // matching /Im10. Arrays keep their brackets and names their slash; other values run to the
    // next slash, > or newline, so "/Root 1 0 R /Size 6" gives "1 0 R ".
    static std::optional<std::string> value(const std::string& dict, const std::string& key) {
        std::size_t at = dict.find(key + " ");
        if (at == std::string::npos) at = dict.find(key + "[");
        if (at == std::string::npos) return std::nullopt;
        std::size_t start = at + key.size();
        while (start < dict.size() && dict[start] == ' ')
            ++start;
        if (dict[start] == '[') return dict.substr(start, dict.find(']', start) - start + 1);
        if (dict[start] == '/') {
            std::size_t end = dict.find_first_of(" />\n", start + 1);
            return dict.substr(start, end - start);
        }
        std::size_t end = dict.find_first_of("/>\n", start);
        return dict.substr(start, end - start);
    }

    // A stream's bytes, inflated when it is deflated.
    std::optional<std::string> streamData(const std::string& obj) {
        std::size_t length = std::strtoul(value(obj, "/Length").value_or("0").c_str(), nullptr, 10);
        std::size_t data = obj.find("stream\n");
        // The data starts after "stream" and one line feed, 7 bytes in all. Its end comes from
        // /Length, since packed bytes may hold any sequence.
        if (data == std::string::npos || data + 7 + length > obj.size()) return std::nullopt;
        std::string packed = obj.substr(data + 7, length);
        if (obj.find("/FlateDecode") == std::string::npos) return packed;
        std::string out;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(packed.data());
        z.avail_in = static_cast<uInt>(packed.size());
        int rc = Z_OK;
        char buf[65536];
        // Each round adds at most 64 KB. On truncated input inflate ends with a buffer error
        // instead of Z_STREAM_END, so a partly inflated stream is never returned.
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = inflate(&z, Z_NO_FLUSH);
            out.append(buf, sizeof buf - z.avail_out);
        }
        inflateEnd(&z);
        if (rc != Z_STREAM_END) return std::nullopt;
        return out;
    }

    // The object number of a reference: from "5 0 R" atoi reads 5 and stops at the blank. A value
    // without " R" gives nullopt.
    static std::optional<int> ref(const std::string& dict, const std::string& key) {
        auto v = value(dict, key);
        if (!v || v->find(" R") == std::string::npos) return std::nullopt;
        return std::atoi(v->c_str());
    }
};

} // namespace

// A file that cannot be opened gives an empty string, which ReadPdf refuses as having no header.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<PdfFile> ReadPdf(const std::string& bytes, std::string* why) {
    Reader r{bytes, {}, why};
    PdfFile file;
    if (bytes.rfind("%PDF-", 0) != 0) return r.fail("no header"), std::nullopt;
    file.version = bytes.substr(5, 3);
    std::size_t sx = bytes.rfind("startxref");
    if (sx == std::string::npos) return r.fail("no startxref"), std::nullopt;
    std::size_t xref = std::strtoul(bytes.c_str() + sx + 9, nullptr, 10);
    if (bytes.compare(xref, 4, "xref") != 0) return r.fail("startxref misses xref"), std::nullopt;
    std::istringstream table(bytes.substr(xref + 4));
    int first = 0, n = 0;
    table >> first >> n;
    // Entries count up from first: after the header "0 6" they are objects 0 to 5. Free entries
    // are left out.
    for (int i = 0; i < n; ++i) {
        std::size_t off;
        int gen;
        std::string kind;
        table >> off >> gen >> kind;
        if (kind == "n") r.offsets[first + i] = off;
    }
    std::size_t trailer = bytes.find("trailer", xref);
    if (trailer == std::string::npos) return r.fail("no trailer"), std::nullopt;
    auto root = Reader::ref(bytes.substr(trailer), "/Root");
    auto catalog = root ? r.object(*root) : std::nullopt;
    if (!catalog) return r.fail("no catalog"), std::nullopt;
    auto pagesRef = Reader::ref(*catalog, "/Pages");
    auto pages = pagesRef ? r.object(*pagesRef) : std::nullopt;
    if (!pages || pages->find("/Type /Pages") == std::string::npos)
        return r.fail("no page tree"), std::nullopt;
    file.count = std::atoi(Reader::value(*pages, "/Count").value_or("-1").c_str());
    // With the opening bracket dropped, references are read as three words each. In "[3 0 R 5 0 R
    // ]" objects 3 and 5 are read, and the lone bracket ends the loop.
    std::istringstream kids(Reader::value(*pages, "/Kids").value_or("[]").substr(1));
    for (std::string num, gen, R; kids >> num >> gen >> R && R == "R";) {
        auto page = r.object(std::atoi(num.c_str()));
        if (!page || page->find("/Type /Page") == std::string::npos)
            return r.fail("kid is not a page"), std::nullopt;
        PdfPageRead read;
        read.mediaBox = Reader::value(*page, "/MediaBox").value_or("");
        auto contentRef = Reader::ref(*page, "/Contents");
        auto content = contentRef ? r.object(*contentRef) : std::nullopt;
        auto inflated = content ? r.streamData(*content) : std::nullopt;
        if (!inflated) return r.fail("page without a readable content stream"), std::nullopt;
        read.content = *inflated;
        // Resources: /ImN and /FN names followed by references.
        for (std::size_t at = page->find("/Im"); at != std::string::npos;
             at = page->find("/Im", at + 1)) {
            // Only a digit after /Im marks a resource name, which passes over /Image. From "/Im1 7
            // 0 R" come the key /Im1 and object 7.
            if (at + 3 >= page->size() ||
                !std::isdigit(static_cast<unsigned char>((*page)[at + 3])))
                continue;
            auto imRef = Reader::ref(page->substr(at), page->substr(at, page->find(' ', at) - at));
            auto im = imRef ? r.object(*imRef) : std::nullopt;
            if (!im || im->find("/Subtype /Image") == std::string::npos)
                return r.fail("image resource is not an image"), std::nullopt;
            PdfPageImage image;
            image.width = std::atoi(Reader::value(*im, "/Width").value_or("0").c_str());
            image.height = std::atoi(Reader::value(*im, "/Height").value_or("0").c_str());
            image.colorSpace = Reader::value(*im, "/ColorSpace").value_or("");
            image.bitsPerComponent =
                std::atoi(Reader::value(*im, "/BitsPerComponent").value_or("0").c_str());
            auto samples = r.streamData(*im);
            // Rows are packed without padding between them: at 1 bit a width of 10 takes (10 + 7)
            // / 8 = 2 bytes, at other depths three bytes a pixel, so 30.
            std::size_t rowBytes = image.bitsPerComponent == 1
                                       ? (static_cast<std::size_t>(image.width) + 7) / 8
                                       : static_cast<std::size_t>(image.width) * 3;
            if (!samples || samples->size() != rowBytes * static_cast<std::size_t>(image.height))
                return r.fail("image does not inflate to its size"), std::nullopt;
            image.samples = *samples;
            read.images.push_back(std::move(image));
        }
        for (std::size_t at = page->find("/F"); at != std::string::npos;
             at = page->find("/F", at + 1)) {
            // The digit test passes over /Font and other longer names that begin with /F.
            if (at + 2 >= page->size() ||
                !std::isdigit(static_cast<unsigned char>((*page)[at + 2])))
                continue;
            auto fontRef =
                Reader::ref(page->substr(at), page->substr(at, page->find(' ', at) - at));
            auto font = fontRef ? r.object(*fontRef) : std::nullopt;
            if (!font || font->find("/Type /Font") == std::string::npos)
                return r.fail("font resource is not a font"), std::nullopt;
            read.fonts.push_back(Reader::value(*font, "/BaseFont").value_or(""));
        }
        file.pages.push_back(std::move(read));
    }
    return file;
}
