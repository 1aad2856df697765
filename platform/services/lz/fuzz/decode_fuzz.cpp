// Any bytes through the expander: no crash, no more output than declared, and the LZ-handle
// decoder in small reads agrees with the whole-stream one.
#include "services/lz/szdd_decoder.h"
#include "services/lz/szdd_expand.h"
#include "services/lz/szdd_format.h"

#include <cstdlib>
#include <vector>

using namespace w16;

namespace {
class CountingSink final : public ByteSink {
  public:
    bool write(std::span<const std::uint8_t> data) override {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return true;
    }
    std::vector<std::uint8_t> bytes;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    MemorySource in(file);
    CountingSink out;
    ExpandResult r = expandToSink(in, out);
    // The count reported to the caller must match what really reached the sink.
    if (r.written != out.bytes.size()) std::abort();
    if (!r.compressed) {
        // Input not recognised as compressed has to pass through whole and without error.
        if (r.error != LzError::None || out.bytes.size() != size) std::abort();
        return 0;
    }
    // Success means exactly the declared length. A failed stream may stop short of it, but the
    // next check holds for both.
    if (r.error == LzError::None && out.bytes.size() != r.header.expandedLength) std::abort();
    if (out.bytes.size() > r.header.expandedLength) std::abort();
    if (r.error != LzError::None && r.error != LzError::Read && r.error != LzError::UnknownAlg)
        std::abort();

    // Without a full header or a known algorithm there is no body for the second decoder to start
    // on.
    if (size < szdd::kHeaderSize || r.error == LzError::UnknownAlg) return 0;
    MemorySource body(file.subspan(szdd::kHeaderSize));
    SzddDecoder d(body, r.header.expandedLength);
    std::vector<std::uint8_t> again;
    // Such small reads can end inside a match, so the decoder has to carry its state from one call
    // to the next.
    std::uint8_t buf[13];
    for (;;) {
        SzddDecoder::Result part = d.read(buf);
        // Appended before the error is looked at, because bytes that arrive together with an error
        // must also match the first pass.
        again.insert(again.end(), buf, buf + part.count);
        if (part.error != LzError::None || part.count < sizeof buf) break;
    }
    if (again != out.bytes) std::abort();
    return 0;
}
