// Starting a program: its module, its command line and its WinMain.
//
// main() of w16main and tests that start a program inside the test process both go
// through runProgram, so a test can run a program's WinMain twice, each time in a fresh
// platform instance.
#pragma once

#include <w16/types.h>

#include <string>

namespace w16 {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

struct ProgramStart {
    std::string hostPath;    // the executable; empty means this process's
    std::string moduleName;  // empty means the file name of hostPath, upper case
    std::string commandLine; // what follows the program name
    int showCommand = 1;     // SW_SHOWNORMAL
};

// The start of this process: its executable, no command line.
ProgramStart programStartFromProcess();

// The start described by main()'s arguments: the arguments after the program name joined
// with single spaces, an argument holding a blank or nothing in double quotes.
ProgramStart programStartFromArgs(int argc, char** argv);

// Registers the program's module in the current instance (replacing an earlier program
// module) and returns its handle, 0 when the handle table is full.
HINSTANCE registerProgramModule(const ProgramStart& start);

// Registers every NAME.DLL library loaded with the program as a module and runs its
// LIBMAIN (once per instance). runProgram does this before WinMain.
void startLinkedLibraries();

// Registers the program's module and calls WinMain. Returns WinMain's result, or 1 when
// the module could not be registered.
int runProgram(WinMainProc winMain, const ProgramStart& start);

} // namespace w16
