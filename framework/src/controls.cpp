/*
 * Wraps the standard window controls: each Create names a system window class and leaves the rest
 * to CWnd, and the other methods turn calls into control messages. Most of their work is packing
 * arguments into 16-bit halves and sizing buffers for returned text.
 */
#include <fw/controls.h>

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Receives the draw request that a parent hands back to the button. CControlBar passes no result
// pointer, so pResult may be null.
BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The control packs the start in the low word and the end in the high word: 0x00080003 means 3 to
// 8.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD sel = GetSel();
    nStartChar = LOWORD(sel);
    nEndChar = HIWORD(sel);
}

// Both positions are cut to 16 bits. SetSel(0, -1) packs 0xFFFF0000, which selects the whole text.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, bNoScroll,
                MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar)));
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
    // The size word needs two bytes, so a smaller buffer is refused.
    if (!lpszBuffer || nMaxLength < 2) return 0;
    // The first word of the buffer tells the control how much it may copy.
    lpszBuffer[0] = static_cast<char>(nMaxLength & 0xFF);
    // The low byte goes first: 300 is stored as 0x2C, 0x01. The control overwrites it with the
    // text and adds no terminator, so the caller must go by the returned count.
    lpszBuffer[1] = static_cast<char>((nMaxLength >> 8) & 0xFF);
    return static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Asks for the length first, then fetches into a buffer with room for the terminator. An invalid
// index leaves rString empty and returns LB_ERR.
int CListBox::GetText(int nIndex, CString& rString) const {
    rString.Empty();
    int len = GetTextLen(nIndex);
    if (len < 0) return LB_ERR;
    LPSTR p = rString.GetBuffer(len + 1);
    int n = static_cast<int>(
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p)));
    // ReleaseBuffer must follow GetBuffer even on failure; an error code is negative and becomes
    // length 0.
    rString.ReleaseBuffer(n < 0 ? 0 : n);
    return n;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Works as CListBox::GetText does, with the combo box's messages and CB_ERR for an invalid index.
int CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString.Empty();
    int len = GetLBTextLen(nIndex);
    if (len < 0) return CB_ERR;
    LPSTR p = rString.GetBuffer(len + 1);
    int n = static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p)));
    rString.ReleaseBuffer(n < 0 ? 0 : n);
    return n;
}
