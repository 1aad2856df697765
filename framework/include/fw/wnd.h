// CWnd: a window object bound to a platform window through the framework's handle map.
//
// Windows the framework creates run the framework's window procedure, which finds the
// object for the handle and gives the message to WindowProc: the message map chain first,
// then DefWindowProc (the platform's default, or the procedure the window had before it
// was subclassed). The map holds permanent objects (created, attached or subclassed);
// FromHandle gives temporary ones for other windows, freed at the next idle time.
#pragma once

#include <fw/cmd_target.h>
#include <fw/geometry.h>
#include <fw/string.h>

#include <w16/user.h>

#include <memory>

class CDC;
class CMenu;
class CFrameWnd;
class CScrollBar;

class CWnd : public CCmdTarget {
  public:
    HWND m_hWnd = 0;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // ---- the handle map ----
    // The object for a handle: the permanent one, else a temporary one; null for 0.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent object, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // As FromHandle, with a temporary of class T (a control wrapper) when there is no
    // permanent object; null when the permanent object is not a T. Use this instead of a
    // cast of FromHandle's or GetDlgItem's result.
    template <class T> static T* FromHandleAs(HWND hWnd) {
        if (!hWnd || !::IsWindow(hWnd)) return nullptr;
        if (CWnd* w = FromHandlePermanent(hWnd)) return dynamic_cast<T*>(w);
        if (T* t = dynamic_cast<T*>(
                FindTemporary(hWnd, [](CWnd* w) { return dynamic_cast<T*>(w) != nullptr; })))
            return t;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        AddTemporary(hWnd, std::move(t));
        return raw;
    }
    template <class T> T* GetDlgItemAs(int nID) const {
        return FromHandleAs<T>(::GetDlgItem(m_hWnd, nID));
    }
    // Binds this object to hWnd; FALSE when either is already bound or hWnd is bad.
    BOOL Attach(HWND hWndNew);
    // Unbinds and returns the handle; the window stays.
    HWND Detach();
    // Attaches and routes the window's messages through this object first.
    BOOL SubclassWindow(HWND hWnd);
    // SubclassWindow on the parent's control with that id; FALSE when there is none.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window back its own procedure and detaches it.
    HWND UnsubclassWindow();

    // ---- creation ----
    // Creates a child window. FALSE when the platform refuses or OnCreate returns -1.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  void* lpParam = nullptr);
    // Destroys the window (and with it its children); FALSE when there is none.
    virtual BOOL DestroyWindow();
    // May change the creation parameters; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called after the last message; a window that owns itself deletes itself here.
    virtual void PostNcDestroy();

    // ---- messages ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map chain; FALSE when no entry handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: update check for menus and accelerators, then OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A control's own chance to handle what it told its parent; TRUE when it did.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled now.
    LRESULT Default();
    // Keyboard and mouse messages before they are dispatched; TRUE when consumed.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to every child (bDeep: and theirs), or only to children with objects.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE) const;

    // ---- relations ----
    CWnd* GetParent() const;
    CWnd* GetOwner() const; // the owner set with SetOwner, else the parent
    void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : 0; }
    CWnd* GetDlgItem(int nID) const;
    // A child or grandchild with that id, or null.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // The nearest frame window among the parents; null when none.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetDlgCtrlID(int nID);
    virtual BOOL IsFrameWnd() const { return FALSE; }

    // ---- state, text, geometry ----
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE);
    HFONT GetFont() const;
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Centres over the owner (or the screen) and keeps the window on the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* WindowFromPoint(POINT point);

    // ---- painting and timers ----
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) {
        ::InvalidateRect(m_hWnd, lpRect, bErase);
    }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = 0);

    // ---- handlers (called through message maps; each default is Default()) ----
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    BOOL OnEraseBkgnd(CDC* pDC);
    // Default: the application's dialog colours for message boxes, else the platform's.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Default: an owner-drawn control with an object draws itself.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);

    DECLARE_MESSAGE_MAP()

  protected:
    static CWnd* FindTemporary(HWND hWnd, bool (*match)(CWnd*));
    static void AddTemporary(HWND hWnd, std::unique_ptr<CWnd> wnd);
    WNDPROC m_pfnSuper = nullptr; // the procedure behind a subclassed window
    HWND m_hWndOwner = 0;
    fw::MsgCall* m_pCurrentMsg = nullptr;
    int m_nMsgDepth = 0; // handlers of this object running now
    BOOL m_bPostNcDestroyDue = FALSE;

    friend LRESULT FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct FrameworkState;
};

// The framework's window procedure: every window class the framework registers uses it.
LRESULT FrameworkWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (once) a window class with the framework's procedure and returns its name,
// which stays valid for the program's run. 0 on failure.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0,
                           HICON hIcon = 0);
