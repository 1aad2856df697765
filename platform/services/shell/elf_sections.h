// One named section of an ELF64 little-endian file (an executable or shared object), read
// through a bounded reader: only the file header, the section headers, the section-name
// table and the section itself are read, each checked to lie inside the file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace w16 {

// Fills out with the bytes at offset; false when they are not all there.
using ReadAtFn = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

enum class ElfStatus {
    NotElf,    // no ELF magic
    Malformed, // ELF magic, but not a well-formed ELF64 little-endian program or library
    NoSection, // a program or library without that section
    Found,
};

struct ElfSection {
    ElfStatus status = ElfStatus::NotElf;
    std::vector<std::uint8_t> bytes; // when Found
};

// The section called name of the file of fileSize bytes; a section larger than maxBytes
// counts as Malformed.
ElfSection readElfSection(std::uint64_t fileSize, const ReadAtFn& readAt, std::string_view name,
                          std::size_t maxBytes);

// The same over bytes in memory.
ElfSection readElfSection(std::span<const std::uint8_t> file, std::string_view name,
                          std::size_t maxBytes);

} // namespace w16
