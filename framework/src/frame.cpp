// CFrameWnd: loading from one resource id, bar layout, the status line and command
// routing with update handlers for menus.
#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/control_bar.h>
#include <fw/frame.h>
#include <fw/gdi_objects.h>
#include <fw/help.h>
#include <fw/ids.h>

#include <w16/gdi.h>

#include <vector>

namespace {
constexpr WPARAM kMenuIdle = 2; // WM_ENTERIDLE: a menu waits
// Base of the string ids for system command prompts. OnMenuSelect adds one id per 16 command
// values, because Windows uses the low four bits of a system command itself: 0xF010 and 0xF012
// both give 0xEF01.
constexpr UINT kSystemCommandPrompts = 0xEF00;

// A string resource up to its first newline (the rest is for other uses of the id).
CString Prompt(UINT nID) {
    // With an id of 0, or when the load fails, s stays empty and so does the prompt.
    CString s;
    if (nID) s.LoadString(nID);
    int nl = s.Find('\n');
    return nl >= 0 ? s.Left(nl) : s;
}
} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_ENTERMENULOOP, OnEnterMenuLoop)
ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------- creation
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
    HINSTANCE inst = AfxGetInstanceHandle();
    // Set before the window is created, because PreCreateWindow looks up the class icon under this
    // id.
    m_nIDResource = nIDResource;
    m_strTitle = Prompt(nIDResource);
    // FWS_ADDTOTITLE means something only to the framework, so it is kept here and masked out of
    // the style that goes to the window.
    m_dwFrameStyle = dwDefaultStyle & FWS_ADDTOTITLE;
    HMENU menu = ::LoadMenu(inst, MAKEINTRESOURCE(nIDResource));
    if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle & ~FWS_ADDTOTITLE, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : 0,
                  menu)) {
        // No window has taken the menu over, so it must be destroyed here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    m_hMenuDefault = menu;
    m_hAccelTable = ::LoadAccelerators(inst, MAKEINTRESOURCE(nIDResource));
    return TRUE;
}

// Unlike LoadFrame, this sets no resource id and loads no accelerators. The edges of rect become a
// size: left 10 and right 110 make a window 100 wide.
BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName) {
    HMENU menu = lpszMenuName ? ::LoadMenu(AfxGetInstanceHandle(), lpszMenuName) : 0;
    m_strTitle = lpszWindowName;
    m_dwFrameStyle = dwStyle & FWS_ADDTOTITLE;
    if (!CreateEx(0, lpszClassName, lpszWindowName, dwStyle & ~FWS_ADDTOTITLE, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : 0, menu)) {
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    m_hMenuDefault = menu;
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A class name given by the caller stands. Otherwise a class is registered here, and the
    // creation is refused if that yields no name.
    if (!cs.lpszClass) {
        HICON icon = m_nIDResource ? fw::LoadIconResource(AfxGetInstanceHandle(),
                                                          MAKEINTRESOURCE(m_nIDResource))
                                   : 0;
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW),
                                           static_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    }
    return cs.lpszClass != nullptr;
}

// The frame deletes itself once its window is gone, so it must be allocated with new, and no
// pointer to it may be used afterwards.
void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The main window's end is the program's end.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_bIdlePromptDue = TRUE;
    return 0;
}

void CFrameWnd::OnClose() {
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    CWinApp* app = AfxGetApp();
    // Help is closed while m_hWnd is still a valid handle, and only for the main window, so that
    // closing another frame leaves it open.
    if (app && app->m_pMainWnd == this)
        fw::CallHelpEngine(m_hWnd, app->m_pszHelpFilePath, HELP_QUIT, 0);
    Default();
}

