/*
 * Hands out and checks 16-bit handles. add fills a slot and packs its index and generation into
 * the handle; lookups and release go through slotOf, which accepts a handle just while its slot is
 * in use and the generation still agrees. A slot owns its object through a unique_ptr, so a
 * pointer from find stays valid when the slot vector grows; remove ends it, and release passes the
 * ownership on.
 */
#include "kernel/handle_table.h"

namespace w16 {

HANDLE HandleTable::makeHandle(std::size_t index, std::uint8_t generation) {
    // Index 5 with generation 1 gives 5 | (1 << 14) = 16389.
    return static_cast<HANDLE>(index | (static_cast<unsigned>(generation & 3) << kIndexBits));
}

HANDLE HandleTable::add(HandleKind kind, std::unique_ptr<HandleObject> object) {
    if (kind == HandleKind::None || !object) return 0;
    std::size_t index;
    // Fresh slots first; reuse the oldest freed slot only when the table is otherwise full.
    if (m_slots.size() <= kMaxSlots && m_free.size() < 1024) {
        index = m_slots.size();
        m_slots.emplace_back();
    } else if (!m_free.empty()) {
        // Reached once 1024 freed slots wait or the last index, 16383, has been given out; the
        // front is the slot freed longest ago.
        index = m_free.front();
        m_free.pop_front();
    } else {
        return 0;
    }
    Slot& slot = m_slots[index];
    slot.kind = kind;
    slot.object = std::move(object);
    ++m_live;
    return makeHandle(index, slot.generation);
}

const HandleTable::Slot* HandleTable::slotOf(HANDLE h) const {
    std::size_t index = h & kIndexMask;
    if (index == 0 || index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (slot.kind == HandleKind::None) return nullptr;
    if ((slot.generation & 3) != (h >> kIndexBits)) return nullptr;
    return &slot;
}

HandleObject* HandleTable::find(HANDLE h, HandleKind kind) const {
    const Slot* slot = slotOf(h);
    return slot && slot->kind == kind ? slot->object.get() : nullptr;
}

HandleKind HandleTable::kindOf(HANDLE h) const {
    const Slot* slot = slotOf(h);
    return slot ? slot->kind : HandleKind::None;
}

std::unique_ptr<HandleObject> HandleTable::release(HANDLE h, HandleKind kind) {
    if (!find(h, kind)) return nullptr;
    std::size_t index = h & kIndexMask;
    Slot& slot = m_slots[index];
    std::unique_ptr<HandleObject> object = std::move(slot.object);
    slot.kind = HandleKind::None;
    // The old handle stops matching even if the slot is filled again, until four frees bring the
    // two bits round.
    slot.generation = static_cast<std::uint8_t>((slot.generation + 1) & 3);
    m_free.push_back(index);
    --m_live;
    return object;
}

bool HandleTable::remove(HANDLE h, HandleKind kind) {
    // The object is destroyed after the slot is free, so its destructor may free other handles.
    std::unique_ptr<HandleObject> object = release(h, kind);
    return object != nullptr;
}

std::size_t HandleTable::count(HandleKind kind) const {
    std::size_t n = 0;
    for (const Slot& slot : m_slots)
        if (slot.kind == kind) ++n;
    return n;
}

std::vector<HANDLE> HandleTable::handles(HandleKind kind) const {
    std::vector<HANDLE> out;
    for (std::size_t i = 1; i < m_slots.size(); ++i)
        if (m_slots[i].kind == kind) out.push_back(makeHandle(i, m_slots[i].generation));
    return out;
}

} // namespace w16
