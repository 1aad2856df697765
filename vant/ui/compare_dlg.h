// The two Compare Rates dialogs: the postage due in several services for one weight.
#pragma once
#include <fw/fw.h>

struct CCompareWeight {
    double pounds = 0;
    double ounces = 0;
};

class CCompareDlg : public CDialog {
  public:
    CCompareDlg(const CCompareWeight& weight, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()

  protected:
    CCompareDlg(UINT nIDTemplate, const CCompareWeight& weight, CWnd* pParent);
    // Puts the cells' texts and the weight line into the controls.
    void ShowCells(bool foreign);
    CCompareWeight m_weight;
};

class CForeignCompareDlg : public CCompareDlg {
  public:
    CForeignCompareDlg(const CCompareWeight& weight, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnForeignHelp() { OnHelp(); }
    DECLARE_MESSAGE_MAP()
};
