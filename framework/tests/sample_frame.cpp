/*
 * Acts as a small framework program whose handlers leave a record that tests can read.
 * InitInstance builds the frame and OnCreate its bars; command handlers then log their id in
 * m_commands and change a few members, which the update handlers turn into check marks and enabled
 * states. OnIdle hands out the queued test steps one at a time once the framework's own idle work
 * is done, so a step sees the settled result of the step before it.
 */
#include "sample_frame.h"

// ---------------------------------------------------------------------------- bars
BEGIN_MESSAGE_MAP(CCountingToolBar, CToolBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleCount)
END_MESSAGE_MAP()

LRESULT CCountingToolBar::OnIdleCount(WPARAM wParam, LPARAM lParam) {
    ++m_nIdleUpdates;
    m_lastIdleFlag = wParam;
    // This class's map entry takes the message before the base maps are searched, so without this
    // call the bar would miss its idle update.
    return CControlBar::OnIdleUpdateCmdUI(wParam, lParam);
}

// ---------------------------------------------------------------------------- dialogs
void CPictureButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    ++m_nDraws;
    CBrush red(RGB(255, 0, 0));
    ::FillRect(lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, red);
}

BOOL CChooseDlg::OnInitDialog() {
    CDialog::OnInitDialog(); // fills the topic list from the initialisation data
    // Ties the control made from the dialog template to m_btnPicture, so that its DrawItem is
    // called; the control has to exist by then.
    m_btnPicture.SubclassDlgItem(IDC_PICTURE, this);
    CenterWindow();
    return TRUE;
}

void CChooseDlg::OnOK() {
    auto* list = GetDlgItemAs<CListBox>(IDC_TOPICS);
    // With nothing selected GetCurSel is negative and m_strChoice stays as it was. The text is
    // copied here because the list window is gone once DoModal has returned.
    if (list && list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), m_strChoice);
    CDialog::OnOK();
}

void CNotesDlg::OnCancel() {
    ++m_nCancels;
    CDialog::OnCancel();
}

// ---------------------------------------------------------------------------- frame
BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND_RANGE(ID_FIRST, ID_PRIORITY, OnMailClass)
ON_UPDATE_COMMAND_UI_RANGE(ID_FIRST, ID_PRIORITY, OnUpdateMailClass)
ON_COMMAND(ID_POSTCARD, OnPostCard)
ON_COMMAND(ID_LETTER, OnLetter)
ON_UPDATE_COMMAND_UI(ID_POSTCARD, OnUpdatePostCard)
ON_UPDATE_COMMAND_UI(ID_LETTER, OnUpdateLetter)
ON_COMMAND_RANGE(ID_ZONE1, ID_ZONE3, OnChoice)
ON_UPDATE_COMMAND_UI_RANGE(ID_ZONE1, ID_ZONE3, OnUpdateChoice)
ON_COMMAND(ID_PROGRAM_HELP, OnProgramHelp)
ON_UPDATE_COMMAND_UI(ID_PROGRAM_HELP, OnUpdateProgramHelp)
ON_COMMAND(ID_CHOOSE, OnChoose)
ON_COMMAND(ID_NOTES, OnNotes)
ON_EN_CHANGE(IDC_POUNDS, OnWeightChange)
ON_EN_CHANGE(IDC_OUNCES, OnWeightChange)
END_MESSAGE_MAP()

BOOL CSampleFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The rate program's window class: double clicks, the arrow, window colour, icon 2.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW),
                                       static_cast<HBRUSH>(COLOR_WINDOW + 1),
                                       AfxGetApp()->LoadIcon(IDR_MAINFRAME));
    return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 from any step makes the creation of the frame window fail.
int CSampleFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // A 0 stands for a separator and counts as an item, hence 8. ID_OTHER has no handler in the
    // frame's map, so its button ends up disabled.
    static const UINT tools[] = {ID_POSTCARD, ID_LETTER, 0, ID_FIRST,
                                 ID_PRIORITY, ID_OTHER,  0, ID_PROGRAM_HELP};
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) || !m_wndToolBar.SetButtons(tools, 8))
        return -1;
    // Item 1 is no real button but keeps the place where the combo box will lie.
    static const UINT choices[] = {0, IDC_CHOICES, 0, ID_ZONE1, ID_ZONE2, ID_ZONE3};
    if (!m_wndSecondBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_SECOND_BAR) ||
        !m_wndSecondBar.LoadBitmap(IDR_MAINFRAME) || !m_wndSecondBar.SetButtons(choices, 6))
        return -1;
    // For a separator the last argument is its width: a gap of 6, a place of 120 for the list,
    // then a gap of 12.
    m_wndSecondBar.SetButtonInfo(0, 0, TBBS_SEPARATOR, 6);
    m_wndSecondBar.SetButtonInfo(1, IDC_CHOICES, TBBS_SEPARATOR, 120);
    m_wndSecondBar.SetButtonInfo(2, 0, TBBS_SEPARATOR, 12);
    CRect place;
    // Read only after the widths are set, since the rectangle depends on them.
    m_wndSecondBar.GetItemRect(1, &place);
    place.top = 1;
    // The height of a drop-down combo box includes its opened list, so 120 is far more than the
    // closed box takes up.
    place.bottom = 1 + 120;
    if (!m_wndList.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, place,
                          &m_wndSecondBar, IDC_CHOICES))
        return -1;
    // The order must match the zone ids, because an index is computed as id minus ID_ZONE1: 33002
    // - 33000 = 2 is "Zone 3".
    m_wndList.AddString("Zone 1");
    m_wndList.AddString("Zone 2");
    m_wndList.AddString("Zone 3");
    static const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(panes, 2)) return -1;
    m_wndStatusBar.SetPaneInfo(1, 0, SBPS_NORMAL, 27);
    m_wndStatusBar.SetPaneText(1, "7");
    if (!m_wndWeightBar.Create(this, IDD_WEIGHTBAR, WS_VISIBLE | CBRS_LEFT, IDD_WEIGHTBAR))
        return -1;
    SetWeightBarOnTop();
    return 0;
}

void CSampleFrame::SetWeightBarOnTop() {
    // A null window to insert after means the top of the z-order, and the flags leave place, size
    // and activation alone. Bars get their room in that order, so the weight bar takes the full
    // height before the top bars share what remains.
    m_wndWeightBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RecalcLayout();
}

void CSampleFrame::OnMailClass(UINT nID) {
    m_commands.push_back(nID);
    m_nClass = nID;
}

void CSampleFrame::OnUpdateMailClass(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(pCmdUI->m_nID == m_nClass);
}

void CSampleFrame::OnPostCard() {
    m_commands.push_back(ID_POSTCARD);
    m_nKind = 0;
}

void CSampleFrame::OnLetter() {
    m_commands.push_back(ID_LETTER);
    m_nKind = 1;
}

void CSampleFrame::OnUpdatePostCard(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_nKind == 0);
    // Written at each update while post card is chosen, so it comes back after another message has
    // replaced it.
    if (m_nKind == 0) SetMessageText("Post Card, First Class Mail - Domestic");
}

void CSampleFrame::OnUpdateLetter(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_nKind == 1);
}

void CSampleFrame::OnChoice(UINT nID) {
    m_commands.push_back(nID);
    m_nChoice = nID;
    m_wndList.SetCurSel(static_cast<int>(nID - ID_ZONE1));
}

void CSampleFrame::OnUpdateChoice(CCmdUI* pCmdUI) {
    // The list decides, not m_nChoice: until something is selected GetCurSel is -1 and no zone is
    // checked.
    pCmdUI->SetCheck(m_wndList.GetCurSel() == static_cast<int>(pCmdUI->m_nID - ID_ZONE1));
}

void CSampleFrame::OnProgramHelp() {
    m_commands.push_back(ID_PROGRAM_HELP);
}
void CSampleFrame::OnUpdateProgramHelp(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHelpEnabled);
}

void CSampleFrame::OnChoose() {
    m_commands.push_back(ID_CHOOSE);
    CChooseDlg dlg(this);
    m_nChooseResult = dlg.DoModal();
    // The dialog is new each time, so cancelling replaces an earlier choice with an empty text.
    m_strChosen = dlg.m_strChoice;
}

void CSampleFrame::OnNotes() {
    m_commands.push_back(ID_NOTES);
    // While the window exists, choosing the command again is logged but creates no second one.
    if (!m_dlgNotes.m_hWnd) m_dlgNotes.Create(IDD_NOTES, this);
}

void CSampleFrame::OnWeightChange() {
    ++m_nWeightChanges;
}

// ---------------------------------------------------------------------------- app
BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CSampleApp::CSampleApp() : CWinApp("Sample") {}

BOOL CSampleApp::InitInstance() {
    SetDialogBkColor();
    auto* frame = new CSampleFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    // Sized before it is first shown, so the layout starts from a known 640 by 480.
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

BOOL CSampleApp::OnIdle(LONG lCount) {
    m_idleCounts.push_back(lCount);
    if (CWinApp::OnIdle(lCount)) return TRUE;
    if (m_afterIdle.empty()) return FALSE;
    auto step = std::move(m_afterIdle.front());
    // Removed before it runs, because a step may enter a nested loop, such as a menu's, that calls
    // OnIdle again.
    m_afterIdle.pop_front();
    step();
    // The step may have destroyed the main window, hence the second test.
    if (m_bPostAfterStep && m_pMainWnd) m_pMainWnd->PostMessage(WM_NULL);
    return TRUE; // the loop looks at the queue again before calling once more
}

void CSampleApp::OnAppAbout() {
    ++m_nAbouts;
}
