// The sample program of the framework tests, built the way the rate program is: an
// application object, a frame with a tool bar, a second bar with a list, a weight bar
// docked on the left over the full height, a status bar with two panes, a menu whose
// items have update handlers, a modal and a modeless dialog.
#pragma once

#include "sample_ids.h"

#include <fw/fw.h>

#include <deque>
#include <functional>
#include <vector>

// A tool bar that counts the idle update messages it receives.
class CCountingToolBar : public CToolBar {
  public:
    int m_nIdleUpdates = 0;
    WPARAM m_lastIdleFlag = 0;
    LRESULT OnIdleCount(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// An owner-drawn button that paints itself red.
class CPictureButton : public CButton {
  public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CChooseDlg : public CDialog {
  public:
    explicit CChooseDlg(CWnd* pParent) : CDialog(IDD_CHOOSE, pParent) {}
    CString m_strChoice;
    CPictureButton m_btnPicture;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CNotesDlg : public CDialog {
  public:
    int m_nCancels = 0;
    void OnCancel() override;
};

class CSampleFrame : public CFrameWnd {
  public:
    CCountingToolBar m_wndToolBar;
    CCountingToolBar m_wndSecondBar;
    CComboBox m_wndList;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndWeightBar;
    CNotesDlg m_dlgNotes;

    UINT m_nClass = ID_FIRST;
    UINT m_nChoice = ID_ZONE1;
    int m_nKind = 1; // 0 post card, 1 letter
    BOOL m_bHelpEnabled = TRUE;
    std::vector<UINT> m_commands; // every command handled, in order
    int m_nWeightChanges = 0;
    int m_nChooseResult = 0;
    CString m_strChosen;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void SetWeightBarOnTop();
    void OnMailClass(UINT nID);
    void OnUpdateMailClass(CCmdUI* pCmdUI);
    void OnPostCard();
    void OnLetter();
    void OnUpdatePostCard(CCmdUI* pCmdUI);
    void OnUpdateLetter(CCmdUI* pCmdUI);
    void OnChoice(UINT nID);
    void OnUpdateChoice(CCmdUI* pCmdUI);
    void OnProgramHelp();
    void OnUpdateProgramHelp(CCmdUI* pCmdUI);
    void OnChoose();
    void OnNotes();
    void OnWeightChange();
    DECLARE_MESSAGE_MAP()
};

class CSampleApp : public CWinApp {
  public:
    CSampleApp();
    // Steps run one by one after idle processing has finished (OnIdle would say FALSE),
    // each in a state where the program has nothing left to do.
    std::deque<std::function<void()>> m_afterIdle;
    std::vector<LONG> m_idleCounts;
    // After a step a message is posted, as if its action had come as one, so that the next
    // idle pass updates the commands again.
    BOOL m_bPostAfterStep = TRUE;
    int m_nAbouts = 0;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    void OnAppAbout();
    CSampleFrame* Frame() const { return static_cast<CSampleFrame*>(m_pMainWnd); }
    DECLARE_MESSAGE_MAP()
};
