// The start-up banner and the icon button it shares with the About box.
#pragma once
#include <fw/fw.h>

// The program's icon in a black frame with a shadow 4 pixels deep.
class CIconButton : public CButton {
  public:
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
