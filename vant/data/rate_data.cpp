/*
 * Factoids are handed out from linked blocks of 64 and never move, so walks follow m_next while
 * freeing goes block by block.
 */
#include "rate_data.h"

#include <new>

CFactoid* CFactoidList::Add() {
    // The 65th factoid finds the count at 64 and starts a second block at slot 0.
    if (!m_lastBlock || m_usedInLastBlock == kBlockFactoids) {
        Block* block = new (std::nothrow) Block;
        // Nothing has been linked yet, so the list stays intact on failure.
        if (!block) return nullptr;
        if (m_lastBlock)
            m_lastBlock->next = block;
        else
            m_firstBlock = block;
        m_lastBlock = block;
        m_usedInLastBlock = 0;
    }
    CFactoid* factoid = &m_lastBlock->factoids[m_usedInLastBlock++];
    if (m_last)
        m_last->m_next = factoid;
    else
        m_first = factoid;
    m_last = factoid;
    return factoid;
}

void CFactoidList::Empty() {
    // Iterative, so a long list cannot exhaust the stack.
    for (Block* block = m_firstBlock; block;) {
        Block* next = block->next;
        delete block;
        block = next;
    }
    m_firstBlock = m_lastBlock = nullptr;
    m_usedInLastBlock = 0;
    // Both pointed into the deleted blocks; the next Add would write through a stale m_last.
    m_first = m_last = nullptr;
}

int CFactoidList::Count() const {
    int n = 0;
    for (const CFactoid* f = m_first; f; f = f->m_next)
        ++n;
    return n;
}

void FreeRateData(CRateData& data) {
    for (CNoteSet& set : data.m_noteSets)
        set.Empty();
    data.m_factoids.Empty();
}
