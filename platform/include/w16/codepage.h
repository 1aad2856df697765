// The platform's 8-bit character set (Windows-1252, the ANSI set) and UTF-8, the host's.
//
// Five bytes of the set (0x81 0x8D 0x8F 0x90 0x9D) stand for no character, and most of
// Unicode has no byte. The mode of a call says what becomes of those:
//   W16_CP_STRICT     the call fails there;
//   W16_CP_LOSSLESS   the five bytes are the C1 controls of the same value (U+0081 ..) both
//                     ways, so any byte string survives a round trip; anything else fails;
//   W16_CP_REPLACING  a character the set lacks, and each byte of malformed UTF-8, becomes
//                     '?'; an unassigned byte becomes U+FFFD.
// Malformed UTF-8 (cut short, overlong, a surrogate, past U+10FFFF) fails in the other modes.
#pragma once

#include <w16/types.h>

// Any other value converts as W16_CP_STRICT does.
enum W16_CODEPAGE_MODE : int { W16_CP_STRICT, W16_CP_LOSSLESS, W16_CP_REPLACING };

// The code point of an ANSI byte into *codePoint; FALSE for an unassigned byte in any mode
// but W16_CP_LOSSLESS (W16_CP_REPLACING leaves the replacement to the caller here).
BOOL w16_ansi_to_unicode(BYTE ch, W16_CODEPAGE_MODE mode, DWORD* codePoint);
// The ANSI byte of a code point into *ch; FALSE when the set has none in this mode.
BOOL w16_unicode_to_ansi(DWORD codePoint, W16_CODEPAGE_MODE mode, BYTE* ch);

// The length (1 to 4) of the UTF-8 sequence at the front of the n bytes of text, with its
// code point in *codePoint; 0 when none is there (n 0, or malformed UTF-8).
int w16_utf8_decode(LPCSTR text, size_t n, DWORD* codePoint);
// The UTF-8 form of a code point into out (room for 4 bytes, no zero added); its length.
// A surrogate or a value past U+10FFFF is written as U+FFFD.
int w16_utf8_encode(DWORD codePoint, char* out);

// Whole texts of n bytes (a zero byte is a character like any other) into out, which has
// room for outSize bytes; no zero is added. The result is the length of the whole converted
// text (when it is larger than outSize, only the first outSize bytes are written), or -1
// when the mode refuses part of the input, whose offset then goes to *failedAt when given.
// The ANSI form of UTF-8 is never longer than it; the UTF-8 form of ANSI text is at most
// three times as long.
long w16_utf8_to_ansi(LPCSTR utf8, size_t n, W16_CODEPAGE_MODE mode, LPSTR out, size_t outSize,
                      size_t* failedAt);
long w16_ansi_to_utf8(LPCSTR ansi, size_t n, W16_CODEPAGE_MODE mode, LPSTR out, size_t outSize,
                      size_t* failedAt);
