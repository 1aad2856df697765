// CZoneBar: the bar under the tool bar that offers the current class's choices twice, as a
// drop-down list and as a row of glyph buttons, both sending the choice commands.
#pragma once
#include "tool_tip_bar.h"

class CZoneBar : public CToolTipBar {
  public:
    CZoneBar() = default;
    ~CZoneBar() override;

    // The fills, one per kind of choice list.
    enum Fill { kFirstClass, kExpress, kPriority, kBookRate, kParcel, kCountries };

    CComboBox m_wndList;

    // Makes the bar (id 501) with its list; FALSE on any failure.
    BOOL CreateZoneBar(CWnd* pParent);
    // Replaces the buttons and the list entries; the list is left without a selection.
    void Refill(Fill fill);

    // A choice the user makes in the list is sent as its command, as its button would be.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HFONT m_listFont = 0;
};
