// The field writer a window gets with WM_AUTOMATIONDESCRIBE: a view of the dump line's
// writer that keeps the window from touching the standard fields or closing the line.
#pragma once

#include "automation/json_writer.h"

#include <w16/automation.h>

struct AUTOMATIONFIELDS {
    static constexpr unsigned kMagic = 0x46445357; // a live writer, not any pointer
    unsigned magic = kMagic;
    w16::JsonWriter* writer = nullptr;
    std::size_t baseDepth = 1; // the dump line's own object
    std::size_t maxDepth = 16;
};

namespace w16 {

// Asks the window for its own fields and closes what it left open.
void describeWindow(HWND hwnd, JsonWriter& writer);

} // namespace w16
