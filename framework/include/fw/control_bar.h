// CControlBar: the common part of the tool bar, status bar and dialog bar: a child of the
// frame docked at one side (or a pop-up), with borders, its idle update and the commands
// and notifications of its items sent to its owner.
#pragma once

#include <fw/dc.h>
#include <fw/ids.h>
#include <fw/wnd.h>

class CFrameWnd;

class CControlBar : public CWnd {
  public:
    CControlBar();
    ~CControlBar() override;

    int m_cxLeftBorder;
    int m_cxRightBorder;
    int m_cyTopBorder;
    int m_cyBottomBorder;
    DWORD m_dwStyle = 0; // CBRS_ bits

    // Updates the items from pTarget's handlers; called on idle.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // The bar's size when docked: its thickness across, the full length along the side.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The framework's border drawing and the bar's own painting.
    virtual void DoPaint(CDC* pDC);
    void DrawBorders(CDC* pDC, CRect& rect);
    // The class every control bar window is made with (grey face, arrow cursor).
    static LPCSTR BarClassName();
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    void CalcInsideRect(CRect& rect) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

  protected:
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, int cyDefault);
    void KeepCreationOrder();
    int m_cyDefault = 0;  // thickness for a bar without its own layout
    HBRUSH m_hbrFace = 0; // children's background (WM_CTLCOLOR), made on first use
};
