// The public calls of the character set codec: thin, over kernel/cp1252.
#include <w16/codepage.h>

#include "kernel/cp1252.h"

#include <algorithm>
#include <cstring>

namespace {

// W16_CP_STRICT leaves the switch by its break, so it shares the final return with values outside
// the enumeration.
w16::Cp1252Mode modeOf(W16_CODEPAGE_MODE mode) {
    switch (mode) {
    case W16_CP_LOSSLESS:
        return w16::Cp1252Mode::Lossless;
    case W16_CP_REPLACING:
        return w16::Cp1252Mode::Replacing;
    case W16_CP_STRICT:
        break;
    }
    return w16::Cp1252Mode::Strict; // an unknown mode converts nothing it should not
}

// Returns the full converted length even when the buffer is smaller, so a caller can pass a null
// buffer to learn the size first. A result of 10 bytes with outSize 4 copies 4 and returns 10. No
// terminating zero is added.
long handOut(const w16::Cp1252Conversion& result, LPSTR out, size_t outSize, size_t* failedAt) {
    if (!result.ok) {
        if (failedAt) *failedAt = result.failedAt;
        return -1;
    }
    if (out && outSize > 0)
        std::memcpy(out, result.text.data(), std::min(outSize, result.text.size()));
    return static_cast<long>(result.text.size());
}

} // namespace

// An unassigned byte such as 0x81 gives FALSE in Replacing mode as well as Strict, and codePoint
// is then left as it was.
BOOL w16_ansi_to_unicode(BYTE ch, W16_CODEPAGE_MODE mode, DWORD* codePoint) {
    std::optional<char32_t> cp = w16::codePointOfCp1252(ch, modeOf(mode));
    if (!cp) return FALSE;
    if (codePoint) *codePoint = *cp;
    return TRUE;
}

BOOL w16_unicode_to_ansi(DWORD codePoint, W16_CODEPAGE_MODE mode, BYTE* ch) {
    std::optional<std::uint8_t> byte = w16::cp1252OfCodePoint(codePoint, modeOf(mode));
    if (!byte) return FALSE;
    if (ch) *ch = *byte;
    return TRUE;
}

// A return of 0 means that no valid sequence starts here, and codePoint is not written.
int w16_utf8_decode(LPCSTR text, size_t n, DWORD* codePoint) {
    if (!text) return 0;
    char32_t cp = 0;
    std::size_t length = w16::decodeUtf8(std::string_view(text, n), cp);
    if (length > 0 && codePoint) *codePoint = cp;
    return static_cast<int>(length);
}

// There is no size argument: out must have room for 4 bytes, the longest form. A null out just
// returns the length.
int w16_utf8_encode(DWORD codePoint, char* out) {
    std::string utf8;
    w16::appendUtf8(utf8, codePoint);
    if (out) std::memcpy(out, utf8.data(), utf8.size());
    return static_cast<int>(utf8.size());
}

long w16_utf8_to_ansi(LPCSTR utf8, size_t n, W16_CODEPAGE_MODE mode, LPSTR out, size_t outSize,
                      size_t* failedAt) {
    // A null pointer counts as empty text whatever n says, so the call returns 0.
    std::string_view text = utf8 ? std::string_view(utf8, n) : std::string_view();
    return handOut(w16::cp1252FromUtf8(text, modeOf(mode)), out, outSize, failedAt);
}

long w16_ansi_to_utf8(LPCSTR ansi, size_t n, W16_CODEPAGE_MODE mode, LPSTR out, size_t outSize,
                      size_t* failedAt) {
    std::string_view text = ansi ? std::string_view(ansi, n) : std::string_view();
    return handOut(w16::utf8FromCp1252(text, modeOf(mode)), out, outSize, failedAt);
}
