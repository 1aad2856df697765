// VANT as a clerk meets it: started in-process with its rate data and a scratch drive C,
// driven through its commands and weight fields, closed, started again.
#include "vant_fixture.h"

#include "engine/compare.h"
#include "engine/postage.h"
#include "res/resource.h"

#include <w16/kernel.h>

#include <gtest/gtest.h>
#include <w16testing/harness.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vanttest;

// Its own suite name goes into the fixture's scratch path, beside process id and test name, so
// tests do not share a drive C.
class VantTest : public VantProgramTest {};

// SetUp leaves no VANT.INI on drive C, so these are the built-in defaults: a letter of 0 lb 1 oz,
// First Class, category 0.
TEST_F(VantTest, FirstRunShowsAFirstClassLetterOfOneOunce) {
    Run({[&] {
        CMainFrame& f = Frame();
        HWND bar = f.m_wndWeightBar.m_hWnd;
        EXPECT_EQ(ItemText(bar, IDC_OUNCES), "1");
        EXPECT_EQ(ItemText(bar, IDC_POUNDS), "0");
        EXPECT_EQ(ItemText(bar, IDC_APPLIED), "1.0 ozs.");
        EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE), "$0.32");
        CString status;
        f.m_wndStatusBar.GetPaneText(0, status);
        EXPECT_STREQ(status, "Letter, First Class Mail - Domestic");
        EXPECT_EQ(MenuBarTexts(f.m_hWnd),
                  (std::vector<std::string>{"&File", "&Type", "&Mail", "&Firstclass", "&Help"}));
        EXPECT_EQ(f.m_clsTyp, ID_FIRSTCLASS);
        EXPECT_EQ(f.m_curChoice, ID_CHOICE0);
        EXPECT_EQ(Text(f.m_hWnd), "Quorvane");
        EXPECT_TRUE(f.m_wndZoneBar.IsWindowVisible());
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCount(), 9);
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCurSel(), 0);
        CString entry;
        f.m_wndZoneBar.m_wndList.GetLBText(0, entry);
        EXPECT_STREQ(entry, "Regular Letter/Flats");
        h->runUntilIdle();
        h->saveScreenshot((fs::path(W16_TEST_OUT) / "vant_main.png").string());
    }});
}

// The trailing false keeps Run from putting its own banner step first, so the first step here
// still meets the banner. Time is the harness clock, moved by hand, so nothing really waits two
// seconds.
TEST_F(VantTest, TheBannerPhaseEndsAfterTwoSecondsOfIdleTime) {
    Run({[&] {
             EXPECT_TRUE(RateProgram().m_bStarting);
             HWND banner = h->findByText("Postal Rate Lookup Program");
             EXPECT_NE(GetParent(banner), HWND(0));
             h->saveScreenshot((fs::path(W16_TEST_OUT) / "vant_banner.png").string());
             // The data is not loaded yet, so the weight bar answers from empty tables.
             EXPECT_EQ(ItemText(Frame().m_wndWeightBar.m_hWnd, IDC_POSTAGEDUE), "Not available...");
             // OnIdle returning TRUE asks for more idle time. Exactly 2000 ms is still inside the
             // limit; the next 1 ms makes the 2001 that Run uses to get past the banner.
             EXPECT_TRUE(IdleAfter(2000)); // 2000 ms are still the banner's
             EXPECT_TRUE(RateProgram().m_bStarting);
             IdleAfter(1);
             EXPECT_EQ(h->findByText("Postal Rate Lookup Program"), HWND(0));
         },
         [&] {
             EXPECT_FALSE(RateProgram().m_bStarting);
             EXPECT_EQ(ItemText(Frame().m_wndWeightBar.m_hWnd, IDC_POSTAGEDUE), "$0.32");
         }},
        false);
}

TEST_F(VantTest, AKeyPressEndsTheBannerAtOnceAndStillReachesTheFocus) {
    Run({[&] {
             EXPECT_TRUE(RateProgram().m_bStarting);
             SetFocus(GetDlgItem(Frame().m_wndWeightBar.m_hWnd, IDC_OUNCES));
             // Selects the whole field, so the typed 2 replaces whatever it holds instead of being
             // added to it.
             SendMessage(GetFocus(), EM_SETSEL, 0, MAKELPARAM(0, 32767));
             h->queueKey('2');
         },
         [&] {
             EXPECT_FALSE(RateProgram().m_bStarting);
             HWND bar = Frame().m_wndWeightBar.m_hWnd;
             EXPECT_EQ(ItemText(bar, IDC_OUNCES), "2");
             EXPECT_EQ(ItemText(bar, IDC_APPLIED), "2.0 ozs.");
         }},
        false);
}

