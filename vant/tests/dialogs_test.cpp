// VANT's reference dialogs as a clerk uses them: Find A Country, Fees and the class notes
// read from VANTFEES.DTA, and Preferences with what it writes to VANT.INI.
#include "vant_fixture.h"
#include <w16testing/harness.h>

#include "country_dlg.h"
#include "fees_dlg.h"

#include "data/fees_file.h"
#include "engine/postage.h"
#include "res/resource.h"

#include <w16/gdi.h>

#include <algorithm>

namespace vanttest {
namespace {

// ---------------------------------------------------------------------------- countries
TEST(CountryTable, HoldsEveryRowOnceButRussiaTwice) {
    // Seven slots let the group numbers 1 to 6 serve as indexes, with slot 0 left unused. The
    // range is asserted before the increment, so a bad group ends the test instead of writing
    // outside the array.
    int perGroup[7] = {};
    for (const CCountryRow& row : kCountries) {
        ASSERT_GE(row.m_group, 1);
        ASSERT_LE(row.m_group, 6);
        ++perGroup[row.m_group];
    }
    // The range starts at slot 1, so the six counts read in group order. They add up to 174 rows;
    // a country added to or moved within the table changes this line.
    EXPECT_EQ(std::vector<int>(perGroup + 1, perGroup + 7),
              (std::vector<int>{1, 1, 36, 38, 80, 18}));
    const auto russia =
        std::count_if(std::begin(kCountries), std::end(kCountries),
                      [](const CCountryRow& r) { return std::string(r.m_name) == "Russia"; });
    EXPECT_EQ(russia, 2);
}

// Russia has two rows and the later one wins, giving 5. The match is exact: another case or a
// trailing blank gives 0, the same answer as for an empty name. Names here must therefore be
// spelled just as the table spells them.
TEST(CountryTable, TheLastExactMatchGivesTheGroup) {
    const struct {
        const char* name;
        WORD group;
    } cases[] = {
        {"France", 4}, {"france", 0}, {"Russia", 5}, {"Japan", 6},         {"Canada", 1},
        {"Mexico", 2}, {"Peru", 3},   {"", 0},       {"Cote d'lvoire", 5}, {"France ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCountryGroup(c.name), c.group) << '"' << c.name << '"';
}

// The list part of the combo box is a child window with id 1000. Messages of the LB_ family go to
// it, not to the combo box.
HWND ComboList(HWND combo) {
    return GetDlgItem(combo, 1000);
}

// Foreign mail is current when the dialog opens, so its choices are the country groups.
class CountriesTest : public VantDialogTest {
  protected:
    // Builds the run as a list of steps: open the dialog, the caller's steps, then the final
    // check. The command is posted, so the first step returns before the dialog opens and the next
    // steps can work inside it.
    void OpenFromTheZoneBar(std::vector<std::function<void()>> inDialog,
                            std::function<void()> after) {
        std::vector<std::function<void()>> steps;
        steps.push_back([] {
            Command(ID_FOREIGN);
            Frame().PostMessage(WM_COMMAND, ID_FINDCOUNTRY);
        });
        for (auto& s : inDialog)
            steps.push_back(s);
        steps.push_back(after);
        Run(steps);
    }
    // The dialog is looked up again on each call, and the tests take a result of 0 to mean that it
    // has closed. A handle kept from an earlier step could not show that.
    HWND Dialog() const { return h->findByText("Countries"); }
};

TEST_F(CountriesTest, ListsEveryNameSortedWithBothRussiaRowsSideBySide) {
    OpenFromTheZoneBar({[&] {
                           HWND dlg = Dialog();
                           // ASSERT returns from the enclosing function, which here is only this
                           // step's lambda and not the whole test.
                           ASSERT_NE(dlg, HWND(0));
                           HWND combo = GetDlgItem(dlg, IDC_COUNTRYLIST);
                           ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), kCountryRows);
                           std::vector<std::string> names;
                           for (int i = 0; i < kCountryRows; ++i) {
                               // CB_GETLBTEXT is given no buffer size, so a name has to fit in 63
                               // characters and its terminator.
                               char name[64] = {};
                               SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
                               names.push_back(name);
                           }
                           // The order ignores case, as the comparison does. Equal neighbours
                           // pass, because is_sorted fails only when a later name compares less
                           // than the one before it; the two Russia rows depend on that.
                           EXPECT_TRUE(
                               std::is_sorted(names.begin(), names.end(), [](auto& a, auto& b) {
                                   return strcasecmp(a.c_str(), b.c_str()) < 0;
                               }));
                           // find stops at the first Russia. In a sorted list equal names are
                           // neighbours, so the second one has to be the very next entry.
                           auto russia = std::find(names.begin(), names.end(), "Russia");
                           ASSERT_NE(russia, names.end());
                           EXPECT_EQ(*(russia + 1), "Russia");
                           Screenshot("vant_countries.png");
                           PostMessage(dlg, WM_COMMAND, IDOK, 0);
                       }},
                       [] {});
}

TEST_F(CountriesTest, OkWithATypedNameSelectsItsGroupOrNothing) {
    // A group number is one more than the number in its choice: France is in group 4 and selects
    // ID_CHOICE3, Russia is in group 5 and selects ID_CHOICE4. A name that isn't found, including
    // one in the wrong case, ends on ID_CHOICE0.
    const struct {
        const char* typed;
        UINT choice; // the current choice after OK; Canada (33000) was current before
    } cases[] = {{"France", ID_CHOICE3},
                 {"france", ID_CHOICE0},
                 {"Russia", ID_CHOICE4},
                 {"Atlantis", ID_CHOICE0}};
    for (const auto& c : cases) {
        // Each case runs the program again. Without the INI file and with the group cleared, the
        // choice left by the previous name can't pass for the result of this one.
        if (!IniPath().empty()) fs::remove(IniPath());
        RateProgram().m_countryGroup = 0;
        OpenFromTheZoneBar({[&] {
                               HWND dlg = Dialog();
                               ASSERT_NE(dlg, HWND(0));
                               // The text is put into the field without selecting a list row, so
                               // OK has to go by the typed name alone.
                               SetDlgItemText(dlg, IDC_COUNTRYLIST, c.typed);
                               PostMessage(dlg, WM_COMMAND, IDOK, 0);
                           }},
                           [&] {
                               EXPECT_EQ(Dialog(), HWND(0));
                               EXPECT_EQ(Frame().m_curChoice, c.choice) << c.typed;
                               // The remembered country choice must move together with the current
                               // one.
                               EXPECT_EQ(Frame().m_lstCntry, c.choice) << c.typed;
                           });
    }
}

TEST_F(CountriesTest, DoubleClickingJapanSelectsThePacificRim) {
    OpenFromTheZoneBar(
        {[&] {
            HWND combo = GetDlgItem(Dialog(), IDC_COUNTRYLIST);
            HWND list = ComboList(combo);
            // A start index of -1 searches from the top of the list. A failed search also returns
            // -1, which the next check catches before the value is used as a row.
            int japan =
                static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("Japan")));
            ASSERT_GE(japan, 0);
            // The row is scrolled into view first. Otherwise its rectangle could lie outside the
            // visible part of the list and the clicks would miss it.
            SendMessage(list, LB_SETTOPINDEX, japan, 0);
            RECT item{};
            SendMessage(list, LB_GETITEMRECT, japan, reinterpret_cast<LPARAM>(&item));
            POINT p = h->toScreen(list, item.left + 5, (item.top + item.bottom) / 2);
            // Two press and release pairs on the same point, with nothing between them, make the
            // double click. They are queued, so their effect is checked in the next step.
            h->queuePress(p.x, p.y);
            h->queueRelease(p.x, p.y);
            h->queuePress(p.x, p.y);
            h->queueRelease(p.x, p.y);
        }},
        [&] {
            EXPECT_EQ(Dialog(), HWND(0)) << "the double click closes the dialog";
            // Japan is in group 6, whose choice is ID_CHOICE5.
            EXPECT_EQ(Frame().m_curChoice, ID_CHOICE5);
        });
}

