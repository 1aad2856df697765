// CCmdUI: asks a command's update handler how a menu item, a tool bar button or a status
// pane should look. The target's handler calls Enable, SetCheck or SetText.
#pragma once

#include <w16/types.h>

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
  public:
    UINT m_nID = 0;
    UINT m_nIndex = 0; // position in the menu or bar
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr; // set when updating a menu item
    CWnd* m_pOther = nullptr; // set when updating a bar's item
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const char* lpszText);
    // The handler leaves the request to the next target of the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's update handler; when it has none and bDisableIfNoHandler is set, the
    // item is enabled exactly when pTarget routes the command somewhere. TRUE when some
    // handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};
