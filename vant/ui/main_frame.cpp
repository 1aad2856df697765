/*
 * Runs the main window: it creates the bars, restores the last lookup and turns menu, tool bar and
 * palette commands into a quoted postage. Class commands meet in OnMailClass, which rebuilds the
 * menu, choice list and tool bar for the class and then replays that class's remembered choice
 * through SelectChoice. UpdatePostage prices the result from m_clsTyp, m_curChoice, the item kind
 * in the program's record and the two weight fields. Handlers can run while the window is still
 * being built, so the created flags guard access to the bars. The lookup is saved in OnClose,
 * while the weight fields still exist.
 */
#include "main_frame.h"

#include "compare_dlg.h"
#include "country_dlg.h"
#include "fees_dlg.h"
#include "prefs_dlg.h"
#include "rate_program.h"
#include "saved_lookup.h"
#include "settings.h"

#include "data/notes.h"
#include "engine/postage.h"
#include "engine/weight.h"
#include "res/resource.h"

#include <cstdio>

// The ranges are inclusive, so the ids between their ends reach the same handler and the handler
// tells them apart by nID. The foreign menu and tool bar have their own ids for letters and
// parcels, which share the domestic handlers. A change in either weight field prices the item
// again at once.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOVE()
ON_MESSAGE(WM_ENTERMENULOOP, OnEnterMenuLoop)
ON_MESSAGE(WM_ENABLE, OnEnable)
ON_MESSAGE(WM_ENDSESSION, OnEndSession)
ON_COMMAND_RANGE(ID_FIRSTCLASS, ID_EXPRESS, OnMailClass)
ON_COMMAND_RANGE(ID_GROUND, ID_AIRMAIL, OnMailClass)
ON_UPDATE_COMMAND_UI_RANGE(ID_FIRSTCLASS, ID_EXPRESS, OnUpdateMailClass)
ON_UPDATE_COMMAND_UI_RANGE(ID_GROUND, ID_AIRMAIL, OnUpdateMailClass)
ON_COMMAND_RANGE(ID_CHOICE0, ID_CHOICE8, SelectChoice)
ON_UPDATE_COMMAND_UI_RANGE(ID_CHOICE0, ID_CHOICE8, OnUpdateChoice)
ON_COMMAND(ID_DOMESTIC, OnDomestic)
ON_COMMAND(ID_FOREIGN, OnForeign)
ON_UPDATE_COMMAND_UI(ID_DOMESTIC, OnUpdateDomestic)
ON_UPDATE_COMMAND_UI(ID_FOREIGN, OnUpdateForeign)
ON_COMMAND(ID_POSTCARD, OnPostCard)
ON_COMMAND(ID_LETTER, OnLetter)
ON_COMMAND(ID_LETTERPACKAGES, OnLetter)
ON_COMMAND(ID_PARCEL, OnParcel)
ON_COMMAND(ID_SMALLPACKETS, OnParcel)
ON_UPDATE_COMMAND_UI(ID_POSTCARD, OnUpdatePostCard)
ON_UPDATE_COMMAND_UI(ID_LETTER, OnUpdateLetter)
ON_UPDATE_COMMAND_UI(ID_LETTERPACKAGES, OnUpdateLetter)
ON_UPDATE_COMMAND_UI(ID_PARCEL, OnUpdateParcel)
ON_UPDATE_COMMAND_UI(ID_SMALLPACKETS, OnUpdateParcel)
ON_COMMAND(ID_COMPARERATES, OnCompareRates)
ON_COMMAND(ID_PROGRAMHELP, OnProgramHelp)
ON_COMMAND(ID_HELP_INDEX, OnHelpContents)
ON_COMMAND(ID_PREFERENCES, OnPreferences)
ON_COMMAND(ID_FINDCOUNTRY, OnFindCountry)
ON_COMMAND(ID_FEES, OnFees)
ON_COMMAND(ID_TOGGLEZONEBAR, OnToggleZoneBar)
ON_UPDATE_COMMAND_UI(ID_TOGGLEZONEBAR, OnUpdateToggleZoneBar)
ON_COMMAND(ID_SHOWPALETTE, OnShowPalette)
ON_COMMAND(ID_HIDEPALETTE, OnHidePalette)
ON_UPDATE_COMMAND_UI(ID_SHOWPALETTE, OnUpdateShowPalette)
ON_COMMAND(ID_PALETTE2COLUMNS, OnPaletteTwoColumns)
ON_COMMAND(ID_PALETTE3COLUMNS, OnPaletteThreeColumns)
ON_UPDATE_COMMAND_UI_RANGE(ID_PALETTE2COLUMNS, ID_PALETTE3COLUMNS, OnUpdatePaletteColumns)
ON_EN_CHANGE(IDC_POUNDS, OnWeightChange)
ON_EN_CHANGE(IDC_OUNCES, OnWeightChange)
END_MESSAGE_MAP()

