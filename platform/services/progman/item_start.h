// Starting an item: its command line through WinExec, from its working directory. A
// document (a first word that is not a program) is opened with the program WIN.INI's
// [Extensions] names for its extension ("hlp=winhelp.exe ^.hlp"); help files go to the
// help viewer when WIN.INI says nothing.
#pragma once

#include <w16/types.h>

#include <string>

namespace w16::progman {

// The command line WinExec is given for an item's command.
std::string resolveDocument(const std::string& command);
// Starts the command in workingDir (DOS; empty: the current directory, which is kept).
// WinExec's result: above 31 on success.
UINT startCommand(const std::string& command, const std::string& workingDir, UINT cmdShow);
// The text of the message box a failed start shows.
std::string startFailureText(const std::string& command, UINT error);

} // namespace w16::progman
