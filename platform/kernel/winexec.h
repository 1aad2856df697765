// Programs started with WinExec.
//
// Each start is a host process (argv split from the command line, never a shell), in the
// host directory of the current DOS directory, with the platform's drive C and program
// folder. It does not inherit the automation variables; W16_AUTOMATION_CHILD_<PROGRAM>
// (and ..._OUT) become its W16_AUTOMATION (and W16_AUTOMATION_OUT) when set. W16_CMDSHOW
// carries the show state. Finished children are reaped on the next start and at the end.
#pragma once

#include <w16/types.h>

#include <optional>
#include <string>

namespace w16 {

// The host file of a program named on a command line, or a WinExec error code.
struct ProgramLookup {
    std::optional<std::string> path;
    UINT error = 2;
};
ProgramLookup FindProgram(const std::string& name);

// Waits for a program WinExec started (by its return value); its exit status, or -1 when
// it is not a running child of this instance.
int WaitForProgram(UINT started);

} // namespace w16
