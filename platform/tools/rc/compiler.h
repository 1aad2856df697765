// The resource-script compiler: script text in, the module's resources out.
#pragma once

#include "preprocessor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace w16::rc {

// A resource type or id: a number, or a name (upper case).
struct ResourceId {
    std::uint16_t id = 0;
    std::string name;
    bool operator==(const ResourceId&) const = default;
};

struct CompiledResource {
    ResourceId type;
    ResourceId name;
    std::vector<std::uint8_t> data;
};

struct CompileOptions {
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;
    FileReader readFile; // empty: read from the host file system
};

struct CompileResult {
    std::vector<CompiledResource> resources;
    std::vector<std::string> dependencies; // every file read
    std::string error;                     // "file:line: message"; empty on success
    bool ok() const { return error.empty(); }
};

CompileResult compileScript(const std::string& path, const CompileOptions& options);
CompileResult compileScriptText(const std::string& name, std::string text,
                                const CompileOptions& options);

// Reads a host file of at most 16 MB.
std::optional<std::string> ReadHostFile(const std::string& path);

} // namespace w16::rc
