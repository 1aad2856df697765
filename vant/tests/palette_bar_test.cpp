// The floating mail class palette: its grid, its hit test, its place under the weight bar,
// the caption drag, and clicks that leave the main window active.
#include "bars_fixture.h"

#include "res/resource.h"

#include <w16/gdi.h>

using namespace bars_test;

namespace {

CRect WindowRect(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

// Where PlacePalette puts a palette of that size.
CPoint PlacedAt(CMainFrame& f, CSize palette) {
    // Centres the palette on the weight bar and leaves a gap of one field height below the postage
    // field: a field from 80 to 100 puts the palette's top at 120. Both rectangles are read at
    // call time, so call this after the main window has moved.
    CRect bar = WindowRect(f.m_wndWeightBar);
    CRect field;
    ::GetWindowRect(::GetDlgItem(f.m_wndWeightBar.m_hWnd, IDC_POSTAGEDUE), &field);
    return CPoint(bar.left + (bar.Width() - palette.cx) / 2, field.bottom + field.Height());
}

std::vector<UINT> Ids(const CPaletteBar& p) {
    std::vector<UINT> ids;
    for (int i = 0; i < p.GetCount(); ++i)
        ids.push_back(p.GetItemID(i));
    return ids;
}

} // namespace

TEST_F(VantBarsTest, PaletteSizeFollowsColumnsAndButtons) {
    Run({[&] {
        CMainFrame& f = Frame();
        CPaletteBar& p = f.m_wndPalette;
        EXPECT_TRUE(p.IsWindowVisible());
        EXPECT_EQ(::GetParent(p.m_hWnd), f.m_hWnd); // owned by the main window
        EXPECT_FALSE(p.GetStyle() & WS_CHILD);
        struct Case {
            UINT command;
            int cx, cy, buttons;
        };
        // The sizes fit 3 + 23 per column + 4 across and 11 + 21 per row + 4 down. Nine buttons in
        // two columns need five rows, 3 + 46 + 4 = 53 by 11 + 105 + 4 = 120; in three columns they
        // need three rows, 76 by 78. The two foreign buttons fill one row of two columns, 53 by
        // 36.
        for (const Case& c : {Case{ID_PALETTE2COLUMNS, 53, 120, 9},
                              Case{ID_PALETTE3COLUMNS, 76, 78, 9}, Case{ID_FOREIGN, 53, 36, 2}}) {
            SCOPED_TRACE(c.command);
            Command(c.command);
            CRect r = WindowRect(p);
            EXPECT_EQ(r.Width(), c.cx);
            EXPECT_EQ(r.Height(), c.cy);
            EXPECT_EQ(p.GetCount(), c.buttons);
        }
        // The loop ended with ID_FOREIGN, so the palette now holds only the foreign classes. The
        // order of these cases matters to the checks from here on.
        EXPECT_EQ(Ids(p), (std::vector<UINT>{ID_GROUND, ID_AIRMAIL}));
        UINT id, style;
        int glyph;
        p.GetButtonInfo(1, id, style, glyph);
        EXPECT_EQ(glyph, 13);
    }});
}

TEST_F(VantBarsTest, PaletteHitTestLeavesBordersLastColumnsAndFreeCellsEmpty) {
    Run({[&] {
        CPaletteBar& p = Frame().m_wndPalette;
        struct Case {
            int columns, x, y, hit;
        };
        // Cells are 24 by 22 pixels but lie 23 by 21 apart, so neighbours share one pixel line,
        // and the later button gets it: x 26 belongs to button 1 although button 0's cell reaches
        // it. The outermost shared line has no later button and hits nothing, as at x 72 or y 74
        // with three columns.
        const Case cases[] = {
            {3, 2, 20, -1}, // left border
            {3, 3, 20, 0},    {3, 25, 20, 0},   {3, 26, 20, 1},
            {3, 71, 20, 2},   {3, 72, 20, -1}, // the last pixel column of the last column's cells
            {3, 73, 20, -1},  {3, 75, 20, -1}, // right border
            {3, 10, 10, -1},                   // caption strip
            {3, 10, 11, 0},   {3, 10, 12, 0},   {3, 10, 73, 6},
            {3, 10, 74, -1},  {2, 48, 20, 1},   {2, 49, 20, -1},
            {2, 10, 100, 8},  {2, 30, 100, -1}, // the free cell right of button 9
            {2, 10, 116, -1},
        };
        for (const Case& c : cases) {
            Command(c.columns == 2 ? ID_PALETTE2COLUMNS : ID_PALETTE3COLUMNS);
            EXPECT_EQ(p.HitTest(CPoint(c.x, c.y)), c.hit)
                << c.columns << " columns at " << c.x << "," << c.y;
        }
        CRect cell;
        // The last case left two columns, so button 8 stands in row 4, column 0. Its cell ends at
        // 11 + 84 + 22 = 117, yet y 116 above counts as a miss.
        p.GetItemRect(8, &cell);
        EXPECT_EQ(cell, CRect(3, 11 + 4 * 21, 27, 11 + 4 * 21 + 22));
    }});
}

TEST_F(VantBarsTest, PalettePlacedUnderTheWeightBarAndFollowsTheMainWindow) {
    Run({[&] {
        CMainFrame& f = Frame();
        CPaletteBar& p = f.m_wndPalette;
        EXPECT_EQ(WindowRect(p).TopLeft(), PlacedAt(f, CSize(76, 78)));
        // The palette has to be placed again after a pure move, here, and after a pure resize,
        // below; the flags keep the two apart.
        f.SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(WindowRect(p).TopLeft(), PlacedAt(f, CSize(76, 78)));
        f.SetWindowPos(nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(WindowRect(p).TopLeft(), PlacedAt(f, CSize(76, 78)));
        Command(ID_FOREIGN);
        EXPECT_EQ(WindowRect(p).TopLeft(), PlacedAt(f, CSize(53, 36)));
        // The column commands bring the domestic buttons back where the palette is.
        const CPoint where = WindowRect(p).TopLeft();
        // The corner stays put while the width grows from 53 to 76, so the palette extends to the
        // right and PlacedAt no longer describes its position.
        Command(ID_PALETTE3COLUMNS);
        EXPECT_EQ(WindowRect(p).TopLeft(), where);
        EXPECT_EQ(p.GetCount(), 9);
    }});
}

TEST_F(VantBarsTest, PaletteCaptionDragsAnOutlineAndDropsAnywhere) {
    Run({[&] {
        CMainFrame& f = Frame();
        CPaletteBar& p = f.m_wndPalette;
        h->runUntilIdle();
        const CRect start = WindowRect(p);
        const POINT grab = h->toScreen(p.m_hWnd, 20, 11);       // the last row of the strip
        const CPoint outline(start.left + 100, start.top + 60); // where the outline goes
        // Both pixels are read before the press, because the outline will change the screen there.
        // Ten pixels in from the corner keeps the samples clear of the outline's left band.
        const COLORREF under = h->pixel(outline.x + 10, outline.y);
        const COLORREF underBelow = h->pixel(outline.x + 10, outline.y + 2);
        h->press(grab.x, grab.y);
        EXPECT_EQ(p.m_bDragging, 1);
        // With the capture held, mouse moves keep reaching the palette after the cursor has left
        // it.
        EXPECT_EQ(CWnd::GetCapture(), &p);
        h->moveTo(grab.x + 100, grab.y + 60);
        // The outline's top band is the screen inverted.
        EXPECT_EQ(h->pixel(outline.x + 10, outline.y), under ^ 0xFFFFFF);
        EXPECT_EQ(h->pixel(outline.x + 10, outline.y + 2), underBelow); // two rows thick
        h->release(grab.x + 100, grab.y + 60);
        EXPECT_EQ(p.m_bDragging, 0);
        EXPECT_EQ(WindowRect(p), CRect(outline, start.Size()));
        EXPECT_EQ(::GetActiveWindow(), f.m_hWnd);

        // Dropped partly off the screen; a move of the main window brings it back.
        const POINT grab2 = h->toScreen(p.m_hWnd, 5, 5);
        h->drag(grab2, {1020, 760});
        // The corner keeps its offset from the cursor, 1020 - 5 = 1015 and 760 - 5 = 755, and is
        // not pulled back onto the screen.
        EXPECT_EQ(WindowRect(p).TopLeft(), CPoint(1015, 755));
        f.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(WindowRect(p).TopLeft(), PlacedAt(f, start.Size()));

        // Below the strip a press is a button's.
        const POINT button = h->toScreen(p.m_hWnd, 10, 12);
        // The button is held down while its state is read, since TBBS_PRESSED describes a press in
        // progress. The release afterwards ends it.
        h->press(button.x, button.y);
        EXPECT_EQ(p.m_bDragging, 0);
        EXPECT_TRUE(p.GetButtonStyle(0) & TBBS_PRESSED);
        h->release(button.x, button.y);
    }});
}

TEST_F(VantBarsTest, PaletteClicksChangeTheClassAndLeaveTheMainWindowActiveAndFocused) {
    Run({[&] {
        CMainFrame& f = Frame();
        CPaletteBar& p = f.m_wndPalette;
        // The focus window is remembered before the click and compared after it, so the test does
        // not depend on which control has the focus.
        HWND focus = ::GetFocus();
        ASSERT_NE(focus, 0);
        const POINT parcel = ItemCentre(p, 3);
        h->click(parcel.x, parcel.y);
        EXPECT_EQ(f.m_clsTyp, ID_PARCELPOST);
        EXPECT_EQ(::GetActiveWindow(), f.m_hWnd);
        EXPECT_EQ(::GetFocus(), focus);
        // Other Mail has no handler: disabled, and a click does nothing.
        AfxGetApp()->OnIdle(0);
        // Button states are refreshed by the idle pass, so the disabled and checked flags are
        // meaningful only after the OnIdle call above.
        EXPECT_TRUE(p.GetButtonStyle(7) & TBBS_DISABLED);
        EXPECT_TRUE(p.GetButtonStyle(8) & TBBS_DISABLED);
        EXPECT_TRUE(p.GetButtonStyle(3) & TBBS_CHECKED);
        const POINT other = ItemCentre(p, 7);
        h->click(other.x, other.y);
        EXPECT_EQ(f.m_clsTyp, ID_PARCELPOST);
        EXPECT_EQ(::GetActiveWindow(), f.m_hWnd);
    }});
}

TEST_F(VantBarsTest, AChoiceMadeInTheZoneListSelectsIt) {
    Run({[&] {
        CMainFrame& f = Frame();
        Command(ID_PRIORITY);
        HWND list = f.m_wndZoneBar.m_wndList.m_hWnd;
        ::SetFocus(list);
        h->key(VK_DOWN);
        h->key(VK_DOWN);
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCurSel(), 2);
        EXPECT_EQ(f.m_curChoice, ID_CHOICE2);
        EXPECT_EQ(f.m_lstPriority, ID_CHOICE2);
        // Leaving for First Class and coming back shows that Priority remembers its own choice:
        // row 2 returns instead of the top of the list.
        Command(ID_FIRSTCLASS);
        Command(ID_PRIORITY);
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCurSel(), 2);
        EXPECT_EQ(f.m_curChoice, ID_CHOICE2);
    }});
}

