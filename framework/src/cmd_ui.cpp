/*
 * Carries an update request for one command to its handler, which calls back to enable, check or
 * rename the item. DoUpdate drives the exchange through CCmdTarget::OnCmdMsg, and m_bEnableChanged
 * records whether the handler decided the enabled state.
 */
#include <fw/cmd_target.h>
#include <fw/cmd_ui.h>
#include <fw/menu.h>

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    // This is set even without a menu, so that DoUpdate does not override the handler's decision.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const char* lpszText) {
    if (!m_pMenu || !lpszText) return;
    // ModifyMenu replaces the item's flags, so the grey and check states are read first and passed
    // back.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1)) return;
    ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex,
                 MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
                 m_nID, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget) return FALSE;
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, fw::CN_UPDATE_COMMAND_UI, this);
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        // No update handler: a command is available exactly when something handles it.
        BOOL hasHandler = pTarget->OnCmdMsg(m_nID, fw::CN_COMMAND, nullptr, TRUE);
        Enable(hasHandler);
    }
    return handled;
}
