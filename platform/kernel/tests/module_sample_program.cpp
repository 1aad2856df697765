// A program started the way the suite's programs are: main() from w16main, WinMain here.
// It prints what it was given, for the entry check in CMakeLists.txt.
#include <w16/modules.h>
#include <w16/resources.h>

#include <cstdio>

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    char text[32] = "";
    LoadString(hInstance, 1, text, sizeof text);
    std::printf("module=%s same=%d prev=%d show=%d cmd=[%s] string=[%s]\n",
                GetModuleHandle("W16_SAMPLE") == hInstance ? "W16_SAMPLE" : "?", hInstance >= 32,
                hPrevInstance, nCmdShow, lpCmdLine, text);
    return 3;
}
