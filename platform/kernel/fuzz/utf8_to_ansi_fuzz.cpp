// Host text (UTF-8 from files, the clipboard, arguments, key input) to the 8-bit set: a
// replacing conversion always succeeds and never grows the text, a lossless one that
// succeeds gives back the input exactly, and a strict one fails where a lossless one does
// or at a C1 control.
#include "kernel/cp1252.h"
#include "kernel/typed_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    std::string_view utf8(reinterpret_cast<const char*>(data), size);
    using w16::Cp1252Mode;

    w16::Cp1252Conversion replaced = w16::cp1252FromUtf8(utf8, Cp1252Mode::Replacing);
    require(replaced.ok && replaced.text.size() <= size);
    require(w16::typeableAnsi(utf8).size() <= replaced.text.size());

    w16::Cp1252Conversion lossless = w16::cp1252FromUtf8(utf8, Cp1252Mode::Lossless);
    if (lossless.ok) {
        w16::Cp1252Conversion back = w16::utf8FromCp1252(lossless.text, Cp1252Mode::Lossless);
        require(back.ok && back.text == utf8);
    } else {
        require(lossless.failedAt < size && lossless.text.empty());
    }

    w16::Cp1252Conversion strict = w16::cp1252FromUtf8(utf8, Cp1252Mode::Strict);
    if (strict.ok) {
        require(lossless.ok && strict.text == lossless.text && replaced.text == strict.text);
    } else {
        require(strict.failedAt < size);
        require(lossless.ok ? true : strict.failedAt <= lossless.failedAt);
        require(w16::cp1252FromUtf8(utf8.substr(0, strict.failedAt), Cp1252Mode::Strict).ok);
    }
    return 0;
}
