/*
 * Answers USER's questions about time and screen size from the kernel's clock and current
 * settings.
 */
#include "user/host_services.h"

#include "kernel/clock.h"
#include "kernel/settings.h"

namespace w16::host {

DWORD tickCount() { return TickCount(); }
bool manualClock() { return IsManualClock(); }
SIZE screenSize() {
    const Settings& s = CurrentSettings();
    return {s.screenWidth, s.screenHeight};
}

} // namespace w16::host
