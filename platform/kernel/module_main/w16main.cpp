// main() of every program of the suite: one platform instance for the whole run, the
// program's module named after the executable, and the program's WinMain.
#include "kernel/instance.h"
#include "kernel/module_program.h"

#include <w16/modules.h>

int main(int argc, char** argv) {
    w16::Instance instance;
    return w16::RunProgram(&WinMain, w16::ProgramStartFromArgs(argc, argv));
}
