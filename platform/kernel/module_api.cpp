// The module calls of the API: GetModuleHandle, GetModuleFileName, GetModuleUsage,
// LoadLibrary, FreeLibrary, GetProcAddress.
#include "kernel/dos_paths.h"
#include "kernel/module_name_case.h"
#include "kernel/module_registry.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// LoadLibrary's error numbers, as the platform reported them.
constexpr HINSTANCE kOutOfMemory = 8;
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kPathNotFound = 3;
constexpr HINSTANCE kLinkToTask = 5;
constexpr HINSTANCE kInvalidLibrary = 11;
constexpr HINSTANCE kInitialisationFailed = 20;

constexpr int kWepFreeDll = 0;

using LibMainProc = int (*)(HINSTANCE, WORD, WORD, LPSTR);
using WepProc = int (*)(int);

// Bounds the walk through an export table whatever count it states; 65535 is also the highest
// 16-bit ordinal.
constexpr std::size_t kMaxExports = 65535;

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps the root as a directory: "/A.DLL" gives "/", "/lib/A.DLL" gives "/lib", and a bare "A.DLL"
// gives ".".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The colon counts too, so "C:A.DLL" is taken as a path and not as a plain name.
bool hasDirectoryPart(std::string_view name) {
    return name.find_first_of("\\/:") != name.npos;
}

// The host file a library name or DOS path stands for, or the LoadLibrary error number.
HINSTANCE locateLibrary(std::string_view spec, std::string& hostPath) {
    std::string dosPath;
    if (hasDirectoryPart(spec)) {
        dosPath = spec;
    } else {
        // A plain name is looked for in the program's own directory, or in the current one when
        // there is no program module. "TOOLS" becomes TOOLS.DLL there, while a name with a dot
        // keeps its own extension.
        w16::Module* program = w16::findModule(0);
        std::string dir = program ? directoryOf(program->hostPath()) : std::string(".");
        dosPath = w16::hostToDosPath(dir) + "\\" + std::string(spec);
        if (spec.find('.') == spec.npos) dosPath += ".DLL";
    }
    std::optional<std::string> resolved = w16::resolveDosPath(dosPath);
    if (!resolved) return kPathNotFound;
    if (isRegularFile(*resolved)) {
        hostPath = *resolved;
        return 0;
    }
    // Tells a missing file from a missing directory: 2 when the directory exists, 3 when it does
    // not. Something other than a regular file under that name also ends here.
    return isDirectory(directoryOf(*resolved)) ? kFileNotFound : kPathNotFound;
}

// proc is either a name or, when IS_INTRESOURCE holds, an ordinal carried in the pointer's low
// word. Names match without regard to case, and the first match wins.
const W16Export* findExport(const W16ExportTable* table, LPCSTR proc) {
    if (!table || !table->entries) return nullptr;
    std::size_t count = std::min<std::size_t>(table->count, kMaxExports);
    for (std::size_t i = 0; i < count; ++i) {
        const W16Export& e = table->entries[i];
        if (IS_INTRESOURCE(proc)) {
            // An entry with ordinal 0 can be reached by name only.
            if (e.ordinal != 0 && e.ordinal == LOWORD(reinterpret_cast<std::uintptr_t>(proc)))
                return &e;
        } else if (e.name && w16::asciiEqualNoCase(e.name, proc)) {
            return &e;
        }
    }
    return nullptr;
}

// Runs the library's LIBMAIN export, as the platform did on the first load; a library that
// refuses (returns 0) is unloaded again.
bool startLibrary(HINSTANCE module) {
    // The caller must pass a handle that registerModule has just returned, as the lookup result is
    // used unchecked. A library without LIBMAIN counts as started.
    const W16Export* e = findExport(w16::findModule(module)->exports(), "LIBMAIN");
    if (!e || !e->proc) return true;
    char noCommandLine[] = "";
    if (reinterpret_cast<LibMainProc>(e->proc)(module, 0, 0, noCommandLine) != 0) return true;
    // From here on the handle is dead, so callers must return an error in its place.
    w16::unregisterModule(module);
    return false;
}

} // namespace