TEST_F(VantTest, WithoutTheRateDataTheProgramSaysSoOnceThenRunsOnEmptyTables) {
    fs::remove(root / "work" / "VANT.DTA");
    int boxes = 0;
    Run({[&] { h->queueKey(VK_SHIFT); }, // ends the banner
         [&] {
             HWND box = GetActiveWindow();
             // ASSERT_NE leaves only this step. Without a message box no Return is queued and
             // boxes stays 0, so the next step fails as well. Handles are compared because the box
             // and the main window carry the same title.
             ASSERT_NE(box, Frame().m_hWnd) << "a message is up";
             EXPECT_EQ(Text(box), "Quorvane");
             EXPECT_EQ(RateProgram().m_data.m_problem, "the file cannot be opened");
             ++boxes;
             h->queueKey(VK_RETURN);
         },
         [&] {
             EXPECT_EQ(boxes, 1);
             EXPECT_EQ(GetActiveWindow(), Frame().m_hWnd) << "one message only";
             CMainFrame& f = Frame();
             HWND bar = f.m_wndWeightBar.m_hWnd;
             EXPECT_FALSE(RateProgram().m_bStarting);
             EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE), "Not available...");
             EXPECT_TRUE(RateProgram().m_data.m_dataStatus.empty());
             EXPECT_EQ(MenuBarTexts(f.m_hWnd).size(), 5u); // the saved selection still replays
             EXPECT_EQ(GetFocus(), GetDlgItem(bar, IDC_OUNCES));
         }},
        false);
}

TEST_F(VantTest, AMenuPromptGivesWayToTheSelectionAtTheNextIdlePass) {
    Run({[&] {
        CMainFrame& f = Frame();
        CString status;
        // The menu messages are sent by hand in the order Windows sends them: loop entered, item
        // highlighted, then flags 0xFFFF with no menu for a closed menu, loop left.
        f.SendMessage(WM_ENTERMENULOOP, 0, 0);
        f.SendMessage(WM_MENUSELECT, ID_COMPARERATES, MAKELPARAM(MF_STRING, 0));
        f.m_wndStatusBar.GetPaneText(0, status);
        EXPECT_STREQ(status, "Compare rates");
        f.SendMessage(WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        f.SendMessage(WM_EXITMENULOOP, 0, 0);
        // Moves the clock by nothing; only the idle pass matters, since that is where the pane
        // returns to the selection text.
        IdleAfter(0);
        f.m_wndStatusBar.GetPaneText(0, status);
        EXPECT_STREQ(status, "Letter, First Class Mail - Domestic");
    }});
}

TEST_F(VantTest, TypedWeightIsNormalizedForTheEngineButLeftAsTyped) {
    Run({[&] {
        CMainFrame& f = Frame();
        HWND bar = f.m_wndWeightBar.m_hWnd;
        Type(GetDlgItem(bar, IDC_POUNDS), "2");
        Type(GetDlgItem(bar, IDC_OUNCES), "20");
        EXPECT_EQ(ItemText(bar, IDC_POUNDS), "2");
        EXPECT_EQ(ItemText(bar, IDC_OUNCES), "20");
        const CRateData& data = RateProgram().m_data;
        // 2 lb 20 oz carries one pound out of the ounces, so the engine must be asked for 3 lb 4
        // oz. The expected text comes from the engine's own functions, so this checks what the
        // window passes on, not the rates themselves.
        EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE), PostageDueText(data, 601, 33000, 2, 3, 4));
        EXPECT_EQ(ItemText(bar, IDC_APPLIED), AppliedText(data, 601, 33000, 2, 3, 4));
        Command(ID_PRIORITY); // a class change recomputes without typing
        EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE), PostageDueText(data, 604, 33000, 2, 3, 4));
        // An empty field and a word without digits both count as 0, so the quote after the second
        // change is for 0 lb 0 oz.
        Type(GetDlgItem(bar, IDC_OUNCES), "");
        Type(GetDlgItem(bar, IDC_POUNDS), "lots");
        EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE), PostageDueText(data, 604, 33000, 2, 0, 0));
    }});
}