namespace {

// A zero is a separator. This layout has no post card button and is used by the domestic classes
// that do not take cards. Its length of 13 is what makes SetToolBarButtons pick kImagesA.
constexpr UINT kLayoutA[] = {ID_LETTER,       ID_PARCEL, 0, ID_DOMESTIC,    ID_FOREIGN,   0,
                             ID_COMPARERATES, ID_FEES,   0, ID_PROGRAMHELP, ID_APP_ABOUT, 0,
                             ID_APP_EXIT};
// The First Class layout: kLayoutA with a post card button in front, which shifts each later
// position by one.
constexpr UINT kLayoutB[] = {
    ID_POSTCARD, ID_LETTER,       ID_PARCEL, 0, ID_DOMESTIC,    ID_FOREIGN,
    0,           ID_COMPARERATES, ID_FEES,   0, ID_PROGRAMHELP, ID_APP_ABOUT,
    0,           ID_APP_EXIT};
// The foreign layout puts its own letter and packet ids in the same positions as kLayoutB, so both
// can use kImagesB. An entry added to one must be added to the other and to the images.
constexpr UINT kLayoutC[] = {
    ID_POSTCARD, ID_LETTERPACKAGES, ID_SMALLPACKETS, 0, ID_DOMESTIC,    ID_FOREIGN,
    0,           ID_COMPARERATES,   ID_FEES,         0, ID_PROGRAMHELP, ID_APP_ABOUT,
    0,           ID_APP_EXIT};
// Glyph of each button in tool bar bitmap 2, by position in its layout.
constexpr int kImagesA[] = {1, 2, -1, 3, 4, -1, 13, 8, -1, 7, 12, -1, 11};
// The -1 entries stand where the layouts have separators and are not read; they only keep the
// positions in step.
constexpr int kImagesB[] = {0, 1, 2, -1, 3, 4, -1, 13, 8, -1, 7, 12, -1, 11};

// The palette's domestic buttons take glyphs 0 to 8 of bitmap 106 in this order; the
// foreign ones glyphs 12 and 13.
constexpr UINT kDomesticPalette[] = {ID_FIRSTCLASS, ID_SECONDCLASS, ID_THIRDCLASS,
                                     ID_PARCELPOST, ID_EXPRESS,     ID_PRIORITY,
                                     ID_BOOKRATE,   ID_OTHERMAIL1,  ID_OTHERMAIL2};
constexpr UINT kForeignPalette[] = {ID_GROUND, ID_AIRMAIL};
// Runs parallel to kForeignPalette: the button at position i takes the glyph at position i.
constexpr int kForeignGlyphs[] = {12, 13};

// Every tip of this program is a rounded box, and no fly-by text is shown.
void SetTipLook(CToolTipBar& bar) {
    bar.SetBoxStyle(1);
    bar.SetFlyBy(0);
}

bool IsForeignClass(UINT id) {
    return id == ID_GROUND || id == ID_AIRMAIL;
}

} // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The class has neither CS_HREDRAW nor CS_VREDRAW, so a resize does not repaint the whole
    // client area by itself; OnSize invalidates it. Windows expects a system colour used as a
    // class brush to be given as its index plus one.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW),
                                       static_cast<HBRUSH>(COLOR_WINDOW + 1),
                                       AfxGetApp()->LoadIcon(IDR_MAINFRAME));
    // The notes panel paints the client area; the bars over it must not be painted over.
    cs.style |= WS_CLIPCHILDREN;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 from here makes Windows abandon the creation of the window. The order below
    // matters: the bars come first, then the saved state, which is written into the weight bar's
    // fields, and last the settings that depend on that state.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CRateProgram& prog = RateProgram();
    prog.m_bSimple = ReadVantText("SimpleFg", "", 5) == "TRUE";

    m_bToolBarCreated =
        m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) &&
        m_wndToolBar.LoadBitmap(IDB_TOOLBAR);
    if (!m_bToolBarCreated) return -1;
    SetTipLook(m_wndToolBar);
    // Works only once m_bToolBarCreated is set, because SetToolBarButtons returns at once without
    // it.
    LoadDomesticToolBar();
    m_bZoneBarCreated = m_wndZoneBar.CreateZoneBar(this);
    if (!m_bZoneBarCreated) return -1;
    SetTipLook(m_wndZoneBar);
    m_bPaletteCreated = CreateMailPalette();
    if (!m_bPaletteCreated) return -1;
    SetTipLook(m_wndPalette);

    static const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
    m_bStatusBarCreated = m_wndStatusBar.Create(this) && m_wndStatusBar.SetIndicators(panes, 2);
    if (!m_bStatusBarCreated) return -1;
    // The second pane has a fixed width and holds the factoid number that RefreshNotes writes.
    m_wndStatusBar.SetPaneInfo(1, 0, SBPS_NORMAL, 27);

    m_bWeightBarCreated =
        m_wndWeightBar.Create(this, IDD_WEIGHTBAR, WS_VISIBLE | CBRS_LEFT, IDD_WEIGHTBAR);
    if (!m_bWeightBarCreated) return -1;
    SetWeightBarOnTop();

    // While this is null OnPaint draws no panel; RefreshNotes sets it.
    prog.m_pNoteSet = nullptr;
    LoadLookupState();
    // The tip flags are read by LoadLookupState, so the bars can take them only after it.
    m_wndToolBar.SetTips(prog.m_toolBarTip);
    m_wndZoneBar.SetTips(prog.m_zoneBarTip);
    m_wndPalette.SetTips(prog.m_paletteTip);
    // The item kind is the package type plus one: 0, 1 and 2 become 1 for a post card, 2 for a
    // letter and 3 for a parcel. OnPostCard, OnLetter and OnParcel keep the same relation.
    prog.m_itemKind = static_cast<WORD>(m_pkgTyp + 1);
    // This menu is loaded but not attached to the window. SetClassMenu destroys it when it puts up
    // the menu of a class, and OnDestroy does so if that has not happened.
    prog.m_menu = ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDM_EXPRESS));
    return 0;
}

