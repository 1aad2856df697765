// CDialog: modal and modeless dialogs, initialisation data and the dialog colours.
#include <fw/app.h>
#include <fw/dc.h>
#include <fw/dialog.h>
#include <fw/ids.h>

#include <w16/resources.h>

#include <cstring>
#include <string>

// The OK and Cancel entries are matched before OnCmdMsg turns to the application.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_WM_CTLCOLOR()
ON_COMMAND(IDOK, OnOKCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

// A named template gives no number, so m_nIDHelp is not set here.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

// Without an explicit parent the application's main window is used; with neither, the dialog has
// no parent.
HWND CDialog::ParentHandle() const {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    return parent ? parent->m_hWnd : 0;
}

// Returns the value given to EndDialog, or -1 if the object already has a window or no template.
// DialogBoxParam runs its own loop and returns only when the dialog has ended.
int CDialog::DoModal() {
    if (m_hWnd || !m_lpszTemplateName) return -1;
    // This must be set before the window exists, because OnInitDialog may already call EndDialog,
    // which chooses its method by this flag.
    m_bModal = TRUE;
    int result = ::DialogBoxParam(AfxGetInstanceHandle(), m_lpszTemplateName, ParentHandle(),
                                  &DialogProc, reinterpret_cast<LPARAM>(this));
    m_bModal = FALSE;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    if (m_hWnd || !lpszTemplateName) return FALSE;
    m_lpszTemplateName = lpszTemplateName;
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    HWND h = ::CreateDialogParam(AfxGetInstanceHandle(), lpszTemplateName, ParentHandle(),
                                 &DialogProc, reinterpret_cast<LPARAM>(this));
    // The window counts as created only if DialogProc has bound it to this object.
    return h != 0 && m_hWnd == h;
}

// Binds the new window to the CDialog passed as creation parameter. Only WM_INITDIALOG carries
// that pointer; returning FALSE for the rest leaves them to the system's dialog handling.
BOOL CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* dlg = reinterpret_cast<CDialog*>(lParam);
    if (!dlg || dlg->m_hWnd || !dlg->SubclassWindow(hWnd)) return TRUE;
    // TRUE lets the system set the initial focus; an override that sets the focus itself returns
    // FALSE.
    return dlg->OnInitDialog();
}

// A modal dialog must end through the system call, which stops its loop and hands nResult to
// DoModal. A modeless one is destroyed and nResult is dropped.
void CDialog::EndDialog(int nResult) {
    if (!m_hWnd) return;
    if (m_bModal)
        ::EndDialog(m_hWnd, nResult);
    else
        DestroyWindow();
}

BOOL CDialog::OnInitDialog() {
    // Overrides should call this base method, or lists and combo boxes miss their initial strings.
    ExecuteDlgInit(m_lpszTemplateName);
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    // The final 1 marks wParam as a window handle. Unlike SetFocus, this message also keeps the
    // default button in step.
    if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, pWndCtrl->m_hWnd, 1);
}

// Gives a modeless dialog its Tab, arrow and mnemonic keys from the main loop. A modal one is left
// out because its own loop does this.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_bModal || !m_hWnd) return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

// The dialog's own handlers come first, then the application's, which is how help commands work
// inside a dialog.
BOOL CDialog::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, bQuery)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, bQuery);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    CWinApp* app = AfxGetApp();
    bool grey = nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_MSGBOX ||
                nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN;
    // The colours apply only after SetDialogBkColor has made a brush; until then the base class
    // decides.
    if (grey && app && app->GetDialogBkBrush()) {
        pDC->SetTextColor(app->GetDialogTextColor());
        pDC->SetBkColor(app->GetDialogBkColor());
        return app->GetDialogBkBrush();
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---------------------------------------------------------------------------- init data
int fw::ForEachDlgInitRecord(const BYTE* data, DWORD size, void (*add)(void*, WORD, WORD, LPCSTR),
                             void* ctx) {
    int count = 0;
    DWORD pos = 0;
    // A record is a control ID and a message, two bytes each, a four-byte length, then the text,
    // all low byte first. With length 4 at position 0, the text fills bytes 8 to 11 and the next
    // record starts at 12.
    while (data && pos + 2 <= size) {
        WORD id = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
        // A zero ID ends the list, and needs only its own two bytes.
        if (id == 0) break;
        if (pos + 8 > size) break;
        WORD msg = static_cast<WORD>(data[pos + 2] | (data[pos + 3] << 8));
        DWORD len = data[pos + 4] | (data[pos + 5] << 8) | (data[pos + 6] << 16) |
                    (static_cast<DWORD>(data[pos + 7]) << 24);
        pos += 8;
        // Comparing with the bytes left avoids the overflow that pos + len could have with a huge
        // length. A record that does not fit stops the walk, but those before it have been
        // delivered.
        if (len > size - pos) break;
        // The text ends at its terminator or at the record's end, whichever comes first.
        const char* text = reinterpret_cast<const char*>(data + pos);
        // The copy guarantees a terminator for the callback, and lasts only until it returns.
        std::string s(text, strnlen(text, len));
        if (add) add(ctx, id, msg, s.c_str());
        ++count;
        pos += len;
    }
    return count;
}

// Fills the controls from the resource that has the template's name. The controls must exist, so
// this runs from OnInitDialog at the earliest.
BOOL CDialog::ExecuteDlgInit(LPCSTR lpszResourceName) {
    if (!lpszResourceName || !m_hWnd) return FALSE;
    HINSTANCE inst = AfxGetInstanceHandle();
    HRSRC res = ::FindResource(inst, lpszResourceName, RT_DLGINIT);
    if (!res) return TRUE; // no data is not a failure
    HGLOBAL mem = ::LoadResource(inst, res);
    const auto* p = static_cast<const BYTE*>(mem ? ::LockResource(mem) : nullptr);
    if (p) {
        fw::ForEachDlgInitRecord(
            p, ::SizeofResource(inst, res),
            [](void* ctx, WORD id, WORD msg, LPCSTR text) {
                // Only adding strings to list and combo boxes is allowed from data.
                if (msg != LB_ADDSTRING && msg != CB_ADDSTRING) return;
                ::SendDlgItemMessage(static_cast<CDialog*>(ctx)->m_hWnd, id, msg, 0,
                                     reinterpret_cast<LPARAM>(text));
            },
            this);
        ::UnlockResource(mem);
    }
    if (mem) ::FreeResource(mem);
    return p != nullptr;
}
