// CDialog: a dialog from a template, modal (DoModal) or modeless (Create). The dialog's
// messages go through its message map; OnInitDialog fills list and combo boxes from the
// template's initialisation data; the application's dialog colours are applied.
#pragma once

#include <fw/wnd.h>

#include <w16/dialogs.h>

class CDialog : public CWnd {
  public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; its result, or -1 when it cannot be made.
    virtual int DoModal();
    // A modeless dialog; FALSE when it cannot be made.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL IsModal() const { return m_bModal; }

    // Default: the dialog initialisation data. TRUE lets the platform set the focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery = FALSE) override;
    // Fills the controls from initialisation data stored under the template's name.
    BOOL ExecuteDlgInit(LPCSTR lpszResourceName);
    void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }

    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

    DECLARE_MESSAGE_MAP()

    static BOOL DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModal = FALSE;
    HWND ParentHandle() const;
};

namespace fw {
// Walks dialog initialisation records in [data, data + size), calling add(control id,
// message, text) for each whole record; stops at the end marker, a short record or the
// end. Returns the number of records given.
int ForEachDlgInitRecord(const BYTE* data, DWORD size,
                         void (*add)(void* ctx, WORD id, WORD msg, LPCSTR text), void* ctx);
} // namespace fw
