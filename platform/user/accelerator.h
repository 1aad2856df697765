// Accelerator tables: key and character entries that turn into commands before the
// message is translated and dispatched.
#pragma once

#include "kernel/handle_table.h"
#include "kernel/resource_templates.h"

#include <vector>

namespace w16 {

struct AcceleratorTable final : HandleObject {
    std::vector<AcceleratorEntry> entries;
};

// The entry that a key or character message matches with the modifier state given;
// nullptr when none does.
const AcceleratorEntry* matchAccelerator(const AcceleratorTable& table, UINT message, WPARAM key,
                                         bool shift, bool ctrl, bool alt);

} // namespace w16
