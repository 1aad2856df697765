// Deterministic sample inputs for the LZ tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w16::lztest {

using Bytes = std::vector<std::uint8_t>;

Bytes randomBytes(std::size_t n, std::uint32_t seed = 1);
// English-like prose with lines, words from a small vocabulary.
Bytes textBytes(std::size_t n, std::uint32_t seed = 2);
// A short phrase repeated, with an occasional changed byte.
Bytes repetitiveBytes(std::size_t n);
// Stretches of text, tables of small integers, zero runs and random sections, as in a program file.
Bytes mixedBytes(std::size_t n, std::uint32_t seed = 3);

struct Sample {
    std::string name;
    Bytes data;
};
// The round-trip and peer set: empty, one byte, around the window size, and the kinds above.
std::vector<Sample> standardSamples();

} // namespace w16::lztest
