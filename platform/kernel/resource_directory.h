// Finding a module's resources by type and id, and the raw bytes later layers build on.
//
// Types and ids are numbers (MAKEINTRESOURCE) or names; a name "#123" means the number 123,
// as the platform allowed. Names match without regard to case.
#pragma once

#include "kernel/module.h"

#include <w16/resources.h>

#include <optional>
#include <span>
#include <string>

namespace w16 {

// A resource type or id: a number, or a name kept in upper case.
struct ResourceName {
    WORD id = 0;
    std::string name; // empty for a number

    static std::optional<ResourceName> from(LPCSTR text);
    bool matches(WORD entryId, const char* entryName) const;
};

// The table entry for that type and id in the module, nullptr when there is none.
const W16ResourceEntry* findResourceEntry(const Module& module, const ResourceName& type,
                                          const ResourceName& id);

// The bytes of a resource of the module (0: the program), empty when there is none.
// The bytes stay valid while the module is loaded.
std::optional<std::span<const BYTE>> findResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type);

} // namespace w16
