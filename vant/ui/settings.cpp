/*
 * Wraps the Windows profile functions for one file and section, with numbers stored as decimal
 * text and passed through the text functions in both directions.
 */
#include "settings.h"

#include <w16/kernel.h>

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// The C library's atoi without its overflow behaviour: the value wraps to 16 bits.
WORD AtoiWord(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f')
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    unsigned value = 0;
    // Masking after each digit keeps the value in range however long the digits run: "70000" ends
    // as 4464. A minus sign then takes the 16-bit complement, so "-1" gives 65535.
    while (std::isdigit(static_cast<unsigned char>(*s)))
        value = (value * 10 + unsigned(*s++ - '0')) & 0xFFFFu;
    return static_cast<WORD>(negative ? (0x10000u - value) & 0xFFFFu : value);
}

} // namespace

std::string ReadVantText(const char* key, const char* defaultText, int maxChars) {
    // One extra character for the terminator, which the profile call counts in its size.
    std::vector<char> buffer(static_cast<size_t>(maxChars) + 1, '\0');
    GetPrivateProfileString(kVantSection, key, defaultText, buffer.data(), maxChars + 1, kVantIni);
    return buffer.data();
}

WORD ReadVantNumber(const char* key, const char* defaultText) {
    return AtoiWord(ReadVantText(key, defaultText, 48).c_str());
}

BOOL WriteVantNumber(const char* key, WORD value) {
    // Enough for "65535" and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(value));
    return WriteVantText(key, text);
}

BOOL WriteVantText(const char* key, const char* text) {
    return WritePrivateProfileString(kVantSection, key, text, kVantIni);
}
