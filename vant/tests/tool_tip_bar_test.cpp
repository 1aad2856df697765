// The tool tips of VANT's bars under the manual clock: when a tip comes, which text it
// shows, where it goes, and what keeps it away.
#include "bars_fixture.h"
#include "tip_wnd.h"

#include "res/resource.h"

#include <w16/gdi.h>
#include <w16/kernel.h>

using namespace bars_test;

namespace {

enum class TipState { Idle, Waiting, Shown, Between };

// Derives the state from three fields of the bar. The order matters: -1 is also nonzero, so it has
// to be tested before the check for a shown tip, and a wait start counts only when no tip is
// shown.
TipState StateOf(const CToolTipBar& bar) {
    if (bar.m_nTipID == -1) return TipState::Between;
    if (bar.m_nTipID != 0 && bar.m_bTipShown) return TipState::Shown;
    if (bar.m_dwWaitStart != 0) return TipState::Waiting;
    return TipState::Idle;
}

// Gives the states as text, so that a failed comparison prints "Waiting" and "Shown" instead of
// two numbers.
const char* Name(TipState s) {
    switch (s) {
    case TipState::Idle:
        return "Idle";
    case TipState::Waiting:
        return "Waiting";
    case TipState::Shown:
        return "Shown";
    case TipState::Between:
        return "Between";
    }
    return "?";
}

CString TipText(const CToolTipBar& bar) {
    return bar.m_pTipWnd ? bar.m_pTipWnd->m_strText : CString("<none>");
}

// Layout B of the tool bar (First Class): 0 Post Card, 1 Letter, 2 Parcel, 3 separator,
// 4 Domestic, 5 Foreign, 6 separator, 7 Compare Rates.
constexpr int kOffBar = -1;
constexpr int kSeparator = 3;

struct Pass {
    int item;        // where the pointer is (kOffBar: in the client area below the bars)
    int dx;          // nudge within the item
    DWORD advance;   // ms the clock moves before the pass
    BOOL result;     // what CheckTip answers
    TipState state;  // the state after it
    const char* tip; // the tip window's text, or "<none>"
};

// Plays the rows in order on one bar, so each row starts from the state the row before it left.
// The pointer moves first, then the clock, then CheckTip runs once; the advance is therefore time
// that has passed before that one check, and state and text are read after it.
void RunPasses(CToolTipBar& bar, const std::vector<Pass>& passes, w16testing::Harness& h) {
    for (size_t i = 0; i < passes.size(); ++i) {
        const Pass& p = passes[i];
        POINT at;
        if (p.item == kOffBar) {
            // The point is in client coordinates and is converted, because moveTo gets screen
            // coordinates.
            at = {400, 400};
            ::ClientToScreen(Frame().m_hWnd, &at);
        } else {
            at = ItemCentre(bar, p.item);
        }
        h.moveTo(at.x + p.dx, at.y);
        h.advanceClock(p.advance);
        SCOPED_TRACE("pass " + std::to_string(i));
        EXPECT_EQ(bar.CheckTip(), p.result);
        EXPECT_STREQ(Name(StateOf(bar)), Name(p.state));
        EXPECT_STREQ(TipText(bar), p.tip);
    }
}

} // namespace

TEST_F(VantBarsTest, TipsComeAfterTheWaitAndAtOnceOnTheNeighbour) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        // The rows are built around this delay, which has to be exceeded and not just reached.
        // After 250 + 250 = 500 ms the bar still waits, and 1 ms more shows "Letter"; later 499 ms
        // still waits and 2 ms more, 501 in all, shows "Compare Rates". CheckTip answers TRUE on
        // the pass that brings the tip up and FALSE on the next one over the same button.
        EXPECT_EQ(bar.m_nWait, 500);
        RunPasses(bar,
                  {
                      {kOffBar, 0, 0, FALSE, TipState::Idle, "<none>"},
                      {1, 0, 0, TRUE, TipState::Waiting, "<none>"},
                      // Moving within the button keeps the wait that began.
                      {1, 5, 250, TRUE, TipState::Waiting, "<none>"},
                      {1, -5, 250, TRUE, TipState::Waiting, "<none>"},
                      {1, 0, 1, TRUE, TipState::Shown, "Letter"},
                      {1, 0, 1000, FALSE, TipState::Shown, "Letter"},
                      // The neighbour: its wait is over before it starts.
                      {2, 0, 0, TRUE, TipState::Waiting, "<none>"},
                      {2, 0, 0, TRUE, TipState::Shown, "Parcel"},
                      {kSeparator, 0, 0, FALSE, TipState::Between, "<none>"},
                      {4, 0, 0, TRUE, TipState::Waiting, "<none>"},
                      {4, 0, 0, TRUE, TipState::Shown, "Domestic"},
                      // Leaving the bar resets: coming back needs the full delay.
                      {kOffBar, 0, 0, FALSE, TipState::Idle, "<none>"},
                      {7, 0, 0, TRUE, TipState::Waiting, "<none>"},
                      {7, 0, 499, TRUE, TipState::Waiting, "<none>"},
                      {7, 0, 2, TRUE, TipState::Shown, "Compare Rates"},
                  },
                  *h);
    }});
}

