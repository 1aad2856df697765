/*
 * Keeps the system colours and their brushes in step. Both live in the shared GDI state under the
 * same index, so a colour and its brush are found with one number. Reads with an unknown index
 * give 0, and SetSysColors updates the colour first and then the brush from it.
 */
#include "gdi/sys_colors.h"

#include "gdi/gdi_state.h"
#include "gdi/objects.h"

namespace w16 {

std::array<COLORREF, kSysColorCount> defaultSysColors() {
    // The position in this list is the index, so the order must match the COLOR_ constants.
    return {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(192, 192, 192), // COLOR_BACKGROUND (desktop)
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };
}

HBRUSH sysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount) return 0;
    return Gdi().sysBrushes[index];
}

} // namespace w16

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= w16::kSysColorCount) return 0;
    return w16::Gdi().sysColors[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (count <= 0 || !indexes || !colors) return;
    w16::GdiState& s = w16::Gdi();
    for (int i = 0; i < count; ++i) {
        int index = indexes[i];
        // An unknown index is skipped and the remaining pairs still apply.
        if (index < 0 || index >= w16::kSysColorCount) continue;
        s.sysColors[index] = colors[i] & 0xFFFFFF;
        // The brush object is changed in place, so handles already given out by sysColorBrush stay
        // valid and paint in the new colour.
        if (auto* brush = w16::findBrush(s.sysBrushes[index]))
            brush->data.color = s.sysColors[index];
    }
}
