// VANT.INI, section [VANT]: every access names the plain file, so it lives in the
// Windows directory.
#pragma once
#include <w16/types.h>

#include <string>

inline constexpr const char* kVantIni = "VANT.INI";
inline constexpr const char* kVantSection = "VANT";

// A numeric key read as at most 48 characters and converted by the atoi rule (0 without
// digits), cut to 16 bits.
WORD ReadVantNumber(const char* key, const char* defaultText);
// A text key read as at most maxChars characters; defaultText when missing.
std::string ReadVantText(const char* key, const char* defaultText, int maxChars);
// Writes the value in unsigned decimal; FALSE when the file cannot be written.
BOOL WriteVantNumber(const char* key, WORD value);
BOOL WriteVantText(const char* key, const char* text);
