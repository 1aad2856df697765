#include "user/assembly.h"

namespace w16 {

namespace {
// Set once, when the library is loaded and before any program code runs; read only after.
UserAssembly& slot() {
    static UserAssembly assembly;
    return assembly;
}
} // namespace

void setUserAssembly(const UserAssembly& assembly) {
    slot() = assembly;
}

const UserAssembly& userAssembly() {
    return slot();
}

} // namespace w16