TEST_F(CountriesTest, EscapeOrCloseKeepsTheGroupOfTheLastLookup) {
    // Both ways out follow the same path: look up Canada, pick Europe from the menu, reopen the
    // dialog, type Japan and leave without OK. The three countries have different groups, so the
    // final choice shows which one was applied.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Close from the system menu");
        if (!IniPath().empty()) fs::remove(IniPath());
        OpenFromTheZoneBar({[&] {
                                SetDlgItemText(Dialog(), IDC_COUNTRYLIST, "Canada");
                                PostMessage(Dialog(), WM_COMMAND, IDOK, 0);
                            },
                            [&] {
                                Command(ID_CHOICE3); // Europe from the Countries menu
                                EXPECT_EQ(Frame().m_curChoice, ID_CHOICE3);
                                Frame().PostMessage(WM_COMMAND, ID_FINDCOUNTRY);
                            },
                            [&] {
                                ASSERT_NE(Dialog(), HWND(0));
                                SetDlgItemText(Dialog(), IDC_COUNTRYLIST,
                                               "Japan"); // typed, not taken
                                // The queued Escape goes to the window with the focus, so the
                                // focus is put inside the dialog first.
                                SetFocus(GetDlgItem(Dialog(), IDC_COUNTRYLIST));
                                if (escape)
                                    h->queueKey(VK_ESCAPE);
                                else
                                    PostMessage(Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
                            }},
                           [&] {
                               EXPECT_EQ(Dialog(), HWND(0));
                               // The group is still Canada's 1, neither Europe's 4 nor Japan's 6.
                               // The choice goes back to ID_CHOICE0 as well, so leaving the dialog
                               // applies the last lookup again and overrides the menu's pick.
                               EXPECT_EQ(RateProgram().m_countryGroup, 1);
                               EXPECT_EQ(Frame().m_curChoice, ID_CHOICE0);
                           });
    }
}

