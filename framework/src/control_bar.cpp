// CControlBar: docking layout, borders, idle update and the routing of its children's
// notifications to the owner.
#include <fw/app.h>
#include <fw/control_bar.h>
#include <fw/frame.h>

#include <w16/gdi.h>

namespace {
// These bits are kept in m_dwStyle and removed from the window style, where they could be taken
// for other style bits.
constexpr DWORD kBarStyles = CBRS_ALIGN_ANY | CBRS_BORDER_ANY;
} // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_cxLeftBorder(6), m_cxRightBorder(0), m_cyTopBorder(1), m_cyBottomBorder(1) {}

CControlBar::~CControlBar() {
    if (m_hbrFace) ::DeleteObject(m_hbrFace);
}

LPCSTR CControlBar::BarClassName() {
    return AfxRegisterWndClass(0, ::LoadCursor(0, IDC_ARROW),
                               static_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

// Creates the window with zero size; OnSizeParent gives it its place when the parent lays out its
// bars. The parent also becomes the owner, which receives the notifications of the bar's controls.
BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, int cyDefault) {
    if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    m_dwStyle = dwStyle & kBarStyles;
    m_cyDefault = cyDefault;
    SetOwner(pParentWnd);
    if (!CreateEx(0, BarClassName(), nullptr, (dwStyle & ~kBarStyles) | WS_CHILD, 0, 0, 0, 0,
                  pParentWnd->m_hWnd, static_cast<HMENU>(nID)))
        return FALSE;
    KeepCreationOrder();
    return TRUE;
}

void CControlBar::KeepCreationOrder() {
    // The layout goes down the child order, in which a bar made later comes after the
    // bars made before it; the platform puts a new child first, so the bar moves last.
    if (GetStyle() & WS_CHILD)
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Thickness is the content height plus margins and border lines: cyDefault 20 with margins of 1
// and 1 and a top line gives 23. The length 32767 stands for as long as possible; OnSizeParent
// uses only the thickness and takes the length from the free area.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    int thick = m_cyDefault + m_cyTopBorder + m_cyBottomBorder;
    if (m_dwStyle & CBRS_BORDER_TOP) ++thick;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) ++thick;
    return bHorz ? CSize(32767, thick) : CSize(thick, 32767);
}

// Removes the same lines and margins that CalcFixedLayout adds. For a 200 by 23 bar with a top
// line and the default margins, the result runs from (6, 2) to (200, 22), which leaves the 20
// pixels of content.
void CControlBar::CalcInsideRect(CRect& rect) const {
    if (m_dwStyle & CBRS_BORDER_LEFT) ++rect.left;
    if (m_dwStyle & CBRS_BORDER_TOP) ++rect.top;
    if (m_dwStyle & CBRS_BORDER_RIGHT) --rect.right;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) --rect.bottom;
    rect.left += m_cxLeftBorder;
    rect.right -= m_cxRightBorder;
    rect.top += m_cyTopBorder;
    rect.bottom -= m_cyBottomBorder;
}

// Shrinks rect by each line drawn, so the caller gets back the area inside the borders. The top
// and bottom lines are drawn first and own the corners.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    // A one-pixel line in the window-frame colour on each side the bar borders.
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWFRAME));
    auto line = [&](int l, int t, int r, int b) {
        RECT rc{l, t, r, b};
        ::FillRect(pDC->m_hDC, &rc, frame);
    };
    if (m_dwStyle & CBRS_BORDER_TOP)
        line(rect.left, rect.top, rect.right, rect.top + 1), ++rect.top;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        line(rect.left, rect.bottom - 1, rect.right, rect.bottom), --rect.bottom;
    if (m_dwStyle & CBRS_BORDER_LEFT)
        line(rect.left, rect.top, rect.left + 1, rect.bottom), ++rect.left;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        line(rect.right - 1, rect.top, rect.right, rect.bottom), --rect.right;
    ::DeleteObject(frame);
}

void CControlBar::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

HBRUSH CControlBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_DLG) {
        // Labels and buttons on a bar sit on the bar's face.
        if (!m_hbrFace) m_hbrFace = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        // The brush is returned to the system but stays owned by the bar, which reuses it and
        // deletes it in its destructor.
        return m_hbrFace;
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CControlBar::OnDestroy() {
    Default();
}

// Intercepts control notifications before the message map sees them. A WM_COMMAND is first offered
// to the control's own object, then sent to the owner; without an owner window it takes the normal
// path.
LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        // The bar's controls talk to the owner, as if they were the owner's own.
        HWND ctl = message == WM_COMMAND ? LOWORD(lParam) : 0;
        // Only a permanent object can be asked, since a temporary wrapper has no handler of its
        // own.
        CWnd* child = FromHandlePermanent(ctl);
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, nullptr))
            return 0;
        CWnd* owner = GetOwner();
        if (owner && owner->m_hWnd) return owner->SendMessage(message, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Each visible bar cuts its strip from the shared free rectangle and leaves the rest for the next
// bar, so child order decides who lies outermost. With a free area from 0 to 300 and a thickness
// of 23, a top bar takes 0 to 23 and the next one starts at 23. A hidden bar takes nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<fw::SizeParentLayout*>(lParam);
    // The bar's own visibility counts: the frame may not be shown yet.
    if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
    // This is a reference: changes to it are the result handed back through the layout structure.
    CRect& free = layout->rect;
    CRect r = free;
    if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        CSize size = CalcFixedLayout(TRUE, TRUE);
        // The strip is limited to the height that is left, and to zero if none is, so the free
        // rectangle is not turned inside out.
        int cy = std::min(size.cy, std::max(0, free.Height()));
        if (m_dwStyle & CBRS_ALIGN_TOP)
            r.bottom = r.top + cy, free.top += cy;
        else
            r.top = r.bottom - cy, free.bottom -= cy;
    } else if (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
        CSize size = CalcFixedLayout(TRUE, FALSE);
        int cx = std::min(size.cx, std::max(0, free.Width()));
        if (m_dwStyle & CBRS_ALIGN_LEFT)
            r.right = r.left + cx, free.left += cx;
        else
            r.left = r.right - cx, free.right -= cx;
    } else {
        return 0;
    }
    // Without bMove the pass only measures; the free rectangle has still been reduced.
    if (layout->bMove) {
        CRect now;
        GetWindowRect(&now);
        // GetWindowRect gives screen coordinates, while r is in the parent's client coordinates.
        GetParent()->ScreenToClient(&now);
        // A bar already in place is not moved, which saves repainting.
        if (now != r)
            SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CWnd* owner = GetOwner();
    // The owner answers for the commands if it is a frame; otherwise the enclosing frame does.
    CFrameWnd* target =
        owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    // wParam says whether commands without a handler are to be disabled; the application's idle
    // step passes TRUE.
    if (target) OnUpdateCmdUI(target, wParam != 0);
    return 0;
}
