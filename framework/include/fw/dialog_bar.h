// CDialogBar: a control bar made from a child dialog template, docked at a side; the
// notifications of its controls go to the owner frame like commands.
#pragma once

#include <fw/control_bar.h>

class CDialogBar : public CControlBar {
  public:
    CDialogBar();
    // Creates the bar from template nIDTemplate; nStyle gives the side (CBRS_LEFT ...).
    // FALSE when the template is missing or a control cannot be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, DWORD nStyle, UINT nID);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    static BOOL DialogBarProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    CSize m_sizeDefault;
};
