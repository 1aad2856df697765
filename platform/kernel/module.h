// A loaded module: the program itself or a shared library, behind a HandleKind::Module handle.
#pragma once

#include "kernel/handle_table.h"

#include <w16/modules.h>
#include <w16/resources.h>

#include <map>
#include <string>

namespace w16 {

// Owns one dlopen reference.
class LibraryHandle {
  public:
    LibraryHandle() = default;
    explicit LibraryHandle(void* handle) : m_handle(handle) {}
    ~LibraryHandle();
    LibraryHandle(LibraryHandle&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = nullptr;
    }
    LibraryHandle& operator=(LibraryHandle&& other) noexcept;
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;

    void* get() const { return m_handle; }
    // The symbol when it is defined by this object itself (not by one it depends on).
    void* ownSymbol(const char* name) const;
    // The host file the object was loaded from; empty for the program itself.
    std::string path() const;

  private:
    void* m_handle = nullptr;
};

enum class ModuleRole { Program, Library };

class Module final : public HandleObject {
  public:
    Module(std::string name, std::string hostPath, ModuleRole role, LibraryHandle library);

    const std::string& name() const { return m_name; }
    const std::string& hostPath() const { return m_hostPath; }
    ModuleRole role() const { return m_role; }
    const LibraryHandle& library() const { return m_library; }

    int usage() const { return m_usage; }
    void addUsage() { ++m_usage; }
    // Drops one reference; true when none is left.
    bool dropUsage() { return --m_usage <= 0; }

    const W16ResourceTable* resources() const { return m_resources; }
    const W16ExportTable* exports() const { return m_exports; }
    // Tests and hosts without a dynamic table give one directly.
    void setResources(const W16ResourceTable* table) { m_resources = table; }
    void setExports(const W16ExportTable* table) { m_exports = table; }

    // Resource-info handles handed out for entries of the table, one per entry.
    std::map<DWORD, HRSRC>& resourceHandles() { return m_resourceHandles; }

  private:
    std::string m_name;
    std::string m_hostPath;
    ModuleRole m_role;
    LibraryHandle m_library;
    int m_usage = 1;
    const W16ResourceTable* m_resources = nullptr;
    const W16ExportTable* m_exports = nullptr;
    std::map<DWORD, HRSRC> m_resourceHandles;
};

} // namespace w16