// ---------------------------------------------------------------------------- fees
std::string Section(const char* key) {
    // Expected texts are read from the file through LoadFeesSection instead of being written out
    // here. Two empty texts would also compare equal, which is why some tests look for a known
    // phrase too.
    std::string text;
    LoadFeesSection("vantfees.dta", key, text);
    return text;
}

class FeesTest : public VantDialogTest {
  protected:
    // The class notes open under captions of their own but use the same control ids, so one lookup
    // by caption serves the three dialogs.
    HWND Dialog(const char* caption = "Fees") const { return h->findByText(caption); }
};

TEST_F(FeesTest, OpensOnTheFirstTopicInTheSmallFontAndFollowsTheSelection) {
    ShipFeesFile();
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_FEES); },
         [&] {
             HWND dlg = Dialog();
             ASSERT_NE(dlg, HWND(0));
             HWND topics = GetDlgItem(dlg, IDC_TOPICLIST);
             ASSERT_EQ(SendMessage(topics, CB_GETCOUNT, 0, 0), 18);
             // The list has to keep the order of kFeesTopics, because the tests select a topic by
             // its index in that table.
             for (int i = 0; i < 18; ++i) {
                 char name[64] = {};
                 SendMessage(topics, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
                 EXPECT_STREQ(name, kFeesTopics[i].m_name);
             }
             EXPECT_EQ(SendMessage(topics, CB_GETCURSEL, 0, 0), 0);
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*registered"));
             EXPECT_NE(ItemText(dlg, IDC_TOPICTEXT).find("REGISTERED MAIL"), std::string::npos);

             HWND text = GetDlgItem(dlg, IDC_TOPICTEXT);
             auto font = static_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0));
             ASSERT_NE(font, HFONT(0));
             // The text box must have been given a font of its own, not the one the rest of the
             // dialog uses.
             EXPECT_NE(font, static_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0)));
             LOGFONT lf{};
             GetObject(font, sizeof lf, &lf);
             // A negative lfHeight asks for a character height, here 11 units, and not for the
             // height of the whole cell.
             EXPECT_EQ(lf.lfHeight, -11);
             Screenshot("vant_fees.png");

             // CB_SETCURSEL doesn't notify the parent window, so the CBN_SELCHANGE message is sent
             // by hand after it. Without that message the dialog would not learn of the new topic.
             SendMessage(topics, CB_SETCURSEL, 11, 0); // as the list does when clicked
             SendMessage(dlg, WM_COMMAND, IDC_TOPICLIST, MAKELPARAM(topics, CBN_SELCHANGE));
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*pobox"));
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] { EXPECT_EQ(Dialog(), HWND(0)); }});
}