void CFrameWnd::OnSize(UINT nType, int, int) {
    Default();
    // A minimized frame has no useful client area, so the bars keep their last layout until it is
    // restored.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// ---------------------------------------------------------------------------- layout
void CFrameWnd::RecalcLayout() {
    // Moving children can lead back here. Such a nested request is dropped, not queued, and
    // without a window there is no client area to share out.
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    m_bLayoutDue = FALSE;
    fw::SizeParentLayout layout;
    GetClientRect(&layout.rect);
    layout.bMove = TRUE;
    // The handles are collected first, since a child that reorders windows while handling the
    // message would upset a walk along the live list.
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (HWND c : children)
        ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    // All children worked on the same rectangle in child order, so this is what they left over. If
    // one bar takes 20 of 300 rows, the next child starts from 280.
    m_rectFree = layout.rect;
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd) return;
    // Showing keeps the bar's place in the child order, which decides the layout.
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // A delayed layout waits for OnIdleUpdateCmdUI, so several bars can be shown or hidden at the
    // cost of one layout.
    if (bDelay)
        m_bLayoutDue = TRUE;
    else
        RecalcLayout();
}

// ---------------------------------------------------------------------------- routing
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // TRUE tells the caller that the key became a command and must not be dispatched again.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable && m_hWnd)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) != 0;
    return FALSE;
}

// The frame's own message map comes first and the application gets what it leaves, so a handler in
// the frame hides one for the same command in the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, bQuery)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, bQuery);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pPopupMenu) return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    int count = pPopupMenu->GetMenuItemCount();
    // GetMenuItemCount gives -1 on failure. The limit is then 0 and the loop does not run.
    state.m_nIndexMax = count < 0 ? 0 : static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        UINT id = pPopupMenu->GetMenuItemID(i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue; // separators and popups
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        state.DoUpdate(this, TRUE);
    }
}

// ---------------------------------------------------------------------------- status line
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    if (nFlags == 0xFFFF && hSysMenu == 0) {
        // The menu closed: the idle prompt comes back when the program is idle again.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        m_bIdlePromptDue = TRUE;
        return;
    }
    // For a popup nItemID is no command id, so it must not be looked up as a string. Id 0 clears
    // the line instead.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        m_nIDTracking = kSystemCommandPrompts + (nItemID - 0xF000) / 16;
    else
        m_nIDTracking = nItemID;
    // The menu loop runs its own message loop, so the prompt is shown at once.
    if (m_nIDTracking != m_nIDLastMessage || m_nIDTracking == 0) SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd*) {
    Default();
    // OnSetMessageString sets both ids to the same value, so nothing is sent again while the
    // tracked prompt is already on show.
    if (nWhy == kMenuIdle && m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
}

LRESULT CFrameWnd::OnEnterMenuLoop(WPARAM, LPARAM) {
    // Holds back the idle prompt in OnIdleUpdateCmdUI, which would otherwise overwrite the prompt
    // of the selected item.
    m_bInMenuLoop = TRUE;
    return Default();
}

LRESULT CFrameWnd::OnExitMenuLoop(WPARAM, LPARAM) {
    m_bInMenuLoop = FALSE;
    return Default();
}

// A nonzero wParam is a string id; with 0 the text comes from lParam, where null means empty. Both
// ids are recorded even when there is no status bar, and the previous id is returned.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT last = m_nIDLastMessage;
    m_nIDLastMessage = wParam;
    m_nIDTracking = wParam;
    CWnd* bar = GetMessageBar();
    if (!bar) return last;
    if (wParam)
        bar->SetWindowText(Prompt(wParam));
    else
        bar->SetWindowText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    return last;
}

// SendMessage returns only after the text has been handled, so the caller's buffer need not
// outlive this call.
void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
}

void CFrameWnd::SetMessageText(UINT nID) {
    if (nID)
        SendMessage(WM_SETMESSAGESTRING, nID);
    else
        SetMessageText("");
}

CWnd* CFrameWnd::GetMessageBar() const {
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_bLayoutDue) RecalcLayout();
    // The flag is cleared before sending, so the prompt appears once per request and later idle
    // turns do not wipe out a text the program has set since. During a menu loop the request stays
    // pending.
    if (m_bIdlePromptDue && !m_bInMenuLoop) {
        m_bIdlePromptDue = FALSE;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    return 0;
}
