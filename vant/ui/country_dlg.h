// CCountryDlg: "Find A Country": a country's name in, its foreign country group out.
#pragma once
#include <fw/fw.h>

#include <w16/types.h>

struct CCountryRow {
    const char* m_name; // compared and shown exactly as written
    WORD m_group;       // 1 to 6: the choice 33000 + group - 1 of the foreign classes
};

// The built-in table, in its own order; "Russia" stands in it twice (groups 4 and 5).
inline constexpr int kCountryRows = 174;
extern const CCountryRow kCountries[kCountryRows];

// The group of the last row whose name equals the text exactly (case counts); 0 for none.
WORD FindCountryGroup(const char* name);

class CCountryDlg : public CDialog {
  public:
    explicit CCountryDlg(CWnd* pParent);
    BOOL OnInitDialog() override;
    // Looks the typed or chosen name up into the program's country group and closes.
    void OnOK() override;
    void OnListDoubleClick() { OnOK(); }
    void OnHelp();
    DECLARE_MESSAGE_MAP()

    CComboBox m_wndList;
};
