// CTipWnd: the small pop-up that shows one tool tip: a pale yellow box (plain or rounded)
// or a grey three-dimensional box around a short text. Shown without taking the
// activation; closed by a posted WM_CLOSE, after which the object deletes itself.
#pragma once
#include <fw/fw.h>

class CTipWnd : public CWnd {
  public:
    explicit CTipWnd(LPCSTR lpszClass);

    short m_nStyle = 0;       // the box style it was shown with
    CFont* m_pFont = nullptr; // not owned; none: the surface's default font
    CString m_strText;
    CString m_strClass;

    void SetText(LPCSTR lpszText) { m_strText = lpszText ? lpszText : ""; }
    // Creates and shows the window at pt (kept 6 pixels off the screen's right edge); FALSE
    // when the window cannot be made. Styles other than 0, 1 and 2 are taken as 0.
    BOOL ShowTip(CPoint pt, int nStyle);
    // The size of a tip for the text in the font: the text and one "1", plus the margin.
    static CSize TipSize(LPCSTR lpszText, CFont* pFont, int nStyle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

  private:
    // The grey raised-and-sunken box over a client area of w by h.
    static void Draw3DBox(HDC dc, int w, int h);
};
