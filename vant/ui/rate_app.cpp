#include "rate_app.h"

#include "main_frame.h"
#include "rate_program.h"
#include "saved_lookup.h"
#include "settings.h"

#include "res/resource.h"

#include <w16/kernel.h>

#include <cstring>
#include <string>

namespace {
// The banner's time is idle time, measured with the tick count: VANT runs no timer.
constexpr DWORD kBannerMilliseconds = 2000;
} // namespace

CRateProgram& RateProgram() {
    return w16_instance_record<CRateProgram>();
}

BEGIN_MESSAGE_MAP(CRateApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CRateApp::CRateApp() : CWinApp("VANT") {}

CMainFrame* CRateApp::Frame() const {
    return static_cast<CMainFrame*>(m_pMainWnd);
}

BOOL CRateApp::InitInstance() {
    CRateProgram& prog = RateProgram();
    prog.m_bStarting = true;
    // The bars keep their tip settings in VANT.INI whatever the executable is called.
    SetProfileName(kVantIni);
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

    if (m_banner.Create(IDD_BANNER, frame)) {
        m_banner.ShowWindow(SW_SHOW);
        m_banner.UpdateWindow();
    } else {
        // Nothing would end a banner phase without a banner: start at once.
        FinishStartup(kSelectionsFirst);
    }
    m_dwBannerStart = ::GetTickCount();
    return TRUE;
}

BOOL CRateApp::OnIdle(LONG lCount) {
    if (m_banner.m_hWnd) {
        if (::GetTickCount() - m_dwBannerStart <= kBannerMilliseconds) return TRUE;
        FinishStartup(kSelectionsFirst);
        // The start-up changed every bar and menu; no message may come to start a new idle
        // burst, so their commands are brought up to date now.
        lCount = 0;
    }
    if (lCount == 0) KeepOwnedPopupsUpdated();
    return CWinApp::OnIdle(lCount);
}

BOOL CRateApp::PreTranslateMessage(MSG* pMsg) {
    if (m_banner.m_hWnd) {
        switch (pMsg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            FinishStartup(kPaletteFirst);
            break;
        default:
            break;
        }
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

// Owned pop-ups (the floating palette) are not children: their commands are updated here,
// and an owned pop-up left active gives the activation back to the main window.
void CRateApp::KeepOwnedPopupsUpdated() {
    if (!m_pMainWnd) return;
    HWND main = m_pMainWnd->m_hWnd;
    for (HWND hwnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hwnd;
         hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        if (::GetParent(hwnd) != main) continue;
        if (::GetActiveWindow() == hwnd && !::GetCapture()) ::SetActiveWindow(main);
        ::SendMessage(hwnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
}

void CRateApp::FinishStartup(StartupOrder order) {
    CRateProgram& prog = RateProgram();
    if (!m_banner.m_hWnd && !prog.m_bStarting) return; // runs once
    if (m_banner.m_hWnd) m_banner.DestroyWindow();
    prog.m_bStarting = false;
    LoadRateData(prog.m_data); // a missing file leaves empty tables, which the engine answers
    if (!m_pMainWnd) return;
    if (order == kPaletteFirst) m_pMainWnd->SendMessage(WM_COMMAND, ID_SHOWPALETTE, 0);
    ReplaySelections();
    if (order == kSelectionsFirst) m_pMainWnd->SendMessage(WM_COMMAND, ID_SHOWPALETTE, 0);
    // The user's next move is a weight: the focus waits in Ounces, Tab leads to Pounds.
    if (CWnd* ounces = Frame()->m_wndWeightBar.GetDlgItem(IDC_OUNCES)) {
        ounces->SetFocus();
        ounces->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
    }
    ReportDataProblem();
}

// A missing or damaged rate data file is named once, so that "Not available..." is not
// read as a service that is not offered.
void CRateApp::ReportDataProblem() {
    const std::string& problem = RateProgram().m_data.m_problem;
    if (problem.empty()) return;
    const std::string text = "Rate data file VANT.DTA: " + problem + ".";
    m_pMainWnd->MessageBox(text.c_str(), "Quorvane", MB_OK | MB_ICONEXCLAMATION);
}

void CRateApp::ReplaySelections() {
    CMainFrame* frame = Frame();
    // Only selections VANT knows are replayed: anything else has become its default.
    const CSavedLookup saved = ReadSavedLookup();
    frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(ID_DOMESTIC + saved.m_whrTyp), 0);
    frame->SendMessage(WM_COMMAND, saved.m_whrTyp == 0 ? saved.m_lstDom : saved.m_lstFor, 0);
}

void CRateApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CRateApp app;
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