TEST_F(VantBarsTest, TheIdleMessageDrivesTheWaitWithPostedNullMessages) {
    Run({[&] {
             CToolTipBar& bar = Frame().m_wndToolBar;
             POINT at = ItemCentre(bar, 7);
             h->moveTo(at.x, at.y);
             MSG msg;
             // Each idle pass of a running wait posts one WM_NULL for the next pass.
             for (DWORD advance : {0u, 300u, 201u}) {
                 // The advances add up to 0, 300 and 501 ms. The first pass starts the wait and
                 // the third one exceeds the 500 ms and puts the tip up, yet that pass still posts
                 // its message.
                 h->advanceClock(advance);
                 bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                 // The peek is limited to the bar's window, so messages for other windows do not
                 // count as the bar's own.
                 ASSERT_TRUE(PeekMessage(&msg, bar.m_hWnd, 0, 0, PM_REMOVE)) << advance;
                 EXPECT_EQ(msg.message, WM_NULL);
                 // With one message removed the queue must be empty for the bar, which shows that
                 // a pass posts exactly one.
                 EXPECT_FALSE(PeekMessage(&msg, bar.m_hWnd, 0, 0, PM_NOREMOVE));
             }
             ASSERT_NE(bar.m_pTipWnd, nullptr);
             // Once the tip is up the polling stops.
             bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
             EXPECT_FALSE(PeekMessage(&msg, bar.m_hWnd, 0, 0, PM_NOREMOVE));
         },
         [&] {
             // The tip made in the step before must still be up here, and it must not have taken
             // the activation from the main window.
             CToolTipBar& bar = Frame().m_wndToolBar;
             ASSERT_NE(bar.m_pTipWnd, nullptr);
             EXPECT_STREQ(bar.m_pTipWnd->m_strText, "Compare Rates");
             EXPECT_TRUE(::IsWindowVisible(bar.m_pTipWnd->m_hWnd));
             EXPECT_EQ(::GetActiveWindow(), Frame().m_hWnd);
             h->runUntilIdle();
             h->saveScreenshot(Shot("vant_tip_toolbar.png"));
         }});
}

