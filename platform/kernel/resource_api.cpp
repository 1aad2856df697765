// The resource calls of the API: FindResource, LoadResource, LockResource, UnlockResource,
// SizeofResource, FreeResource, LoadString.
//
// A resource-info handle (HRSRC) names one entry of a module's table; FindResource gives
// the same handle for the same entry. A loaded resource (the HGLOBAL of LoadResource) is a
// private copy of the bytes, so a program that writes into it cannot touch the module's
// read-only data, and it outlives FreeLibrary of its module.
#include "kernel/instance.h"
#include "kernel/module_registry.h"
#include "kernel/resource_directory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct ResourceInfo final : w16::HandleObject {
    HINSTANCE module = 0;
    const W16ResourceEntry* entry = nullptr;
    HGLOBAL loaded = 0;
};

struct LoadedResource final : w16::HandleObject {
    HRSRC origin = 0;
    std::vector<BYTE> bytes;
    int references = 1;
    int locks = 0;
};

w16::HandleTable& handles() {
    return w16::Instance::ensure().handles();
}

// Both kinds share HandleKind::Resource; the object's class tells them apart.
template <class T> T* resourceObject(HANDLE h) {
    return dynamic_cast<T*>(handles().find(h, w16::HandleKind::Resource));
}

HINSTANCE moduleHandle(HINSTANCE hInstance) {
    return hInstance ? hInstance : w16::programModule();
}

} // namespace

HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType) {
    HINSTANCE moduleId = moduleHandle(hInstance);
    w16::Module* module = w16::findModule(moduleId);
    std::optional<w16::ResourceName> type = lpType ? w16::ResourceName::from(lpType) : std::nullopt;
    std::optional<w16::ResourceName> name = lpName ? w16::ResourceName::from(lpName) : std::nullopt;
    if (!module || !type || !name) return 0;
    const W16ResourceEntry* entry = w16::findResourceEntry(*module, *type, *name);
    if (!entry) return 0;

    DWORD index = static_cast<DWORD>(entry - module->resources()->entries);
    auto& known = module->resourceHandles();
    if (auto it = known.find(index); it != known.end() && resourceObject<ResourceInfo>(it->second))
        return it->second;
    auto info = std::make_unique<ResourceInfo>();
    info->module = moduleId;
    info->entry = entry;
    HRSRC handle = handles().add(w16::HandleKind::Resource, std::move(info));
    if (handle) known[index] = handle;
    return handle;
}

HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo) {
    ResourceInfo* info = resourceObject<ResourceInfo>(hResInfo);
    if (!info || info->module != moduleHandle(hInstance)) return 0;
    if (LoadedResource* loaded = resourceObject<LoadedResource>(info->loaded)) {
        ++loaded->references;
        return info->loaded;
    }
    auto loaded = std::make_unique<LoadedResource>();
    loaded->origin = hResInfo;
    const W16ResourceEntry& e = *info->entry;
    if (e.data) loaded->bytes.assign(e.data, e.data + e.size);
    // Never hand out a null pointer for an empty resource.
    if (loaded->bytes.empty()) loaded->bytes.reserve(1);
    info->loaded = handles().add(w16::HandleKind::Resource, std::move(loaded));
    return info->loaded;
}

void* LockResource(HGLOBAL hResData) {
    LoadedResource* loaded = resourceObject<LoadedResource>(hResData);
    if (!loaded) return nullptr;
    ++loaded->locks;
    return loaded->bytes.data();
}

BOOL UnlockResource(HGLOBAL hResData) {
    LoadedResource* loaded = resourceObject<LoadedResource>(hResData);
    if (!loaded || loaded->locks == 0) return FALSE;
    --loaded->locks;
    return TRUE;
}

DWORD SizeofResource(HINSTANCE hInstance, HRSRC hResInfo) {
    ResourceInfo* info = resourceObject<ResourceInfo>(hResInfo);
    if (!info || info->module != moduleHandle(hInstance)) return 0;
    return info->entry->size;
}

BOOL FreeResource(HGLOBAL hResData) {
    LoadedResource* loaded = resourceObject<LoadedResource>(hResData);
    if (!loaded) return TRUE;
    if (--loaded->references > 0) return FALSE;
    if (ResourceInfo* info = resourceObject<ResourceInfo>(loaded->origin);
        info && info->loaded == hResData)
        info->loaded = 0;
    handles().remove(hResData, w16::HandleKind::Resource);
    return FALSE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
    if (!lpBuffer || nBufferMax <= 0) return 0;
    lpBuffer[0] = '\0';
    // Strings live in blocks of sixteen: block (id / 16) + 1 holds ids with that high part,
    // each string a length byte and its characters.
    WORD block = static_cast<WORD>((uID >> 4) + 1);
    auto bytes = w16::findResourceBytes(hInstance, MAKEINTRESOURCE(block), RT_STRING);
    if (!bytes) return 0;
    std::size_t pos = 0;
    for (unsigned i = 0; i < (uID & 15u); ++i) {
        if (pos >= bytes->size()) return 0;
        pos += 1u + (*bytes)[pos];
    }
    if (pos >= bytes->size()) return 0;
    std::size_t length = (*bytes)[pos];
    if (pos + 1 + length > bytes->size()) return 0;
    std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(nBufferMax - 1));
    std::memcpy(lpBuffer, bytes->data() + pos + 1, n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