void CMainFrame::LoadLookupState() {
    CRateProgram& prog = RateProgram();
    // This only fills in the values. The menu, list and tool bar do not follow them until
    // OnMailClass runs, and m_curChoice is not restored here but set by SelectChoice.
    const CSavedLookup saved = ReadSavedLookup();
    m_pkgTyp = saved.m_pkgTyp;
    m_whrTyp = saved.m_whrTyp;
    m_lstDom = saved.m_lstDom;
    m_lstFirst = saved.m_lstFirst;
    m_lstFourth = saved.m_lstFourth;
    m_lstExpress = saved.m_lstExpress;
    m_lstPriority = saved.m_lstPriority;
    m_lstCntry = saved.m_lstCntry;
    m_lstFor = saved.m_lstFor;
    m_clsTyp = saved.m_clsTyp;
    prog.m_factoidFg = ReadVantNumber("FactoidFg", "1");
    prog.m_factoid = ReadVantNumber("m_factoid", "1");
    prog.m_toolBarTip = ReadVantNumber("m_ToolBarTip", "1");
    prog.m_zoneBarTip = ReadVantNumber("m_ZoneBarTip", "1");
    prog.m_paletteTip = ReadVantNumber("m_Palettetip", "1");

    // A nonzero LastWeight brings back the weight that SaveLookupState stored under initoz and
    // initlb. Otherwise the fields start from definitoz and definitlb, which SaveLookupState does
    // not write.
    const bool lastWeight = ReadVantNumber("LastWeight", "1") != 0;
    std::string ounces = ReadSavedWeightText(lastWeight ? "initoz" : "definitoz", "1");
    std::string pounds = ReadSavedWeightText(lastWeight ? "initlb" : "definitlb", "0");
    m_wndWeightBar.SetDlgItemText(IDC_OUNCES, ounces.c_str());
    m_wndWeightBar.SetDlgItemText(IDC_POUNDS, pounds.c_str());
}

void CMainFrame::SaveLookupState() {
    // The class on show goes into the slot of its own side first, since OnMailClass does not
    // update these slots. With m_whrTyp 0 and m_clsTyp 601, m_lstDom is saved as 601 and m_lstFor
    // keeps the last foreign class.
    if (m_whrTyp == 0)
        m_lstDom = m_clsTyp;
    else
        m_lstFor = m_clsTyp;
    // An unwritable Windows directory loses the settings and nothing else: no message.
    WriteVantNumber("m_pkgTyp", m_pkgTyp);
    WriteVantNumber("m_whrTyp", m_whrTyp);
    WriteVantNumber("m_lstDom", m_lstDom);
    WriteVantNumber("m_lstFirst", m_lstFirst);
    WriteVantNumber("m_lstFourth", m_lstFourth);
    WriteVantNumber("m_lstExpress", m_lstExpress);
    WriteVantNumber("m_lstPriority", m_lstPriority);
    WriteVantNumber("m_lstCntry", m_lstCntry);
    WriteVantText("initoz", WeightFieldText(IDC_OUNCES));
    WriteVantText("initlb", WeightFieldText(IDC_POUNDS));
    WriteVantNumber("m_lstFor", m_lstFor);
    WriteVantNumber("m_clsTyp", m_clsTyp);
    WriteVantNumber("m_factoid", RateProgram().m_factoid);
}

