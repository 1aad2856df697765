// DOS paths to host paths and back.
//
// Every component is matched against the host file system without regard to case (an exact
// match wins, then the first match in name order); a missing last component is kept as given,
// so a file can be created under that name. Both slashes separate, and ".." never leaves the
// root of its drive. Resolved directories are remembered and checked again on each use, so
// a hot path costs about one host stat.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace w16 {

// The host path a DOS path names; nullopt when the path is malformed or its drive does not exist.
std::optional<std::string> ResolveDosPath(std::string_view dosPath);

// The DOS form of a host path (relative to the process's working directory when not
// absolute): C:\... inside drive C's directory, Z:\... elsewhere; upper case.
std::string HostToDosPath(std::string_view hostPath);

// Forgets the remembered resolutions (after a test rebuilds a tree under the same names).
void ForgetResolvedPaths();

} // namespace w16
