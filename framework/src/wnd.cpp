// CWnd: the handle map, creation, the window procedure and message dispatch.
#include "framework_state.h"

#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/dc.h>
#include <fw/frame.h>
#include <fw/menu.h>
#include <fw/wnd.h>

#include <w16/dialogs.h>
#include <w16/gdi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers the update request of a menu or accelerator command before it runs.
class CTestCmdUI : public CCmdUI {
  public:
    // Starts as TRUE, so a command whose update request nobody answers still runs.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Only the enabled state matters before a command runs, so check marks and text are ignored.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
};

} // namespace

CWnd* fw::detail::WndFrom(HWND h) {
    return CWnd::FromHandle(h);
}
CMenu* fw::detail::MenuFrom(HMENU h) {
    return CMenu::FromHandle(h);
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // Only the permanent object of a window destroys it. A temporary wrapper, or a local CWnd with
    // a borrowed handle, is not in the map and leaves the window alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: its window goes with it, without calling back into it.
        HWND h = UnsubclassWindow();
        ::DestroyWindow(h);
    }
}

// ---------------------------------------------------------------------------- handle map
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& map = frameworkState().permanent;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Tries the permanent object, then any temporary one, and otherwise makes a plain CWnd. The
// framework state owns temporaries, so a caller must not store the pointer. A null or dead handle
// gives null.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return nullptr;
    if (CWnd* w = FromHandlePermanent(hWnd)) return w;
    if (CWnd* t = FindTemporary(hWnd, [](CWnd*) { return true; })) return t;
    auto t = std::make_unique<CWnd>();
    // Taken before the move, after which t is empty. The object itself stays where it is.
    CWnd* raw = t.get();
    AddTemporary(hWnd, std::move(t));
    return raw;
}

// One handle can have several temporaries. The match function picks which kind will do, and the
// first fit in order of creation is returned.
CWnd* CWnd::FindTemporary(HWND hWnd, bool (*match)(CWnd*)) {
    auto& temps = frameworkState().tempWnds;
    auto it = temps.find(hWnd);
    if (it == temps.end()) return nullptr;
    for (auto& w : it->second)
        if (match(w.get())) return w.get();
    return nullptr;
}

// Sets the handle but makes no permanent entry, so messages are not dispatched to this object and
// its destructor does not destroy the window.
void CWnd::AddTemporary(HWND hWnd, std::unique_ptr<CWnd> wnd) {
    wnd->m_hWnd = hWnd;
    frameworkState().tempWnds[hWnd].push_back(std::move(wnd));
}

// Makes this the permanent object of a window. It fails if the object already has a window, the
// handle is not live, or another object holds it, so the map stays one to one.
BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd || !hWndNew || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew)) return FALSE;
    FrameworkState& st = frameworkState();
    if (auto it = st.tempWnds.find(hWndNew); it != st.tempWnds.end()) {
        // Temporaries stay valid until idle time, but no longer stand for the window.
        for (auto& w : it->second)
            w->m_hWnd = 0;
        for (auto& w : it->second)
            st.retiredWnds.push_back(std::move(w));
        st.tempWnds.erase(it);
    }
    st.permanent[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Breaks the link but leaves the window alive. The handle is returned because the object no longer
// knows it.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) frameworkState().permanent.erase(h);
    m_hWnd = 0;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attached before the procedure is swapped, so FrameworkWndProc finds the object from the
    // first message it receives.
    if (!Attach(hWnd)) return FALSE;
    auto old = reinterpret_cast<WNDPROC>(::GetWindowLong(hWnd, GWL_WNDPROC));
    // A window that already uses FrameworkWndProc must not store it as m_pfnSuper. DefWindowProc
    // would call it, and the message would come round without end.
    if (old != &FrameworkWndProc) {
        m_pfnSuper = old;
        ::SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc));
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

// The old procedure is put back while the handle is still known, then the object lets go. A window
// of a framework class has no m_pfnSuper and keeps its procedure.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper && m_hWnd)
        ::SetWindowLong(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---------------------------------------------------------------------------- creation
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW));
    return cs.lpszClass != nullptr;
}

