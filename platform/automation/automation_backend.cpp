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

} // namespace w16