void CMainFrame::OnClose() {
    // Must come before the base class's OnClose, which destroys the window and with it the weight
    // fields whose texts are saved.
    SaveLookupState();
    FreeRateData(RateProgram().m_data);
    CFrameWnd::OnClose();
}

// The session ends (a logout, the display gone): the program closes as File > Exit
// closes it, so the lookup and the tips' settings are kept.
LRESULT CMainFrame::OnEndSession(WPARAM wParam, LPARAM) {
    // A zero wParam means that the session goes on after all. The message is sent and not posted,
    // so the settings are written before this handler returns to Windows.
    if (wParam) ::SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CMainFrame::OnDestroy() {
    CRateProgram& prog = RateProgram();
    // The menu bar goes with the window; one loaded but never shown goes here.
    if (prog.m_menu && prog.m_menu != ::GetMenu(m_hWnd)) ::DestroyMenu(prog.m_menu);
    prog.m_menu = 0;
    // With the pointer cleared, OnPaint takes its early return.
    prog.m_pNoteSet = nullptr;
    CFrameWnd::OnDestroy();
}

void CMainFrame::SetWeightBarOnTop() {
    // A null first argument means HWND_TOP, and SWP_NOZORDER is left out on purpose of the call:
    // with move and size switched off, the z-order is the one thing that changes. The new layout
    // then takes account of it.
    m_wndWeightBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RecalcLayout();
}

void CMainFrame::SetToolBarButtons(const UINT* ids, int count) {
    if (!m_bToolBarCreated || !m_wndToolBar.SetButtons(ids, count)) return;
    // The count alone chooses the image table, so a layout must have 13 entries in the order of
    // kLayoutA or 14 in the order of kLayoutB. For example, the compare button is at position 6 of
    // the first and 7 of the second, and both tables give glyph 13 there.
    const int* images = count == 13 ? kImagesA : kImagesB;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0)
            m_wndToolBar.SetButtonInfo(i, 0, TBBS_SEPARATOR, 6);
        else
            m_wndToolBar.SetButtonInfo(i, ids[i], TBBS_BUTTON, images[i]);
    }
    RecalcLayout();
    m_wndToolBar.Invalidate();
}

void CMainFrame::LoadDomesticToolBar() {
    SetToolBarButtons(kLayoutA, 13);
}
void CMainFrame::LoadDomesticToolBarPC() {
    SetToolBarButtons(kLayoutB, 14);
}
void CMainFrame::LoadForeignToolBarPC() {
    SetToolBarButtons(kLayoutC, 14);
}

void CMainFrame::OnProgramHelp() {
    AfxGetApp()->WinHelp(2);
}
void CMainFrame::OnHelpContents() {
    AfxGetApp()->WinHelp(1);
}

