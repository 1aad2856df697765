// The `dump` command: one JSON line per window, top-level windows in Z order from the
// top, each followed by its children depth-first.
#pragma once

#include <w16/types.h>

#include <string>
#include <vector>

namespace w16 {

std::vector<std::string> dumpWindows();
// The line of one window (what it and its class know included).
std::string dumpWindow(HWND hwnd);

} // namespace w16
