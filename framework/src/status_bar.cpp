// CStatusBar: pane layout, the sunken 3.1 panes, texts and the idle update of indicators.
#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/frame.h>
#include <fw/status_bar.h>

#include <w16/automation.h>
#include <w16/gdi.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPaneMargin = 2; // sunken edge and a pixel of space on each side

// Turns the calls of an update handler into changes to the pane at m_nIndex. The bar pointer must
// be set before any of them, as OnUpdateCmdUI does.
class CStatusCmdUI : public CCmdUI {
  public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        UINT id, style;
        int cx;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, cx);
        UINT next = bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        // SetPaneInfo invalidates the pane even when nothing differs, so without this test each
        // update would cause a repaint.
        if (next != style) bar->SetPaneInfo(static_cast<int>(m_nIndex), id, next, cx);
    }
    void SetCheck(int nCheck) override {
        UINT id, style;
        int cx;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, cx);
        // A pane has no check mark; a checked one is drawn with its border popped out.
        UINT next = nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        if (next != style) bar->SetPaneInfo(static_cast<int>(m_nIndex), id, next, cx);
    }
    void SetText(const char* text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_AUTOMATIONDESCRIBE, OnDescribe)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
    m_cxLeftBorder = 6;
    m_cxRightBorder = 6;
    m_cyTopBorder = 3;
    m_cyBottomBorder = 2;
}

CStatusBar::~CStatusBar() {
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // A negative height asks for characters 11 pixels high, not for a line of that height.
    m_hFont = ::CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                           VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    HDC dc = ::GetDC(0);
    // The bar has no window yet, so the font is measured on the screen's context. The old font
    // must be selected back before that context is released.
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : 0;
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(0, dc);
    // The margin counts above and below: a text height of 13 makes a bar height of 17.
    return CreateBar(pParentWnd, dwStyle, nID, tm.tmHeight + 2 * kPaneMargin);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // The lower limit guarantees that the first pane used below exists. A refused call leaves the
    // old panes in place.
    if (nIDCount < 1 || nIDCount > 64) return FALSE;
    m_panes.clear();
    HDC dc = ::GetDC(0);
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : 0;
    for (int i = 0; i < nIDCount; ++i) {
        // A null array makes every pane a separator, with no text and no width of its own.
        Pane p{lpIDArray ? lpIDArray[i] : ID_SEPARATOR, SBPS_NORMAL, 0, CString()};
        if (p.nID != ID_SEPARATOR) {
            p.strText.LoadString(p.nID);
            SIZE s{0, 0};
            ::GetTextExtentPoint(dc, p.strText, p.strText.GetLength(), &s);
            // The resource string fixes the width. SetPaneText does not widen the pane, and
            // DoPaint clips a longer text.
            p.cxText = s.cx;
        }
        m_panes.push_back(p);
    }
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(0, dc);
    // The first pane takes the spare room, and it is also the one that WM_SETTEXT fills.
    m_panes[0].nStyle |= SBPS_STRETCH;
    if (m_hWnd) Invalidate();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    // With duplicate ids, such as several separators, the first index wins.
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::Layout(std::vector<CRect>& rects) const {
    rects.assign(m_panes.size(), CRect());
    CRect inside;
    // Without a window the rectangle starts out empty.
    if (m_hWnd) GetClientRect(&inside);
    const_cast<CStatusBar*>(this)->CalcInsideRect(inside);
    int fixed = 0, stretch = 0;
    for (const Pane& p : m_panes) {
        fixed += p.cxText + 2 * kPaneMargin;
        if (p.nStyle & SBPS_STRETCH) ++stretch;
    }
    // With text widths 0, 30 and 30 and a gap of 2, the panes need 4 + 34 + 34 + 4 = 76. An inside
    // width of 300 then leaves 224, which makes the stretching pane 228 wide.
    fixed += m_cxPaneGap * (static_cast<int>(m_panes.size()) - 1);
    // In a bar that is too narrow nothing is shared out and the panes keep their widths. They are
    // cut at the right edge below, and those wholly beyond it get an empty rectangle that DoPaint
    // skips.
    int extra = std::max(0, inside.Width() - fixed);
    int x = inside.left;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        int cx = p.cxText + 2 * kPaneMargin;
        if ((p.nStyle & SBPS_STRETCH) && stretch) {
            // The first stretching pane takes all the room left.
            cx += extra;
            extra = 0;
            stretch = 0;
        }
        rects[i] = CRect(x, inside.top, std::min(x + cx, inside.right), inside.bottom);
        x += cx + m_cxPaneGap;
    }
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    // An index out of range gives the zero rectangle set above.
    if (nIndex < 0 || nIndex >= GetCount()) return;
    std::vector<CRect> rects;
    Layout(rects);
    *lpRect = rects[static_cast<size_t>(nIndex)];
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0, nStyle = 0, cxWidth = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.nID, nStyle = p.nStyle, cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    // A new width or a changed stretch flag moves the neighbours too, so the whole bar is
    // repainted; otherwise this pane is enough. The XOR leaves only the style bits that differ.
    bool relayout = p.cxText != cxWidth || ((p.nStyle ^ nStyle) & SBPS_STRETCH);
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxText = std::max(0, std::min(cxWidth, 4096));
    if (!m_hWnd) return;
    if (relayout) {
        Invalidate();
    } else {
        CRect r;
        GetItemRect(nIndex, &r);
        InvalidateRect(&r, TRUE);
    }
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
    rString = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText
                                                 : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    CString text(lpszNewText ? lpszNewText : "");
    // An unchanged text counts as success but causes no repaint, which matters for handlers that
    // set the same text at each update.
    if (p.strText == text) return TRUE;
    p.strText = text;
    // Texts can be set before the window exists; they show at its first paint.
    if (!m_hWnd) return TRUE;
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r, TRUE);
    // Paints at once instead of waiting for the message loop to get round to it.
    if (bUpdate) UpdateWindow();
    return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

void CStatusBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    std::vector<CRect> rects;
    // The rectangles are worked out afresh at each paint, so no stored layout can go stale when
    // panes or sizes change.
    Layout(rects);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    HGDIOBJ oldFont = m_hFont ? pDC->SelectObject(m_hFont) : 0;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if (r.IsRectEmpty() || !pDC->RectVisible(&r)) continue;
        if (!(p.nStyle & SBPS_NOBORDERS)) {
            // Sunken: shadow above and left, highlight below and right (popped out: reversed).
            bool out = (p.nStyle & SBPS_POPOUT) != 0;
            COLORREF tl = out ? light : shadow, br = out ? shadow : light;
            // The top and left lines stop one pixel short, which leaves the two shared corners to
            // the bottom and right lines.
            pDC->FillSolidRect(r.left, r.top, r.Width() - 1, 1, tl);
            pDC->FillSolidRect(r.left, r.top, 1, r.Height() - 1, tl);
            pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
            pDC->FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        }
        // A disabled pane keeps its border but shows no text, which is how an indicator looks when
        // it is off.
        if (p.nStyle & SBPS_DISABLED) continue;
        CRect text = r;
        text.DeflateRect(kPaneMargin, 1);
        // Centres the text line: in 15 rows a text 13 high starts one row down.
        int y = text.top + (text.Height() - tm.tmHeight) / 2;
        pDC->ExtTextOut(text.left, y, ETO_CLIPPED, &text, p.strText,
                        static_cast<UINT>(p.strText.GetLength()), nullptr);
    }
    // The font must not stay selected in the context, because the destructor of the bar deletes
    // it.
    if (oldFont) pDC->SelectObject(oldFont);
}

void CStatusBar::OnSize(UINT, int, int) {
    Default();
    Invalidate(); // the stretching pane changed its width
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The window text of the bar is the text of its first pane. The frame's OnSetMessageString
    // gets its prompts here through SetWindowText. Without panes the result is FALSE.
    return SetPaneText(0, reinterpret_cast<LPCSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    auto* out = reinterpret_cast<LPSTR>(lParam);
    if (!out || wParam == 0 || m_panes.empty()) return 0;
    const CString& t = m_panes[0].strText;
    // One byte is kept for the terminator: a buffer of 5 gets "Read" from "Ready" and the result
    // is 4.
    int n = std::min(t.GetLength(), static_cast<int>(wParam) - 1);
    std::memcpy(out, static_cast<LPCSTR>(t), static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    return m_panes.empty() ? 0 : m_panes[0].strText.GetLength();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        UINT id = m_panes[static_cast<size_t>(i)].nID;
        // Separators stand for no command, so the message pane is not touched by update handlers.
        if (id == ID_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        state.DoUpdate(pTarget, FALSE); // indicators stay as they are without a handler
    }
}

LRESULT CStatusBar::OnDescribe(WPARAM, LPARAM lParam) {
    auto* fields = reinterpret_cast<LPAUTOMATIONFIELDS>(lParam);
    // The pane texts go out as unnamed entries in pane order, between the begin and end of the
    // list.
    AutomationFieldBeginList(fields, "panes");
    for (const Pane& p : m_panes)
        AutomationFieldText(fields, nullptr, p.strText);
    AutomationFieldEnd(fields);
    return 0;
}
