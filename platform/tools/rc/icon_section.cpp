/*
 * Rebuilds .ICO files from the compiled icon resources and packs them into one block of bytes.
 * iconSection() goes through the icon groups in resource order, and icoOf() joins a group's
 * directory with the images findImage() looks up by id. A group that cannot be rebuilt is left
 * out, so the files are all made before the count and the table are written.
 */
#include "icon_section.h"

#include <optional>

namespace w16::rc {

namespace {

constexpr std::uint16_t kRtIcon = 3, kRtGroupIcon = 14;
constexpr std::size_t kGroupHead = 6, kGroupEntry = 14, kIcoEntry = 16;

unsigned rd16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::size_t v) {
    put16(out, static_cast<unsigned>(v & 0xFFFF));
    put16(out, static_cast<unsigned>(v >> 16 & 0xFFFF));
}
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Matches numeric types and ids, not named ones; with duplicate ids the first in the list wins.
const CompiledResource* findImage(const std::vector<CompiledResource>& resources, unsigned id) {
    for (const CompiledResource& r : resources)
        if (r.type.name.empty() && r.type.id == kRtIcon && r.name.name.empty() && r.name.id == id)
            return &r;
    return nullptr;
}

// The group directory turned into a .ICO file image; nullopt if it names a missing image.
std::optional<std::vector<std::uint8_t>> icoOf(const std::vector<CompiledResource>& resources,
                                               const std::vector<std::uint8_t>& group) {
    if (group.size() < kGroupHead) return std::nullopt;
    std::size_t count = rd16(group, 4);
    // rd16 does not check bounds, so this must come before the entries are read.
    if (group.size() < kGroupHead + count * kGroupEntry) return std::nullopt;
    std::vector<const CompiledResource*> images;
    for (std::size_t i = 0; i < count; ++i) {
        // The WORD at byte 12 of a group entry is the id of its image.
        const CompiledResource* image =
            findImage(resources, rd16(group, kGroupHead + i * kGroupEntry + 12));
        if (!image) return std::nullopt;
        images.push_back(image);
    }
    std::vector<std::uint8_t> ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, static_cast<unsigned>(count));
    // The first image follows the directory: with two entries it starts at 6 + 2 * 16 = 38, and if
    // it is 744 bytes long the second starts at 782.
    std::size_t offset = kGroupHead + count * kIcoEntry;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = kGroupHead + i * kGroupEntry;
        // Eight bytes are copied; the length is then written from the image's real size, so that
        // it agrees with the offsets, and the offset takes the place of the id.
        ico.insert(ico.end(), group.begin() + static_cast<std::ptrdiff_t>(entry),
                   group.begin() + static_cast<std::ptrdiff_t>(entry + 8));
        put32(ico, images[i]->data.size());
        put32(ico, offset);
        offset += images[i]->data.size();
    }
    // Must keep the order in which the offsets were added up.
    for (const CompiledResource* image : images)
        ico.insert(ico.end(), image->data.begin(), image->data.end());
    return ico;
}

} // namespace

std::vector<std::uint8_t> iconSection(const std::vector<CompiledResource>& resources) {
    std::vector<std::vector<std::uint8_t>> icos;
    for (const CompiledResource& r : resources)
        if (r.type.name.empty() && r.type.id == kRtGroupIcon)
            if (auto ico = icoOf(resources, r.data)) icos.push_back(std::move(*ico));
    if (icos.empty()) return {};
    std::vector<std::uint8_t> out{'W', '1', '6', 'I'};
    put32(out, icos.size());
    std::size_t table = out.size();
    // Room for the table is made first and filled in below, so that out.size() is the offset of
    // the next file: with one icon the table is at 8 and the file at 16.
    out.resize(table + icos.size() * 8);
    for (std::size_t i = 0; i < icos.size(); ++i) {
        set32(out, table + i * 8, out.size());
        set32(out, table + i * 8 + 4, icos[i].size());
        out.insert(out.end(), icos[i].begin(), icos[i].end());
    }
    return out;
}

} // namespace w16::rc
