#include "user/host_services.h"

#include "kernel/clock.h"
#include "kernel/settings.h"
#include "user/user_state.h"

namespace w16::host {

DWORD tickCount() {
    return TickCount();
}
bool manualClock() {
    return isManualClock();
}
SIZE screenSize() {
    // A desktop backend gives the screen the host's size: it is chosen before the size counts.
    userState().backend();
    const Settings& s = currentSettings();
    return {s.screenWidth, s.screenHeight};
}

} // namespace w16::host
