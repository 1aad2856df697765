// Postal factoids: the free text at the end of the rate data file, and text trimming.
#pragma once

#include "rate_data.h"
#include "rate_file.h"

#include <string>

enum TrimMode { kTrimStart = 1, kTrimEnd = 2, kTrimBoth = 3 };

// Trims text in place: mode 1 leading blanks, mode 2 trailing blanks, CR and LF, mode 3
// both. Other modes change nothing. Tabs are not blanks.
void TrimText(std::string& text, int mode);

// Reads one group of lines: skips one blank line, or reads one factoid of up to three
// lines and the line after it. False at the end of the file or after a fourth line.
bool ReadFactoid(CRateData& data, CRateFile& file);

// The factoid at index; past the end (or before the start) the index becomes 0 and the
// first factoid is returned. Null, with the index 0, when there are no factoids.
const CFactoid* CurrentFactoid(const CRateData& data, short& index);
