// CPaletteBar: grid layout, hit test, painting and the caption drag of the palette.
#include "palette_bar.h"

#include <w16/gdi.h>

BEGIN_MESSAGE_MAP(CPaletteBar, CToolTipBar)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_MOUSEACTIVATE()
fw::Plain<&CPaletteBar::OnCancelMode>(WM_CANCELMODE), END_MESSAGE_MAP()

                                                          CPaletteBar::CPaletteBar() {
    m_cxLeftBorder = kLeft;
    m_cyTopBorder = kTop;
    m_cyBottomBorder = kBottom;
    m_cxRightBorder = kRight;
}

// With WS_POPUP the handle passed last is an owner, not a parent: Windows keeps the palette above
// that window and destroys it along with it. The size stays 0 by 0 until SetColumns or
// ResizePalette gives it one.
BOOL CPaletteBar::CreatePopup(CWnd* pOwner, int x, int y) {
    if (!pOwner || !pOwner->m_hWnd) return FALSE;
    SetOwner(pOwner);
    return CreateEx(0, BarClassName(), nullptr, WS_POPUP, x, y, 0, 0, pOwner->m_hWnd, 0);
}

// Rounds up, so a part-filled last row counts: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows. A
// negative count is taken as none, and a column count of 0 as 1 to avoid dividing by zero.
int CPaletteBar::Rows(int nCount) const {
    const int n = m_nColumns ? m_nColumns : 1;
    return (std::max(nCount, 0) + n - 1) / n;
}

// The pitch is one pixel less than a button, so the last column and row need the extra 1. Seven
// buttons in 3 columns: 69 + 3 + 3 + 1 = 76 wide, 63 + 11 + 3 + 1 = 78 high.
CSize CPaletteBar::PaletteSize(int nCount) const {
    const int n = m_nColumns ? m_nColumns : 1;
    return CSize(kPitchX * n + kLeft + kRight + 1, kPitchY * Rows(nCount) + kTop + kBottom + 1);
}

BOOL CPaletteBar::SetColumns(const UINT* lpIDArray, int nIDCount, int nColumns) {
    // No column at all would leave every button without a place.
    m_nColumns = static_cast<WORD>(nColumns > 0 ? nColumns : 1);
    // Sized from nIDCount and not GetCount(), because the new buttons are not set until the next
    // line.
    ResizePalette(nIDCount);
    return SetButtons(lpIDArray, nIDCount);
}

void CPaletteBar::ResizePalette(int nCount) {
    if (!m_hWnd) return;
    const CSize size = PaletteSize(nCount);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(TRUE);
}

// Fills the grid row by row: with 3 columns, index 4 is column 1 of row 1, at left 26 and top 32.
// An index out of range yields an empty rectangle.
void CPaletteBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    const int n = m_nColumns ? m_nColumns : 1;
    const int left = kLeft + kPitchX * (nIndex % n);
    const int top = kTop + kPitchY * (nIndex / n);
    *lpRect = RECT{left, top, left + m_sizeButton.cx, top + m_sizeButton.cy};
}

// Inverts GetItemRect's arithmetic. A pixel shared by two buttons goes to the right or lower one:
// x 26 gives 23 / 23 = column 1.
int CPaletteBar::HitTest(CPoint point) const {
    const int n = m_nColumns ? m_nColumns : 1;
    const int rows = Rows(GetCount());
    if (point.x < kLeft || point.x >= 24 * n + kLeft || point.y < kTop ||
        point.y >= 22 * rows + kTop)
        return -1;
    const int column = (point.x - kLeft) / kPitchX;
    const int row = (point.y - kTop) / kPitchY;
    // The bounds above use the full button width, not the pitch, so the division can give a column
    // past the last: with 3 columns, x 72 passes them but yields column 3. Without this check it
    // would hit the first button of the next row.
    if (column >= n) return -1;
    const int index = column + n * row;
    return index < GetCount() ? index : -1;
}

void CPaletteBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    HDC dc = pDC->m_hDC;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWFRAME));
    HBRUSH caption = ::CreateSolidBrush(::GetSysColor(COLOR_ACTIVECAPTION));
    ::FrameRect(dc, &client, frame);
    // The strip covers rows 0 to 8, which leaves two rows free above the buttons at kTop.
    RECT strip{0, 0, w, 9};
    ::FrameRect(dc, &strip, frame);
    RECT inside{1, 1, w - 1, 8};
    ::FillRect(dc, &inside, caption);
    ::DeleteObject(frame);
    ::DeleteObject(caption);

    DrawState ds;
    PrepareDrawButton(ds);
    for (int i = 0; i < GetCount(); ++i) {
        UINT nID, nStyle;
        int iImage;
        GetButtonInfo(i, nID, nStyle, iImage);
        // A separator is not drawn but keeps its cell, since positions follow from the index
        // alone.
        if (nStyle & TBBS_SEPARATOR) continue;
        CRect cell;
        GetItemRect(i, &cell);
        if (pDC->RectVisible(&cell)) DrawButton(pDC, cell.left, cell.top, iImage, nStyle, ds);
    }
    EndDrawButton(ds);
}

void CPaletteBar::DrawDragFrame(CPoint pt) {
    CRect window;
    GetWindowRect(&window);
    const int w = window.Width(), h = window.Height();
    // Takes the offset, a client point, as measured from the window's corner; this relies on the
    // pop-up having no border or title of its own.
    const int x0 = pt.x - m_ptDragOffset.x, y0 = pt.y - m_ptDragOffset.y;
    HDC dc = ::GetDC(0);
    if (!dc) return;
    // Four bands that do not overlap, so inverting them again puts every pixel back.
    ::PatBlt(dc, x0, y0, w, 2, DSTINVERT);
    ::PatBlt(dc, x0 + w, y0, 2, h, DSTINVERT);
    ::PatBlt(dc, x0, y0 + h, w + 2, 2, DSTINVERT);
    ::PatBlt(dc, x0, y0 + 2, 2, h - 2, DSTINVERT);
    ::ReleaseDC(0, dc);
}

// A press below the strip is an ordinary button press. One on the strip starts a drag in which the
// window stays put and just an inverted outline moves, until OnLButtonUp or OnCancelMode ends it.
void CPaletteBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (point.y > kCaptionBottom) {
        CToolTipBar::OnLButtonDown(nFlags, point);
        return;
    }
    // No tip may draw between the outline's two inversions.
    KillTip(TRUE);
    m_bButtonDown = 1;
    m_bDragging = 1;
    // Must be set before DrawDragFrame, which places the outline by it.
    m_ptDragOffset = point;
    // With the capture, moves and the release still arrive once the pointer has left the small
    // window.
    SetCapture();
    CPoint screen = point;
    ClientToScreen(&screen);
    DrawDragFrame(screen);
    m_ptDragLast = screen;
}

void CPaletteBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CToolBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    // Removes the outline at its recorded place before drawing the new one. During a drag exactly
    // one outline is on the screen, at m_ptDragLast; a draw without its partner would leave
    // inverted pixels.
    DrawDragFrame(m_ptDragLast);
    m_ptDragLast = screen;
    DrawDragFrame(screen);
}

// Clears the flags before giving up the capture, so that a message arriving from the release is
// not handled as part of the drag. The final inversion removes the remaining outline.
void CPaletteBar::EndDrag() {
    m_bDragging = 0;
    m_bButtonDown = 0;
    if (GetCapture() == this) ::ReleaseCapture();
    DrawDragFrame(m_ptDragLast);
}

void CPaletteBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CToolTipBar::OnLButtonUp(nFlags, point);
        return;
    }
    // The outline has to go before the window moves: once the pixels beneath it have changed,
    // inverting them no longer restores the screen.
    EndDrag();
    CPoint screen = point;
    ClientToScreen(&screen);
    // Keeps the grabbed point under the pointer: a press at client (20, 5) released at screen
    // (320, 205) puts the corner at (300, 200).
    SetWindowPos(nullptr, screen.x - m_ptDragOffset.x, screen.y - m_ptDragOffset.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNA);
}

void CPaletteBar::OnCancelMode() {
    // Losing the mouse mid-drag leaves the palette where it was and no outline behind.
    if (m_bDragging) EndDrag();
    CToolBar::OnCancelMode();
}

// The click still reaches the buttons, but the window that was active stays so.
int CPaletteBar::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}