HMODULE GetModuleHandle(LPCSTR lpModuleName) {
    if (!lpModuleName) return w16::programModule();
    std::string name = w16::moduleNameFromPath(lpModuleName);
    if (name.empty()) return 0;
    if (HINSTANCE found = w16::findModuleByName(name)) return found;
    // A library the program was linked against is loaded without LoadLibrary; it becomes a
    // module the first time it is asked for.
    std::string soname = name + ".DLL";
    // RTLD_NOLOAD finds the library only if it is already in the process, but a success still
    // takes a reference. The LibraryHandle below owns it and releases it if registration does not
    // take it over.
    void* loaded = dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!loaded) return 0;
    w16::LibraryHandle library(loaded);
    // Read before library is moved into registerModule, after which it would give an empty path.
    std::string path = library.path();
    HINSTANCE module = w16::registerModule(name, path.empty() ? soname : path,
                                           w16::ModuleRole::Library, std::move(library));
    return module && startLibrary(module) ? module : 0;
}

// nSize includes the terminator, so a longer path is cut: with nSize 8, seven characters and a
// zero are written and 7 is returned.
int GetModuleFileName(HINSTANCE hModule, LPSTR lpFilename, int nSize) {
    w16::Module* module = w16::findModule(hModule);
    if (!module || !lpFilename || nSize <= 0) return 0;
    std::string dos = w16::hostToDosPath(module->hostPath());
    std::size_t n = std::min<std::size_t>(dos.size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(lpFilename, dos.data(), n);
    lpFilename[n] = '\0';
    return static_cast<int>(n);
}

int GetModuleUsage(HINSTANCE hInstance) {
    w16::Module* module = w16::findModule(hInstance);
    return module ? module->usage() : 0;
}

HINSTANCE LoadLibrary(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) return kFileNotFound;
    // A plain name of a module already loaded means that module, wherever it came from.
    if (!hasDirectoryPart(lpLibFileName)) {
        if (HINSTANCE loaded = w16::findModuleByName(w16::moduleNameFromPath(lpLibFileName))) {
            w16::Module* module = w16::findModule(loaded);
            // If the name is the program's own, the search goes on to the file, and the second
            // check below can still answer kLinkToTask.
            if (module->role() == w16::ModuleRole::Library) {
                module->addUsage();
                return loaded;
            }
        }
    }
    std::string hostPath;
    if (HINSTANCE error = locateLibrary(lpLibFileName, hostPath)) return error;

    std::string name = w16::moduleNameFromPath(hostPath);
    // Modules are matched by name, not by path: a file of the same name in another directory
    // yields the library already loaded, with one more use.
    if (HINSTANCE loaded = w16::findModuleByName(name)) {
        w16::Module* module = w16::findModule(loaded);
        if (module->role() != w16::ModuleRole::Library) return kLinkToTask;
        module->addUsage();
        return loaded;
    }
    // RTLD_NOW makes a missing function fail here instead of at its first call, and RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return kInvalidLibrary;
    HINSTANCE module =
        w16::registerModule(name, hostPath, w16::ModuleRole::Library, w16::LibraryHandle(handle));
    if (!module) return kOutOfMemory;
    // A new module starts with a usage of 1, so this path adds none.
    return startLibrary(module) ? module : kInitialisationFailed;
}

// A library loaded twice has a usage of 2: the first call drops it to 1 and stops, the second
// reaches 0, runs WEP and unregisters it. Calls for the program's module do nothing.
void FreeLibrary(HINSTANCE hLibModule) {
    if (hLibModule == 0) return;
    w16::Module* module = w16::findModule(hLibModule);
    if (!module || module->role() != w16::ModuleRole::Library) return;
    if (!module->dropUsage()) return;
    // WEP must run while the module is still registered, since its code and the export table
    // belong to the library.
    if (const W16Export* wep = findExport(module->exports(), "WEP"); wep && wep->proc)
        reinterpret_cast<WepProc>(wep->proc)(kWepFreeDll);
    w16::unregisterModule(hLibModule);
}

// The export table comes first, and an entry found there decides the result even if its proc is
// null. Other names fall back to the library's own dynamic symbols, where case matters; ordinals
// exist in the table alone.
FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpProcName) {
    w16::Module* module = w16::findModule(hModule);
    if (!module || !lpProcName) return nullptr;
    if (const W16Export* e = findExport(module->exports(), lpProcName)) return e->proc;
    if (IS_INTRESOURCE(lpProcName)) return nullptr;
    return reinterpret_cast<FARPROC>(module->library().ownSymbol(lpProcName));
}
