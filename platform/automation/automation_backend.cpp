/*
 * Hands out injected events first, oldest first, and does not wait while one is pending.
 */
#include "automation/automation_backend.h"

namespace w16 {

bool AutomationBackend::pollEvent(InputEvent& event) {
    if (!m_injected.empty()) {
        event = m_injected.front();
        m_injected.pop_front();
        return true;
    }
    return m_inner->pollEvent(event);
}

void AutomationBackend::waitForInput(std::optional<HostTime> deadline) {
    if (!m_injected.empty()) return;
    // An earlier deadline stays: 4 ms is kept, 50 ms or none becomes 10.
    if (m_scriptPolled) {
        auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        if (!deadline || *deadline > soon) deadline = soon;
    }
    m_inner->waitForInput(deadline);
}

} // namespace w16
