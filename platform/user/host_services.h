// What USER takes from the kernel: the tick count, the manual clock and the screen size.
#pragma once

#include <w16/types.h>

namespace w16::host {

// Milliseconds since the platform started (32-bit, wraps); the manual clock under tests.
DWORD tickCount();
// True when the clock moves only when told to (tests, automation).
bool manualClock();
// Size of the virtual screen.
SIZE screenSize();

} // namespace w16::host
