// The tools take host paths; the platform's file calls take DOS paths.
#pragma once

#include <w16/kernel.h>

#include <string>

// The DOS path of a host path, "" when it does not fit a path buffer.
inline std::string DosPathOf(const std::string& hostPath) {
    char buffer[4096];
    return w16_dos_path(hostPath.c_str(), FALSE, buffer, sizeof buffer) ? buffer : "";
}
