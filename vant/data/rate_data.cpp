/*
 * Keeps the linked list of factoids and empties the loaded notes and factoids.
 */
#include "rate_data.h"

// Takes ownership: the factoid must come from new, because Empty deletes it.
void CFactoidList::Append(CFactoid* factoid) {
    factoid->m_next = nullptr;
    if (m_last) m_last->m_next = factoid;
    else m_first = factoid;
    m_last = factoid;
}

void CFactoidList::Empty() {
    // Iterative, so a long list cannot exhaust the stack.
    CFactoid* factoid = m_first;
    while (factoid) {
        CFactoid* next = factoid->m_next;
        delete factoid;
        factoid = next;
    }
    // A stale m_last would make the next Append write into a deleted factoid.
    m_first = m_last = nullptr;
}

int CFactoidList::Count() const {
    int n = 0;
    for (const CFactoid* f = m_first; f; f = f->m_next) ++n;
    return n;
}

void FreeRateData(CRateData& data) {
    for (CNoteSet& set : data.m_noteSets) set.Empty();
    data.m_factoids.Empty();
}