// ---------------------------------------------------------------------------- selection
void CMainFrame::OnMailClass(UINT nID) {
    // Set before anything else because ShowZoneBar, SelectChoice, RefreshNotes and UpdatePostage
    // all read the class from the member, not from nID.
    m_clsTyp = static_cast<WORD>(nID);
    ClassChanged();
    const bool simple = RateProgram().m_bSimple;
    // These two classes only show their notes in a modal dialog and are not quoted. Once it
    // closes, the selection becomes First Class: nID changes along with m_clsTyp so that the
    // switch below builds the First Class bars, and ClassChanged is called a second time.
    if (nID == ID_SECONDCLASS || nID == ID_THIRDCLASS) {
        if (nID == ID_SECONDCLASS) {
            CSecondClassDlg notes(this);
            notes.DoModal();
        } else {
            CThirdClassDlg notes(this);
            notes.DoModal();
        }
        m_clsTyp = ID_FIRSTCLASS;
        ClassChanged();
        nID = ID_FIRSTCLASS;
    }
    // In every case but the default the list is filled before SelectChoice, because the remembered
    // choice is a row of the new list. The simple setup swaps the domestic menus for IDM_SIMPLE.
    switch (nID) {
    case ID_FIRSTCLASS:
        SetClassMenu(simple ? IDM_SIMPLE : IDM_FIRSTCLASS);
        FillFirstClassList();
        ShowZoneBar();
        SelectChoice(m_lstFirst);
        LoadDomesticToolBarPC();
        break;
    case ID_PRIORITY:
        SetClassMenu(simple ? IDM_SIMPLE : IDM_PRIORITY);
        FillPriorityZones();
        ShowZoneBar();
        SelectChoice(m_lstPriority);
        LoadDomesticToolBar();
        break;
    case ID_BOOKRATE:
        SetClassMenu(simple ? IDM_SIMPLE : IDM_FOURTHCLASS);
        FillBookRateZones();
        ShowZoneBar();
        // Book Rate borrows the zone remembered for Parcel Post, but SelectChoice does not store a
        // zone picked under Book Rate.
        SelectChoice(m_lstFourth);
        LoadDomesticToolBar();
        break;
    case ID_PARCELPOST:
        SetClassMenu(simple ? IDM_SIMPLE : IDM_FOURTHCLASS);
        FillParcelZones();
        ShowZoneBar();
        SelectChoice(m_lstFourth);
        LoadDomesticToolBar();
        break;
    case ID_EXPRESS:
        SetClassMenu(simple ? IDM_SIMPLE : IDM_EXPRESS);
        FillExpressList();
        ShowZoneBar();
        SelectChoice(m_lstExpress);
        LoadDomesticToolBar();
        break;
    case ID_GROUND:
    case ID_AIRMAIL:
        // The foreign classes keep their full menu in the simple setup too, just as ShowZoneBar
        // keeps their country list.
        SetClassMenu(IDM_FOREIGN);
        FillCountryGroups();
        ShowZoneBar();
        SelectChoice(m_lstCntry);
        LoadForeignToolBarPC();
        break;
    default:
        // A class without a choice list: the bar is hidden, and m_curChoice and the tool bar stay
        // as the previous class left them.
        SetClassMenu(IDM_SIMPLE);
        HideZoneBar();
        break;
    }
    // First Class and the foreign classes take post cards; the other classes do not.
    const bool takesCards =
        nID == ID_FIRSTCLASS || IsForeignClass(nID) || nID < ID_FIRSTCLASS || nID > ID_EXPRESS;
    // A post card chosen earlier turns into a letter here. Going from First Class with item kind 1
    // to Priority, for instance, calls OnLetter, which sets the kind to 2 and the package type to
    // 1. Ids outside the domestic range count as taking cards and leave the kind alone.
    if (!takesCards && RateProgram().m_itemKind == 1) OnLetter();
    RefreshNotes();
    UpdatePostage();
}

void CMainFrame::SelectChoice(UINT nID) {
    // An index past the list's end leaves the list without a selection.
    if (m_bZoneBarCreated) m_wndZoneBar.m_wndList.SetCurSel(static_cast<int>(nID) - ID_CHOICE0);
    // The choice is remembered under the current class, so coming back to that class restores it.
    // The command id is stored, not the row: ID_CHOICE0 + 2 selects row 2.
    const WORD id = static_cast<WORD>(nID);
    switch (m_clsTyp) {
    case ID_EXPRESS:
        m_lstExpress = id;
        break;
    case ID_PRIORITY:
        m_lstPriority = id;
        break;
    case ID_FIRSTCLASS:
        m_lstFirst = id;
        break;
    case ID_PARCELPOST:
        m_lstFourth = id;
        break;
    case ID_GROUND:
    case ID_AIRMAIL:
        m_lstCntry = id;
        break;
    default:
        break; // Book Rate always starts from the Parcel Post zone
    }
    // Has to be set before UpdatePostage, which passes it on as the zone or list choice to price.
    m_curChoice = id;
    UpdatePostage();
}

void CMainFrame::OnDomestic() {
    m_whrTyp = 0;
    // Remembers the foreign class for the next OnForeign. The test keeps a domestic id out of
    // m_lstFor when Domestic is chosen while already in force.
    if (m_clsTyp >= ID_GROUND) m_lstFor = m_clsTyp;
    // The palette is changed here and not in OnMailClass, since its buttons depend only on the
    // side, domestic or foreign, and not on the class.
    LoadDomesticPalette();
    OnMailClass(m_lstDom);
}

void CMainFrame::OnForeign() {
    m_whrTyp = 1;
    // The counterpart of the test in OnDomestic: a foreign class id is above this limit and so
    // does not overwrite the domestic class to return to.
    if (m_clsTyp <= 612) m_lstDom = m_clsTyp;
    LoadForeignPalette();
    // A remembered value below the foreign ids cannot be replayed as a foreign class, so Airmail
    // takes its place.
    if (m_lstFor < ID_GROUND) m_lstFor = ID_AIRMAIL;
    OnMailClass(m_lstFor);
    UpdatePostage();
}

