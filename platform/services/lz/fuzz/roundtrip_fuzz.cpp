// Any bytes through the compressor and back: the original, exactly.
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_expand.h"

#include <algorithm>
#include <cstdlib>

using namespace w16;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> original(data, size);
    std::vector<std::uint8_t> packed = compressSzdd(original, 'X');
    std::vector<std::uint8_t> back;
    ExpandResult r = expandBuffer(packed, back);
    // The compressed flag matters too: packed data with an unrecognised header would come back as
    // a plain copy, without an error.
    if (r.error != LzError::None || !r.compressed) std::abort();
    // Given both ends of both ranges, equal also fails on differing lengths.
    if (!std::equal(back.begin(), back.end(), original.begin(), original.end())) std::abort();
    return 0;
}
