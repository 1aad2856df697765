// The modules of one platform instance: registration, lookup by handle and by name.
#pragma once

#include "kernel/module.h"

#include <string>
#include <string_view>

namespace w16 {

// Upper-case file name without directory and extension: "/x/zephtb.dll" -> "ZEPHTB".
std::string moduleNameFromPath(std::string_view path);

// Registers a module and returns its handle (never below 32, so it cannot be mistaken for
// a LoadLibrary error number), or 0 when the handle table is full. The module's resource
// and export tables are taken from its library when it defines them. A new program module
// replaces the old one.
HINSTANCE registerModule(std::string name, std::string hostPath, ModuleRole role,
                         LibraryHandle library);

// The live module behind a handle; 0 means the program. nullptr for anything else.
Module* findModule(HINSTANCE handle);

// Handle of a registered module by name (any case), or 0.
HINSTANCE findModuleByName(std::string_view name);

// The program's module handle, or 0 when none is registered.
HINSTANCE programModule();

// Unregisters a module, its resource-info handles with it.
void unregisterModule(HINSTANCE handle);

} // namespace w16
