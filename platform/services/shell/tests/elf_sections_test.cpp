// The ELF section reader and the icon section's directory, on small files made here.
#include "services/shell/elf_sections.h"
#include "services/shell/icon_section.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low size bytes of v, least significant first, over bytes that must already exist:
// 0x0102 with size 2 becomes 02 01.
void put(Bytes& b, std::size_t at, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A shared object with sections: null, ".shstrtab", "w16_icons" holding payload.
struct TinyElf {
    Bytes bytes;
    std::size_t tableOffset = 0;
    // Byte offset of section header i; a header takes 64 bytes, and fields are patched relative to
    // this.
    std::size_t section(int i) const { return tableOffset + static_cast<std::size_t>(i) * 64; }
};

// Lays the file out as header, names, payload and section table. The table comes last, so cutting
// a single byte from the end already damages it.
TinyElf tinyElf(const Bytes& payload, const char* name = "w16_icons") {
    // The explicit length 11 keeps the embedded zero bytes, which would otherwise end the literal
    // at once. It puts ".shstrtab" at offset 1 and the payload's section name at offset 11, the
    // values the headers below use.
    const std::string names = std::string("\0.shstrtab\0", 11) + name + '\0';
    TinyElf elf;
    Bytes& b = elf.bytes;
    b.assign(64, 0);
    std::memcpy(b.data(),
                "\x7F"
                "ELF",
                4);
    b[4] = 2;          // 64-bit
    b[5] = 1;          // little-endian
    b[6] = 1;          // version
    put(b, 16, 3, 2);  // shared object
    put(b, 18, 62, 2); // x86-64
    // Offsets are taken from the current size just before each part is appended, so names and
    // payloads of other lengths need no changes here.
    std::size_t namesAt = b.size();
    b.insert(b.end(), names.begin(), names.end());
    std::size_t payloadAt = b.size();
    b.insert(b.end(), payload.begin(), payload.end());
    elf.tableOffset = b.size();
    // Three zeroed headers; the first stays zero as the null section.
    b.resize(b.size() + 3 * 64, 0);
    // The file header now gets the table's offset, the entry size 64, the count 3 and the index 1
    // of the section holding the names.
    put(b, 40, elf.tableOffset, 8);
    put(b, 58, 64, 2);
    put(b, 60, 3, 2);
    put(b, 62, 1, 2);
    // Section 1 describes the name table, and its own name lies in that table at offset 1.
    put(b, elf.section(1), 1, 4);
    put(b, elf.section(1) + 4, 3, 4); // string table
    put(b, elf.section(1) + 24, namesAt, 8);
    put(b, elf.section(1) + 32, names.size(), 8);
    put(b, elf.section(2), 11, 4);
    put(b, elf.section(2) + 4, 1, 4); // program bits
    put(b, elf.section(2) + 24, payloadAt, 8);
    put(b, elf.section(2) + 32, payload.size(), 8);
    return elf;
}

// A valid icon section with a count of zero. The ELF reader is only expected to hand these bytes
// back unchanged.
const Bytes kPayload = {'W', '1', '6', 'I', 0, 0, 0, 0};

TEST(ElfSection, FindsTheNamedSectionsBytes) {
    TinyElf elf = tinyElf(kPayload);
    w16::ElfSection s = w16::readElfSection(elf.bytes, "w16_icons", 1024);
    ASSERT_EQ(s.status, w16::ElfStatus::Found);
    EXPECT_EQ(s.bytes, kPayload);
    EXPECT_EQ(w16::readElfSection(elf.bytes, "w16_icon", 1024).status, w16::ElfStatus::NoSection)
        << "a prefix of the name is another name";
    // The reverse case: a stored name that merely begins with the wanted one must not match
    // either.
    EXPECT_EQ(w16::readElfSection(tinyElf(kPayload, "w16_iconsX").bytes, "w16_icons", 1024).status,
              w16::ElfStatus::NoSection);
}

// One change to a good file and the status it must lead to; what names the case when it fails.
struct Corruption {
    const char* what;
    std::function<void(TinyElf&)> apply;
    w16::ElfStatus status;
};

TEST(ElfSection, BrokenHeadersAreRefusedNotFollowed) {
    const std::uint64_t huge = 0xFFFFFFFFFFFFFF00ull;
    const Corruption cases[] = {
        {"no magic", [](TinyElf& e) { e.bytes[1] = 'e'; }, w16::ElfStatus::NotElf},
        {"32-bit", [](TinyElf& e) { e.bytes[4] = 1; }, w16::ElfStatus::Malformed},
        {"big-endian", [](TinyElf& e) { e.bytes[5] = 2; }, w16::ElfStatus::Malformed},
        {"object file", [](TinyElf& e) { put(e.bytes, 16, 1, 2); }, w16::ElfStatus::Malformed},
        {"header cut", [](TinyElf& e) { e.bytes.resize(40); }, w16::ElfStatus::Malformed},
        {"table cut", [](TinyElf& e) { e.bytes.resize(e.bytes.size() - 1); },
         w16::ElfStatus::Malformed},
        {"table offset wraps", [=](TinyElf& e) { put(e.bytes, 40, huge, 8); },
         w16::ElfStatus::Malformed},
        {"entry size", [](TinyElf& e) { put(e.bytes, 58, 40, 2); }, w16::ElfStatus::Malformed},
        {"names index", [](TinyElf& e) { put(e.bytes, 62, 3, 2); }, w16::ElfStatus::Malformed},
        {"names outside", [=](TinyElf& e) { put(e.bytes, e.section(1) + 24, huge, 8); },
         w16::ElfStatus::Malformed},
        {"name offset outside", [](TinyElf& e) { put(e.bytes, e.section(2), 9999, 4); },
         w16::ElfStatus::NoSection},
        {"section size wraps", [=](TinyElf& e) { put(e.bytes, e.section(2) + 32, huge, 8); },
         w16::ElfStatus::Malformed},
        {"section past the end", [](TinyElf& e) { put(e.bytes, e.section(2) + 32, 4096, 8); },
         w16::ElfStatus::Malformed},
        {"section without bits", [](TinyElf& e) { put(e.bytes, e.section(2) + 4, 8, 4); },
         w16::ElfStatus::Malformed},
        {"no section table", [](TinyElf& e) { put(e.bytes, 60, 0, 2); }, w16::ElfStatus::NoSection},
    };
    for (const Corruption& c : cases) {
        // A fresh file for each case keeps one corruption from hiding behind another.
        TinyElf elf = tinyElf(kPayload);
        c.apply(elf);
        EXPECT_EQ(w16::readElfSection(elf.bytes, "w16_icons", 1024).status, c.status) << c.what;
    }
}

TEST(ElfSection, ASectionOverTheLimitIsNotRead) {
    TinyElf elf = tinyElf(Bytes(100, 7));
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_EQ(w16::readElfSection(elf.bytes, "w16_icons", 99).status, w16::ElfStatus::Malformed);
    EXPECT_EQ(w16::readElfSection(elf.bytes, "w16_icons", 100).status, w16::ElfStatus::Found);
}

TEST(IconSection, GroupsAreSpansOfTheSectionInOrder) {
    // The head and two entries fill 24 bytes. The first entry is offset 24, length 2, and the
    // second offset 26, length 1, which ends exactly at the section's 27 bytes.
    Bytes s = {'W', '1', '6', 'I', 2, 0, 0, 0, 24, 0, 0,   0,   2,  0,
               0,   0,   26,  0,   0, 0, 1, 0, 0,  0, 0xA, 0xB, 0xC};
    auto groups = w16::iconSectionGroups(s);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ(Bytes((*groups)[0].begin(), (*groups)[0].end()), (Bytes{0xA, 0xB}));
    EXPECT_EQ(Bytes((*groups)[1].begin(), (*groups)[1].end()), (Bytes{0xC}));
    Bytes tooLong = s;
    // Byte 20 is the low byte of the second length; 26 plus 2 is 28, one past the end.
    tooLong[20] = 2; // the second group runs past the end
    EXPECT_FALSE(w16::iconSectionGroups(tooLong));
    Bytes tooMany = s;
    tooMany[4] = 3; // a third entry would overlap the data, and a fourth the end
    // The count tested is 255, while the 19 bytes after the head hold only two whole entries.
    tooMany[4] = 0xFF;
    EXPECT_FALSE(w16::iconSectionGroups(tooMany));
    Bytes wrongMagic = s;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(w16::iconSectionGroups(wrongMagic));
}

} // namespace
