// The fees text file: keyed sections of reference text for the Fees and class-notes dialogs.
#pragma once

#include "rate_file.h"

#include <cstddef>
#include <string>

inline constexpr const char* kFeesFileName = "vantfees.dta";
// Lines are read in pieces of at most this many characters.
inline constexpr int kFeesLinePiece = 79;
// The text of a section starts in a buffer of this size (terminator included) ...
inline constexpr std::size_t kFeesSectionBuffer = 5000;
// ... which grows for a longer section, up to what the dialogs' multi-line text box holds
// (30000 characters); only a section past that is cut, at the end of the last line that fits.
inline constexpr std::size_t kFeesSectionLimit = 30000;

// The text of the section that follows the key line `key` (each line followed by CR LF),
// read from an open file positioned at its start. Empty when the key is not there.
std::string ReadFeesSection(CRateFile& file, const char* key);

// The same from the file at a DOS path. Returns false, leaving text alone, when the file
// cannot be opened (the dialog then keeps what it showed).
bool LoadFeesSection(const char* path, const char* key, std::string& text);

struct CFeesTopic {
    const char* m_name; // as listed in the dialog
    const char* m_key;  // the key line of its section
};

// The topic lists of the three dialogs, in list order.
extern const CFeesTopic kFeesTopics[18];
extern const CFeesTopic kSecondClassTopics[5];
extern const CFeesTopic kThirdClassTopics[6];
