// Shell calls: the icons of program and icon files, read without running the program.
#pragma once

#include <w16/types.h>

// The iconIndex of ExtractIcon that asks for the number of icons ((UINT)-1).
inline constexpr UINT kExtractIconCount = 0xFFFF;

// A new icon of the program's iconIndex-th icon group (or an .ICO file's icon, index 0),
// which the caller destroys; with index (UINT)-1 the number of icons. (HICON)1 when the
// file is neither a program nor an icon file; 0 when it is missing or has no such icon.
HICON ExtractIcon(HINSTANCE instance, LPCSTR exeFileName, UINT iconIndex);
