// The start-up banner and the icon button it shares with the About box.
#pragma once
#include <fw/fw.h>

// The program's icon at twice its size in a black frame with a dark gray shadow 4 pixels
// deep on the right and the bottom.
class CIconButton : public CButton {
  public:
    // Binds control 1008 of the dialog and gives it room for the enlarged icon.
    void Attach(CDialog* pDialog);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

// Shown modeless while the rate data loads; the application ends it.
class CBannerDlg : public CDialog {
  public:
    BOOL OnInitDialog() override;
    // No key of the banner's own closes it: the start-up phase decides.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    CIconButton m_btnIcon;
};

// The About box: the rate data's status and the machine's free memory, coprocessor and disk.
class CAboutDlg : public CDialog {
  public:
    explicit CAboutDlg(CWnd* pParent);
    BOOL OnInitDialog() override;

  private:
    CIconButton m_btnIcon;
};
