// File-name helpers of the Open and Save As dialogs, and GetFileTitle.
#include "services/commdlg/file_names.h"

#include <w16/commdlg.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace w16 {

namespace {

// Walks the two parts in step, with n counting the characters of the name used so far. A '?' needs
// a character to be there, so "A?" matches "AB" but not "A".
bool matchPart(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        char c = pattern[p];
        // Tested before the length check, so '*' also accepts an empty rest; "*.*" needs this to
        // match "README", whose extension is empty.
        if (c == '*') return true; // the rest of this part
        if (n >= name.size()) return false;
        if (c != '?' && std::toupper(static_cast<unsigned char>(c)) !=
                            std::toupper(static_cast<unsigned char>(name[n])))
            return false;
        ++n;
    }
    return n == name.size();
}

// Cuts at the last dot, so "a.b.txt" gives "a.b" and "txt". A name without a dot and one ending in
// a dot both give an empty extension. The views point into the caller's text.
std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
    std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

} // namespace

std::vector<FilterPair> parseFilter(LPCSTR filter) {
    std::vector<FilterPair> pairs;
    if (!filter) return pairs;
    constexpr std::size_t kMaxBytes = 8192, kMaxPairs = 64;
    const char* p = filter;
    const char* end = filter + kMaxBytes;
    auto next = [&](std::string& out) {
        std::size_t n = strnlen(p, static_cast<std::size_t>(end - p));
        // No terminator within the byte limit: the cut-off text is dropped rather than returned in
        // part.
        if (p + n >= end) return false;
        out.assign(p, n);
        p += n + 1;
        return !out.empty();
    };
    while (pairs.size() < kMaxPairs) {
        FilterPair pair;
        // A pair is kept only when both halves were read. "Text\0*.txt\0\0" gives one pair, then
        // the empty text ends the loop.
        if (!next(pair.description) || !next(pair.patterns)) break;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<std::string> splitPatterns(std::string_view patterns) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The last piece sets end to the size and start to one past it, which ends the loop; an empty
    // text still gets one pass.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        start = end + 1;
    }
    if (out.empty()) out.emplace_back("*.*");
    return out;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    auto [nameBase, nameExt] = splitExtension(name);
    auto [patBase, patExt] = splitExtension(pattern);
    // A pattern without a dot asks for no extension: "*" matches "README" but not "A.TXT".
    if (pattern.find('.') == std::string_view::npos)
        return matchPart(nameBase, patBase) && nameExt.empty();
    return matchPart(nameBase, patBase) && matchPart(nameExt, patExt);
}

bool hasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool isValidDosName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    auto [base, ext] = splitExtension(name);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::strchr("\"*+,/:;<=>?[\\]| ", c)) return false;
    }
    // The split looks only at the last dot, so "A.B.C" passes the length tests and is refused
    // here.
    return std::count(name.begin(), name.end(), '.') <= 1;
}

bool isValidHostName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // Shorter than the 8.3 list: '+', ',', ';', '=', '[', ']' and blanks are allowed here.
        if (u < 0x20 || std::strchr("\"*/:<>?\\|", c)) return false;
    }
    return true;
}

std::string_view namePart(std::string_view path) {
    std::size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string directoryPart(std::string_view path) {
    std::size_t at = path.find_last_of("\\/:");
    if (at == std::string_view::npos) return {};
    if (path[at] == ':') return std::string(path.substr(0, at + 1));
    // The separator stays where dropping it would change the meaning: "C:\FILE" gives "C:\" and
    // "\FILE" gives "\", while "C:\DIR\FILE" gives "C:\DIR".
    if (at == 0 || (at == 2 && path[1] == ':')) return std::string(path.substr(0, at + 1));
    return std::string(path.substr(0, at));
}

} // namespace w16

short GetFileTitle(LPCSTR file, LPSTR title, WORD size) {
    if (!file) return -1;
    std::string_view path(file, strnlen(file, 260));
    std::string_view name = w16::namePart(path);
    if (!w16::isValidHostName(name)) return -1;
    // A missing or short buffer is left untouched and the needed size, terminator included, is
    // returned: 6 for "A.TXT". Names end at 255 characters, so the result fits a short.
    if (!title || size < name.size() + 1) return static_cast<short>(name.size() + 1);
    std::memcpy(title, name.data(), name.size());
    title[name.size()] = '\0';
    return 0;
}
