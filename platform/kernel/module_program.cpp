#include "kernel/module_program.h"

#include "kernel/module_registry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace w16 {

namespace {

std::string executablePath() {
    std::vector<char> buffer(4096);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string quoteIfNeeded(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t") == arg.npos) return std::string(arg);
    return "\"" + std::string(arg) + "\"";
}

} // namespace

ProgramStart ProgramStartFromProcess() {
    ProgramStart start;
    start.hostPath = executablePath();
    return start;
}

ProgramStart ProgramStartFromArgs(int argc, char** argv) {
    ProgramStart start = ProgramStartFromProcess();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) start.commandLine += ' ';
        start.commandLine += quoteIfNeeded(argv[i] ? argv[i] : "");
    }
    return start;
}

HINSTANCE RegisterProgramModule(const ProgramStart& start) {
    std::string hostPath = start.hostPath.empty() ? executablePath() : start.hostPath;
    std::string name = start.moduleName.empty() ? ModuleNameFromPath(hostPath) : start.moduleName;
    // The program's own table is found among the executable's dynamic symbols.
    return RegisterModule(std::move(name), std::move(hostPath), ModuleRole::Program,
                          LibraryHandle(dlopen(nullptr, RTLD_NOW)));
}

int RunProgram(WinMainProc winMain, const ProgramStart& start) {
    HINSTANCE instance = RegisterProgramModule(start);
    if (!instance || !winMain) return 1;
    std::string commandLine = start.commandLine;
    return winMain(instance, 0, commandLine.data(), start.showCommand);
}

} // namespace w16