TEST_F(FeesTest, TypingInTheTopicFieldFindsTheFirstTopicWithThatBeginning) {
    ShipFeesFile("VantFees.Dta"); // found without regard to case
    // The handles are declared outside the steps because the second step finds them and the later
    // ones use them. The lambdas hold them by reference, so they must live until Run returns.
    HWND dlg = 0, topics = 0;
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_FEES); },
         [&] {
             dlg = Dialog();
             topics = GetDlgItem(dlg, IDC_TOPICLIST);
             // Child 1001 is the edit field of the combo box; keys reach it only while it has the
             // focus.
             SetFocus(GetDlgItem(topics, 1001));
             // The range 0 to -1 selects the whole text, so the first key typed replaces the old
             // topic name instead of adding to it.
             SendMessage(topics, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
             h->queueKey('M');
             h->queueKey('O');
         },
         [&] {
             // The keys are handled after the step that queued them has returned, so their result
             // is read here in a step of its own.
             EXPECT_EQ(SendMessage(topics, CB_GETCURSEL, 0, 0), 13);
             // The key codes are capital letters, but without Shift they type small ones. The
             // search must therefore ignore case to reach the money order topic.
             EXPECT_EQ(Text(topics), "mo") << "the field keeps what was typed";
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*moneyorder"));
             EXPECT_NE(ItemText(dlg, IDC_TOPICTEXT).find("MONEY ORDERS"), std::string::npos);
             h->queueKey('X');
         },
         [&] {
             EXPECT_EQ(Text(topics), "mox");
             EXPECT_EQ(SendMessage(topics, CB_GETCURSEL, 0, 0), 13) << "no match changes nothing";
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*moneyorder"));
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         }});
}

TEST_F(FeesTest, WithoutTheFileTheDialogShowsNothingAndStaysUsable) {
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_FEES); },
         [&] {
             HWND dlg = Dialog();
             ASSERT_NE(dlg, HWND(0));
             HWND topics = GetDlgItem(dlg, IDC_TOPICLIST);
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), "");
             // Choosing another topic makes the dialog look for the missing file a second time,
             // and the box must stay empty again.
             SendMessage(topics, CB_SETCURSEL, 5, 0);
             SendMessage(dlg, WM_COMMAND, IDC_TOPICLIST, MAKELPARAM(topics, CBN_SELCHANGE));
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), "");
             // The dialog is closed with a real key on the focused button, which shows that it
             // still takes input after the failed reads.
             SetFocus(GetDlgItem(dlg, IDOK));
             h->queueKey(VK_RETURN);
         },
         [&] { EXPECT_EQ(Dialog(), HWND(0)); }});
}

TEST_F(FeesTest, ALongSectionIsShownWhole) {
    std::string file = "*registered\r\n";
    // A line has 49 characters and the digits of its number, line end included, so 200 lines make
    // 9800 + 490 = 10290 characters. The total has to stay above kFeesSectionBuffer for the test
    // to mean anything.
    for (int i = 0; i < 200; ++i)
        file += "line " + std::to_string(i) + " of a section longer than the first buffer\r\n";
    // A second section follows so that the long one ends at the next heading and not at the end of
    // the file.
    WriteFeesFile(file + "*insured\r\nshort\r\n");
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_FEES); },
         [&] {
             HWND dlg = Dialog();
             const std::string shown = ItemText(dlg, IDC_TOPICTEXT);
             EXPECT_GT(shown.size(), kFeesSectionBuffer);
             // The last numbered line proves that the tail was not cut off; the size check alone
             // would accept a text that stops somewhere past the buffer size.
             EXPECT_NE(shown.find("line 199 of a section"), std::string::npos);
             HWND text = GetDlgItem(dlg, IDC_TOPICTEXT);
             // An edit control counts wrapped lines separately, so this number also shows that no
             // line was broken to fit the box.
             EXPECT_EQ(SendMessage(text, EM_GETLINECOUNT, 0, 0), 201); // and the empty last line
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         }});
}

TEST_F(FeesTest, ThirdClassShowsItsFirstTopicAndThenFirstClassIsCurrent) {
    ShipFeesFile();
    Run({[&] {
             // Priority is made current first, so First Class at the end can only come from the
             // class notes command and not from an unchanged start.
             Command(ID_PRIORITY);
             Frame().PostMessage(WM_COMMAND, ID_THIRDCLASS);
         },
         [&] {
             HWND dlg = Dialog("Third Class Mail");
             ASSERT_NE(dlg, HWND(0));
             // Third Class is the current class only while its notes are open; the step after OK
             // finds First Class instead.
             EXPECT_EQ(Frame().m_clsTyp, ID_THIRDCLASS);
             HWND topics = GetDlgItem(dlg, IDC_TOPICLIST);
             EXPECT_EQ(SendMessage(topics, CB_GETCOUNT, 0, 0), 6);
             EXPECT_EQ(Text(topics), "Regular Bulk Letter Size");
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*thrdregL"));
             // Index 5 is the last of the six topics, so both ends of the list are matched with
             // their sections.
             SendMessage(topics, CB_SETCURSEL, 5, 0);
             SendMessage(dlg, WM_COMMAND, IDC_TOPICLIST, MAKELPARAM(topics, CBN_SELCHANGE));
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*thrdspecO"));
             Screenshot("vant_thirdclass.png");
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] {
             EXPECT_EQ(Frame().m_clsTyp, ID_FIRSTCLASS);
             Frame().PostMessage(WM_COMMAND, ID_SECONDCLASS);
         },
         [&] {
             HWND dlg = Dialog("Second Class Mail");
             ASSERT_NE(dlg, HWND(0));
             HWND topics = GetDlgItem(dlg, IDC_TOPICLIST);
             EXPECT_EQ(SendMessage(topics, CB_GETCOUNT, 0, 0), 5);
             EXPECT_EQ(Text(topics), "Regular Rates");
             EXPECT_EQ(ItemText(dlg, IDC_TOPICTEXT), Section("*scndReg"));
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] { EXPECT_EQ(Frame().m_clsTyp, ID_FIRSTCLASS); }});
}

