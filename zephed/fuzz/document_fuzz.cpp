// Document files from outside bytes: read into the edit control's form and written back
// in the form they came in. A file whose every character the control could hold comes
// back byte for byte (without the zero bytes old versions ended files with); read again,
// any file gives the same text in the same form.
#include "zephed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    DOCUMENT doc = zephed::DecodeDocument(bytes, size);
    if (std::memchr(doc.text.data(), 0, doc.text.size()))
        std::abort(); // the control's text ends at a zero
    std::string saved =
        zephed::EncodeDocument(doc.text.data(), doc.text.size(), doc.fUtf8, doc.fLfLines);
    std::size_t kept = size;
    while (kept > 0 && data[kept - 1] == 0)
        --kept;
    if (doc.nLost == 0 && saved != std::string(bytes, kept)) std::abort();
    DOCUMENT again = zephed::DecodeDocument(saved.data(), saved.size());
    if (again.text != doc.text || again.nLost != 0 || again.fUtf8 != doc.fUtf8 ||
        again.fLfLines != doc.fLfLines)
        std::abort();
    return 0;
}