// The commands go out in order, and the numbers are what the frame must hold afterwards. Ids stand
// as plain values, such as 601 for First Class, 607 for Express and 33000 for ID_CHOICE0; pkgTyp 0
// is a post card and 1 a letter.
struct SelectionCase {
    const char* name;
    std::vector<UINT> commands;
    WORD clsTyp, curChoice, pkgTyp;
    const char* classPopup; // the fourth popup of the menu bar
};

TEST_F(VantTest, SelectionCommandsFollowTheClassMemories) {
    // Two rows traced: choice 3 under Parcel Post is 33003, and choice 7 made under Book Rate does
    // not replace it, so Book Rate ends on 33003. Ground is remembered as 34012 when Domestic is
    // chosen in between, but choosing Foreign again from within the foreign half goes to the older
    // m_lstFor value, 34013.
    const SelectionCase cases[] = {
        {"post card turns into a letter under Priority Mail",
         {ID_POSTCARD, ID_PRIORITY, ID_FIRSTCLASS},
         601,
         33000,
         1,
         "&Firstclass"},
        {"First Class keeps its category",
         {ID_CHOICE4, ID_PRIORITY, ID_CHOICE6, ID_FIRSTCLASS},
         601,
         33004,
         1,
         "&Firstclass"},
        {"Book Rate restores the Parcel Post zone",
         {ID_PARCELPOST, ID_CHOICE3, ID_BOOKRATE, ID_CHOICE7, ID_PARCELPOST, ID_BOOKRATE},
         605,
         33003,
         1,
         "&Zone"},
        {"Foreign returns to the saved foreign class",
         {ID_FOREIGN, ID_GROUND, ID_DOMESTIC, ID_FOREIGN},
         34012,
         33000,
         1,
         "Countries"},
        {"Foreign from the foreign half goes to m_lstFor",
         {ID_FOREIGN, ID_GROUND, ID_FOREIGN},
         34013,
         33000,
         1,
         "Countries"},
        {"Express has its own menu", {ID_EXPRESS, ID_CHOICE2}, 607, 33002, 1, "&Express"},
        {"foreign keeps a post card", {ID_POSTCARD, ID_FOREIGN}, 34013, 33000, 0, "Countries"},
    };
    for (const SelectionCase& c : cases) {
        // Each case starts from a first run: the memories of the one before are gone.
        if (!IniPath().empty()) fs::remove(IniPath());
        Run({[&c] {
            SCOPED_TRACE(c.name);
            for (UINT id : c.commands)
                Command(id);
            CMainFrame& f = Frame();
            EXPECT_EQ(f.m_clsTyp, c.clsTyp);
            EXPECT_EQ(f.m_curChoice, c.curChoice);
            EXPECT_EQ(f.m_pkgTyp, c.pkgTyp);
            // The program's item kind is one above the frame's value, so a letter, 1 in the frame,
            // is the 2 passed to PostageDueText in other tests.
            EXPECT_EQ(RateProgram().m_itemKind, c.pkgTyp + 1);
            std::vector<std::string> popups = MenuBarTexts(f.m_hWnd);
            ASSERT_EQ(popups.size(), 5u);
            EXPECT_EQ(popups[3], c.classPopup);
        }});
    }
}