TEST_F(VantBarsTest, PaletteInTwoAndThreeColumnsAndForeign) {
    Run({[&] {
        CMainFrame& f = Frame();
        struct Case {
            UINT command;
            const char* shot;
        };
        for (const Case& c : {Case{ID_PALETTE2COLUMNS, "vant_palette_2.png"},
                              Case{ID_PALETTE3COLUMNS, "vant_palette_3.png"},
                              Case{ID_FOREIGN, "vant_palette_foreign.png"}}) {
            Command(c.command);
            AfxGetApp()->OnIdle(0);
            h->runUntilIdle();
            CPaletteBar& p = f.m_wndPalette;
            CRect r = WindowRect(p);
            // The frame, the caption strip and its frame line.
            EXPECT_EQ(h->pixel(r.left, r.top + 30), ::GetSysColor(COLOR_WINDOWFRAME));
            EXPECT_EQ(h->pixel(r.left + 10, r.top + 8), ::GetSysColor(COLOR_WINDOWFRAME));
            EXPECT_EQ(h->pixel(r.left + 10, r.top + 4), ::GetSysColor(COLOR_ACTIVECAPTION));
            EXPECT_EQ(h->pixel(r.right - 2, r.top + 7), ::GetSysColor(COLOR_ACTIVECAPTION));
            EXPECT_EQ(h->pixel(r.right - 1, r.top + 4), ::GetSysColor(COLOR_WINDOWFRAME));
            // The pictures are only written, never compared; the pixel checks above decide the
            // result.
            h->saveZoomedScreenshot(Shot(c.shot), r, 4);
        }
        h->saveScreenshot(Shot("vant_palette_screen.png"));
    }});
}
