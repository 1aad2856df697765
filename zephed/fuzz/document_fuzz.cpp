// Document files from outside bytes: read into the edit control's form, written back in
// the form they came in, and read again, which must give the same text and form.
#include "zephed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    DOCUMENT doc = zephed::DecodeDocument(reinterpret_cast<const char*>(data), size);
    if (std::memchr(doc.text.data(), 0, doc.text.size()))
        std::abort(); // the control's text ends at a zero
    std::string bytes =
        zephed::EncodeDocument(doc.text.data(), doc.text.size(), doc.fUtf8, doc.fLfLines);
    DOCUMENT again = zephed::DecodeDocument(bytes.data(), bytes.size());
    if (again.text != doc.text || again.nLost != 0 || again.fUtf8 != doc.fUtf8) std::abort();
    return 0;
}