void CMainFrame::OnPostCard() {
    // The package type and the item kind must change together: the menu checks and the status line
    // read the first, the pricing and the notes read the second.
    m_pkgTyp = 0;
    RateProgram().m_itemKind = 1;
    UpdatePostage();
    RefreshNotes();
}

void CMainFrame::OnLetter() {
    m_pkgTyp = 1;
    RateProgram().m_itemKind = 2;
    UpdatePostage();
    RefreshNotes();
}

void CMainFrame::OnParcel() {
    m_pkgTyp = 2;
    RateProgram().m_itemKind = 3;
    UpdatePostage();
    RefreshNotes();
}

void CMainFrame::ShowZoneBar() {
    // In the simple setup domestic classes have no visible choice list. The call goes to
    // HideZoneBar so that the shown flag is cleared as well.
    if (RateProgram().m_bSimple && !IsForeignClass(m_clsTyp)) {
        HideZoneBar();
        return;
    }
    if (m_bZoneBarCreated) ShowControlBar(&m_wndZoneBar, TRUE);
    RecalcLayout();
    // OnPaint reads this flag to move the notes panel down below the bar.
    RateProgram().m_bZoneBarShown = true;
}

void CMainFrame::HideZoneBar() {
    if (m_bZoneBarCreated) ShowControlBar(&m_wndZoneBar, FALSE);
    RecalcLayout();
    RateProgram().m_bZoneBarShown = false;
}

void CMainFrame::OnToggleZoneBar() {
    // The bar is looked up as a child window whose id equals the command's id; without such a
    // child the command does nothing.
    CWnd* bar = GetDlgItem(ID_TOGGLEZONEBAR);
    if (!bar) return;
    bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdateToggleZoneBar(CCmdUI* pCmdUI) {
    CWnd* bar = GetDlgItem(ID_TOGGLEZONEBAR);
    if (!bar) {
        // Lets the update go on to other handlers, as if this one were not in the map.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsWindowVisible());
}

void CMainFrame::SetClassMenu(UINT nIDMenu) {
    CRateProgram& prog = RateProgram();
    // SetMenu does not destroy the menu it replaces, so the old one is released here. The
    // program's record thus owns one menu at a time, and OnDestroy relies on that.
    if (prog.m_menu) ::DestroyMenu(prog.m_menu);
    prog.m_menu = ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDMenu));
    ::SetMenu(m_hWnd, prog.m_menu);
    DrawMenuBar();
}

void CMainFrame::UpdateStatusText() {
    static const char* const kinds[] = {"Post Card", "Letter", "Package"};
    // The class id doubles as the id of its name in the string table.
    m_strClassName.LoadString(m_clsTyp);
    char line[256];
    // A package type above 2, which a saved setting could hold, is shown as a letter instead of
    // reading past the three names. A line too long for the buffer is cut off.
    std::snprintf(line, sizeof line, "%s, %s - %s", kinds[m_pkgTyp > 2 ? 1 : m_pkgTyp],
                  static_cast<const char*>(m_strClassName), m_whrTyp == 0 ? "Domestic" : "Foreign");
    CRateProgram& prog = RateProgram();
    // The message carries a bare pointer, so the text is kept in the program's record, which
    // outlives this call, and not in the local buffer.
    prog.m_statusLine = line;
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(prog.m_statusLine.c_str()));
}

// ---------------------------------------------------------------------------- weight
CString CMainFrame::WeightFieldText(int nID) const {
    // One more than the number of characters read, for the terminator. Longer input is cut off,
    // and the zeroed buffer gives an empty text if nothing is copied.
    char text[kWeightFieldChars + 1] = {};
    m_wndWeightBar.GetDlgItemText(nID, text, sizeof text);
    return CString(text);
}

void CMainFrame::ReadWeight(double& pounds, double& ounces) const {
    ounces = ParseWeightField(WeightFieldText(IDC_OUNCES));
    pounds = ParseWeightField(WeightFieldText(IDC_POUNDS));
    NormalizeWeight(pounds, ounces);
}