TEST_F(VantTest, ChecksFollowTheSelectionAndParcelZonesPastTheListCheckNothing) {
    Run({[&] {
        HWND frame = Frame().m_hWnd;
        Command(ID_PARCELPOST);
        Command(ID_CHOICE2);
        // No menu is opened here, so the message a popup gets before it shows is sent by hand; MFC
        // refreshes the popup's check marks in answer to it. Position 1 is &Type and position 3
        // the class popup. Without it, Checked would read old marks.
        SendMessage(frame, WM_INITMENUPOPUP,
                    reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 1)), 1);
        SendMessage(frame, WM_INITMENUPOPUP,
                    reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 3)), 3);
        EXPECT_TRUE(Checked(frame, ID_PARCELPOST));
        EXPECT_FALSE(Checked(frame, ID_FIRSTCLASS));
        EXPECT_TRUE(Checked(frame, ID_CHOICE2));
        EXPECT_TRUE(Checked(frame, ID_DOMESTIC));
        Command(ID_CHOICE7); // Zone 6 to 8 are offered by the menu, not by Parcel Post's list
        SendMessage(frame, WM_INITMENUPOPUP,
                    reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 3)), 3);
        EXPECT_EQ(Frame().m_curChoice, ID_CHOICE7);
        EXPECT_EQ(Frame().m_wndZoneBar.m_wndList.GetCurSel(), -1);
        for (UINT id = ID_CHOICE0; id <= ID_CHOICE8; ++id)
            EXPECT_FALSE(Checked(frame, id)) << id;
        // The zone the list does not offer is still the one priced.
        const CRateData& data = RateProgram().m_data;
        EXPECT_EQ(ItemText(Frame().m_wndWeightBar.m_hWnd, IDC_POSTAGEDUE),
                  PostageDueText(data, ID_PARCELPOST, ID_CHOICE7, 2, 0, 1));
        // Gives the comparison above its meaning: if both zones cost the same, a program still
        // pricing ID_CHOICE2 would pass unnoticed.
        EXPECT_NE(PostageDueText(data, ID_PARCELPOST, ID_CHOICE7, 2, 0, 1),
                  PostageDueText(data, ID_PARCELPOST, ID_CHOICE2, 2, 0, 1));
    }});
}

TEST_F(VantTest, CloseSavesTheStateAndTheNextStartRestoresIt) {
    WORD factoid = 0;
    Run({[&] {
        CMainFrame& f = Frame();
        Command(ID_FOREIGN);
        Command(ID_GROUND);
        Command(ID_CHOICE3);
        Type(GetDlgItem(f.m_wndWeightBar.m_hWnd, IDC_OUNCES), "abc");
        h->runUntilIdle();
        // The number moves on with each panel refresh, so it is read last, after pending work is
        // done, to match what the close writes.
        factoid = RateProgram().m_factoid;
    }});
    // The file is compared byte for byte, so key order, line ends and blank lines count. Ground is
    // saved as both m_lstFor and m_clsTyp, the choice goes to m_lstCntry as 33003, and m_lstDom
    // keeps 601 for the domestic half. The ounces are saved as typed, not as a number.
    EXPECT_EQ(
        IniText(),
        "[VANT]\r\nm_pkgTyp=1\r\nm_whrTyp=1\r\nm_lstDom=601\r\nm_lstFirst=33000\r\n"
        "m_lstFourth=33000\r\nm_lstExpress=33000\r\nm_lstPriority=33000\r\nm_lstCntry=33003\r\n"
        "initoz=abc\r\ninitlb=0\r\nm_lstFor=34012\r\nm_clsTyp=34012\r\nm_factoid=" +
            std::to_string(factoid) +
            "\r\n\r\n[ToolTips]\r\nFlyBy=0\r\nTips=1\r\nBoxStyle=1\r\nWait=500\r\nDisplay=1\r\n"
            "SystemFont=0\r\n");
    Run({[&] {
        CMainFrame& f = Frame();
        EXPECT_EQ(f.m_whrTyp, 1);
        EXPECT_EQ(f.m_clsTyp, ID_GROUND);
        EXPECT_EQ(f.m_curChoice, ID_CHOICE3);
        EXPECT_EQ(ItemText(f.m_wndWeightBar.m_hWnd, IDC_OUNCES), "abc");
        CString status;
        f.m_wndStatusBar.GetPaneText(0, status);
        EXPECT_STREQ(status, "Letter, Ground - Foreign");
    }});
}

TEST_F(VantTest, GarbageSettingsTakeDefaultsAndOnlyTRUEInCapitalsIsSimple) {
    // A missing m_pkgTyp gives 1, a letter, so the 0 expected below shows that a value without
    // digits is read, not skipped.
    WriteIni("[VANT]\r\nm_lstDom=zzz\r\nSimpleFg=true\r\nm_pkgTyp=-\r\n");
    Run({[&] {
        CMainFrame& f = Frame();
        EXPECT_EQ(f.m_clsTyp, ID_FIRSTCLASS) << "no digits read as 0, which is no class";
        EXPECT_FALSE(RateProgram().m_bSimple);
        EXPECT_EQ(f.m_pkgTyp, 0) << "no digits read as 0, a post card";
    }});
}

