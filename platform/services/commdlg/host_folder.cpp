/*
 * Reads one host folder and turns the entries that pass the name and type tests into HostEntry
 * records, in the order the host returns them, unsorted.
 */
#include "services/commdlg/host_folder.h"
#include "services/commdlg/file_names.h"

#include "kernel/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

namespace w16 {

std::vector<HostEntry> listHostFolder(const std::string& hostFolder) {
    std::vector<HostEntry> out;
    DIR* d = ::opendir(hostFolder.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || !isValidHostName(name)) continue;
        struct stat st;
        // stat follows links, so a link is listed as what it points to, and a broken one is
        // skipped.
        if (::stat((hostFolder + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            out.push_back({dosNameOf(name), true});
        else if (S_ISREG(st.st_mode))
            out.push_back({dosNameOf(name), false});
    }
    ::closedir(d);
    return out;
}

} // namespace w16
