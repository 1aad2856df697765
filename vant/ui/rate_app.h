// CRateApp: VANT's application object: start-up, the banner phase and the About box.
#pragma once
#include <fw/fw.h>
#include <w16/modules.h>

#include "banner_dlg.h"

class CMainFrame;

class CRateApp : public CWinApp {
  public:
    CRateApp();
    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    enum StartupOrder { kSelectionsFirst, kPaletteFirst };
    // Ends the banner, loads the rate data and replays the saved selection and the
    // palette command into the main window, in the order given.
    void FinishStartup(StartupOrder order);
    void OnAppAbout();
    CMainFrame* Frame() const;
    DECLARE_MESSAGE_MAP()

    CBannerDlg m_banner;
    DWORD m_dwBannerStart = 0;

  private:
    void ReplaySelections();
    void KeepOwnedPopupsUpdated();
    void ReportDataProblem();
};

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
