// CPrefsDlg: the user settings of VANT.INI: rates setup, factoids, starting weight, tips.
#pragma once
#include <fw/fw.h>

class CPrefsDlg : public CDialog {
  public:
    explicit CPrefsDlg(CWnd* pParent);
    // Shows the settings as the file holds them, not as the program holds them.
    BOOL OnInitDialog() override;
    // Writes the settings and takes the ones that act at once into the program.
    void OnOK() override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
