// Control ids of the common dialogs' boxes, in the platform's usual numbering, so that a
// hook procedure or a test can reach a control by the id it knows.
#pragma once

#include <w16/types.h>

constexpr WORD psh1 = 0x0400; // Replace; Network...
constexpr WORD psh2 = 0x0401; // Replace All
constexpr WORD pshHelp = 0x040E;
constexpr WORD chx1 = 0x0410; // Whole word; Read only; Print to file
constexpr WORD chx2 = 0x0411; // Match case; Collate copies
constexpr WORD rad1 = 0x0420; // Up; All pages
constexpr WORD rad2 = 0x0421; // Down; Pages
constexpr WORD grp1 = 0x0430;
constexpr WORD stc1 = 0x0440; // the current directory; printer description
constexpr WORD stc2 = 0x0441;
constexpr WORD stc3 = 0x0442;
constexpr WORD stc4 = 0x0443;
constexpr WORD lst1 = 0x0460; // files
constexpr WORD lst2 = 0x0461; // directories
constexpr WORD cmb1 = 0x0470; // file types; printers
constexpr WORD cmb2 = 0x0471; // drives
constexpr WORD edt1 = 0x0480; // find what; file name; copies
constexpr WORD edt2 = 0x0481; // replace with; from page
constexpr WORD edt3 = 0x0482; // copies
