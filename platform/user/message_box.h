// The message box: a captioned box sized to its wrapped text, with an icon and a row of
// push buttons, centred on the screen and run in its own modal loop.
#pragma once

#include "gdi/rect.h"

#include <w16/menus.h>
#include <w16/user.h>

#include <string>
#include <vector>

namespace w16 {

struct BoxButton {
    int id = 0;
    std::string text; // with its '&' mnemonic
    Rect rect;        // client coordinates
};

// The buttons of an MB_ type (MB_OK when the type is unknown).
std::vector<BoxButton> messageBoxButtons(UINT type);

struct MessageBoxLayout {
    SIZE client{};
    Rect icon;
    Rect text;
    std::vector<BoxButton> buttons;
};
// Where everything goes for a text (wrapped to fit the screen) and a type, measured in dc.
MessageBoxLayout layoutMessageBox(HDC dc, const std::string& text, UINT type, SIZE screen);

} // namespace w16
