// CRateApp: VANT's application object: start-up, the banner phase and the About box.
#pragma once
#include <fw/fw.h>
#include <w16/modules.h>

class CMainFrame;

class CRateApp : public CWinApp {
  public:
    CRateApp();
    BOOL InitInstance() override;
    // Loads the rate data and replays the saved selection into the main window.
    void FinishStartup();
    void OnAppAbout();
    CMainFrame* Frame() const;
    DECLARE_MESSAGE_MAP()
};

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
