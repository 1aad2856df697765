#include "kernel/module.h"

#include <dlfcn.h>
#include <link.h>

namespace w16 {

LibraryHandle::~LibraryHandle() {
    if (m_handle) dlclose(m_handle);
}

LibraryHandle& LibraryHandle::operator=(LibraryHandle&& other) noexcept {
    if (this != &other) {
        if (m_handle) dlclose(m_handle);
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

void* LibraryHandle::ownSymbol(const char* name) const {
    if (!m_handle || !name) return nullptr;
    void* symbol = dlsym(m_handle, name);
    if (!symbol) return nullptr;
    // dlsym also searches the objects this one depends on (and, for the program, every
    // global object); a symbol of another module must not be taken for ours.
    link_map* own = nullptr;
    if (dlinfo(m_handle, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
    Dl_info info{};
    link_map* found = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) || !found)
        return nullptr;
    return found == own ? symbol : nullptr;
}

std::string LibraryHandle::path() const {
    link_map* map = nullptr;
    if (!m_handle || dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return map->l_name;
}

Module::Module(std::string name, std::string hostPath, ModuleRole role, LibraryHandle library)
    : m_name(std::move(name)), m_hostPath(std::move(hostPath)), m_role(role),
      m_library(std::move(library)) {}

} // namespace w16
