// A small program for the WinExec tests: writes its arguments, the automation variables it
// was given, its show state and working directory to the file named by its first argument.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 3;
    for (int i = 2; i < argc; ++i)
        std::fprintf(out, "arg=%s\n", argv[i]);
    auto var = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? v : "(unset)";
    };
    std::fprintf(out, "automation=%s\n", var("W16_AUTOMATION"));
    std::fprintf(out, "automation_out=%s\n", var("W16_AUTOMATION_OUT"));
    std::fprintf(out, "cmdshow=%s\n", var("W16_CMDSHOW"));
    char cwd[4096];
    std::fprintf(out, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::fclose(out);
    return 7;
}
