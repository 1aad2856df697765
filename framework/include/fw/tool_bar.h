// CToolBar: a row of bitmap buttons (glyphs 16 by 15 from one bitmap, buttons 24 by 22,
// neighbours sharing one pixel) and separators. A click sends the button's command to
// the owner; on idle the buttons take their enabled and checked states from the owner's
// update handlers. Item geometry, hit testing and button drawing are virtual, so a
// derived bar can lay its buttons out differently.
#pragma once

#include <fw/control_bar.h>

#include <vector>

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

  public:
    CToolBar();
    ~CToolBar() override;

    // A child bar of pParentWnd (visible, docked at the top by default); FALSE on failure.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The glyph bitmap (a row of 16 by 15 glyphs); FALSE when the resource is missing.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // Replaces the items: id 0 is a separator, other ids take the next glyph. A null
    // array gives nIDCount separators to fill with SetButtonInfo. FALSE when too many.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The index of the item with that command, or -1.
    int CommandToIndex(UINT nIDFind) const;
    // The command id of an item, 0 for a separator or a bad index.
    virtual UINT GetItemID(int nIndex) const;
    // The item's rectangle in client coordinates; empty for a bad index.
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    // The button under a client point, or -1 (gaps, separators, outside).
    virtual int HitTest(CPoint point) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // iImage is the glyph of a button or the width of a separator.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    // Button drawing: Prepare once, DrawButton per button, then End.
    struct DrawState {
        HDC hdcGlyphs = 0;
        HDC hdcMono = 0;
        HBITMAP hbmMono = 0;
        HGDIOBJ oldGlyphs = 0;
        HGDIOBJ oldMono = 0;
    };
    virtual BOOL PrepareDrawButton(DrawState& ds);
    // One button in the 3.1 look with its top left at x, y; FALSE when nothing was drawn.
    virtual BOOL DrawButton(CDC* pDC, int x, int y, int iImage, UINT nStyle, DrawState& ds);
    virtual void EndDrawButton(DrawState& ds);

    void DoPaint(CDC* pDC) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Repaints one item.
    void InvalidateButton(int nIndex);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

  protected:
    struct Button {
        UINT nID;
        UINT nStyle;
        int iImage;
    };
    std::vector<Button> m_buttons;
    CSize m_sizeButton{24, 22};
    CSize m_sizeImage{16, 15};
    HBITMAP m_hbmImageWell = 0;
    int m_iButtonCapture = -1;
    int m_cxDefaultSeparator = 8;
    HBRUSH m_hbrDither = 0; // the checked buttons' face, made on first use
    void SetButtonState(int nIndex, UINT nAdd, UINT nRemove);
};
