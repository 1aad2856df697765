#include "kernel/clock.h"

#include "kernel/instance.h"
#include "kernel/settings.h"
#include <w16/kernel.h>

#include <chrono>
#include <cstdint>

namespace w16 {

namespace {

struct ClockState {
    bool manual = false;
    // A manual clock starts where a freshly booted machine would be after a few seconds,
    // so nothing mistakes tick 0 for "never".
    DWORD manualTicks = 10000;
};

ClockState& clockState() {
    auto& state = Instance::the<ClockState>();
    // Read each time, so settings replaced after the first tick still choose the clock.
    state.manual = currentSettings().clock == ClockMode::Manual;
    return state;
}

DWORD hostTicks() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}

} // namespace

DWORD TickCount() {
    ClockState& state = clockState();
    return state.manual ? state.manualTicks : hostTicks();
}

bool isManualClock() {
    return clockState().manual;
}

void advanceManualClock(DWORD ms) {
    ClockState& state = clockState();
    if (state.manual) state.manualTicks += ms;
}

void setManualClock(DWORD ticks) {
    ClockState& state = clockState();
    if (state.manual) state.manualTicks = ticks;
}

DWORD millisecondsUntil(DWORD deadline) {
    auto remaining = static_cast<std::int32_t>(deadline - TickCount());
    return remaining > 0 ? static_cast<DWORD>(remaining) : 0;
}

} // namespace w16

DWORD GetTickCount() {
    return w16::TickCount();
}

DWORD GetCurrentTime() {
    return w16::TickCount();
}