// Windows sends the first messages before CreateWindowEx returns. The object is therefore left in
// st.creating, where FrameworkWndProc picks it up on the first message and attaches it, so that
// handlers such as OnCreate already run on the object.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    void* lpParam) {
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x, cs.y = y, cs.cx = nWidth, cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) return FALSE;
    FrameworkState& st = frameworkState();
    // Set only when another object's creation is still waiting for its first message. It is put
    // back below so that this nested call does not lose it.
    CWnd* outer = st.creating;
    st.creating = this;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                              cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                              cs.lpCreateParams);
    if (st.creating == this) st.creating = nullptr; // a class without the framework's procedure
    if (outer) st.creating = outer;
    if (!h) {
        // Creation can fail after the first message has attached the object, and the map must not
        // keep a dead handle.
        if (m_hWnd) Detach();
        return FALSE;
    }
    if (!m_hWnd) SubclassWindow(h); // a system class: route its messages through us from now on
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    // For a child window the menu argument carries the control id. The rectangle is turned into a
    // size, so left 10 and right 110 give a width of 100.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : 0, static_cast<HMENU>(nID));
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // m_hWnd is not cleared here. FrameworkWndProc does that on WM_NCDESTROY, after the handlers
    // have run.
    return ::DestroyWindow(m_hWnd);
}

// Called once the window is gone and no handler is running. An override may delete the object; by
// default it is left to its owner.
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------- dispatch
LRESULT FrameworkWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The permanent map turns the handle into an object. Temporaries are not considered, as they
    // do not receive messages.
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    if (!w) {
        FrameworkState& st = frameworkState();
        // Neither an object nor a creation under way, for instance while ~CWnd destroys a window
        // it has already let go.
        if (!st.creating) return ::DefWindowProc(hWnd, message, wParam, lParam);
        w = st.creating;
        // Cleared before any handler runs, so that a window created by a handler is not given to
        // this same object.
        st.creating = nullptr;
        w->Attach(hWnd);
    }
    // Counts the messages now being handled by this object, since a handler can cause others to be
    // sent to it.
    ++w->m_nMsgDepth;
    LRESULT r = w->WindowProc(message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets. The handle is compared because a handler may
    // already have detached the object.
    if (message == WM_NCDESTROY && w->m_hWnd == hWnd) {
        w->m_pfnSuper = nullptr;
        w->Detach();
        // Only noted here. If a command handler destroys its own window, WM_NCDESTROY arrives at
        // depth 2; the count returns to 1 and PostNcDestroy waits until the command handler has
        // finished.
        w->m_bPostNcDestroyDue = TRUE;
    }
    // An object that deletes itself does so only when none of its handlers is running.
    if (--w->m_nMsgDepth == 0 && w->m_bPostNcDestroyDue) {
        w->m_bPostNcDestroyDue = FALSE;
        w->PostNcDestroy(); // may delete w
    }
    // Held in a local variable because w may have been deleted just above.
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // What neither the message map nor a command handler takes goes to the default procedure.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands are routed by OnCommand, not by a map entry for WM_COMMAND. No MsgCall is set up on
    // this path. An unhandled command returns FALSE and so reaches DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    const fw::MsgEntry* e = FindMessageEntry(message);
    if (!e) return FALSE;
    fw::MsgCall call{message, wParam, lParam, 0, nullptr, 0};
    // Saved because handlers nest. A mouse handler that calls UpdateWindow runs a paint handler
    // inside it, and afterwards Default() must again mean the mouse message.
    fw::MsgCall* saved = m_pCurrentMsg;
    m_pCurrentMsg = &call;
    e->thunk(this, call);
    m_pCurrentMsg = saved;
    *pResult = call.result;
    return TRUE;
}

