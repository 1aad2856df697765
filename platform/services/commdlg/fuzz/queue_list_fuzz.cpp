// The printer queue list read from the host's lpstat: any bytes give a bounded list of
// printable names.
#include "services/commdlg/print/host_printers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto queues = w16::parseQueueList({reinterpret_cast<const char*>(data), size});
    if (queues.size() > 64) std::abort();
    for (const auto& q : queues)
        if (q.empty() || q.size() > 127) std::abort();
    return 0;
}
