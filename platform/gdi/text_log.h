// A record of the texts drawn on the screen, for the automation interface's `texts`.
#pragma once

#include <w16/types.h>

#include <functional>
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
    POINT reference{}; // the point the caller gave, on the screen (alignment applied to it)
    HWND hwnd = 0;     // the window that drew it, when a resolver is set
};

// The texts drawn through display DCs since the last call (at most the last 4096).
std::vector<TextRecord> takeTextLog();
void addTextRecord(TextRecord record);
// Who names the window of a display DC at the time the text is drawn (the automation
// interface sets one; GDI itself knows nothing of windows).
using TextWindowResolver = std::function<HWND(HDC, POINT)>;
void setTextWindowResolver(TextWindowResolver resolver);

} // namespace w16
