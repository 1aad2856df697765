// The icons a file holds, read from the file without loading it: a program's or library's
// icon groups (from its icon section), or an .ICO file's own icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w16 {

enum class IconFileKind {
    Unreadable,  // missing, not a regular file, or too large
    NotIconFile, // neither an ELF program or library nor an .ICO file, or a broken one
    Program,
    IcoFile,
};

struct FileIcons {
    IconFileKind kind = IconFileKind::Unreadable;
    std::vector<std::vector<std::uint8_t>> icons; // .ICO file images; an .ICO file is one
};

inline constexpr std::uint64_t kMaxIconSourceFile = 64u << 20;
inline constexpr std::size_t kMaxIcoFile = 1u << 20;

// The icons of the host file.
FileIcons readFileIcons(const std::string& hostPath);

} // namespace w16
