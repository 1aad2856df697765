// ASCII case folding for names the platform compares without regard to case
// (module names, resource names, export names).
#pragma once

#include <string>
#include <string_view>

namespace w16 {

inline char asciiUpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = asciiUpperChar(c);
    return out;
}

inline bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpperChar(a[i]) != asciiUpperChar(b[i])) return false;
    return true;
}

} // namespace w16
