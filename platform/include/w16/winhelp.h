// The help engine: WinHelp hands a request to the help viewer program ("winhelp", found
// by WinExec), which shows one topic of a help file at a time. A viewer already showing
// the same file is reused: it takes the request over DDE (service "WINHELP_<hex>", where
// <hex> names the file's full DOS path, topic "HELP"), else a new viewer is started with
// the command line `winhelp [-c N | -k KEYWORD | -h] FILE`.
//
// Help files are text; their form is described in data/help/README.md.
#pragma once

#include <w16/types.h>

constexpr UINT HELP_CONTEXT = 0x0001;      // dwData: the context number of the topic
constexpr UINT HELP_QUIT = 0x0002;         // closes the viewer of the file, if any
constexpr UINT HELP_INDEX = 0x0003;        // the contents topic
constexpr UINT HELP_CONTENTS = 0x0003;     // the same
constexpr UINT HELP_HELPONHELP = 0x0004;   // the viewer's own help
constexpr UINT HELP_SETINDEX = 0x0005;     // dwData: the contents topic for this session
constexpr UINT HELP_SETCONTENTS = 0x0005;  // the same
constexpr UINT HELP_CONTEXTPOPUP = 0x0008; // as HELP_CONTEXT
constexpr UINT HELP_FORCEFILE = 0x0009;    // shows the file (its current or contents topic)
// A DWORD cannot carry a pointer here, so the keyword of these is not read: the viewer
// opens its Search page, where the user picks the keyword.
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_PARTIALKEY = 0x0105;

// Hands the request to a viewer of lpHelpFile (a bare name is looked for in the calling
// program's directory). TRUE when the request was handed over; FALSE for a NULL or empty
// file name (except HELP_QUIT, which then has nothing to close and returns TRUE), an
// unknown command, or when no viewer could be started.
BOOL WinHelp(HWND hWndMain, LPCSTR lpHelpFile, UINT wCommand, DWORD dwData);
