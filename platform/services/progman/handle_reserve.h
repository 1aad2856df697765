// Program Manager holds an icon for every item, each a handle of the platform's one table,
// which also holds every window, drawing object and DDE string the program needs to keep
// working. A reserve of the table stays for those: an item is added, and its icon made,
// only while more than the reserve is free.
#pragma once

#include <cstddef>

namespace w16::progman {

constexpr std::size_t kHandleReserve = 1024;

// True while more than the reserve of the handle table is free.
bool handlesToSpare();

} // namespace w16::progman
