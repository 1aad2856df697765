/*
 * Turns a country's name into one of six group numbers and leaves it in the program's record. The
 * dialog fills its combo box from a built-in table; OK or a double click then takes the field's
 * text through FindCountryGroup into m_countryGroup. The main window reads that value once the
 * dialog has closed, so the result travels through the shared record and not through the dialog
 * object. A name without a match stores 0, while Cancel leaves the earlier value standing.
 */
#include "country_dlg.h"

#include "rate_program.h"

#include "res/resource.h"

#include <cstring>

// OK and Cancel need no entries, because CDialog's own map already routes them to the virtual OnOK
// and OnCancel. Windows sends the double-click notice only for a combo box whose list is
// permanently open.
BEGIN_MESSAGE_MAP(CCountryDlg, CDialog)
ON_CBN_DBLCLK(IDC_COUNTRYLIST, OnListDoubleClick)
ON_BN_CLICKED(IDC_COUNTRYHELP, OnHelp)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kCountriesHelpContext = 7;
// The name is read as at most this many characters.
constexpr int kCountryNameChars = 48;
} // namespace

// Rows and kCountryRows must change together. One row too many does not compile, but one too few
// leaves a null m_name at the end, which the lookup would pass to strcmp. The order matters only
// for names that occur twice.
const CCountryRow kCountries[kCountryRows] = {
    // group 1
    {"Canada", 1},
    // group 2
    {"Mexico", 2},
    // group 3
    {"Antigua", 3},
    {"Argentina", 3},
    {"Barbuda", 3},
    {"Belize", 3},
    {"Bahamas", 3},
    {"Bolivia", 3},
    {"Brazil", 3},
    {"Chile", 3},
    {"Columbia", 3},
    {"Costa Rica", 3},
    {"Cuba", 3},
    {"Dominica", 3},
    {"Dominican Republic", 3},
    {"Ecuador", 3},
    {"El Salvador", 3},
    {"Grenada", 3},
    {"Grenadines", 3},
    {"Guadeloupe", 3},
    {"Guatemala", 3},
    {"Guyana", 3},
    {"French Guyana", 3},
    {"Haiti", 3},
    {"Honduras", 3},
    {"Jamaica", 3},
    {"Martinique", 3},
    {"Nicaragua", 3},
    {"Paraguay", 3},
    {"Peru", 3},
    {"Saint Kitts", 3},
    {"Saint Lucia", 3},
    {"Saint Vincent", 3},
    {"Suriname", 3},
    {"Trinidad", 3},
    {"Tobago", 3},
    {"Uruguay", 3},
    {"Venezuela", 3},
    // group 4
    {"Albania", 4},
    {"Austria", 4},
    {"Belarus", 4},
    {"Belgium", 4},
    {"Bosnia", 4},
    {"Bulgaria", 4},
    {"Croatia", 4},
    {"Czec Republic", 4},
    {"Denmark", 4},
    {"England", 4},
    {"Estonia", 4},
    {"Finland", 4},
    {"France", 4},
    {"Germany", 4},
    {"Greece", 4},
    {"Hercegovenia", 4},
    {"Hungary", 4},
    {"Iceland", 4},
    {"Ireland", 4},
    {"Italy", 4},
    {"Latvia", 4},
    {"Lithuania", 4},
    {"Macedonia", 4},
    {"Moldovia", 4},
    {"Netherlands", 4},
    {"Norway", 4},
    {"Poland", 4},
    {"Portugal", 4},
    {"Romania", 4},
    {"Russia", 4},
    {"Slovakia", 4},
    {"Slovenia", 4},
    {"Spain", 4},
    {"Sweden", 4},
    {"Switzerland", 4},
    {"United Kingdom", 4},
    {"Ukraine", 4},
    {"Yugoslavia", 4},
    // group 5
    {"Algeria", 5},
    {"Angola", 5},
    {"Benin", 5},
    {"Botswana", 5},
    {"Burkina Faso", 5},
    {"Burundi", 5},
    {"Cameroon", 5},
    {"Central African Rep.", 5},
    {"Chad", 5},
    {"Comoros", 5},
    {"Congo", 5},
    {"Cote d'lvoire", 5},
    {"Djibouti", 5},
    {"Egypt", 5},
    {"Eritrea", 5},
    {"Ethiopia", 5},
    {"Equatorial Guinea", 5},
    {"Gabon", 5},
    {"Ghana", 5},
    {"Guinea-Bissau", 5},
    {"Guinea", 5},
    {"Kenya", 5},
    {"Lesotho", 5},
    {"Liberia", 5},
    {"Libya", 5},
    {"Madagascar", 5},
    {"Malawi", 5},
    {"Mali", 5},
    {"Mauritania", 5},
    {"Mozambique", 5},
    {"Morocco", 5},
    {"Namibia", 5},
    {"Niger", 5},
    {"Nigeria", 5},
    {"Rwanda", 5},
    {"Senegal", 5},
    {"Sierra Leone", 5},
    {"Somalia", 5},
    {"South Africa", 5},
    {"Sudan", 5},
    {"Swaziland", 5},
    {"Tanzania", 5},
    {"Togo", 5},
    {"Tunisia", 5},
    {"Uganda", 5},
    {"Western Sahara", 5},
    {"Zaire", 5},
    {"Zambia", 5},
    {"Zimbabwe", 5},
    {"Afghanistan", 5},
    {"Armenia", 5},
    {"Azerbaijan", 5},
    {"Bangladesh", 5},
    {"Bhutan", 5},
    {"Burma", 5},
    {"Cambodia", 5},
    {"Georgia", 5},
    {"India", 5},
    {"Iran", 5},
    {"Iraq", 5},
    {"Isreal", 5},
    {"Jordan", 5},
    {"Kazakhstan", 5},
    {"Kuwait", 5},
    {"Kyrgyzstan", 5},
    {"Lebanon", 5},
    {"Mongolia", 5},
    {"Nepal", 5},
    {"Oman", 5},
    {"Pakistan", 5},
    {"Russia", 5},
    {"Saudi Arabia", 5},
    {"Sri Lanka", 5},
    {"Syria", 5},
    {"Tajikistan", 5},
    {"Turkey", 5},
    {"Turkmenistan", 5},
    {"United Arab Emerates", 5},
    {"Uzbekistan", 5},
    {"Yemen", 5},
    // group 6
    {"Australia", 6},
    {"China", 6},
    {"Fiji", 6},
    {"Hong Kong", 6},
    {"Indonesia", 6},
    {"Japan", 6},
    {"Laos", 6},
    {"Macao", 6},
    {"Malaysia", 6},
    {"New Zealand", 6},
    {"North Korea", 6},
    {"Papua New Guinea", 6},
    {"Phillipines", 6},
    {"Singapore", 6},
    {"South Korea", 6},
    {"Taiwan", 6},
    {"Thailand", 6},
    {"Vietnam", 6},
};

