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

#include <w16/codepage.h>

#include <algorithm>

namespace zephed {

namespace {

/* The length of the valid UTF-8 sequence at p (1 to 4), with its code point; 0 when the
   bytes there are not one (overlong forms, surrogates and values past U+10FFFF included). */
int Utf8Sequence(const unsigned char* p, std::size_t left, std::uint32_t& cp) {
    DWORD codePoint = 0;
    int len = w16_utf8_decode(reinterpret_cast<const char*>(p), left, &codePoint);
    cp = codePoint;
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
    DWORD cp = c;
    w16_ansi_to_unicode(c, W16_CP_LOSSLESS, &cp);
    return cp;
}

/* The byte of a character, 0 when the 8-bit set has none. */
unsigned char AnsiOf(std::uint32_t cp) {
    BYTE c = 0;
    return w16_unicode_to_ansi(cp, W16_CP_LOSSLESS, &c) ? c : 0;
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
        if (fUtf8) {
            char utf8[4];
            out.append(utf8, static_cast<std::size_t>(w16_utf8_encode(UnicodeOf(c), utf8)));
        } else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace zephed