// Values VANT does not know, each alone in VANT.INI: the start goes on with that key's
// default, and what the close saves starts again the same way.
TEST_F(VantTest, SavedValuesVantDoesNotKnowGiveTheirKeysDefaults) {
    struct Case {
        const char* ini;
        // A pointer to member lets each row name the field it checks. Rows for m_lstFor and
        // m_lstCntry also set m_whrTyp=1, because their values become current only in the foreign
        // half.
        WORD CMainFrame::*member;
        WORD expected;
        // Checked apart from the member because a bad choice must not disturb the class: 33004 is
        // a good First Class category but no Express choice, so the choice falls back to
        // ID_CHOICE0 while the class stays Express.
        WORD expectedClass;
    } cases[] = {
        {"m_lstDom=57665", &CMainFrame::m_lstDom, ID_FIRSTCLASS, ID_FIRSTCLASS}, // Exit
        {"m_lstDom=602", &CMainFrame::m_lstDom, ID_FIRSTCLASS, ID_FIRSTCLASS},   // a notes dialog
        {"m_lstDom=34012", &CMainFrame::m_lstDom, ID_FIRSTCLASS, ID_FIRSTCLASS}, // foreign
        {"m_lstDom=0", &CMainFrame::m_lstDom, ID_FIRSTCLASS, ID_FIRSTCLASS},
        {"m_whrTyp=1\r\nm_lstFor=57664", &CMainFrame::m_lstFor, ID_AIRMAIL, ID_AIRMAIL}, // About
        {"m_whrTyp=1\r\nm_lstFor=606", &CMainFrame::m_lstFor, ID_AIRMAIL, ID_AIRMAIL},
        {"m_whrTyp=2", &CMainFrame::m_whrTyp, 0, ID_FIRSTCLASS},
        {"m_whrTyp=-1", &CMainFrame::m_whrTyp, 0, ID_FIRSTCLASS},
        {"m_pkgTyp=3", &CMainFrame::m_pkgTyp, 1, ID_FIRSTCLASS},
        {"m_clsTyp=57665", &CMainFrame::m_clsTyp, ID_FIRSTCLASS, ID_FIRSTCLASS},
        {"m_lstDom=607\r\nm_lstExpress=33004", &CMainFrame::m_curChoice, ID_CHOICE0, ID_EXPRESS},
        {"m_lstDom=604\r\nm_lstPriority=33008", &CMainFrame::m_curChoice, ID_CHOICE0, ID_PRIORITY},
        {"m_lstDom=606\r\nm_lstFourth=33009", &CMainFrame::m_curChoice, ID_CHOICE0, ID_PARCELPOST},
        {"m_lstFirst=32999", &CMainFrame::m_curChoice, ID_CHOICE0, ID_FIRSTCLASS},
        {"m_whrTyp=1\r\nm_lstCntry=33006", &CMainFrame::m_curChoice, ID_CHOICE0, ID_AIRMAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(std::string("[VANT]\r\n") + c.ini + "\r\n");
        // The settings are written once, outside this loop, so the second start reads what the
        // first close saved.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "first start" : "next start");
            Run({[&] {
                CMainFrame& f = Frame();
                EXPECT_EQ(f.*c.member, c.expected);
                EXPECT_EQ(f.m_clsTyp, c.expectedClass);
                // rfind with position 0 matches only at the start of the text, so "Not
                // available..." fails here.
                EXPECT_EQ(ItemText(f.m_wndWeightBar.m_hWnd, IDC_POSTAGEDUE).rfind("$", 0), 0u)
                    << "a quote for the default selection";
            }});
            EXPECT_EQ(IniText().find("=57665"), std::string::npos) << "the close saved no stranger";
        }
    }
}

TEST_F(VantTest, AWeightTextWithAControlCharacterGivesTheDefaultWeight) {
    // Without the control character the ounces would read as 4. With it the whole value is
    // refused, so the 1 expected below is the default and not a partial reading.
    WriteIni("[VANT]\r\ninitoz=4\x01\r\ninitlb=2\r\n");
    Run({[&] {
        HWND bar = Frame().m_wndWeightBar.m_hWnd;
        EXPECT_EQ(ItemText(bar, IDC_OUNCES), "1");
        EXPECT_EQ(ItemText(bar, IDC_POUNDS), "2") << "each key falls back alone";
    }});
}

