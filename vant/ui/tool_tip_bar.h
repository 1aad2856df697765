// CToolTipBar: the rate program's button bar: the framework's tool bar with tool tips that
// come up when the pointer rests on a button, and optional fly-by text in the status line.
// The tip logic has no timer: it runs on every idle pass and keeps idle passes coming
// while a wait runs.
#pragma once
#include <fw/fw.h>

#include <w16/types.h>

class CTipWnd;

class CToolTipBar : public CToolBar {
    DECLARE_DYNAMIC(CToolTipBar)

  public:
    CToolTipBar();
    ~CToolTipBar() override;

    short m_bFlyBy;      // show fly-by text
    short m_bTips;       // show tips
    WORD m_nWait;        // milliseconds the pointer rests before a tip comes up
    short m_nBoxStyle;   // 0 rectangle, 1 rounded rectangle, 2 three-dimensional box
    short m_bDisplay;    // read and written back only
    short m_bSystemFont; // tips in the system font's face
    short m_bTipShown;   // a tip window or fly-by text is up
    DWORD m_dwWaitStart; // tick count when the current wait began; 0 not waiting
    int m_nTipID;        // command whose tip is current; 0 none; -1 between buttons
    CString m_strTipClass;
    CTipWnd* m_pTipWnd;  // the tip window now shown; it deletes itself when closed
    CFont* m_pTipFont;   // owned
    short m_bButtonDown; // the left button went down on the bar and has not come up

    void SetFlyBy(int bFlyBy) { m_bFlyBy = static_cast<short>(bFlyBy); }
    void SetTips(int bTips) { m_bTips = static_cast<short>(bTips); }
    void SetBoxStyle(int nStyle) { m_nBoxStyle = static_cast<short>(nStyle); }

    // Section [ToolTips] of the program's profile; missing keys take the defaults.
    void LoadTipSettings();
    void SaveTipSettings();
    // The system font's description, 2 units smaller, normal weight, in "MS Sans Serif"
    // unless m_bSystemFont; on failure the font object goes and tips use the default font.
    void CreateTipFont();

    // One idle pass of the tip logic; TRUE while a wait runs or a tip was just made.
    BOOL CheckTip();
    // Takes any tip or fly-by text down; bReset forgets which button had it.
    void KillTip(BOOL bReset);
    // Where a tip for the item (screen rectangle) goes: under the pointer's visible image,
    // or above the button near the bottom of the screen.
    CPoint GetTipPos(const CRect& rcItem) const;
    // The tip of a command: its menu text, its string's short form, or "Not Defined".
    CString GetTipText(UINT nID) const;
    // The window whose menu names the commands: the parent, or the owner of a pop-up.
    HWND GetMenuWindow() const;

    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

  private:
    int TipFontHeight() const;
};
