/*
 * Hands out zero-filled blocks by 16-bit handle and charges each one, rounded up with its
 * overhead, against a fixed total. A handle is an index into two parallel vectors, the bytes and a
 * live flag, and slot 0 stays dead so that 0 can mean failure. Freed slots are reused, so a stale
 * handle may later name another block. Pointers must be locked again after a resize.
 */
#include "local_heap.h"

WORD LocalHeap::Alloc(std::size_t bytes) {
    if (m_used + Cost(bytes) > kSize) return 0;
    std::size_t handle = 1;
    while (handle < m_blocks.size() && m_live[handle])
        ++handle;
    if (handle > 0xFFFF) return 0;
    if (handle == m_blocks.size()) {
        m_blocks.emplace_back();
        m_live.push_back(false);
    }
    m_blocks[handle].assign(bytes, 0);
    m_live[handle] = true;
    m_used += Cost(bytes);
    return static_cast<WORD>(handle);
}

bool LocalHeap::ReAlloc(WORD handle, std::size_t bytes) {
    if (handle == 0 || handle >= m_blocks.size() || !m_live[handle]) return false;
    std::size_t old = Cost(m_blocks[handle].size());
    // The old charge is taken off first, so a block may grow into its own room: 10 bytes cost 16,
    // and 20 cost 24.
    if (m_used - old + Cost(bytes) > kSize) return false;
    // A fresh vector, so the block really moves as a grown block could.
    std::vector<BYTE> grown(bytes, 0);
    std::size_t keep = bytes < m_blocks[handle].size() ? bytes : m_blocks[handle].size();
    std::copy(m_blocks[handle].begin(), m_blocks[handle].begin() + static_cast<long>(keep),
              grown.begin());
    m_blocks[handle].swap(grown);
    m_used = m_used - old + Cost(bytes);
    return true;
}

void LocalHeap::Free(WORD handle) {
    if (handle == 0 || handle >= m_blocks.size() || !m_live[handle]) return;
    m_used -= Cost(m_blocks[handle].size());
    std::vector<BYTE>().swap(m_blocks[handle]);
    m_live[handle] = false;
}

void* LocalHeap::Lock(WORD handle) {
    if (handle == 0 || handle >= m_blocks.size() || !m_live[handle]) return nullptr;
    return m_blocks[handle].data();
}

std::size_t LocalHeap::Size(WORD handle) const {
    if (handle == 0 || handle >= m_blocks.size() || !m_live[handle]) return 0;
    return m_blocks[handle].size();
}