TEST_F(VantBarsTest, NothingShowsWhileAConditionForbidsIt) {
    struct Case {
        const char* name;
        std::function<std::function<void()>(CMainFrame&)> block; // returns the undo
    };
    // Each entry sets up one condition and hands back the function that lifts it. The entries run
    // one after another in the same program, so every undo has to leave the main window enabled,
    // active and with tips on, or the next entry could not get its tip up.
    const std::vector<Case> cases = {
        {"modal dialog up (main window disabled)",
         [](CMainFrame& f) {
             f.EnableWindow(FALSE);
             return std::function<void()>([&f] { f.EnableWindow(TRUE); });
         }},
        {"main window minimised",
         [](CMainFrame& f) {
             f.ShowWindow(SW_MINIMIZE);
             return std::function<void()>([&f] {
                 // Restoring is followed by an explicit activation, because the next entry again
                 // starts with a tip that needs the main window active.
                 f.ShowWindow(SW_RESTORE);
                 ::SetActiveWindow(f.m_hWnd);
             });
         }},
        {"another program active",
         [](CMainFrame& f) {
             // Unlike the child control further down, this window gets an instance handle other
             // than the program's own.
             HWND other = CreateWindow("STATIC", "Other", WS_POPUP | WS_VISIBLE, 600, 500, 100, 50,
                                       0, 0, static_cast<HINSTANCE>(0x5A5A), nullptr);
             ::SetActiveWindow(other);
             // The handle is captured by value because the block has returned, and its local is
             // gone, by the time the undo runs.
             return std::function<void()>([&f, other] {
                 ::DestroyWindow(other);
                 ::SetActiveWindow(f.m_hWnd);
             });
         }},
        {"a child control over the button",
         [](CMainFrame& f) {
             // The child takes the button's rectangle in the bar's own coordinates, so a pointer
             // at the centre of item 7 is over the child and no longer directly over the bar.
             CRect r;
             f.m_wndToolBar.GetItemRect(7, &r);
             HWND child = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, r.left, r.top,
                                       r.Width(), r.Height(), f.m_wndToolBar.m_hWnd, 0,
                                       AfxGetInstanceHandle(), nullptr);
             return std::function<void()>([child] { ::DestroyWindow(child); });
         }},
        {"tips and fly-by both off",
         [](CMainFrame& f) {
             // Only tips are switched off, since fly-by is not on in this run.
             f.m_wndToolBar.SetTips(0);
             return std::function<void()>([&f] { f.m_wndToolBar.SetTips(1); });
         }},
    };
    Run({[&] {
        CMainFrame& f = Frame();
        CToolTipBar& bar = f.m_wndToolBar;
        POINT at = ItemCentre(bar, 7);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            h->moveTo(at.x, at.y);
            // A tip is up when the condition arrives: it goes, and none comes back.
            bar.CheckTip();
            // 501 ms is one more than the delay, so the next check shows the tip.
            h->advanceClock(501);
            bar.CheckTip();
            ASSERT_EQ(StateOf(bar), TipState::Shown);
            std::function<void()> undo = c.block(f);
            // The first check under the condition takes the tip down and answers FALSE. The second
            // comes 1000 ms later, twice the delay, so a wait that had kept running unseen would
            // show itself here.
            EXPECT_FALSE(bar.CheckTip());
            EXPECT_EQ(StateOf(bar), TipState::Idle);
            h->advanceClock(1000);
            EXPECT_FALSE(bar.CheckTip());
            EXPECT_EQ(bar.m_pTipWnd, nullptr);
            undo();
            // Undoing changes windows, so the messages this causes are worked off before the next
            // check.
            h->runUntilIdle();
            // Once it is over, the full delay is needed again.
            EXPECT_TRUE(bar.CheckTip());
            EXPECT_EQ(StateOf(bar), TipState::Waiting);
            // Ends the wait that was just begun, so the next entry starts from Idle and does not
            // inherit its start time.
            bar.KillTip(TRUE);
        }
    }});
}

TEST_F(VantBarsTest, APressRemovesTheTipUntilTheRelease) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        POINT at = ItemCentre(bar, 4); // Domestic, which changes nothing when clicked here
        h->moveTo(at.x, at.y);
        bar.CheckTip();
        h->advanceClock(501);
        bar.CheckTip();
        ASSERT_EQ(StateOf(bar), TipState::Shown);
        // The press itself has to remove the tip: the test makes no CheckTip call before it looks
        // at the state.
        h->press(at.x, at.y);
        EXPECT_EQ(bar.m_bButtonDown, 1);
        EXPECT_EQ(StateOf(bar), TipState::Idle);
        h->advanceClock(1000);
        // The pointer is still on the button and the delay is long over, so only the held button
        // keeps the tip away. A wait begun by either pass would answer TRUE.
        EXPECT_FALSE(bar.CheckTip());
        EXPECT_FALSE(bar.CheckTip());
        EXPECT_EQ(bar.m_pTipWnd, nullptr);
        h->release(at.x, at.y);
        EXPECT_EQ(bar.m_bButtonDown, 0);
        // The release alone lets tips come again, without any pointer movement. The delay starts
        // anew: this pass begins the wait and the one 501 ms later shows the tip.
        EXPECT_TRUE(bar.CheckTip());
        h->advanceClock(501);
        EXPECT_TRUE(bar.CheckTip());
        EXPECT_EQ(StateOf(bar), TipState::Shown);
    }});
}

