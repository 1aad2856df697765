// The naming rules of compressed files.
//
// A compressed file is named after the original with the last character of its extension
// replaced by '_' (VANT.EXE -> VANT.EX_; README -> README._); the header keeps the replaced
// character so the original name can be given back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace w16 {

struct CompressedName {
    std::string name;
    std::uint8_t missingChar = 0; // the character the '_' stands for, 0 when '_' was added
};

// The compressed form of a file name or path; only the last component changes.
CompressedName compressedNameOf(std::string_view path);

// The original name for a compressed file's name and its stored character: a trailing '_'
// becomes the character, or goes (with a dot left before it) when the character is 0.
// Names that do not end in '_' are returned unchanged.
std::string expandedNameOf(std::string_view path, std::uint8_t missingChar);

// The stored character for compressing `original` to `compressed`: the replaced character when
// compressed is original's compressed name, 0 otherwise.
std::uint8_t missingCharFor(std::string_view original, std::string_view compressed);

} // namespace w16
