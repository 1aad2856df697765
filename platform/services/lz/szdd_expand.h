// Whole-stream expansion: an SZDD source is expanded, any other source copied unchanged.
#pragma once

#include "services/lz/byte_stream.h"
#include "services/lz/lz_error.h"
#include "services/lz/szdd_format.h"

#include <cstdint>
#include <span>
#include <vector>

namespace w16 {

struct ExpandResult {
    LzError error = LzError::None;
    std::uint64_t written = 0;
    bool compressed = false;
    szdd::Header header;
};

ExpandResult expandToSink(ByteSource& in, ByteSink& out);

// Memory form, for tests and small callers: the bytes written before any error are kept.
ExpandResult expandBuffer(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& out);

} // namespace w16