TEST_F(VantTest, TheSimpleSetupHidesTheDomesticZoneBarButKeepsTheZone) {
    WriteIni("[VANT]\r\nSimpleFg=TRUE\r\nm_lstPriority=33005\r\n");
    Run({[&] {
        CMainFrame& f = Frame();
        EXPECT_TRUE(RateProgram().m_bSimple);
        Command(ID_PRIORITY);
        EXPECT_FALSE(f.m_wndZoneBar.IsWindowVisible());
        EXPECT_FALSE(RateProgram().m_bZoneBarShown);
        // The saved 33005 is taken up although the bar is hidden: hiding changes the display, not
        // the selection.
        EXPECT_EQ(f.m_curChoice, ID_CHOICE5);
        EXPECT_EQ(MenuBarTexts(f.m_hWnd),
                  (std::vector<std::string>{"&File", "&Type", "&Mail", "&Help"}));
        Command(ID_FOREIGN); // the country groups show in both setups
        EXPECT_TRUE(f.m_wndZoneBar.IsWindowVisible());
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCount(), 6);
        Command(ID_DOMESTIC);
        Command(ID_PARCELPOST);
        // Parcel Post's list is filled in this setup too. Its six entries end at ID_CHOICE5, so
        // choice 7 below selects none.
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCount(), 6);
        Command(ID_CHOICE7);
        EXPECT_EQ(f.m_wndZoneBar.m_wndList.GetCurSel(), -1);
    }});
}

TEST_F(VantTest, SecondClassShowsItsNotesAndThenFirstClassWithItsCategory) {
    HWND notes = 0;
    Run({[&] {
             Command(ID_CHOICE4);
             Command(ID_PRIORITY);
             // Posted, not sent, so that this step returns before the notes open and the next step
             // can act while they are up.
             Frame().PostMessage(WM_COMMAND, ID_SECONDCLASS);
         },
         [&] {
             notes = GetActiveWindow();
             EXPECT_NE(notes, Frame().m_hWnd);
             EXPECT_EQ(Frame().m_clsTyp, ID_SECONDCLASS); // held while its notes are open
             PostMessage(notes, WM_COMMAND, IDOK, 0);
         },
         [&] {
             EXPECT_FALSE(IsWindow(notes));
             HWND frame = Frame().m_hWnd;
             EXPECT_EQ(Frame().m_clsTyp, ID_FIRSTCLASS);
             EXPECT_EQ(Frame().m_curChoice, ID_CHOICE4);
             SendMessage(frame, WM_INITMENUPOPUP,
                         reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 1)), 1);
             EXPECT_FALSE(Checked(frame, ID_SECONDCLASS));
             EXPECT_TRUE(Checked(frame, ID_FIRSTCLASS));
         }});
}

TEST_F(VantTest, AboutBoxReportsTheDataAndTheMachine) {
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_APP_ABOUT); },
         [&] {
             HWND about = h->findByText("About Quorvane");
             ASSERT_NE(about, HWND(0));
             EXPECT_EQ(ItemText(about, IDC_DATASTATUS), RateProgram().m_data.m_dataStatus);
             EXPECT_FALSE(RateProgram().m_data.m_dataStatus.empty());
             EXPECT_EQ(ItemText(about, IDC_MATHCOPROC), "Present");
             // Free memory and disk space depend on the machine, so only the unit is checked; the
             // resource figure can be asked for again and compared in full.
             EXPECT_TRUE(ItemText(about, IDC_AVAILMEM).ends_with(" KB Free"))
                 << ItemText(about, IDC_AVAILMEM);
             EXPECT_TRUE(ItemText(about, IDC_DISKSPACE).ends_with(" KB Free"))
                 << ItemText(about, IDC_DISKSPACE);
             EXPECT_EQ(ItemText(about, IDC_RESOURCES),
                       std::to_string(GetFreeSystemResources(GFSR_SYSTEMRESOURCES)) + "% Free");
             RECT icon;
             GetClientRect(GetDlgItem(about, IDC_ICONBUTTON), &icon);
             // Two icon widths plus 8 pixels, which is 72 when an icon is 32 wide.
             EXPECT_EQ(icon.right, 2 * GetSystemMetrics(SM_CXICON) + 8);
             h->saveScreenshot((fs::path(W16_TEST_OUT) / "vant_about.png").string());
             PostMessage(about, WM_COMMAND, IDOK, 0);
         }});
}