TEST_F(VantBarsTest, FlyByWithoutTipsShowsThePromptAtOnceAndReadyAfter) {
    Run({[&] {
        CMainFrame& f = Frame();
        CToolTipBar& bar = f.m_wndToolBar;
        bar.SetTips(0);
        bar.SetFlyBy(1);
        POINT at = ItemCentre(bar, 7);
        h->moveTo(at.x, at.y);
        EXPECT_TRUE(bar.CheckTip());  // the pass that notes the pointer
        EXPECT_FALSE(bar.CheckTip()); // no delay for fly-by alone
        // Shown without a tip window is no contradiction: StateOf goes by the bar's id and flag,
        // and these are set for a fly-by prompt too. Code that needs the window has to test
        // m_pTipWnd itself.
        EXPECT_EQ(StateOf(bar), TipState::Shown);
        EXPECT_EQ(bar.m_pTipWnd, nullptr);
        // The pane is read only after the pending messages have run, so the prompt need not be
        // there when CheckTip returns.
        h->runUntilIdle();
        CString status;
        f.m_wndStatusBar.GetPaneText(0, status);
        // The prompt has a small r where the tip for the same button reads "Compare Rates", so a
        // tip text that ended up in the pane would fail here.
        EXPECT_STREQ(status, "Compare rates");
        POINT off{400, 400};
        ::ClientToScreen(f.m_hWnd, &off);
        h->moveTo(off.x, off.y);
        EXPECT_FALSE(bar.CheckTip());
        h->runUntilIdle();
        f.m_wndStatusBar.GetPaneText(0, status);
        EXPECT_STREQ(status, "Ready");
    }});
}

TEST_F(VantBarsTest, TipTextsComeFromTheMenuThenTheStringThenNotDefined) {
    Run({[&] {
        CMainFrame& f = Frame();
        struct Case {
            CToolTipBar* bar;
            UINT id;
            const char* text;
        };
        // Menu texts lose the ampersand and the trailing dots, so "&About Quorvane..." gives
        // "About Quorvane". Without a menu item the string supplies its first word, "Other Mail"
        // giving "Other", but a string that opens with a parenthesis loses only that and keeps all
        // its words. The id 4242 has neither and gets the fixed text.
        const Case cases[] = {
            {&f.m_wndToolBar, ID_COMPARERATES, "Compare Rates"}, // "&Compare Rates"
            {&f.m_wndToolBar, ID_APP_ABOUT, "About Quorvane"},   // "&About Quorvane..."
            {&f.m_wndToolBar, ID_PROGRAMHELP, "Help using QVN"}, // string "(Help using QVN"
            {&f.m_wndToolBar, ID_FEES, "Fees"},                  // string "Fees"
            {&f.m_wndZoneBar, ID_CHOICE0, "Regular Letter flats"},
            {&f.m_wndPalette, ID_OTHERMAIL1, "Other"},       // string "Other Mail"
            {&f.m_wndPalette, ID_PARCELPOST, "Parcel Post"}, // the owner's menu "P&arcel Post"
            {&f.m_wndToolBar, 4242, "Not Defined"},
        };
        for (const Case& c : cases)
            EXPECT_STREQ(c.bar->GetTipText(c.id), c.text) << c.id;
        // One id has a different text in each mail class: ID_CHOICE0 was "Regular Letter flats"
        // above, becomes "Zone 1" after this command and "Canada" after the next. The lookup has
        // to follow the current class, so a text kept from an earlier call would be wrong.
        Command(ID_PRIORITY);
        EXPECT_STREQ(f.m_wndZoneBar.GetTipText(ID_CHOICE0), "Zone 1");
        Command(ID_FOREIGN);
        EXPECT_STREQ(f.m_wndZoneBar.GetTipText(ID_CHOICE0), "Canada");
        EXPECT_STREQ(f.m_wndZoneBar.GetTipText(ID_FINDCOUNTRY), "Find A Country");
        // No menu item: the first word of the strings "Air Mail" and "Ground".
        EXPECT_STREQ(f.m_wndPalette.GetTipText(ID_AIRMAIL), "Air");
        EXPECT_STREQ(f.m_wndPalette.GetTipText(ID_GROUND), "Ground");
    }});
}

