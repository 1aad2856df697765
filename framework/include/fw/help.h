// The framework's one door to the help engine.
#pragma once

#include <w16/types.h>

#if __has_include(<w16/winhelp.h>)
#include <w16/winhelp.h>
#define FW_HAVE_HELP_ENGINE 1
#else
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
#endif

namespace fw {
// Opens lpszHelpFile with the command; FALSE when the help engine fails or is absent.
BOOL CallHelpEngine(HWND hWnd, LPCSTR lpszHelpFile, UINT nCmd, DWORD dwData);
} // namespace fw
