#include "kernel/instance.h"

#include <w16/kernel.h>

namespace w16 {

namespace {
// The one piece of process state: which instance the API calls act on.
Instance*& currentSlot() {
    static Instance* current = nullptr;
    return current;
}
} // namespace

Instance::Instance() : m_previous(currentSlot()) {
    currentSlot() = this;
}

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
        if (slot.type == std::type_index(typeid(RecordHolder)))
            std::erase_if(m_records, [&](const RecordEntry& r) { return r.record == slot.raw; });
        slot.object.reset();
    }
    if (currentSlot() == this) currentSlot() = m_previous;
}

Instance* Instance::current() {
    return currentSlot();
}

Instance& Instance::ensure() {
    if (!currentSlot()) {
        // A program that never made an instance gets one for its whole run.
        static Instance* processInstance = new Instance();
        (void)processInstance;
    }
    return *currentSlot();
}

void* Instance::record(const void* key, void* (*create)(), void (*destroy)(void*)) {
    for (const RecordEntry& r : m_records)
        if (r.key == key) return r.record;
    void* raw = create();
    if (!raw) return nullptr;
    m_states.push_back({std::type_index(typeid(RecordHolder)),
                        std::make_unique<RecordHolder>(key, raw, destroy), raw});
    m_records.push_back({key, raw});
    return raw;
}

} // namespace w16

// The public side of the program's record.
void* w16_instance_record(const void* key, void* (*create)(), void (*destroy)(void*)) {
    if (!key || !create || !destroy) return nullptr;
    return w16::Instance::ensure().record(key, create, destroy);
}
