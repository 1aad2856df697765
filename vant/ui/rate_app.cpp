#include "rate_app.h"

#include "main_frame.h"
#include "rate_program.h"
#include "settings.h"

#include "kernel/instance.h"
#include "res/resource.h"

#include <cstring>

CRateProgram& RateProgram() { return w16::Instance::the<CRateProgram>(); }

BEGIN_MESSAGE_MAP(CRateApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CRateApp::CRateApp() : CWinApp("VANT") {}

CMainFrame* CRateApp::Frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

BOOL CRateApp::InitInstance() {
    CRateProgram& prog = RateProgram();
    prog.m_bStarting = true;
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A frame whose window was never made is not deleted by its window's end.
        if (!frame->m_hWnd) delete frame;
        return FALSE;
    }
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    m_pMainWnd = frame;
    if (HWND active = ::GetActiveWindow()) ::SetWindowText(active, "Quorvane");

    // The help file's path less "VANT.HLP".
    const size_t length = std::strlen(m_pszHelpFilePath);
    prog.m_szProgDir = length > 8 ? std::string(m_pszHelpFilePath, length - 8) : std::string();

    // The start-up banner is not built yet: the start-up finishes at once, so the program
    // is usable from the first message on.
    FinishStartup();
    return TRUE;
}

void CRateApp::FinishStartup() {
    CRateProgram& prog = RateProgram();
    prog.m_bStarting = false;
    LoadRateData(prog.m_data); // a missing file leaves empty tables, which the engine answers
    CMainFrame* frame = Frame();
    if (!frame) return;
    const WORD where = ReadVantNumber("m_whrTyp", "0");
    frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(ID_DOMESTIC + where), 0);
    const WORD cls = where == 0 ? ReadVantNumber("m_lstDom", "601") : ReadVantNumber("m_lstFor", "34013");
    frame->SendMessage(WM_COMMAND, cls, 0);
}

void CRateApp::OnAppAbout() {
    CDialog about(IDD_ABOUTBOX, m_pMainWnd);
    about.DoModal();
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CRateApp app;
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
