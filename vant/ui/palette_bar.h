// CPaletteBar: the floating mail class palette: a pop-up owned by the main window with one
// button per class in a grid of two or three columns under a coloured caption strip. It
// never takes the activation, and the strip drags it anywhere on the screen.
#pragma once
#include "tool_tip_bar.h"

class CPaletteBar : public CToolTipBar {
  public:
    CPaletteBar();

    short m_bDragging = 0;
    CPoint m_ptDragOffset{0, 0}; // client point where the drag began
    CPoint m_ptDragLast{0, 0};   // screen point of the outline now drawn
    WORD m_nColumns = 2;

    // Cell geometry: neighbouring 24 by 22 buttons share one pixel.
    static constexpr int kLeft = 3, kTop = 11, kBottom = 3, kRight = 3;
    static constexpr int kPitchX = 23, kPitchY = 21;
    // The strip a press drags by: rows 0 to 11.
    static constexpr int kCaptionBottom = 11;

    // The hidden pop-up at x, y (size 0 by 0), owned by pOwner; FALSE on failure.
    BOOL CreatePopup(CWnd* pOwner, int x, int y);
    // The buttons (each id takes the next glyph) in nColumns columns, the window sized to
    // fit; FALSE when the buttons cannot be set.
    BOOL SetColumns(const UINT* lpIDArray, int nIDCount, int nColumns);
    // The window's size for nCount buttons, kept in place and in the Z order.
    void ResizePalette(int nCount);
    // Inverts the outline of the palette dropped at screen point pt (twice removes it).
    void DrawDragFrame(CPoint pt);
    // The window size for a button count in the current columns.
    CSize PaletteSize(int nCount) const;

    void GetItemRect(int nIndex, LPRECT lpRect) const override;
    int HitTest(CPoint point) const override;
    void DoPaint(CDC* pDC) override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnCancelMode();

    DECLARE_MESSAGE_MAP()

  private:
    int Rows(int nCount) const;
    void EndDrag();
};
