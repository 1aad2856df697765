// A record of the texts drawn on the screen, for the automation interface's `texts`.
#pragma once

#include <w16/types.h>

#include <string>
#include <vector>

namespace w16 {

struct TextRecord {
    HDC hdc;
    POINT screen; // top left of the text's cell on the screen
    std::string text;
    COLORREF foreground;
    COLORREF background;
    bool opaque;
};

// The texts drawn through display DCs since the last call (at most the last 4096).
std::vector<TextRecord> TakeTextLog();
void AddTextRecord(TextRecord record);

} // namespace w16
