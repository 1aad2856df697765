// The tick clock behind GetTickCount.
//
// Real mode counts milliseconds of the host's monotonic clock; manual mode (W16_CLOCK=manual,
// tests and automation) stands still until advanceManualClock moves it. Both wrap at 2^32
// like the platform's tick count.
#pragma once

#include <w16/types.h>

namespace w16 {

// The current tick count of the instance's clock.
DWORD TickCount();

// True when the instance runs on the manual clock.
bool isManualClock();

// Moves the manual clock on by ms (wrapping). No effect on the real clock.
void advanceManualClock(DWORD ms);

// Sets the manual clock to an exact value (tests of the wrap-around). No effect on the real clock.
void setManualClock(DWORD ticks);

// Milliseconds from now until the tick count reaches deadline, 0 when it has passed.
// Wrap-safe: a deadline less than 2^31 ms behind counts as passed.
DWORD millisecondsUntil(DWORD deadline);

} // namespace w16
