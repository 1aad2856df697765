/*
 * Looks up messages and commands in tables chained from the most derived class to its bases, and
 * calls the handler found. The walk starts at GetMessageMap and ends at the root map, which has no
 * base; OnCmdMsg is the entry point for commands and for their update requests.
 */
#include <fw/cmd_target.h>
#include <fw/cmd_ui.h>

namespace {
// An entry with a null thunk ends a table, so even the empty root table needs one.
const fw::MsgEntry kNoEntries[] = {{0, 0, 0, 0, nullptr}};
const fw::MessageMap kRootMap = {nullptr, kNoEntries};
} // namespace

const fw::MessageMap* CCmdTarget::GetThisMessageMap() {
    return &kRootMap;
}
const fw::MessageMap* CCmdTarget::GetMessageMap() const {
    return &kRootMap;
}

const fw::MsgEntry* CCmdTarget::FindMessageEntry(UINT message) const {
    // Derived tables come first, so their entries hide those of a base.
    for (const fw::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const fw::MsgEntry* e = map->entries; e->thunk; ++e)
            if (e->message == message && message != WM_COMMAND) return e;
    return nullptr;
}

const fw::MsgEntry* CCmdTarget::FindCommandEntry(UINT nID, UINT nCode) const {
    for (const fw::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const fw::MsgEntry* e = map->entries; e->thunk; ++e)
            if (e->message == WM_COMMAND && e->code == nCode && nID >= e->id && nID <= e->lastId)
                return e;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery) {
    const fw::MsgEntry* e = FindCommandEntry(nID, nCode);
    if (!e) return FALSE;
    // A query reports that a handler exists without running it.
    if (bQuery) return TRUE;
    fw::MsgCall call{WM_COMMAND, static_cast<WPARAM>(nID), 0, nID, pExtra, 0};
    e->thunk(this, call);
    if (nCode == fw::CN_UPDATE_COMMAND_UI && pExtra) {
        // A handler that passes the request on lets the next target answer it.
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (ui->m_bContinueRouting) {
            // The flag is cleared so that the next target starts fresh.
            ui->m_bContinueRouting = FALSE;
            return FALSE;
        }
    }
    return TRUE;
}