// Every section of the shipped file is read in the box without scrolling sideways: each
// line, drawn in the box's font, fits its width.
TEST_F(FeesTest, EverySectionOfTheShippedFileFitsTheWidthOfTheTextBox) {
    ShipFeesFile();
    // The steps refer to these entries by reference and run only inside Run at the end, so the
    // array has to stay in this function's scope until then.
    const struct {
        UINT command;
        const char* caption;
        const CFeesTopic* topics;
        int count;
    } dialogs[] = {{ID_FEES, "Fees", kFeesTopics, 18},
                   {ID_SECONDCLASS, "Second Class Mail", kSecondClassTopics, 5},
                   {ID_THIRDCLASS, "Third Class Mail", kThirdClassTopics, 6}};
    std::vector<std::function<void()>> steps;
    for (const auto& d : dialogs) {
        steps.push_back([&d] { Frame().PostMessage(WM_COMMAND, d.command); });
        steps.push_back([&, this] {
            HWND dlg = Dialog(d.caption);
            ASSERT_NE(dlg, HWND(0)) << d.caption;
            HWND topics = GetDlgItem(dlg, IDC_TOPICLIST);
            HWND box = GetDlgItem(dlg, IDC_TOPICTEXT);
            RECT client;
            GetClientRect(box, &client);
            HDC dc = GetDC(box);
            // A device context from GetDC starts with the default font, so the box's own font is
            // selected before measuring. Otherwise the widths would belong to other letters than
            // those shown.
            HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)));
            for (int i = 0; i < d.count; ++i) {
                SendMessage(topics, CB_SETCURSEL, i, 0);
                SendMessage(dlg, WM_COMMAND, IDC_TOPICLIST, MAKELPARAM(topics, CBN_SELCHANGE));
                const std::string text = ItemText(dlg, IDC_TOPICTEXT);
                // An empty text has no lines to measure and would pass the width check unnoticed.
                EXPECT_FALSE(text.empty()) << d.topics[i].m_key;
                // Each pass takes the characters up to the next line end and skips its two
                // characters. For "AB\r\nC\r\n" it measures "AB" from 0, then "C" from 4. Text
                // after the last line end is not measured.
                for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
                     at = end + 2) {
                    SIZE size{};
                    GetTextExtentPoint(dc, text.data() + at, static_cast<int>(end - at), &size);
                    // The limit is 4 pixels less than the client width, so a line that just
                    // touches the edge fails.
                    EXPECT_LE(size.cx, client.right - 4)
                        << d.topics[i].m_key << ": " << text.substr(at, end - at);
                }
            }
            // The old font goes back in before the context is released, so the box's font isn't
            // left selected in it.
            SelectObject(dc, old);
            ReleaseDC(box, dc);
            PostMessage(dlg, WM_COMMAND, IDOK, 0);
        });
    }
    Run(steps);
}

// ---------------------------------------------------------------------------- preferences
class PrefsTest : public VantDialogTest {
  protected:
    HWND Dialog() const { return h->findByText("Preferences"); }
    static bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) != 0; }
};

