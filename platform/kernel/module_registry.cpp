/*
 * Keeps loaded modules in the instance's handle table and finds them again by handle or name.
 * registerModule moves the library into a Module, reads its two tables through the symbols the
 * library may define, and gives the object to the table. One handle per instance, held in
 * ModuleState, marks the program; the lookups fall back on it when given 0. unregisterModule
 * undoes a registration, dependent resource handles first.
 */
#include "kernel/module_registry.h"

#include "kernel/instance.h"
#include "kernel/module_name_case.h"
#include "kernel/module_program.h"

#include <algorithm>
#include <vector>

namespace w16 {

namespace {

struct ModuleState {
    HINSTANCE program = 0;
};

using ResourceTableFn = const W16ResourceTable* (*)();
using ExportTableFn = const W16ExportTable* (*)();

template <class Fn> Fn tableFunction(const LibraryHandle& library, const char* name) {
    return reinterpret_cast<Fn>(library.ownSymbol(name));
}

} // namespace

std::string moduleNameFromPath(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\:");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // The dot is looked for after the directory is gone, so a dot in a directory name does no
    // harm. The last dot counts, and one in front stays: "C:a.b.dll" gives "A.B", ".rc" gives
    // ".RC".
    std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return asciiUpper(path);
}

HINSTANCE registerModule(std::string name, std::string hostPath, ModuleRole role,
                         LibraryHandle library) {
    auto module =
        std::make_unique<Module>(std::move(name), std::move(hostPath), role, std::move(library));
    // Both tables are read before the module moves into the handle table, since the local pointer
    // is empty afterwards.
    if (auto fn = tableFunction<ResourceTableFn>(module->library(), "w16_resource_table"))
        module->setResources(fn());
    if (auto fn = tableFunction<ExportTableFn>(module->library(), "w16_export_table"))
        module->setExports(fn());

    HandleTable& table = Instance::ensure().handles();
    ModuleState& state = Instance::the<ModuleState>();
    // unregisterModule also sets state.program back to 0, so the old handle cannot linger here.
    if (role == ModuleRole::Program && state.program) unregisterModule(state.program);
    HANDLE handle = table.add(HandleKind::Module, std::move(module));
    // Handles below 32 read as error numbers to callers of LoadLibrary: take another slot.
    while (handle != 0 && handle < 32) {
        std::unique_ptr<HandleObject> object = table.release(handle, HandleKind::Module);
        handle = table.add(HandleKind::Module, std::move(object));
    }
    if (handle && role == ModuleRole::Program) state.program = handle;
    return handle;
}

Module* findModule(HINSTANCE handle) {
    if (handle == 0) handle = programModule();
    return Instance::ensure().handles().get<Module>(handle, HandleKind::Module);
}

HINSTANCE findModuleByName(std::string_view name) {
    HandleTable& table = Instance::ensure().handles();
    for (HANDLE h : table.handles(HandleKind::Module)) {
        Module* module = table.get<Module>(h, HandleKind::Module);
        if (module && asciiEqualNoCase(module->name(), name)) return h;
    }
    return 0;
}

HINSTANCE programModule() {
    // The stored handle is checked against the table before use. When it fails, this lookup
    // registers a module, so even findModule(0) can change the table.
    HINSTANCE program = Instance::the<ModuleState>().program;
    if (program && Instance::ensure().handles().find(program, HandleKind::Module)) return program;
    // Code that runs without runProgram (a test, a tool) still has a program: this process.
    return registerProgramModule(programStartFromProcess());
}

void unregisterModule(HINSTANCE handle) {
    HandleTable& table = Instance::ensure().handles();
    Module* module = table.get<Module>(handle, HandleKind::Module);
    if (!module) return;
    // Resource-info handles point into the module's table, which goes away with it.
    for (auto& [index, hrsrc] : module->resourceHandles())
        table.remove(hrsrc, HandleKind::Resource);
    module->resourceHandles().clear();
    // Cleared before the handle goes, so programModule never starts from a handle this function
    // has freed.
    if (Instance::the<ModuleState>().program == handle) Instance::the<ModuleState>().program = 0;
    table.remove(handle, HandleKind::Module);
}

} // namespace w16