// The low word of lParam is the control's handle and the high word its notification code. A zero
// handle means a menu item or an accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = wParam;
    HWND hCtl = LOWORD(lParam);
    UINT nCode = HIWORD(lParam);
    if (!hCtl) {
        // A menu item or an accelerator: a disabled command does not run.
        nCode = fw::CN_COMMAND;
        CTestCmdUI state;
        state.m_nID = nID;
        // The same routing that will run the command is first asked about its state, so the
        // handler's own update code decides.
        OnCmdMsg(nID, fw::CN_UPDATE_COMMAND_UI, &state);
        // TRUE reports a disabled command as handled, which keeps it away from DefWindowProc.
        if (!state.m_bEnabled) return TRUE;
    } else if (CWnd* ctl = FromHandlePermanent(hCtl); ctl && ctl != this) {
        // The control's own object is asked first. If it returns TRUE, the parent's handlers do
        // not see the notification.
        if (ctl->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window falls back on the procedure it had before, which keeps the behaviour of
    // its own class.
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, not the decoded arguments of the handler. It returns 0 when
// no mapped message is being handled.
LRESULT CWnd::Default() {
    if (!m_pCurrentMsg) return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) const {
    // The children are listed first: a handler may create or destroy windows.
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (HWND c : children) {
        // An earlier handler may have destroyed this child since the list was made.
        if (!::IsWindow(c)) continue;
        // bOnlyPerm limits who gets the message, not how far the walk goes: children of a skipped
        // window are still visited.
        if (!bOnlyPerm || FromHandlePermanent(c)) ::SendMessage(c, message, wParam, lParam);
        if (bDeep && ::IsWindow(c) && ::GetWindow(c, GW_CHILD)) {
            // A local wrapper avoids leaving a temporary object behind for every window. Its
            // handle is cleared again before it goes out of scope.
            CWnd tmp;
            tmp.m_hWnd = c;
            tmp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            tmp.m_hWnd = 0;
        }
    }
}

// ---------------------------------------------------------------------------- relations
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

// An explicit owner wins over the parent. CToolBar sends its commands here, so setting m_hWndOwner
// redirects them.
CWnd* CWnd::GetOwner() const {
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// Searches depth first, looking at each child before its descendants and finishing one subtree
// before the next sibling.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == nID) {
            // With bOnlyPerm a matching window without a permanent object does not end the search;
            // it goes on below that window and among its siblings.
            if (CWnd* p = FromHandlePermanent(c)) return p;
            if (!bOnlyPerm) return FromHandle(c);
        }
        CWnd tmp;
        tmp.m_hWnd = c;
        CWnd* found = tmp.GetDescendantWindow(nID, bOnlyPerm);
        tmp.m_hWnd = 0;
        if (found) return found;
    }
    return nullptr;
}

// Starts at the parent, so a frame does not find itself. Ancestors without a permanent object are
// passed over.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->IsFrameWnd()) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

// Climbs while the window has WS_CHILD. A window without that style is its own result.
CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return FromHandle(h);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

void CWnd::SetDlgCtrlID(int nID) {
    ::SetWindowWord(m_hWnd, GWW_ID, static_cast<WORD>(nID));
}

// ---------------------------------------------------------------------------- state
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetStyle();
    // Bits are removed before others are added, so a bit in both sets ends up on. FALSE means that
    // nothing changed.
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (next == style) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
    // Some style changes show only after SetWindowPos, for example with SWP_FRAMECHANGED. Size,
    // position and order are held fixed, so only the caller's flags have an effect.
    if (nFlags)
        ::SetWindowPos(m_hWnd, 0, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    int n = ::GetWindowTextLength(m_hWnd);
    // One more than the length, for the terminating null: a text of 5 characters needs 6.
    LPSTR p = rString.GetBuffer(n + 1);
    int got = ::GetWindowText(m_hWnd, p, n + 1);
    // Uses the count actually copied, because GetWindowTextLength may report more than the text
    // really has.
    rString.ReleaseBuffer(got);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing item leaves an empty string and not the caller's old text.
    rString.Empty();
    CWnd* item = GetDlgItem(nID);
    if (!item) return 0;
    item->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetFont(HFONT hFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, hFont, bRedraw);
}
HFONT CWnd::GetFont() const {
    return static_cast<HFONT>(SendMessage(WM_GETFONT));
}

