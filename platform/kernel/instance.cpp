#include "kernel/instance.h"

namespace w16 {

namespace {
// The one piece of process state: which instance the API calls act on.
Instance*& currentSlot() {
    static Instance* current = nullptr;
    return current;
}
} // namespace

Instance::Instance() : m_previous(currentSlot()) { currentSlot() = this; }

std::uint64_t Instance::nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

Instance::~Instance() {
    // Cached lookups must not reach records that are going away.
    m_serial = nextSerial();
    // Subsystem state goes first, newest first, while the handle table still exists.
    // A record taken out before it is destroyed, so a destructor that touches the instance
    // (even creating a record) never meets a vector in the middle of a change.
    while (!m_states.empty()) {
        StateSlot slot = std::move(m_states.back());
        m_states.pop_back();
        m_serial = nextSerial();
        slot.object.reset();
    }
    if (currentSlot() == this) currentSlot() = m_previous;
}

Instance* Instance::current() { return currentSlot(); }

Instance& Instance::ensure() {
    if (!currentSlot()) {
        // A program that never made an instance gets one for its whole run.
        static Instance* processInstance = new Instance();
        (void)processInstance;
    }
    return *currentSlot();
}

} // namespace w16
