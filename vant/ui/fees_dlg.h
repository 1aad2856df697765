// The fees and class-notes dialogs: a topic list beside a read-only text box that shows the
// topic's section of vantfees.dta. The three differ only in template and key table; their
// topic lists come from the templates' initialisation data.
#pragma once
#include <fw/fw.h>

#include "data/fees_file.h"

#include <string>

class CFeesDlg : public CDialog {
  public:
    explicit CFeesDlg(CWnd* pParent);
    BOOL OnInitDialog() override;
    // Loads the section of the topic at index into the text box; an index past the key
    // table or a file that cannot be opened leaves the box as it was.
    void ShowFeesSection(int index);
    void OnTopicSelected();
    void OnTopicTyped();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

    CEdit m_wndText;
    CComboBox m_wndTopics;
    CFont m_font;

  protected:
    CFeesDlg(UINT nIDTemplate, const CFeesTopic* topics, int count, CWnd* pParent);

  private:
    const CFeesTopic* m_topics;
    int m_nTopics;
    bool m_bSelecting = false; // the topic field's text is being put back after a search
};

class CSecondClassDlg : public CFeesDlg {
  public:
    explicit CSecondClassDlg(CWnd* pParent);
};

class CThirdClassDlg : public CFeesDlg {
  public:
    explicit CThirdClassDlg(CWnd* pParent);
};

// Where the fees text file is: the program's directory (or the current one) and its name.
std::string FeesFilePath();
