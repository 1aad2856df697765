#include "services/progman/handle_reserve.h"

#include "kernel/handle_table.h"
#include "kernel/instance.h"

namespace w16::progman {

bool handlesToSpare() {
    Instance* instance = Instance::current();
    if (!instance) return true; // no platform yet: no handle is taken
    return instance->handles().count() + kHandleReserve < HandleTable::kMaxSlots;
}

} // namespace w16::progman
