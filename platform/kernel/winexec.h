// Programs started with WinExec.
//
// Each start is a host process (argv split from the command line, never a shell), in the
// host directory of the current DOS directory, with the platform's drive C and program
// folder. It does not inherit the automation variables; W16_AUTOMATION_CHILD_<PROGRAM>
// (and ..._OUT) become its W16_AUTOMATION (and W16_AUTOMATION_OUT) when set. W16_CMDSHOW
// carries the show state. Finished children are reaped whenever the program's message loop
// waits or finds its queue empty (the wait wakes at least once a second while children run),
// so none stays behind as a zombie; their exit status is kept for waitForProgram.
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
ProgramLookup findProgram(const std::string& name);

// Waits for a program WinExec started (by its return value); its exit status, or -1 when
// it is not a running child of this instance.
int waitForProgram(UINT started);

// Collects the children that have ended; true while some still run.
bool reapFinishedPrograms();

} // namespace w16
