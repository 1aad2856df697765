/*
 * Derives compressed file names and undoes them, looking only at the last path component so that
 * dots in directory names do not count.
 */
#include "services/lz/compressed_name.h"

#include <cctype>

namespace w16 {

namespace {
std::size_t nameStart(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

CompressedName compressedNameOf(std::string_view path) {
    std::size_t start = nameStart(path);
    std::string_view name = path.substr(start);
    std::size_t dot = name.rfind('.');
    CompressedName out{std::string(path), 0};
    // Three cases: "README" becomes "README._", "A." becomes "A._", and "VANT.EXE" becomes
    // "VANT.EX_" with 'E' kept. Only the last loses a character.
    if (dot == std::string_view::npos) {
        out.name += "._";
    } else if (dot + 1 == name.size()) {
        out.name += '_';
    } else {
        out.missingChar = static_cast<std::uint8_t>(out.name.back());
        out.name.back() = '_';
    }
    return out;
}

std::string expandedNameOf(std::string_view path, std::uint8_t missingChar) {
    std::string out(path);
    // The size test leaves a path that ends in a separator alone, as it has no name to change.
    if (out.size() <= nameStart(path) || out.back() != '_') return out;
    if (missingChar) {
        out.back() = static_cast<char>(missingChar);
        return out;
    }
    out.pop_back();
    // After the pop the name may be empty, and the size test keeps this from looking into the
    // directory part.
    if (out.size() > nameStart(path) && out.back() == '.') out.pop_back();
    return out;
}

std::uint8_t missingCharFor(std::string_view original, std::string_view compressed) {
    // Directories are dropped on both sides, so compressing into another directory still finds the
    // character.
    CompressedName c = compressedNameOf(original.substr(nameStart(original)));
    return sameIgnoringCase(c.name, compressed.substr(nameStart(compressed))) ? c.missingChar : 0;
}

} // namespace w16
