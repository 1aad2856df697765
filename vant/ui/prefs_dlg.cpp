/*
 * Moves settings between VANT.INI and the dialog's controls. OnInitDialog fills the controls from
 * the file, and OnOK writes them back and copies the rates setup, factoid and tip choices into the
 * shared CRateProgram. Both walk kTipBoxes, whose rows tie a check box to its key and its program
 * flag, so a new tip box needs just a new row.
 */
#include "prefs_dlg.h"

#include "rate_program.h"
#include "saved_lookup.h"
#include "settings.h"

#include "res/resource.h"

#include <string>

BEGIN_MESSAGE_MAP(CPrefsDlg, CDialog)
ON_BN_CLICKED(IDC_PREFSHELP, OnHelp)
ON_COMMAND(ID_PROGRAMHELP, OnHelp)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kPrefsHelpContext = 5;
// The default weight texts are kept to what the settings reader takes back.
constexpr int kWeightTextChars = 14;

struct TipBox {
    int id;
    const char* key;
    WORD CRateProgram::*flag;
};
constexpr TipBox kTipBoxes[] = {
    {IDC_TOOLBARTIP, "m_ToolBarTip", &CRateProgram::m_toolBarTip},
    {IDC_ZONEBARTIP, "m_ZoneBarTip", &CRateProgram::m_zoneBarTip},
    {IDC_PALETTETIP, "m_Palettetip", &CRateProgram::m_paletteTip},
};
} // namespace

CPrefsDlg::CPrefsDlg(CWnd* pParent) : CDialog(IDD_PREFERENCES, pParent) {}

BOOL CPrefsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Five characters are enough for "FALSE". The match is exact, so a missing key or "true" in
    // lower case selects IDC_ALLRATES.
    const bool simple = ReadVantText("SimpleFg", "", 5) == "TRUE";
    ::CheckDlgButton(m_hWnd, simple ? IDC_SIMPLESETUP : IDC_ALLRATES, 1);
    // Only 1 checks this box, while a tip box takes any nonzero number: a stored 2 leaves factoids
    // unchecked but checks a tip.
    if (ReadVantNumber("FactoidFg", "1") == 1) ::CheckDlgButton(m_hWnd, IDC_FACTOIDS, 1);
    for (const TipBox& box : kTipBoxes)
        ::CheckDlgButton(m_hWnd, box.id, ReadVantNumber(box.key, "1") != 0 ? 1 : 0);
    // Unlike the program's start, a missing LastWeight shows unchecked here.
    if (ReadVantNumber("LastWeight", "") == 1) ::CheckDlgButton(m_hWnd, IDC_LASTWEIGHT, 1);
    SetDlgItemText(IDC_DEFOUNCES, ReadSavedWeightText("definitoz", "1").c_str());
    SetDlgItemText(IDC_DEFPOUNDS, ReadSavedWeightText("definitlb", "0").c_str());
    // Its template places it at the screen's corner; over the main window is where one looks.
    CenterWindow();
    return TRUE;
}

void CPrefsDlg::OnOK() {
    CRateProgram& prog = RateProgram();
    prog.m_bSimple = ::IsDlgButtonChecked(m_hWnd, IDC_SIMPLESETUP) != 0;
    WriteVantText("SimpleFg", prog.m_bSimple ? "TRUE" : "FALSE");
    // LastWeight and the two default weights go to the file alone; no CRateProgram field is set
    // from them here.
    WriteVantText("LastWeight", ::IsDlgButtonChecked(m_hWnd, IDC_LASTWEIGHT) ? "1" : "0");
    const bool factoids = ::IsDlgButtonChecked(m_hWnd, IDC_FACTOIDS) != 0;
    WriteVantText("FactoidFg", factoids ? "1" : "0");
    prog.m_factoidFg = factoids ? 1 : 0;
    for (const TipBox& box : kTipBoxes) {
        const bool on = ::IsDlgButtonChecked(m_hWnd, box.id) != 0;
        prog.*box.flag = on ? 1 : 0;
        WriteVantText(box.key, on ? "1" : "0");
    }
    // Room for 14 characters and the terminating zero; GetDlgItemText cuts longer input to fit.
    char text[kWeightTextChars + 1] = {};
    GetDlgItemText(IDC_DEFOUNCES, text, sizeof text);
    WriteVantText("definitoz", text);
    GetDlgItemText(IDC_DEFPOUNDS, text, sizeof text);
    WriteVantText("definitlb", text);
    CDialog::OnOK();
}

void CPrefsDlg::OnHelp() {
    AfxGetApp()->WinHelp(kPrefsHelpContext);
}