TEST_F(PrefsTest, OpensWithTheDefaultsOfTheFileWhenThereIsNone) {
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_PREFERENCES); },
         [&] {
             HWND dlg = Dialog();
             ASSERT_NE(dlg, HWND(0));
             // The simple setup and all rates boxes are opposites: exactly one of them is expected
             // to be checked in these tests.
             EXPECT_FALSE(Checked(dlg, IDC_SIMPLESETUP));
             EXPECT_TRUE(Checked(dlg, IDC_ALLRATES));
             EXPECT_TRUE(Checked(dlg, IDC_FACTOIDS));
             EXPECT_TRUE(Checked(dlg, IDC_TOOLBARTIP));
             EXPECT_TRUE(Checked(dlg, IDC_ZONEBARTIP));
             EXPECT_TRUE(Checked(dlg, IDC_PALETTETIP));
             EXPECT_FALSE(Checked(dlg, IDC_LASTWEIGHT));
             EXPECT_EQ(ItemText(dlg, IDC_DEFPOUNDS), "0");
             EXPECT_EQ(ItemText(dlg, IDC_DEFOUNCES), "1");
             Screenshot("vant_prefs.png");
             PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
         },
         [&] { EXPECT_EQ(IniText(), "") << "Cancel writes nothing"; }});
}

TEST_F(PrefsTest, OpensFromTheFileNotFromTheProgram) {
    // The file leaves out m_ToolBarTip on purpose of the check below: a missing key has to show
    // its default, checked, beside the keys that are present.
    WriteIni("[VANT]\r\nSimpleFg=TRUE\r\nFactoidFg=0\r\nm_ZoneBarTip=0\r\nLastWeight=1\r\n"
             "definitoz=3.5\r\ndefinitlb=2\r\n");
    Run({[&] {
             // These values are changed after the program has started, so that they contradict the
             // file. The boxes can then show only one of the two sources.
             RateProgram().m_bSimple = false; // what the program holds is not shown
             RateProgram().m_factoidFg = 1;
             Frame().PostMessage(WM_COMMAND, ID_PREFERENCES);
         },
         [&] {
             HWND dlg = Dialog();
             EXPECT_TRUE(Checked(dlg, IDC_SIMPLESETUP));
             EXPECT_FALSE(Checked(dlg, IDC_ALLRATES));
             EXPECT_FALSE(Checked(dlg, IDC_FACTOIDS));
             EXPECT_TRUE(Checked(dlg, IDC_TOOLBARTIP));
             EXPECT_FALSE(Checked(dlg, IDC_ZONEBARTIP));
             EXPECT_TRUE(Checked(dlg, IDC_LASTWEIGHT));
             EXPECT_EQ(ItemText(dlg, IDC_DEFPOUNDS), "2");
             EXPECT_EQ(ItemText(dlg, IDC_DEFOUNCES), "3.5");
             PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
         }});
}

TEST_F(PrefsTest, CancelInTheSimpleSetupStillResetsTheRememberedChoices) {
    WriteIni("[VANT]\r\nSimpleFg=TRUE\r\nm_lstFirst=33004\r\nm_lstFourth=33003\r\n"
             "m_lstExpress=33002\r\nm_lstPriority=33005\r\nm_lstCntry=33002\r\n");
    // The same text as was just written, kept to show that Cancel leaves the file byte for byte as
    // it was.
    const std::string before =
        "[VANT]\r\nSimpleFg=TRUE\r\nm_lstFirst=33004\r\nm_lstFourth=33003\r\n"
        "m_lstExpress=33002\r\nm_lstPriority=33005\r\nm_lstCntry=33002\r\n";
    WORD factoid = 0;
    Run({[&] {
             // The run starts on 33004, the value of m_lstFirst, so the fall to ID_CHOICE0 after
             // Cancel is a visible change.
             EXPECT_EQ(Frame().m_curChoice, ID_CHOICE4);
             factoid = RateProgram().m_factoid;
             Frame().PostMessage(WM_COMMAND, ID_PREFERENCES);
         },
         [&] { PostMessage(Dialog(), WM_COMMAND, IDCANCEL, 0); },
         [&] {
             CMainFrame& f = Frame();
             EXPECT_EQ(IniText(), before);
             // The four remembered choices go to ID_CHOICE0 in memory while the file keeps its
             // values. The country choice is not among them and still holds 33002.
             for (WORD memory : {f.m_lstFirst, f.m_lstFourth, f.m_lstExpress, f.m_lstPriority})
                 EXPECT_EQ(memory, ID_CHOICE0);
             EXPECT_EQ(f.m_lstCntry, ID_CHOICE2);
             EXPECT_EQ(f.m_curChoice, ID_CHOICE0);
             // The factoid number serves as a counter here: one step forward means that the class
             // was applied once more.
             EXPECT_EQ(RateProgram().m_factoid, factoid + 1) << "the class is applied again";
         }});
}

