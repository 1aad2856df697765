// The C++ source that gives a module its resources: constant tables and the C-linkage
// function w16_resource_table that the platform looks up in the module.
#pragma once

#include "compiler.h"

#include <string>

namespace w16::rc {

std::string generateSource(const std::vector<CompiledResource>& resources,
                           const std::string& scriptName);

} // namespace w16::rc
