// Wrappers of the standard controls: the control messages as members.
#pragma once

#include <fw/wnd.h>

#include <w16/controls.h>

// Thin wrappers that turn a member call into a control message, casting the arguments into WPARAM
// and LPARAM and the result back to the member's type. The classes declare no data of their own:
// text, selection and items live in the control's window, and the inline getters ask it afresh.
// The messages therefore need an existing window. Inline members returning an index, count or
// length pass the control's negative error codes straight through, so callers must test for them.
class CStatic : public CWnd {
  public:
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF);
    HICON SetIcon(HICON hIcon) { return static_cast<HICON>(SendMessage(STM_SETICON, hIcon)); }
    HICON GetIcon() const { return static_cast<HICON>(SendMessage(STM_GETICON)); }
};

class CButton : public CWnd {
  public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck); }
    // Holds more than the check state: the low two bits are the check, 4 is the highlight and 8
    // the focus.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes the pressed look only; the check state is left to SetCheck.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    // The low byte holds the button's own style bits. A visible child auto check box, 0x50000003,
    // gives 3.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) {
        SendMessage(BM_SETSTYLE, nStyle, bRedraw);
    }
    // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // As in MFC, the parent hands a notification back to the control here, which is how a draw
    // request can reach DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Character positions and line numbers count from 0.
class CEdit : public CWnd {
  public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Start in the low word, end in the high word.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    // The same answer as the packed form, split in two: 0x00050002 is start 2, end 5.
    void GetSel(int& nStartChar, int& nEndChar) const;
    // By the edit control's convention, 0 and -1 select the whole text, and a start of -1 removes
    // the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // With nothing selected, the text is inserted at the caret.
    void ReplaceSel(LPCSTR lpszNewText) {
        SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(lpszNewText));
    }
    // Limits what the user can type, not text set by the program; 0 asks for the control's default
    // maximum.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    // The default of -1 asks for the line with the caret, or the one where the selection starts.
    int LineFromChar(int nIndex = -1) const {
        return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)));
    }
    BOOL GetModify() const { return SendMessage(EM_GETMODIFY) != 0; }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    // The result tells whether the change succeeded, not what the state was before.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return SendMessage(EM_SETREADONLY, bReadOnly) != 0; }
    BOOL CanUndo() const { return SendMessage(EM_CANUNDO) != 0; }
    BOOL Undo() { return SendMessage(EM_UNDO) != 0; }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    // Deletes the selection without touching the clipboard, unlike Cut; it does not empty the
    // whole control.
    void Clear() { SendMessage(WM_CLEAR); }
};

// Items are numbered from 0, and an index is good only until an insertion or deletion before it
// shifts the items.
class CListBox : public CWnd {
  public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Passing -1 clears the selection, and the control then returns LB_ERR although nothing
    // failed.
    int SetCurSel(int nSelect) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
    }
    // In a sorted list the item may land anywhere, so use the returned index for a following
    // SetItemData.
    int AddString(LPCSTR s) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
    }
    // An index of -1 appends. The list is not sorted by this call, even with the sorting style.
    int InsertString(int nIndex, LPCSTR s) {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)));
    }
    // Returns the number of items left. To delete several, go from the highest index down, so the
    // remaining indexes stay right.
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetTextLen(int nIndex) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
    }
    // The item's text; LB_ERR and an empty text for a bad index.
    int GetText(int nIndex, CString& rString) const;
    // Matches the start of an item without regard to case. The search begins after nStartAfter and
    // wraps round to it; -1 searches from the top.
    int FindString(int nStartAfter, LPCSTR s) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    int FindStringExact(int nStartAfter, LPCSTR s) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    int SelectString(int nStartAfter, LPCSTR s) {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    // An error comes back as 0xFFFFFFFF, which looks the same as that value stored as data.
    DWORD GetItemData(int nIndex) const {
        return static_cast<DWORD>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
    }
    int SetItemData(int nIndex, DWORD dwItemData) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData));
    }
};

// The list part follows the list box's rules for indexes and searches, with CB_ messages and error
// codes.
class CComboBox : public CWnd {
  public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Passing -1 clears the selection and the text shown. The parent gets no selection-change
    // notification for a change made this way.
    int SetCurSel(int nSelect) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
    }
    int AddString(LPCSTR s) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
    }
    int InsertString(int nIndex, LPCSTR s) {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)));
    }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetLBTextLen(int nIndex) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
    }
    // The item's text; CB_ERR and an empty text for a bad index.
    int GetLBText(int nIndex, CString& rString) const;
    int FindString(int nStartAfter, LPCSTR s) const {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    int FindStringExact(int nStartAfter, LPCSTR s) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    // On a match the item is also shown in the edit or static part; without one the selection
    // stays as it was.
    int SelectString(int nStartAfter, LPCSTR s) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter),
                                            reinterpret_cast<LPARAM>(s)));
    }
    DWORD GetItemData(int nIndex) const {
        return static_cast<DWORD>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
    }
    // The value belongs to the item, not the position, so it moves along when other items are
    // inserted or deleted.
    int SetItemData(int nIndex, DWORD dwItemData) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData));
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    BOOL GetDroppedState() const { return SendMessage(CB_GETDROPPEDSTATE) != 0; }
    void LimitText(int nMaxChars) { SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)); }
};
