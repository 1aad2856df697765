/*
 * Walks an ELF64 file from its header to the section table, then the name table, then the wanted
 * section, each step supplying the offset and size for the next. Ranges taken from the file are
 * tested against its size before buffers are sized from them. The overload for bytes in memory
 * wraps them in a reader and runs the same walk.
 */
#include "services/shell/elf_sections.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace w16 {

namespace {

constexpr std::size_t kHeaderSize = 64, kSectionHeaderSize = 64;
constexpr std::uint16_t kTypeExec = 2, kTypeDyn = 3, kMachineAny = 0;
constexpr std::uint32_t kSectionNoBits = 8;
constexpr std::uint16_t kReservedIndexes = 0xFF00; // SHN_LORESERVE and up are not indexes
constexpr std::size_t kMaxNameTable = 1 << 20;

// Builds the value from the highest byte down, so it doesn't depend on host byte order: bytes 34
// 12 with size 2 give 0x12, then 0x1234. Callers must ensure that at + size fits in b.
std::uint64_t rd(std::span<const std::uint8_t> b, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

struct SectionHeader {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

SectionHeader sectionAt(std::span<const std::uint8_t> table, std::size_t index) {
    std::size_t at = index * kSectionHeaderSize;
    return {static_cast<std::uint32_t>(rd(table, at, 4)),
            static_cast<std::uint32_t>(rd(table, at + 4, 4)), rd(table, at + 24, 8),
            rd(table, at + 32, 8)};
}

// Subtracts rather than adding offset and size, as that sum could wrap. With a file of 100 bytes,
// offset 90 and size 20 fail because only 10 remain; the first test keeps the subtraction from
// going below zero.
bool inside(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size) {
    return offset <= fileSize && size <= fileSize - offset;
}

// The bytes of a section with file contents, or nothing when it would not fit.
bool readSection(std::uint64_t fileSize, const ReadAtFn& readAt, const SectionHeader& s,
                 std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    // A NOBITS section occupies no file bytes, and the limits must hold before resize allocates
    // what the file claims.
    if (s.type == kSectionNoBits || s.size > maxBytes || !inside(fileSize, s.offset, s.size))
        return false;
    out.resize(static_cast<std::size_t>(s.size));
    return readAt(s.offset, out);
}

// Needs room for the terminating zero too, and checks it, so "abc" doesn't match an entry "abcd".
bool nameIs(std::span<const std::uint8_t> names, std::uint32_t at, std::string_view name) {
    if (at >= names.size() || names.size() - at < name.size() + 1) return false;
    return std::memcmp(names.data() + at, name.data(), name.size()) == 0 &&
           names[at + name.size()] == 0;
}

} // namespace

ElfSection readElfSection(std::uint64_t fileSize, const ReadAtFn& readAt, std::string_view name,
                          std::size_t maxBytes) {
    std::array<std::uint8_t, kHeaderSize> header{};
    // The magic is read on its own first, so a file with it but shorter than a full header is
    // Malformed, not NotElf.
    if (fileSize < 4 || !readAt(0, std::span(header).first(4)) ||
        std::memcmp(header.data(),
                    "\x7F"
                    "ELF",
                    4) != 0)
        return {ElfStatus::NotElf, {}};
    ElfSection bad{ElfStatus::Malformed, {}};
    if (fileSize < kHeaderSize || !readAt(0, header)) return bad;
    const std::span<const std::uint8_t> h(header);
    std::uint64_t type = rd(h, 16, 2);
    if (h[4] != 2 || h[5] != 1 || h[6] != 1 || (type != kTypeExec && type != kTypeDyn) ||
        rd(h, 18, 2) == kMachineAny)
        return bad;
    std::uint64_t tableOffset = rd(h, 40, 8);
    std::uint64_t entrySize = rd(h, 58, 2), count = rd(h, 60, 2), namesIndex = rd(h, 62, 2);
    if (count == 0) return {ElfStatus::NoSection, {}}; // a program stripped of section headers
    // The bound on count also keeps the table below 4 MiB, so the multiplication can't overflow.
    if (entrySize != kSectionHeaderSize || count >= kReservedIndexes || namesIndex >= count ||
        !inside(fileSize, tableOffset, count * kSectionHeaderSize))
        return bad;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count * kSectionHeaderSize));
    if (!readAt(tableOffset, table)) return bad;
    std::vector<std::uint8_t> names;
    if (!readSection(fileSize, readAt, sectionAt(table, namesIndex), kMaxNameTable, names))
        return bad;
    // Entry 0 is the reserved null section. The first name match decides the result, even if its
    // contents can't be read.
    for (std::size_t i = 1; i < count; ++i) {
        SectionHeader s = sectionAt(table, i);
        if (!nameIs(names, s.name, name)) continue;
        ElfSection found{ElfStatus::Found, {}};
        if (!readSection(fileSize, readAt, s, maxBytes, found.bytes)) return bad;
        return found;
    }
    return {ElfStatus::NoSection, {}};
}

ElfSection readElfSection(std::span<const std::uint8_t> file, std::string_view name,
                          std::size_t maxBytes) {
    auto readAt = [file](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (!inside(file.size(), offset, out.size())) return false;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    return readElfSection(file.size(), readAt, name, maxBytes);
}

} // namespace w16
