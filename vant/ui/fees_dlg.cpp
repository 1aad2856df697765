#include "fees_dlg.h"

#include "rate_program.h"

#include "res/resource.h"

#include <w16/gdi.h>

#include <cstring>
#include <iterator>

BEGIN_MESSAGE_MAP(CFeesDlg, CDialog)
ON_CBN_SELCHANGE(IDC_TOPICLIST, OnTopicSelected)
ON_CONTROL(CBN_EDITCHANGE, IDC_TOPICLIST, OnTopicTyped)
ON_BN_CLICKED(IDC_TOPICHELP, OnHelp)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kFeesHelpContext = 6;
// The topic field is read as at most this many characters.
constexpr int kTopicFieldChars = 78;
constexpr int kTextFontHeight = -11;
constexpr const char* kTextFontFace = "Lucinda Sans B";
} // namespace

std::string FeesFilePath() {
    return RateProgram().m_szProgDir + "vantfees" + ".dta";
}

CFeesDlg::CFeesDlg(CWnd* pParent)
    : CFeesDlg(IDD_FEES, kFeesTopics, static_cast<int>(std::size(kFeesTopics)), pParent) {}

CFeesDlg::CFeesDlg(UINT nIDTemplate, const CFeesTopic* topics, int count, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_topics(topics), m_nTopics(count) {}

CSecondClassDlg::CSecondClassDlg(CWnd* pParent)
    : CFeesDlg(IDD_SECONDCLASS, kSecondClassTopics, static_cast<int>(std::size(kSecondClassTopics)),
               pParent) {}

CThirdClassDlg::CThirdClassDlg(CWnd* pParent)
    : CFeesDlg(IDD_THIRDCLASS, kThirdClassTopics, static_cast<int>(std::size(kThirdClassTopics)),
               pParent) {}

BOOL CFeesDlg::OnInitDialog() {
    CDialog::OnInitDialog(); // fills the topic list
    m_wndText.SubclassDlgItem(IDC_TOPICTEXT, this);
    m_wndTopics.SubclassDlgItem(IDC_TOPICLIST, this);

    // No such face ships: the font mapper gives the nearest, at the height asked for.
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = kTextFontHeight;
    std::strncpy(lf.lfFaceName, kTextFontFace, sizeof lf.lfFaceName - 1);
    if (m_font.CreateFontIndirect(&lf)) m_wndText.SetFont(m_font, TRUE);

    m_wndTopics.SetCurSel(0);
    ShowFeesSection(0);
    CenterWindow();
    // The topic field has the focus with its text selected, so typing starts a search.
    m_wndTopics.SetFocus();
    m_wndTopics.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    return FALSE;
}

void CFeesDlg::ShowFeesSection(int index) {
    if (index < 0 || index >= m_nTopics) return;
    std::string text;
    // The file is read afresh for every topic; a missing one leaves the box as it was.
    if (!LoadFeesSection(FeesFilePath().c_str(), m_topics[index].m_key, text)) return;
    m_wndText.SetWindowText(text.c_str());
}

void CFeesDlg::OnTopicSelected() {
    if (m_bSelecting) return;
    const int selected = m_wndTopics.GetCurSel();
    if (selected >= 0) ShowFeesSection(selected);
}

void CFeesDlg::OnTopicTyped() {
    if (m_bSelecting) return;
    char typed[kTopicFieldChars + 1] = {};
    m_wndTopics.GetWindowText(typed, sizeof typed);
    if (!typed[0]) return; // an emptied field is no search: the topic shown stays
    const int found = m_wndTopics.FindString(-1, typed);
    if (found < 0) return;
    // Selecting puts the item's text into the field; the user's typing is put back, with
    // the caret after it, so the next letter goes on narrowing the search.
    m_bSelecting = true;
    m_wndTopics.SetCurSel(found);
    m_wndTopics.SetWindowText(typed);
    const int end = static_cast<int>(std::strlen(typed));
    m_wndTopics.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(end, end));
    m_bSelecting = false;
    ShowFeesSection(found);
}

void CFeesDlg::OnHelp() {
    AfxGetApp()->WinHelp(kFeesHelpContext);
}