TEST_F(VantBarsTest, NoTipOverTheZoneList) {
    Run({[&] {
        CZoneBar& zone = Frame().m_wndZoneBar;
        CRect list;
        zone.m_wndList.GetWindowRect(&list);
        // The list's rectangle is in screen coordinates, and the small offsets put the pointer
        // inside it near the top left corner.
        h->moveTo(list.left + 20, list.top + 5);
        for (int i = 0; i < 3; ++i) {
            // Each pass is 600 ms after the one before, more than the delay, so a wait begun by
            // the first pass would show a tip by the second.
            EXPECT_FALSE(zone.CheckTip());
            h->advanceClock(600);
        }
        EXPECT_EQ(zone.m_pTipWnd, nullptr);
        // Its buttons have tips from the class menu.
        POINT at = ItemCentre(zone, 3);
        h->moveTo(at.x, at.y);
        zone.CheckTip();
        h->advanceClock(501);
        zone.CheckTip();
        EXPECT_STREQ(TipText(zone), "Regular Letter flats");
    }});
}

TEST_F(VantBarsTest, TipGoesUnderThePointerImageOrAboveTheButtonNearTheBottom) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        ::SetCursor(::LoadCursor(0, IDC_ARROW));
        CURSORIMAGE arrow{};
        ASSERT_TRUE(GetCursorImage(::GetCursor(), &arrow));
        // Finds the last row of the cursor that draws anything. A row is 4 bytes of each mask, and
        // an AND byte of 0xFF with an XOR byte of 0 leaves the screen as it is; any other pair
        // makes the row visible.
        int lowest = -1;
        for (int row = 0; row < 32; ++row)
            for (int b = 0; b < 4; ++b)
                if (arrow.andMask[row * 4 + b] != 0xFF || arrow.xorMask[row * 4 + b] != 0)
                    lowest = row;
        // With no visible row the value would still be -1 and the positions below would mean
        // nothing.
        ASSERT_GT(lowest, 0);
        CRect item(10, 500, 34, 522);
        // Moving the pointer can change the cursor, so the arrow is set again before the position
        // is asked for. The tip's left edge is the pointer's x, and its top is the first row under
        // the image: with a lowest row of 20 it would be 510 + 20 + 1 = 531.
        h->moveTo(20, 510);
        ::SetCursor(::LoadCursor(0, IDC_ARROW));
        EXPECT_EQ(bar.GetTipPos(item), CPoint(20, 510 + lowest + 1));

        // Near the bottom the tip goes above the button by the font's height and 5.
        TEXTMETRIC tm{};
        // The metrics belong to whatever font is selected, so the tip font goes into the screen's
        // device context first, and the old font goes back before the release.
        HDC dc = ::GetDC(0);
        HGDIOBJ old = ::SelectObject(dc, bar.m_pTipFont->m_hObject);
        ::GetTextMetrics(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(0, dc);
        // Here the tip's y is counted from the button's top, 740, and not from the pointer at 750.
        // A font 13 high would give 740 - 18 = 722, and 740 - 23 = 717 with box style 2, which
        // needs 10 instead of 5.
        CRect low(10, 740, 34, 762);
        h->moveTo(20, 750);
        ::SetCursor(::LoadCursor(0, IDC_ARROW));
        EXPECT_EQ(bar.GetTipPos(low), CPoint(20, 740 - (tm.tmHeight + 5)));
        bar.SetBoxStyle(2);
        EXPECT_EQ(bar.GetTipPos(low), CPoint(20, 740 - (tm.tmHeight + 10)));
        // Puts back the style the main window had set.
        bar.SetBoxStyle(1);
    }});
}

