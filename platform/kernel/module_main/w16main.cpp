// main() of every program of the suite: one platform instance for the whole run, the
// program's module named after the executable, and the program's WinMain.
#include <w16/modules.h>

int main(int argc, char** argv) {
    return w16_run_main(&WinMain, argc, argv);
}
