// The dialog manager's state: one record per dialog window, the dialog class, and what
// creation, the keyboard interface and DefDlgProc share.
#pragma once

#include "kernel/resource_templates.h"

#include <w16/dialogs.h>

#include <unordered_map>

namespace w16 {

// A button acts as if clicked (mnemonics, the dialog manager); no answer.
constexpr UINT kButtonClick = 0x00F5;

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;
    bool ownsFont = false;
    int baseX = 8, baseY = 16; // dialog base units: pixels per 4 x-units and per 8 y-units
    WORD defId = 0;
    bool hasDefId = false;
    HWND focusSave = 0;
    bool keepNoFocus = false; // WM_INITDIALOG said FALSE and chose no control
    bool modal = false;
    HWND reenableOwner = 0; // the owner a modal dialog disabled
    bool ended = false;
    int result = 0;
};

class DialogRegistry {
  public:
    DialogState* find(HWND hwnd);
    DialogState& make(HWND hwnd);
    void drop(HWND hwnd);
    // The procedure and units the next dialog window takes on its first message.
    DialogState pending;
    bool hasPending = false;

  private:
    std::unordered_map<HWND, DialogState> m_dialogs;
};

DialogRegistry& dialogRegistry();
// The dialog class "#32770", registered on first use.
const char* dialogClassName();
// units x base / divisor, rounded to the nearest.
int dialogUnitsToPixels(int units, int base, int divisor);
// Base units of a font: average width of the letters, and the height.
SIZE dialogBaseUnits(HFONT font);
// Makes the dialog and its controls; runs WM_INITDIALOG; shows it when asked. 0 on failure.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal);
// Gives the focus to a control the way the keyboard interface does: an edit's text is
// selected, and a push button takes the default look while it has the focus.
void focusDialogControl(HWND dlg, HWND control);
// The direct child of dlg that holds hwnd (hwnd itself, or an ancestor); 0 when none.
HWND dialogChildOf(HWND dlg, HWND hwnd);

} // namespace w16
