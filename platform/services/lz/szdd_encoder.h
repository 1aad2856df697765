// Compressor to the SZDD form: the longest match at every position from a binary-tree match
// finder and, per 256 KB block, the cheapest parse into literals (9 bits) and matches
// (17 bits) by dynamic programming. Blocks are parsed on up to eight threads at once; the
// output is the same whatever the number. The blank prefill of the window is used too. Within
// a block the result is the shortest the format allows.
#pragma once

#include "services/lz/byte_stream.h"
#include "services/lz/lz_error.h"

#include <cstdint>
#include <span>
#include <vector>

namespace w16 {

// Writes the header and the data for exactly `length` bytes of `in` to `out`, on at most
// `threads` threads (0: as many as the process may run on, up to eight).
// Read when the source fails or yields a different number of bytes, Write when the sink fails.
LzError compressSzdd(ByteSource& in, std::uint32_t length, std::uint8_t missingChar, ByteSink& out,
                     unsigned threads = 0);

// The whole SZDD file for a buffer (at most 4 GB - 1 bytes).
std::vector<std::uint8_t> compressSzdd(std::span<const std::uint8_t> data, std::uint8_t missingChar,
                                       unsigned threads = 0);

} // namespace w16
