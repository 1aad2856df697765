// CFrameWnd: a main window with a menu, accelerators, docked control bars and a status
// line; it routes commands to itself, then to the application.
#pragma once

#include <fw/ids.h>
#include <fw/menu.h>
#include <fw/wnd.h>

class CControlBar;

namespace fw {
// What WM_SIZEPARENT carries: the part of the client area still free.
struct SizeParentLayout {
    CRect rect;
    BOOL bMove; // FALSE: only measure
};
} // namespace fw

class CFrameWnd : public CWnd {
  public:
    CFrameWnd() = default;
    HACCEL m_hAccelTable = 0;
    CString m_strTitle;

    // Creates the frame from resource nIDResource: menu, accelerators, icon and title
    // string (up to its first newline). FALSE when the window cannot be made.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery = FALSE) override;
    BOOL IsFrameWnd() const override { return TRUE; }
    // A frame object owns itself: it is deleted when its window goes.
    void PostNcDestroy() override;

    // Lays the control bars out in child order: each visible bar takes its side of what
    // the bars before it left free.
    virtual void RecalcLayout();
    // The client area that the bars leave free.
    void GetFreeClientRect(LPRECT lpRect) const { *lpRect = m_rectFree; }
    // Shows a text or a string resource in pane 0 of the status bar (child 0xE801).
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // The status bar or the first bar with that id, or null.
    CWnd* GetMessageBar() const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);

    // Handlers.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnterMenuLoop(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

  protected:
    UINT m_nIDTracking = 0;       // the prompt the menu wants shown
    UINT m_nIDLastMessage = 0;    // the prompt shown (0: a text)
    BOOL m_bIdlePromptDue = TRUE; // show "Ready" at the next idle
    BOOL m_bLayoutDue = FALSE;
    BOOL m_bInRecalcLayout = FALSE;
    BOOL m_bInMenuLoop = FALSE;
    HMENU m_hMenuDefault = 0;
    UINT m_nIDResource = 0;
    DWORD m_dwFrameStyle = 0;
    CRect m_rectFree;
};