// How many pixels of the main window's client area have a colour.
int CountColour(w16testing::Harness& h, HWND hwnd, COLORREF colour) {
    RECT r;
    GetClientRect(hwnd, &r);
    int count = 0;
    // Samples every second pixel of every second row, about a quarter of the area, so a count of
    // 100 stands for roughly 400 pixels.
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            count += h.clientPixel(hwnd, x, y) == colour;
    return count;
}

TEST_F(VantTest, NotesPanelShowsTheHeadingsAndEachRefreshAdvancesTheFactoid) {
    Run({[&] {
        CMainFrame& f = Frame();
        CString pane;
        f.m_wndStatusBar.GetPaneText(1, pane);
        EXPECT_STREQ(pane, "3"); // from 1, once by the replayed Domestic and once by the class
        // Red belongs to the headings and light yellow to the factoid: with factoids off the
        // yellow is gone and the red stays.
        EXPECT_GT(CountColour(*h, f.m_hWnd, RGB(255, 0, 0)), 100);
        EXPECT_GT(CountColour(*h, f.m_hWnd, RGB(255, 255, 128)), 100);
        Command(ID_PARCEL);
        f.m_wndStatusBar.GetPaneText(1, pane);
        EXPECT_STREQ(pane, "4");
    }});
}

TEST_F(VantTest, WithFactoidsOffThePanelEndsAfterTheNotes) {
    WriteIni("[VANT]\r\nFactoidFg=0\r\n");
    Run({[&] {
        CMainFrame& f = Frame();
        CString pane;
        f.m_wndStatusBar.GetPaneText(1, pane);
        EXPECT_STREQ(pane, "");
        // Shows that the panel was painted at all; otherwise the 0 expected below could come from
        // an empty window.
        EXPECT_GT(CountColour(*h, f.m_hWnd, RGB(255, 0, 0)), 100);
        EXPECT_EQ(CountColour(*h, f.m_hWnd, RGB(255, 255, 128)), 0);
    }});
}

TEST_F(VantTest, CompareRatesFillsEveryCellForTheWeightOfTheBar) {
    HWND dlg = 0;
    // Finds the dialog by its title, leaves it in dlg for the calling step to close, and compares
    // its controls with the engine's cells for 2 lb 4 oz. ASSERT_NE leaves only this lambda; the
    // calling step goes on.
    auto expectCells = [&](bool foreign) {
        dlg = h->findByText("Compare Rates");
        ASSERT_NE(dlg, HWND(0));
        const CRateProgram& prog = RateProgram();
        auto cells = foreign ? ForeignCompareCells(prog.m_data, prog.m_itemKind, 2, 4)
                             : DomesticCompareCells(prog.m_data, prog.m_itemKind, 2, 4);
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        EXPECT_EQ(cells.size(), foreign ? 12u : 5u);
        for (const CCompareCell& cell : cells)
            EXPECT_EQ(ItemText(dlg, cell.m_controlId), cell.m_text) << cell.m_label;
        EXPECT_EQ(ItemText(dlg, IDC_COMPARE_WEIGHT), "2 lbs 4  ozs");
    };
    Run({[&] {
             HWND bar = Frame().m_wndWeightBar.m_hWnd;
             // 1 lb 20 oz typed here is the 2 lb 4 oz expected in the dialog, so the dialog must
             // work from the normalized weight.
             Type(GetDlgItem(bar, IDC_POUNDS), "1");
             Type(GetDlgItem(bar, IDC_OUNCES), "20");
             Frame().PostMessage(WM_COMMAND, ID_COMPARERATES);
         },
         [&] {
             expectCells(false);
             h->saveScreenshot((fs::path(W16_TEST_OUT) / "vant_compare.png").string());
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] {
             // The first dialog must be gone before the second opens: both have the same title,
             // and the lookup could find the old one.
             EXPECT_EQ(h->findByText("Compare Rates"), HWND(0));
             Command(ID_FOREIGN);
             Frame().PostMessage(WM_COMMAND, ID_COMPARERATES);
         },
         [&] {
             expectCells(true);
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         }});
}

} // namespace
