// CMainFrame: VANT's main window: the bars, the lookup state and the selection commands.
#pragma once
#include <fw/fw.h>

#include "palette_bar.h"
#include "tool_tip_bar.h"
#include "zone_bar.h"

#include <w16/types.h>

class CMainFrame : public CFrameWnd {
  public:
    CMainFrame() = default;

    CStatusBar m_wndStatusBar;
    CToolTipBar m_wndToolBar;
    CZoneBar m_wndZoneBar;
    // Destroyed before the zone bar and the tool bar, so theirs are the tip settings kept.
    CPaletteBar m_wndPalette;
    CDialogBar m_wndWeightBar;
    WORD m_nPaletteCols = 3;

    // The lookup state; every value is a command id so that replaying it restores it.
    WORD m_pkgTyp = 1, m_whrTyp = 0, m_clsTyp = 601, m_curChoice = 33000;
    WORD m_lstDom = 601, m_lstFor = 34013, m_lstFirst = 33000, m_lstExpress = 33000;
    WORD m_lstPriority = 33000, m_lstFourth = 33000, m_lstCntry = 33000;

    BOOL m_bZoneBarCreated = FALSE, m_bPaletteCreated = FALSE;
    BOOL m_bToolBarCreated = FALSE, m_bStatusBarCreated = FALSE, m_bWeightBarCreated = FALSE;
    CString m_strClassName;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    virtual void ClassChanged() {}
    virtual void SetWeightBarOnTop();
    virtual void LoadDomesticToolBar();
    virtual void LoadDomesticToolBarPC();
    virtual void LoadForeignToolBarPC();
    // The notes panel's left edge and top.
    virtual void GetPanelOrigin(int& x, int& y);
    virtual void OnProgramHelp();
    virtual void UpdateStatusText();
    virtual void RefreshNotes();
    virtual void LoadDomesticPalette();
    virtual void OnHidePalette();
    virtual void FillExpressList() { m_wndZoneBar.Refill(CZoneBar::kExpress); }
    virtual void FillPriorityZones() { m_wndZoneBar.Refill(CZoneBar::kPriority); }
    virtual void FillBookRateZones() { m_wndZoneBar.Refill(CZoneBar::kBookRate); }
    virtual void FillParcelZones() { m_wndZoneBar.Refill(CZoneBar::kParcel); }
    virtual void FillCountryGroups() { m_wndZoneBar.Refill(CZoneBar::kCountries); }
    virtual void FillFirstClassList() { m_wndZoneBar.Refill(CZoneBar::kFirstClass); }
    virtual void LoadForeignPalette();
    // The palette centred under the weight bar, one field height below Postage Due.
    virtual void PlacePalette();
    virtual void UpdatePostage();
    virtual void ShowZoneBar();
    virtual void HideZoneBar();
    virtual void SetClassMenu(UINT nIDMenu);

    void OnMailClass(UINT nID);
    void SelectChoice(UINT nID);
    void OnDomestic();
    void OnForeign();
    void OnPostCard();
    void OnLetter();
    void OnParcel();
    void OnCompareRates();
    void OnHelpContents();
    void OnWeightChange() { UpdatePostage(); }
    void OnFees();
    void OnFindCountry();
    void OnPreferences();
    void OnToggleZoneBar();
    void OnUpdateToggleZoneBar(CCmdUI* pCmdUI);
    void OnShowPalette();
    void OnUpdateShowPalette(CCmdUI* pCmdUI);
    void OnPaletteTwoColumns();
    void OnPaletteThreeColumns();
    void OnUpdatePaletteColumns(CCmdUI* pCmdUI);
    // The hidden palette with the domestic buttons; FALSE on any failure.
    BOOL CreateMailPalette();

    void OnUpdateMailClass(CCmdUI* pCmdUI);
    void OnUpdateChoice(CCmdUI* pCmdUI);
    void OnUpdatePostCard(CCmdUI* pCmdUI);
    void OnUpdateLetter(CCmdUI* pCmdUI);
    void OnUpdateParcel(CCmdUI* pCmdUI);
    void OnUpdateDomestic(CCmdUI* pCmdUI);
    void OnUpdateForeign(CCmdUI* pCmdUI);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    LRESULT OnEnterMenuLoop(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    // Takes down the tip of every bar: a menu or a modal window covers what it points at.
    void KillTips();

    // The texts of the weight bar's fields as typed (48 characters read).
    CString WeightFieldText(int nID) const;
    // The weight of the two input fields by the atof rule, normalized.
    void ReadWeight(double& pounds, double& ounces) const;

    DECLARE_MESSAGE_MAP()

  private:
    void LoadLookupState();
    void SaveLookupState();
    void SetToolBarButtons(const UINT* ids, int count);
};