void CMainFrame::UpdatePostage() {
    // A selection or a weight change can arrive before the weight bar exists; there is nothing to
    // read or show then.
    if (!m_bWeightBarCreated) return;
    double pounds = 0, ounces = 0;
    ReadWeight(pounds, ounces);
    const CRateProgram& prog = RateProgram();
    const int kind = prog.m_itemKind;
    const CQuoteTexts quote = QuoteTexts(prog.m_data, m_clsTyp, m_curChoice, kind, pounds, ounces);
    // The two result fields have no change handler in the message map, so writing them does not
    // start another calculation.
    m_wndWeightBar.SetDlgItemText(IDC_APPLIED, quote.applied.c_str());
    m_wndWeightBar.SetDlgItemText(IDC_POSTAGEDUE, quote.postageDue.c_str());
}

void CMainFrame::OnCompareRates() {
    if (!m_bWeightBarCreated) return;
    CCompareWeight weight;
    // The dialogs get the weight as it is now, normalized in the same way as for the quote.
    ReadWeight(weight.pounds, weight.ounces);
    if (m_whrTyp == 0) {
        CCompareDlg dlg(weight, this);
        dlg.DoModal();
    } else {
        CForeignCompareDlg dlg(weight, this);
        dlg.DoModal();
    }
}

// ---------------------------------------------------------------------------- update rules
void CMainFrame::OnUpdateMailClass(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(pCmdUI->m_nID == m_clsTyp);
}

void CMainFrame::OnUpdateChoice(CCmdUI* pCmdUI) {
    // The check mark follows the list's own selection, not m_curChoice. With no row selected
    // GetCurSel gives -1, which matches none of the choice ids, so no item is checked.
    const int selected = m_bZoneBarCreated ? m_wndZoneBar.m_wndList.GetCurSel() : -1;
    pCmdUI->SetCheck(selected == static_cast<int>(pCmdUI->m_nID) - ID_CHOICE0);
}

void CMainFrame::OnUpdatePostCard(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pkgTyp == 0);
    // The update handlers also keep the status line current: the one whose state is in force
    // rewrites it, so the selection commands need not. These handlers run often and must stay
    // quick.
    if (m_pkgTyp == 0) UpdateStatusText();
}

void CMainFrame::OnUpdateLetter(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pkgTyp == 1);
    if (m_pkgTyp == 1) UpdateStatusText();
}

void CMainFrame::OnUpdateParcel(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pkgTyp == 2);
    if (m_pkgTyp == 2) UpdateStatusText();
}

void CMainFrame::OnUpdateDomestic(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_whrTyp == 0);
    if (m_whrTyp == 0) UpdateStatusText();
}

void CMainFrame::OnUpdateForeign(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_whrTyp == 1);
    if (m_whrTyp == 1) UpdateStatusText();
}

// ---------------------------------------------------------------------------- palette
BOOL CMainFrame::CreateMailPalette() {
    // Only a starting place: on a 1024 by 768 screen it is 924, 256. PlacePalette moves the
    // palette under the weight bar later. The chain stops at the first step that fails.
    if (!m_wndPalette.CreatePopup(this, ::GetSystemMetrics(SM_CXSCREEN) - 100,
                                  ::GetSystemMetrics(SM_CYSCREEN) / 3) ||
        !m_wndPalette.LoadBitmap(IDB_PALETTE) ||
        !m_wndPalette.SetColumns(kDomesticPalette, 9, m_nPaletteCols))
        return FALSE;
    SetTipLook(m_wndPalette);
    return TRUE;
}

void CMainFrame::LoadDomesticPalette() {
    if (!m_bPaletteCreated) return;
    // The count must equal the length of kDomesticPalette. The ids are laid out first, then each
    // button gets its glyph, here the same number as its position.
    m_wndPalette.SetColumns(kDomesticPalette, 9, m_nPaletteCols);
    for (int i = 0; i < 9; ++i)
        m_wndPalette.SetButtonInfo(i, kDomesticPalette[i], TBBS_BUTTON, i);
    m_wndPalette.Invalidate(TRUE);
    PlacePalette();
}

void CMainFrame::LoadForeignPalette() {
    if (!m_bPaletteCreated) return;
    // Always two columns for the two foreign buttons, leaving m_nPaletteCols as the user's choice
    // for the domestic palette.
    m_wndPalette.SetColumns(kForeignPalette, 2, 2);
    for (int i = 0; i < 2; ++i)
        m_wndPalette.SetButtonInfo(i, kForeignPalette[i], TBBS_BUTTON, kForeignGlyphs[i]);
    m_wndPalette.Invalidate(TRUE);
    PlacePalette();
}