TEST_F(PrefsTest, SimpleSetupWhilePriorityMailIsCurrentGivesMenu2AndZone1) {
    Run({[&] {
             Command(ID_PRIORITY);
             // A choice other than the first is taken beforehand, so the return to ID_CHOICE0 has
             // something to undo.
             Command(ID_CHOICE5);
             EXPECT_TRUE(Frame().m_wndZoneBar.IsWindowVisible());
             Frame().PostMessage(WM_COMMAND, ID_PREFERENCES);
         },
         [&] {
             HWND dlg = Dialog();
             HWND simple = GetDlgItem(dlg, IDC_SIMPLESETUP);
             RECT r;
             GetClientRect(simple, &r);
             // The box is clicked with the mouse instead of being set by CheckDlgButton, so the
             // dialog's own handling has to clear the all rates box. The result is read in the
             // next step, once the clicks have been handled.
             h->queuePress(h->toScreen(simple, 5, r.bottom / 2).x,
                           h->toScreen(simple, 5, r.bottom / 2).y);
             h->queueRelease(h->toScreen(simple, 5, r.bottom / 2).x,
                             h->toScreen(simple, 5, r.bottom / 2).y);
         },
         [&] {
             HWND dlg = Dialog();
             EXPECT_TRUE(Checked(dlg, IDC_SIMPLESETUP));
             EXPECT_FALSE(Checked(dlg, IDC_ALLRATES));
             SetDlgItemText(dlg, IDC_DEFOUNCES, "8 oz");
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] {
             CMainFrame& f = Frame();
             EXPECT_TRUE(RateProgram().m_bSimple);
             EXPECT_EQ(MenuBarTexts(f.m_hWnd),
                       (std::vector<std::string>{"&File", "&Type", "&Mail", "&Help"}));
             EXPECT_FALSE(f.m_wndZoneBar.IsWindowVisible());
             EXPECT_EQ(f.m_clsTyp, ID_PRIORITY);
             EXPECT_EQ(f.m_curChoice, ID_CHOICE0);
             HWND bar = f.m_wndWeightBar.m_hWnd;
             // The price is still that of a letter of 0 pounds 1 ounce in column 0, so the default
             // typed as "8 oz" doesn't alter the current weight. For Priority Mail that one ounce
             // is rounded up to 0.5 pounds before the row is searched.
             EXPECT_EQ(ItemText(bar, IDC_POSTAGEDUE),
                       PostageDueText(RateProgram().m_data, ID_PRIORITY, ID_CHOICE0, 2, 0, 1));
             // The whole file is compared, so the order of the keys and the line ends count too.
             // The ounces are stored as typed, unit included.
             EXPECT_EQ(IniText(), "[VANT]\r\nSimpleFg=TRUE\r\nLastWeight=0\r\nFactoidFg=1\r\n"
                                  "m_ToolBarTip=1\r\nm_ZoneBarTip=1\r\nm_Palettetip=1\r\n"
                                  "definitoz=8 oz\r\ndefinitlb=0\r\n");
         }});
}

TEST_F(PrefsTest, FactoidsOffEmptiesTheirPaneAndTipsFollowTheBoxes) {
    Run({[&] { Frame().PostMessage(WM_COMMAND, ID_PREFERENCES); },
         [&] {
             HWND dlg = Dialog();
             CheckDlgButton(dlg, IDC_FACTOIDS, 0);
             CheckDlgButton(dlg, IDC_ZONEBARTIP, 0);
             PostMessage(dlg, WM_COMMAND, IDOK, 0);
         },
         [&] {
             // A reference, so the later reads of m_factoid see the program's present value; the
             // number saved below is a copy and stays as it was.
             const CRateProgram& prog = RateProgram();
             EXPECT_EQ(prog.m_factoidFg, 0);
             EXPECT_EQ(prog.m_toolBarTip, 1);
             EXPECT_EQ(prog.m_zoneBarTip, 0);
             EXPECT_EQ(prog.m_paletteTip, 1);
             const WORD factoid = prog.m_factoid;
             CString pane;
             Frame().m_wndStatusBar.GetPaneText(1, pane);
             EXPECT_STREQ(pane, "");
             EXPECT_TRUE(Frame().m_wndZoneBar.IsWindowVisible()) << "only its tips are off";
             // Changing the item kind is the event that must leave the factoid number alone now
             // that factoids are off.
             Command(ID_PARCEL);
             EXPECT_EQ(prog.m_factoid, factoid) << "the factoid no longer advances";
         }});
}