WORD FindCountryGroup(const char* name) {
    WORD group = 0;
    // strcmp must not be given a null pointer, so a null name counts as not found.
    if (!name) return group;
    // The whole table is walked: the last match wins, so "Russia" gives group 5.
    for (const CCountryRow& row : kCountries)
        if (std::strcmp(row.m_name, name) == 0) group = row.m_group;
    // "Peru" gives 3; "peru" and an empty text match no row and give 0.
    return group;
}

CCountryDlg::CCountryDlg(CWnd* pParent) : CDialog(IDD_COUNTRIES, pParent) {}

BOOL CCountryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The combo object has no window behind it until this call, so it has to come before AddString
    // and SetFocus.
    m_wndList.SubclassDlgItem(IDC_COUNTRYLIST, this);
    // The list sorts itself, so the two "Russia" rows end up side by side.
    for (const CCountryRow& row : kCountries)
        m_wndList.AddString(row.m_name);
    // Its template places it at the screen's corner; over the main window is where one looks.
    CenterWindow();
    // The name field has the focus, so a name can be typed at once and Enter looks it up.
    m_wndList.SetFocus();
    // FALSE tells Windows that the focus is already set; TRUE would let it move the focus to the
    // dialog's default control.
    return FALSE;
}

// Works on the field's text and not on the list's selection, so a typed name and a picked one take
// the same path.
void CCountryDlg::OnOK() {
    // The extra place is for the terminating zero: the call below cuts a longer text to 48
    // characters, which then simply fails to match.
    char name[kCountryNameChars + 1] = {};
    ::GetDlgItemText(m_hWnd, IDC_COUNTRYLIST, name, sizeof name);
    // Stored even when it is 0, so an unknown name wipes out the group of an earlier lookup.
    RateProgram().m_countryGroup = FindCountryGroup(name);
    CDialog::OnOK();
}

void CCountryDlg::OnHelp() {
    AfxGetApp()->WinHelp(kCountriesHelpContext);
}
