// DOS paths to host paths and back.
//
// Every component is matched against the host file system without regard to case (an exact
// match wins, then the first match in name order); a missing last component is kept as given,
// so a file can be created under that name. Both slashes separate, and ".." never leaves the
// root of its drive. A path that exists as spelled costs one host stat; directories found
// without regard to case are remembered and checked again on each use, so a hot path costs
// about one more.
//
// DOS paths are in Windows-1252 and host names in UTF-8: a DOS name is also matched, and a
// new one created, in its UTF-8 spelling, and host names come back in Windows-1252 when the
// set holds their characters (else as their bytes, which still name the file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace w16 {

// The host path a DOS path names; nullopt when the path is malformed or its drive does not exist.
std::optional<std::string> resolveDosPath(std::string_view dosPath);

// The host path of a DOS path with every component as spelled, nothing looked up; nullopt as
// for resolveDosPath. Whenever it exists it is what resolveDosPath gives, so an open that
// creates nothing can try it first and resolve only when it names nothing (ENOENT, ENOTDIR).
std::optional<std::string> spelledDosPath(std::string_view dosPath);

// How hostToDosPath spells the components: upper case as DOS shows names, or as the host
// spells them (long names, blanks and their own case), for a program that shows them.
enum class DosCase { Upper, AsOnHost };

// The DOS form of a host path (relative to the process's working directory when not
// absolute): C:\... inside drive C's directory, Z:\... elsewhere.
std::string hostToDosPath(std::string_view hostPath, DosCase dosCase = DosCase::Upper);

// A DOS path in full (drive, root, every component) with each existing component spelled
// as the host spells it and a missing last one as given; "" when the path is malformed.
std::string dosPathAsOnHost(std::string_view dosPath);

// A host file name in its DOS spelling (Windows-1252 when the set holds its characters).
std::string dosNameOf(std::string_view hostName);

} // namespace w16
