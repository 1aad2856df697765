// Control ids of the common dialogs' boxes, in the platform's usual numbering, so that a
// hook procedure can reach a control by the id it knows.
#pragma once

#include <w16/types.h>

namespace w16 {

constexpr WORD kPsh1 = 0x0400; // Replace; Network...
constexpr WORD kPsh2 = 0x0401; // Replace All
constexpr WORD kPshHelp = 0x040E;
constexpr WORD kChx1 = 0x0410; // Whole word; Read only; Print to file
constexpr WORD kChx2 = 0x0411; // Match case; Collate copies
constexpr WORD kRad1 = 0x0420; // Up; All pages
constexpr WORD kRad2 = 0x0421; // Down; Pages
constexpr WORD kGrp1 = 0x0430;
constexpr WORD kStc1 = 0x0440; // the current directory; printer description
constexpr WORD kStc2 = 0x0441;
constexpr WORD kStc3 = 0x0442;
constexpr WORD kStc4 = 0x0443;
constexpr WORD kLst1 = 0x0460; // files
constexpr WORD kLst2 = 0x0461; // directories
constexpr WORD kCmb1 = 0x0470; // file types; printers
constexpr WORD kCmb2 = 0x0471; // drives
constexpr WORD kEdt1 = 0x0480; // find what; file name; copies
constexpr WORD kEdt2 = 0x0481; // replace with; from page
constexpr WORD kEdt3 = 0x0482; // copies

} // namespace w16
