// File-name helpers of the Open and Save As dialogs: the caller's filter pairs, DOS
// wildcard patterns and the 8.3 name rules.
#pragma once

#include <w16/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace w16 {

struct FilterPair {
    std::string description; // "Text Files (*.TXT)"
    std::string patterns;    // "*.txt" or "*.txt;*.asc"
};

// The pairs of a filter text (zero-separated, ended by an empty text); reading stops at
// the first empty text, an unpaired description or after 64 pairs or 8 KB.
std::vector<FilterPair> parseFilter(LPCSTR filter);

// The ';'-separated patterns of a pair, each trimmed; "*.*" when there are none.
std::vector<std::string> splitPatterns(std::string_view patterns);

// DOS wildcard match of a name against a pattern, ignoring case: '*' runs to the dot or
// the end of its part, '?' one character, "*.*" matches names without an extension too.
bool matchesPattern(std::string_view name, std::string_view pattern);

bool hasWildcards(std::string_view text);

// True for a valid 8.3 name: 1-8 characters, an optional dot and 0-3 characters, none of
// the characters DOS names cannot hold.
bool isValidDosName(std::string_view name);

// True for a name a file of the host may have and a DOS path can carry: 1-255
// characters, long, with blanks and in any case, but none of the path's separators,
// wildcards or quotes.
bool isValidHostName(std::string_view name);

// The last component of a path (after the last '\', '/' or ':').
std::string_view namePart(std::string_view path);
// The path up to (without) its last separator; "" when there is none. A root keeps its
// backslash ("C:\").
std::string directoryPart(std::string_view path);

} // namespace w16
