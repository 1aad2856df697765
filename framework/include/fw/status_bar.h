// CStatusBar: a bar of text panes at the bottom of the frame; pane 0 carries the status
// line (prompts and "Ready"). Panes are drawn sunken in the 3.1 style.
#pragma once

#include <fw/control_bar.h>
#include <fw/string.h>

#include <vector>

class CStatusBar : public CControlBar {
  public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id (ID_SEPARATOR for a plain pane; other ids load their string as the
    // first text). Pane 0 stretches. FALSE when nIDCount is out of range.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    // SBPS_ style and the text width in pixels (a stretching pane takes what is left).
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneText(int nIndex, CString& rString) const;
    // FALSE for a bad index. bUpdate: repaint the pane now.
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);

    void DoPaint(CDC* pDC) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

  protected:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString strText;
    };
    std::vector<Pane> m_panes;
    HFONT m_hFont = 0;
    int m_cxPaneGap = 4;
    void Layout(std::vector<CRect>& rects) const;
};
