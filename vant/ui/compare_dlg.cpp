/*
 * Fills a Compare Rates dialog from the weight it was given and the item kind and rate data held
 * by the program. Both dialogs share ShowCells, whose flag picks the domestic or foreign cells;
 * each cell names the control its text goes into.
 */
#include "compare_dlg.h"

#include "rate_program.h"

#include "engine/compare.h"
#include "engine/weight.h"
#include "res/resource.h"

// The foreign map names CDialog as its base, so it does not inherit these entries.
BEGIN_MESSAGE_MAP(CCompareDlg, CDialog)
ON_BN_CLICKED(IDC_COMPAREHELP, OnHelp)
ON_COMMAND(ID_PROGRAMHELP, OnHelp)
END_MESSAGE_MAP()

// The foreign dialog answers its Help button only, not the F1 command.
BEGIN_MESSAGE_MAP(CForeignCompareDlg, CDialog)
ON_BN_CLICKED(IDC_COMPAREHELP, OnForeignHelp)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kCompareHelpContext = 4;
}

CCompareDlg::CCompareDlg(const CCompareWeight& weight, CWnd* pParent)
    : CCompareDlg(IDD_COMPARE, weight, pParent) {}

CCompareDlg::CCompareDlg(UINT nIDTemplate, const CCompareWeight& weight, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_weight(weight) {}

void CCompareDlg::ShowCells(bool foreign) {
    const CRateProgram& prog = RateProgram();
    const auto cells =
        foreign
            ? ForeignCompareCells(prog.m_data, prog.m_itemKind, m_weight.pounds, m_weight.ounces)
            : DomesticCompareCells(prog.m_data, prog.m_itemKind, m_weight.pounds, m_weight.ounces);
    for (const CCompareCell& cell : cells)
        SetDlgItemText(cell.m_controlId, cell.m_text.c_str());
    // Normalising works on copies, so m_weight keeps the weight as it was passed in.
    double pounds = m_weight.pounds, ounces = m_weight.ounces;
    NormalizeWeight(pounds, ounces);
    SetDlgItemText(IDC_COMPARE_WEIGHT, WeightCaption(pounds, ounces).c_str());
    CenterWindow();
}

BOOL CCompareDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowCells(false);
    return TRUE;
}

void CCompareDlg::OnHelp() {
    AfxGetApp()->WinHelp(kCompareHelpContext);
}

CForeignCompareDlg::CForeignCompareDlg(const CCompareWeight& weight, CWnd* pParent)
    : CCompareDlg(IDD_FOREIGNCOMPARE, weight, pParent) {}

BOOL CForeignCompareDlg::OnInitDialog() {
    // Calls CDialog directly, because CCompareDlg's version would first fill in the domestic
    // cells.
    CDialog::OnInitDialog();
    ShowCells(true);
    return TRUE;
}
