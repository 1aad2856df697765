// Frames from a peer: the reader must take any byte stream, in any slicing, without
// reading out of bounds or growing without limit; whatever it hands out re-encodes.
#include "services/dde/frame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::dde;
    FrameReader reader;
    std::size_t pos = 0;
    // The first byte chooses the slice size, so partial frames are exercised too.
    std::size_t slice = size ? (data[0] % 17) + 1 : 1;
    while (pos < size) {
        std::size_t n = std::min(slice, size - pos);
        reader.append({data + pos, n});
        pos += n;
        Frame f;
        FrameReader::Status st;
        while ((st = reader.next(f)) == FrameReader::Status::Ready) {
            auto again = encodeFrame(f);
            if (again.empty() || !decodeFrameBody({again.data() + 4, again.size() - 4}))
                std::abort();
        }
        if (reader.buffered() > kMaxFrameBody + 4 + slice) std::abort();
        if (st == FrameReader::Status::Broken) break;
    }
    return 0;
}
