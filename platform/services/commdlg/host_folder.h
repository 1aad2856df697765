// The entries of a host folder as the Open and Save As boxes list them: every file and
// folder by its real name (long, with blanks, in its own case), not only those with an
// 8.3 form.
#pragma once

#include <string>
#include <vector>

namespace w16 {

struct HostEntry {
    std::string name;
    bool folder = false;
};

// The regular files and folders of a host folder (through links), by their DOS spelling
// (Windows-1252), without "." and "..", names hidden by a leading dot, and names a DOS
// path cannot carry; empty when the folder cannot be read.
std::vector<HostEntry> listHostFolder(const std::string& hostFolder);

} // namespace w16
