/* A document file's bytes to the edit control's text and back.
 *
 * The edit control holds Windows-1252 text with CR LF line breaks. Files on Linux are
 * mostly UTF-8 with LF line breaks, so a file is read in the form it was written and
 * written back in that form: valid UTF-8 with characters beyond ASCII stays UTF-8, any
 * other text with bytes beyond ASCII is the old 8-bit set, and the line breaks the file
 * mostly uses are the ones it keeps (a break of the other kind stays a character of its
 * line), so every byte the control can hold comes back as it was. A pure ASCII file, and
 * a new document, are UTF-8 with LF, as the rest of the system writes them. */
#include "zephed.h"

#include "user/ansi.h"

#include <algorithm>

namespace zephed {

namespace {

/* The length of the valid UTF-8 sequence at p (1 to 4), with its code point; 0 when the
   bytes there are not one (overlong forms, surrogates and values past U+10FFFF included). */
int Utf8Sequence(const unsigned char* p, std::size_t left, std::uint32_t& cp) {
    unsigned char b = p[0];
    int len = b < 0x80             ? 1
              : (b & 0xE0) == 0xC0 ? 2
              : (b & 0xF0) == 0xE0 ? 3
              : (b & 0xF8) == 0xF0 ? 4
                                   : 0;
    if (len == 0 || static_cast<std::size_t>(len) > left) return 0;
    cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

/* True when the bytes are valid UTF-8 and hold at least one character beyond ASCII. */
bool IsUtf8Text(const unsigned char* p, std::size_t n) {
    bool beyondAscii = false;
    for (std::size_t i = 0; i < n;) {
        std::uint32_t cp;
        int len = Utf8Sequence(p + i, n - i, cp);
        if (len == 0) return false;
        beyondAscii |= len > 1;
        i += static_cast<std::size_t>(len);
    }
    return beyondAscii;
}

/* Windows-1252 keeps its five unassigned codes as the C1 controls of the same number,
   so every byte the control may hold has a UTF-8 form and comes back unchanged. */
std::uint32_t UnicodeOf(unsigned char c) {
    std::uint32_t cp = w16::unicodeFromAnsi(c);
    return cp == 0xFFFD ? c : cp;
}

unsigned char AnsiOf(std::uint32_t cp) {
    if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D)
        return static_cast<unsigned char>(cp);
    return cp == 0 ? 0 : w16::ansiFromUnicode(cp);
}

} // namespace

DOCUMENT DecodeDocument(const char* bytes, std::size_t n) {
    DOCUMENT doc = {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    // Earlier versions wrote the text's terminating zero after it.
    while (n > 0 && p[n - 1] == 0)
        --n;
    doc.fUtf8 = IsUtf8Text(p, n) || std::all_of(p, p + n, [](unsigned char c) { return c < 0x80; });
    std::size_t crlf = 0, lf = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == '\n') ++(i > 0 && p[i - 1] == '\r' ? crlf : lf);
    doc.fLfLines = lf >= crlf; // no line break at all: the system's own form
    doc.text.reserve(n + lf);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t cp = p[i];
        int len = 1;
        if (doc.fUtf8) len = std::max(1, Utf8Sequence(p + i, n - i, cp));
        i += static_cast<std::size_t>(len);
        if (cp == '\n' && doc.fLfLines) {
            // The control breaks lines only at CR LF. A CR before the LF is a character
            // of the line, so that the file is written back byte for byte.
            doc.text += "\r\n";
            continue;
        }
        unsigned char c = doc.fUtf8 ? AnsiOf(cp) : static_cast<unsigned char>(cp);
        if (c == 0) {
            // A zero ends the control's text and a character beyond the 8-bit set has
            // no place in it: each is kept as a question mark, and counted.
            ++doc.nLost;
            c = '?';
        }
        doc.text += static_cast<char>(c);
    }
    return doc;
}

std::string EncodeDocument(const char* text, std::size_t n, BOOL fUtf8, BOOL fLfLines) {
    std::string out;
    out.reserve(fUtf8 ? n + n / 2 : n);
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (fLfLines && c == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
        if (fUtf8)
            w16::appendUtf8(out, UnicodeOf(c));
        else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace zephed
