// CDialogBar: a docked bar made from a child dialog template.
#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/dialog_bar.h>
#include <fw/frame.h>

#include <w16/dialogs.h>

namespace {

constexpr DWORD kBarStyles = CBRS_ALIGN_ANY | CBRS_BORDER_ANY;

// Update requests for the bar's controls: enabling, checking and their texts.
class CControlCmdUI : public CCmdUI {
  public:
    HWND hCtl = 0;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        if (!bOn && ::GetFocus() == hCtl) ::SendMessage(::GetParent(hCtl), WM_NEXTDLGCTL, 0, 0);
        ::EnableWindow(hCtl, bOn);
    }
    void SetCheck(int nCheck) override {
        if (::SendMessage(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessage(hCtl, BM_SETCHECK, nCheck, 0);
    }
    void SetText(const char* text) override {
        if (text) ::SetWindowText(hCtl, text);
    }
};

} // namespace

CDialogBar::CDialogBar() {
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, DWORD nStyle, UINT nID) {
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    m_dwStyle = nStyle & kBarStyles;
    SetOwner(pParentWnd);
    HWND h = ::CreateDialogParam(AfxGetInstanceHandle(), lpszTemplateName, pParentWnd->m_hWnd,
                                 &DialogBarProc, reinterpret_cast<LPARAM>(this));
    if (!h) return FALSE;
    if (m_hWnd != h) {
        // The dialog procedure never saw its first message; bind it now.
        if (!SubclassWindow(h)) {
            ::DestroyWindow(h);
            return FALSE;
        }
    }
    SetDlgCtrlID(static_cast<int>(nID));
    KeepCreationOrder();
    CRect r;
    GetWindowRect(&r);
    m_sizeDefault = r.Size();
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CDialogBar::DialogBarProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* bar = reinterpret_cast<CDialogBar*>(lParam);
    if (bar && !bar->m_hWnd) bar->SubclassWindow(hWnd);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CControlCmdUI state;
    state.m_pOther = this;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(c);
        if (id <= 0 || id == 0xFFFF) continue;
        state.hCtl = c;
        state.m_nID = static_cast<UINT>(id);
        // Only an update handler changes a control; a push button without any handler is
        // disabled, other controls are left as they are.
        if (state.DoUpdate(pTarget, FALSE) || !bDisableIfNoHndler) continue;
        LRESULT code = ::SendMessage(c, WM_GETDLGCODE, 0, 0);
        DWORD type = static_cast<DWORD>(::GetWindowLong(c, GWL_STYLE)) & 0x0F;
        if (!(code & DLGC_BUTTON) || type > BS_DEFPUSHBUTTON) continue;
        state.Enable(pTarget->OnCmdMsg(state.m_nID, fw::CN_COMMAND, nullptr, TRUE));
    }
}

BOOL CDialogBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    // The owner's accelerators first; then Tab, arrows and mnemonics among the controls.
    CWnd* owner = GetOwner();
    if (owner && owner->PreTranslateMessage(pMsg)) return TRUE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