// ---------------------------------------------------------------------------- help
// Each dialog's Help button opens the program's help at the dialog's own topic: the help
// viewer the program starts dumps what it shows.
TEST_F(VantDialogTest, HelpButtonsOpenTheTopicOfTheirDialog) {
    ShipFeesFile();
    // The viewer gets a runtime directory inside the test's own root, so it doesn't depend on the
    // one of the user's session.
    fs::create_directories(root / "run");
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("W16_PROGRAMS", W16_PROGRAMS_DIR, 1);
    std::ofstream(root / "viewer.script") << "dump\n";
    ::setenv("W16_AUTOMATION_CHILD_WINHELP", (root / "viewer.script").c_str(), 1);
    // A help button of 0 is the F1 key, pressed in the dialog: the framework hands it to
    // the dialog as the program's help command.
    const struct {
        UINT command;
        const char* caption;
        int helpButton;
        // The topic number that the viewer's dump has to report.
        int context;
    } dialogs[] = {{ID_PREFERENCES, "Preferences", IDC_PREFSHELP, 5},
                   {ID_PREFERENCES, "Preferences", 0, 5},
                   {ID_COMPARERATES, "Compare Rates", IDC_COMPAREHELP, 4},
                   {ID_COMPARERATES, "Compare Rates", 0, 4},
                   {ID_FEES, "Fees", IDC_TOPICHELP, 6},
                   {ID_THIRDCLASS, "Third Class Mail", IDC_TOPICHELP, 6},
                   {ID_FINDCOUNTRY, "Countries", IDC_COUNTRYHELP, 7}};
    fs::copy_file(fs::path(W16_SUITE_DIR) / "VANT.HLP", root / "work" / "VANT.HLP");
    // Held in a local because the application is given only a pointer to its characters, which
    // must remain valid throughout Run.
    const std::string helpFile = w16testing::dosPath((root / "work" / "VANT.HLP").string());
    std::vector<std::function<void()>> steps;
    // The test program's own help file would be its name with ".HLP": VANT's is used.
    steps.push_back([&] { AfxGetApp()->m_pszHelpFilePath = helpFile.c_str(); });
    // The number names the output file and is also what the wait below is given: the first viewer
    // writes 32.out, the next 33.out. It moves on once per dialog, after the wait.
    UINT viewer = 32; // the programs this run starts, in turn
    HWND dlg = 0;
    for (const auto& d : dialogs) {
        steps.push_back([&d] { Frame().PostMessage(WM_COMMAND, d.command); });
        steps.push_back([&, this] {
            // The output path goes into the environment before help is asked for, because a
            // started program receives the environment as it is at that moment.
            const std::string out = (root / (std::to_string(viewer) + ".out")).string();
            ::setenv("W16_AUTOMATION_CHILD_WINHELP_OUT", out.c_str(), 1);
            dlg = h->findByText(d.caption);
            ASSERT_NE(dlg, HWND(0)) << d.caption;
            if (d.helpButton)
                SendMessage(dlg, WM_COMMAND, d.helpButton,
                            MAKELPARAM(GetDlgItem(dlg, d.helpButton), BN_CLICKED));
            else
                h->queueKey(VK_F1);
        });
        steps.push_back([&, this] {
            const std::string out = (root / (std::to_string(viewer) + ".out")).string();
            // Waiting for the viewer to end comes before reading, so the dump is complete. The
            // file name above is built first because this line advances the number.
            EXPECT_EQ(w16testing::waitForProgram(viewer++), 0) << d.caption << " " << d.helpButton;
            std::ifstream in(out);
            const std::string dump((std::istreambuf_iterator<char>(in)), {});
            // The comma after the number is part of the search, so context 5 isn't found in 50.
            EXPECT_NE(dump.find("\"context\":" + std::to_string(d.context) + ","),
                      std::string::npos)
                << d.caption << ": " << dump;
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
    }
    Run(steps);
    // Environment variables belong to the whole process, so they are removed here to keep later
    // tests from starting their programs with them.
    for (const char* name : {"W16_AUTOMATION_CHILD_WINHELP", "W16_AUTOMATION_CHILD_WINHELP_OUT",
                             "W16_PROGRAMS", "XDG_RUNTIME_DIR"})
        ::unsetenv(name);
}

} // namespace
} // namespace vanttest