void CMainFrame::PlacePalette() {
    // Sizing and moving messages arrive during creation, before these windows exist.
    if (!m_bWeightBarCreated || !m_bPaletteCreated) return;
    CWnd* postage = m_wndWeightBar.GetDlgItem(IDC_POSTAGEDUE);
    if (!postage) return;
    CRect palette, bar, field;
    m_wndPalette.GetWindowRect(&palette);
    m_wndWeightBar.GetWindowRect(&bar);
    postage->GetWindowRect(&field);
    // The rectangles are in screen coordinates, as a popup's position must be. With a bar at 100
    // that is 120 wide, a palette 80 wide goes to 100 + 20 = 120. A field ending at 300 and 20
    // high gives a top of 320. A palette wider than the bar sticks out equally on both sides.
    const int left = bar.left + (bar.Width() - palette.Width()) / 2;
    const int top = field.bottom + field.Height();
    m_wndPalette.SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndPalette.Invalidate(TRUE);
    RecalcLayout();
}

void CMainFrame::OnMove(int x, int y) {
    CFrameWnd::OnMove(x, y);
    // The palette is a popup and does not move with its owner, so it is placed again after each
    // move.
    PlacePalette();
}

LRESULT CMainFrame::OnEnterMenuLoop(WPARAM wParam, LPARAM lParam) {
    KillTips();
    return CFrameWnd::OnEnterMenuLoop(wParam, lParam);
}

// A modal dialog or message box disables the main window while it is up.
LRESULT CMainFrame::OnEnable(WPARAM wParam, LPARAM) {
    if (!wParam) KillTips();
    return Default();
}

void CMainFrame::KillTips() {
    if (m_bToolBarCreated) m_wndToolBar.KillTip(TRUE);
    if (m_bZoneBarCreated) m_wndZoneBar.KillTip(TRUE);
    if (m_bPaletteCreated) m_wndPalette.KillTip(TRUE);
}

void CMainFrame::OnShowPalette() {
    // Shown without the activation: the main window keeps it and the focus.
    if (m_bPaletteCreated) m_wndPalette.ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CMainFrame::OnHidePalette() {
    if (m_bPaletteCreated) m_wndPalette.ShowWindow(SW_HIDE);
    RecalcLayout();
}

void CMainFrame::OnUpdateShowPalette(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bPaletteCreated && m_wndPalette.IsWindowVisible());
}

void CMainFrame::OnPaletteTwoColumns() {
    // Kept for the next LoadDomesticPalette, but not among the values SaveLookupState writes.
    m_nPaletteCols = 2;
    if (m_bPaletteCreated) m_wndPalette.SetColumns(kDomesticPalette, 9, m_nPaletteCols);
}

void CMainFrame::OnPaletteThreeColumns() {
    m_nPaletteCols = 3;
    if (m_bPaletteCreated) m_wndPalette.SetColumns(kDomesticPalette, 9, m_nPaletteCols);
}

void CMainFrame::OnUpdatePaletteColumns(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_nPaletteCols == (pCmdUI->m_nID == ID_PALETTE2COLUMNS ? 2 : 3));
}

// ---------------------------------------------------------------------------- dialogs
void CMainFrame::OnFees() {
    CFeesDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnFindCountry() {
    CCountryDlg dlg(this);
    dlg.DoModal();
    // However the dialog ended: after Escape the group of the last lookup comes back.
    const WORD group = RateProgram().m_countryGroup;
    // Groups count from 1 and choices from 0, so group 3 selects ID_CHOICE0 + 2. Zero means that
    // there is no group to select.
    if (group > 0) SelectChoice(ID_CHOICE0 + group - 1u);
}

void CMainFrame::OnPreferences() {
    CPrefsDlg dlg(this);
    dlg.DoModal();
    // OK or Cancel, the current class is rebuilt under the setup now in force.
    CRateProgram& prog = RateProgram();
    if (prog.m_bSimple) {
        // The simple setup hides the domestic list, so a row picked earlier would go on affecting
        // the price unseen; each list goes back to its first row. The country group is kept
        // because its list stays visible.
        m_lstFirst = m_lstFourth = m_lstExpress = m_lstPriority = ID_CHOICE0;
    }
    // OK has put the tip flags into the program's record; the bars take them again.
    m_wndToolBar.SetTips(prog.m_toolBarTip);
    m_wndZoneBar.SetTips(prog.m_zoneBarTip);
    m_wndPalette.SetTips(prog.m_paletteTip);
    // RefreshNotes writes the number only while factoids are on, so turning them off has to clear
    // the old one here.
    if (prog.m_factoidFg == 0 && m_bStatusBarCreated) m_wndStatusBar.SetPaneText(1, "");
    // Comes last, because it replays the choices reset above and reads the simple flag for the
    // menu and the zone bar.
    OnMailClass(m_clsTyp);
}
