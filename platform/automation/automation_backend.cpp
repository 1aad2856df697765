/*
 * Hands out injected events in the order they were queued and asks the wrapped backend only when
 * none is left, which is why a wait returns at once while one is still queued.
 */
#include "automation/automation_backend.h"

#include "user/message_queue.h"

#include <vector>

namespace w16 {

bool AutomationBackend::pollEvent(InputEvent& event) {
    if (!m_injected.empty()) {
        event = m_injected.front();
        m_injected.pop_front();
        return true;
    }
    return m_inner->pollEvent(event);
}

void AutomationBackend::waitForInput(std::optional<HostTime> deadline,
                                     std::span<const int> descriptors) {
    if (!m_injected.empty()) return;
    // A negative descriptor means no script pipe; otherwise the pipe joins the caller's
    // descriptors, so either can end the wait.
    if (m_scriptPipe >= 0 && (m_scriptLive || waitServices().present())) {
        std::vector<int> all(descriptors.begin(), descriptors.end());
        all.push_back(m_scriptPipe);
        m_inner->waitForInput(deadline, all);
        return;
    }
    m_inner->waitForInput(deadline, descriptors);
}

} // namespace w16