TEST_F(VantBarsTest, TipSettingsAreReadAndTheToolBarsAreWrittenAtClose) {
    // The file has to exist before Run, because the bars take their settings from it while the
    // program starts.
    WriteIni("[ToolTips]\nWait=200\nDisplay=0\nSystemFont=7\nTips=1\n");
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        EXPECT_EQ(bar.m_nWait, 200);
        EXPECT_EQ(bar.m_bDisplay, 0);
        // The 7 is kept as read, while the file is expected to hold SystemFont=1 after closing:
        // the value is written as a plain yes or no.
        EXPECT_EQ(bar.m_bSystemFont, 7);
        EXPECT_EQ(bar.m_nBoxStyle, 1); // set by the main window
        EXPECT_EQ(bar.m_bFlyBy, 0);
        EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CToolTipBar)));
        EXPECT_TRUE(Frame().m_wndPalette.IsKindOf(RUNTIME_CLASS(CToolTipBar)));
        EXPECT_STREQ(bar.GetRuntimeClass()->m_lpszClassName, "CToolTipBar");
        EXPECT_EQ(bar.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CToolBar));
        // The palette goes first, the tool bar last: the tool bar's value is what stays.
        Frame().m_wndPalette.m_nWait = 900;
        Frame().m_wndZoneBar.m_nWait = 800;
    }});
    // The settings are written while the program closes, so the file is read after Run has
    // returned. Wait=200 must be there although the other two bars held 900 and 800. The lines are
    // searched one by one, so their order is not checked.
    const std::string ini = IniText();
    for (const char* line :
         {"FlyBy=0", "Tips=1", "BoxStyle=1", "Wait=200", "Display=0", "SystemFont=1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
}

TEST_F(VantBarsTest, ATipStillUpWhenTheProgramClosesGoesWithItsBar) {
    // Declared outside Run so that the handle outlives the program and can be tested after it.
    HWND tip = 0;
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        POINT at = ItemCentre(bar, 7);
        h->moveTo(at.x, at.y);
        bar.CheckTip();
        h->advanceClock(501);
        bar.CheckTip();
        ASSERT_NE(bar.m_pTipWnd, nullptr);
        // Copied while the tip is up, since the bar and its tip object are gone once Run returns.
        tip = bar.m_pTipWnd->m_hWnd;
    }});
    // An assertion that fails inside the step leaves only that step. The handle would then still
    // be 0, and the check below would pass without any tip having existed.
    ASSERT_NE(tip, 0);
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(VantBarsTest, TipFontIsTheSystemFontTwoSmallerInMsSansSerifUnlessAsked) {
    WriteIni("[ToolTips]\nSystemFont=1\n");
    Run({[&] {
        LOGFONT system{}, plain{}, own{};
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof system, &system);
        CToolTipBar& bar = Frame().m_wndToolBar;
        ASSERT_NE(bar.m_pTipFont, nullptr);
        bar.m_pTipFont->GetObject(sizeof own, &own);
        EXPECT_STREQ(own.lfFaceName, system.lfFaceName);
        // Changing the flag alone leaves the font made at the start in use, so the font is created
        // again by hand and its pointer is read anew afterwards.
        bar.m_bSystemFont = 0;
        bar.CreateTipFont();
        ASSERT_NE(bar.m_pTipFont, nullptr);
        bar.m_pTipFont->GetObject(sizeof plain, &plain);
        EXPECT_STREQ(plain.lfFaceName, "MS Sans Serif");
        // A font height is negative when it counts the character and positive when it counts the
        // cell, so only the sizes are compared: a system font of 16 asks for 14.
        EXPECT_EQ(std::abs(plain.lfHeight), std::abs(system.lfHeight) - 2);
        EXPECT_EQ(plain.lfWeight, 400);
        // A width of 0 lets GDI choose the one that suits the height.
        EXPECT_EQ(plain.lfWidth, 0);
    }});
}

TEST_F(VantBarsTest, PreferencesTurnTheTipsOfEachBarOnAndOff) {
    // Posted and not sent, because a modal dialog runs its own message loop: a sent command would
    // not return until the dialog closed, and the next step could not reach it.
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_PREFERENCES); },
         [&] {
             HWND dlg = h->findByText("Preferences");
             ASSERT_NE(dlg, HWND(0));
             CheckDlgButton(dlg, IDC_ZONEBARTIP, 0);
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] {
             CMainFrame& f = Frame();
             // Only the zone bar's box was cleared, so the other two bars must keep their tips.
             EXPECT_EQ(f.m_wndToolBar.m_bTips, 1);
             EXPECT_EQ(f.m_wndZoneBar.m_bTips, 0);
             EXPECT_EQ(f.m_wndPalette.m_bTips, 1);
             // Fly-by is off too, so nothing comes over the zone bar's buttons.
             POINT at = ItemCentre(f.m_wndZoneBar, 3);
             h->moveTo(at.x, at.y);
             // With tips off not even a wait begins, so the first pass already answers FALSE, and
             // so does the one after the full delay.
             EXPECT_FALSE(f.m_wndZoneBar.CheckTip());
             h->advanceClock(501);
             EXPECT_FALSE(f.m_wndZoneBar.CheckTip());
             EXPECT_EQ(f.m_wndZoneBar.m_pTipWnd, nullptr);
         }});
}
