// The documents folder read from a user-dirs.dirs file: any bytes give no folder or an
// absolute path without shell syntax left in it.
#include "services/commdlg/print/documents_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto dir =
        w16::documentsDirFromUserDirs({reinterpret_cast<const char*>(data), size}, "/home/user");
    if (dir && (dir->empty() || (*dir)[0] != '/' || dir->find('$') != std::string::npos))
        std::abort();
    return 0;
}
