#include "kernel/module_program.h"

#include "kernel/dos_paths.h"

#include "kernel/instance.h"
#include "kernel/module_registry.h"

#include <w16/modules.h>

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <string>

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

// File names of the shared libraries of the suite's form (NAME.DLL) loaded with the program.
std::vector<std::string> linkedLibraryNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            std::string path = info->dlpi_name ? info->dlpi_name : "";
            std::string file = path.substr(path.find_last_of('/') + 1);
            if (file.size() > 4 && ::strcasecmp(file.c_str() + file.size() - 4, ".DLL") == 0)
                static_cast<std::vector<std::string>*>(data)->push_back(
                    file.substr(0, file.size() - 4));
            return 0;
        },
        &names);
    return names;
}

} // namespace

void startLinkedLibraries() {
    // Libraries linked at load time start as the platform started them: their LIBMAIN
    // runs once the instance exists, before the program's WinMain.
    for (const std::string& name : linkedLibraryNames())
        GetModuleHandle(name.c_str());
}

ProgramStart programStartFromProcess() {
    ProgramStart start;
    start.hostPath = executablePath();
    return start;
}

ProgramStart programStartFromArgs(int argc, char** argv) {
    ProgramStart start = programStartFromProcess();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) start.commandLine += ' ';
        // The host's arguments are UTF-8; a program reads its command line in Windows-1252.
        start.commandLine += quoteIfNeeded(dosNameOf(argv[i] ? argv[i] : ""));
    }
    return start;
}

HINSTANCE registerProgramModule(const ProgramStart& start) {
    std::string hostPath = start.hostPath.empty() ? executablePath() : start.hostPath;
    std::string name = start.moduleName.empty() ? moduleNameFromPath(hostPath) : start.moduleName;
    // The program's own table is found among the executable's dynamic symbols.
    return registerModule(std::move(name), std::move(hostPath), ModuleRole::Program,
                          LibraryHandle(dlopen(nullptr, RTLD_NOW)));
}

int runProgram(WinMainProc winMain, const ProgramStart& start) {
    HINSTANCE instance = registerProgramModule(start);
    if (!instance || !winMain) return 1;
    startLinkedLibraries();
    std::string commandLine = start.commandLine;
    return winMain(instance, 0, commandLine.data(), start.showCommand);
}

} // namespace w16

int w16_run_main(int(PASCAL* winMain)(HINSTANCE, HINSTANCE, LPSTR, int), int argc, char** argv) {
    w16::Instance instance;
    return w16::runProgram(winMain, w16::programStartFromArgs(argc, argv));
}