// A RECT is two POINTs in a row, left with top and right with bottom, so each corner is converted
// in place.
void CWnd::ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pointer becomes 0, which is HWND_TOP. The window therefore moves to the front unless
    // nFlags has SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : 0, x, y, cx, cy,
                          nFlags);
}

// Centres a child in the client area of its parent, and another window over its owner or on the
// screen.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    HWND over = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    CRect area = screen;
    // The client rectangle matches the coordinates a child is placed in. A hidden or minimised
    // owner has no useful position, so the screen area set above stays in use.
    if (child)
        ::GetClientRect(over, &area);
    else if (over && ::IsWindowVisible(over) && !::IsIconic(over))
        ::GetWindowRect(over, &area);
    CRect me;
    GetWindowRect(&me);
    // Half of the space left over: a window 300 wide in an area of 640 starting at 0 gets x = 170.
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    if (!child) {
        // Keep the whole dialog on the screen, its top left first.
        x = std::max(0, std::min(x, screen.right - me.Width()));
        // The outer max wins when the window is too tall: with a screen of 480 and a height of
        // 500, min gives at most -20 and max makes it 0.
        y = std::max(0, std::min(y, screen.bottom - me.Height()));
    }
    ::SetWindowPos(m_hWnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the window that had the focus before, which may be null. As with the other wrappers
// around FromHandle, the result can be a temporary object and should not be kept.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, 0, flags);
}

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* pMenu) {
    // A null pMenu passes 0, which takes the menu off the window.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : 0);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    // Windows titles a box with a null caption "Error", so the application name is used instead
    // when there is an application object.
    if (!lpszCaption) lpszCaption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------- handlers
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnEnterIdle(UINT, CWnd*) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    CWinApp* app = AfxGetApp();
    // Only message boxes take the application's dialog colours, and only if a brush has been set.
    // The brush belongs to the application and is merely lent to Windows.
    if (nCtlColor == CTLCOLOR_MSGBOX && app && app->GetDialogBkBrush()) {
        pDC->SetTextColor(app->GetDialogTextColor());
        pDC->SetBkColor(app->GetDialogBkColor());
        return app->GetDialogBkBrush();
    }
    return static_cast<HBRUSH>(Default());
}

// Windows sends the draw request to the parent. It is handed to the control's own object first,
// and default handling follows only if that returns FALSE.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct) {
        CWnd* ctl = FromHandlePermanent(lpDrawItemStruct->hwndItem);
        if (ctl && ctl != this &&
            ctl->OnChildNotify(WM_DRAWITEM, lpDrawItemStruct->CtlID,
                               reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr))
            return;
    }
    Default();
}

// ---------------------------------------------------------------------------- classes
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    HINSTANCE inst = AfxGetInstanceHandle();
    // The name is built from all the parameters, so equal requests share one class. Five values of
    // up to eight hex digits with the prefix and colons take 48 characters, which fits.
    char name[64];
    std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x:%x", inst, nClassStyle, hCursor,
                  hbrBackground, hIcon);
    FrameworkState& st = frameworkState();
    for (const std::string& n : st.classNames)
        if (n == name) return n.c_str();
    WNDCLASS wc{};
    // The class may already be registered although the list does not know it. It is then only
    // added to the list.
    if (!::GetClassInfo(inst, name, &wc)) {
        wc.style = nClassStyle;
        // With this procedure the window's first message finds the object waiting in st.creating.
        wc.lpfnWndProc = &FrameworkWndProc;
        wc.hInstance = inst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        // Null makes PreCreateWindow fail and CreateEx return FALSE. The name is listed only after
        // success, so a later call tries again.
        if (!::RegisterClass(&wc)) return nullptr;
    }
    st.classNames.emplace_back(name);
    // Returns the stored copy, since name is a local buffer that ends with this call.
    return st.classNames.back().c_str();
}
