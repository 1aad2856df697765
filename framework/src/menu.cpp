/*
 * Wraps menu handles: a CMenu holds one at a time, while FromHandle lends out a wrapper that the
 * framework state owns and drops in freeTemporaries.
 */
#include "framework_state.h"

#include <fw/app.h>
#include <fw/menu.h>

#include <vector>

CMenu* CMenu::FromHandle(HMENU hMenu) {
    // A negative count marks a handle that is no menu, so none is cached for it.
    if (!hMenu || ::GetMenuItemCount(hMenu) < 0) return nullptr;
    auto& slot = frameworkState().tempMenus[hMenu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    // Tested before loading, since Attach would refuse the new menu and its handle would be lost.
    if (m_hMenu) return FALSE;
    return Attach(::LoadMenu(AfxGetInstanceHandle(), lpszResourceName));
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu || !hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = 0;
    return h;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    char buf[256];
    int n = ::GetMenuString(m_hMenu, nIDItem, buf, sizeof buf, nFlags);
    rString = CString(buf, n);
    return n;
}
