// List boxes and combo boxes: sorted insertion, searches, selection by keyboard and mouse,
// the combo box's field and its dropped list, notifications.
#include "control_test_support.h"

#include <algorithm>

using namespace ctltest;

namespace {

// Everything goes through window messages, as a program would do it. The static helpers take the
// control and the message numbers, so the same code fills and reads list boxes and combo boxes.
class ListCombo : public ControlTest {
  protected:
    // Sends the strings in the order written and drops each result, so a failed add shows only
    // when a test later reads or counts the items.
    static void add(HWND c, UINT msg, std::initializer_list<const char*> items) {
        for (const char* s : items)
            SendMessage(c, msg, 0, reinterpret_cast<LPARAM>(s));
    }
    // Asks for the length first. A negative answer, as for an index past the end, becomes "<err>"
    // instead of a huge buffer size. The buffer has one byte more than the length for the
    // terminating zero, which the last resize cuts off: "fig" gives 3, a buffer of 4, and a string
    // of 3.
    static std::string item(HWND c, UINT lenMsg, UINT textMsg, int i) {
        LRESULT n = SendMessage(c, lenMsg, static_cast<WPARAM>(i), 0);
        if (n < 0) return "<err>";
        std::string s(static_cast<std::size_t>(n) + 1, '\0');
        SendMessage(c, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<std::size_t>(n));
        return s;
    }
    // Reads the list from top to bottom by index. A negative count runs the loop zero times and
    // gives an empty vector.
    static std::vector<std::string> items(HWND lb) {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessage(lb, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            out.push_back(item(lb, LB_GETTEXTLEN, LB_GETTEXT, i));
        return out;
    }
};

TEST_F(ListCombo, SortedListKeepsEqualStringsSideBySideInArrivalOrder) {
    HWND lb = make("LISTBOX", "", LBS_SORT | LBS_NOTIFY | WS_BORDER, 10, 10, 150, 120);
    add(lb, LB_ADDSTRING, {"pear", "Apple", "fig", "apple", "APPLE", "banana"});
    EXPECT_EQ(items(lb),
              (std::vector<std::string>{"Apple", "apple", "APPLE", "banana", "fig", "pear"}));
    // The list is Apple, apple, APPLE, banana, fig, pear, so "Fig" goes behind index 4 and pushes
    // pear to 6.
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Fig")), 5)
        << "after the fig already there";
    // Inserting keeps the place given, sorted or not.
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
    // Index -1 means append: seven strings and "zz" fill 0 to 7, so the new one gets 8.
    EXPECT_EQ(
        SendMessage(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("aa")),
        8);
    // Only nine items exist, so index 50 is refused and nothing is added; the next deletion, which
    // leaves 8, confirms it.
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 50, reinterpret_cast<LPARAM>("x")), LB_ERR);
    // Deleting returns the number of items left, not an index. The valid indexes are then 0 to 7,
    // which makes 8 the first bad one.
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 8);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 8, 0), LB_ERR);
}

struct FindCase {
    const char* name;
    UINT msg;
    // The search begins at the item behind this index; -1 begins at the top.
    int after;
    const char* text;
    int expect;
};

// The fixture already descends from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ComboFind : public ListCombo, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ComboFind, SearchesIgnoreCaseAndWrap) {
    HWND cb = make("COMBOBOX", "", CBS_SIMPLE, 10, 10, 160, 140);
    // Without CBS_SORT the indexes follow this order: Parcel 0, Letter 1, Packet 2, letter box 3,
    // Postcard 4. The expected values in the cases rely on it.
    add(cb, CB_ADDSTRING, {"Parcel", "Letter", "Packet", "letter box", "Postcard"});
    const FindCase& c = GetParam();
    EXPECT_EQ(
        SendMessage(cb, c.msg, static_cast<WPARAM>(c.after), reinterpret_cast<LPARAM>(c.text)),
        c.expect);
}

// Searching "pa" after 0 passes over Parcel and finds Packet at 2; "parc" after 4, the last item,
// goes round to 0. The exact search takes "letter" at 1 but refuses "lett", which is only a
// prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboFind,
    ::testing::Values(FindCase{"PrefixIgnoringCase", CB_FINDSTRING, -1, "pA", 0},
                      FindCase{"PrefixAfterStart", CB_FINDSTRING, 0, "pa", 2},
                      FindCase{"PrefixWraps", CB_FINDSTRING, 4, "parc", 0},
                      FindCase{"PrefixMissing", CB_FINDSTRING, -1, "q", CB_ERR},
                      FindCase{"ExactNotAPrefix", CB_FINDSTRINGEXACT, -1, "letter", 1},
                      FindCase{"ExactWholeText", CB_FINDSTRINGEXACT, 1, "LETTER BOX", 3},
                      FindCase{"ExactMissing", CB_FINDSTRINGEXACT, -1, "lett", CB_ERR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListCombo, ComboTextReadsBackWithItsOwnCase) {
    HWND cb = make("COMBOBOX", "", CBS_SIMPLE | CBS_SORT, 10, 10, 160, 140);
    // Sorting makes the indexes Alpha 0, mid 1, zeta 2.
    add(cb, CB_ADDSTRING, {"zeta", "Alpha", "mid"});
    LRESULT i = SendMessage(cb, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("ALPHA"));
    ASSERT_EQ(i, 0);
    EXPECT_EQ(item(cb, CB_GETLBTEXTLEN, CB_GETLBTEXT, 0), "Alpha");
    EXPECT_EQ(
        SendMessage(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("m")),
        1);
    EXPECT_EQ(textOf(cb), "mid") << "selecting puts the item's text in the edit part";
    // CB_ERR is the normal answer to clearing the selection with -1, not a sign of failure.
    EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(textOf(cb), "") << "-1 clears";
    SendMessage(cb, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    EXPECT_EQ(textOf(cb), "typed");
    // The low word is the start and the high word the end, so 1 and 3 select "yp" in "typed".
    SendMessage(cb, CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
    EXPECT_EQ(SendMessage(cb, CB_GETEDITSEL, 0, 0), MAKELRESULT(1, 3));
    // "typed" has five characters and the limit is six. With the caret at the end, only the "a" of
    // "abc" still fits.
    SendMessage(cb, CB_LIMITTEXT, 6, 0);
    SendMessage(cb, CB_SETEDITSEL, 0, MAKELPARAM(5, 5));
    SetFocus(cb);
    h.type("abc");
    EXPECT_EQ(textOf(cb), "typeda");
}

TEST_F(ListCombo, EditingAndSelectingNotify) {
    HWND cb = make("COMBOBOX", "", CBS_SIMPLE, 10, 10, 160, 140, 7);
    add(cb, CB_ADDSTRING, {"one", "two", "three"});
    SetFocus(cb);
    h.runUntilIdle();
    EXPECT_EQ(parentLog().count(CBN_SETFOCUS), 1);
    // Clearing the log leaves only what the next key causes, so the whole sequence of codes can be
    // compared, including its order.
    parentLog().notes.clear();
    h.type("t");
    EXPECT_EQ(parentLog().codes(), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(parentLog().notes[0].control, cb);
    EXPECT_EQ(parentLog().notes[0].id, 7);
    parentLog().notes.clear();
    // No item is selected yet, so Down takes the first one. The field's text changes with it, but
    // only the selection change is notified, not an edit.
    h.key(VK_DOWN);
    EXPECT_EQ(parentLog().codes(), (std::vector<WORD>{CBN_SELCHANGE}));
    EXPECT_EQ(textOf(cb), "one");
    // A double click in the open list.
    RECT lr;
    // A simple combo box has its list as a child window. The loop knows it by its answer of three
    // items and ends with 0 if no child gives that.
    HWND list = GetWindow(cb, GW_CHILD);
    while (list && SendMessage(list, LB_GETCOUNT, 0, 0) != 3)
        list = GetWindow(list, GW_HWNDNEXT);
    ASSERT_NE(list, 0);
    GetClientRect(list, &lr);
    LRESULT itemH = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // Two pixels below the top of the second row, which is item 1, "two".
    POINT p = h.toScreen(list, 5, static_cast<int>(itemH * 1 + 2));
    parentLog().notes.clear();
    h.advance(1000);
    h.doubleClick(p.x, p.y);
    EXPECT_EQ(textOf(cb), "two");
    EXPECT_EQ(parentLog().count(CBN_DBLCLK), 1);
    EXPECT_GE(parentLog().count(CBN_SELCHANGE), 1);
}

TEST_F(ListCombo, DropDownListOpensAPopupNoTallerThanItsItemsNeed) {
    HWND cb = make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 120, 9);
    add(cb, CB_ADDSTRING, {"Small", "Medium", "Large"});
    RECT w;
    GetWindowRect(cb, &w);
    EXPECT_LT(w.bottom - w.top, 40) << "the closed box is as tall as its field";
    parentLog().notes.clear();
    SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
    h.runUntilIdle();
    EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(parentLog().count(CBN_DROPDOWN), 1);
    HWND popup = h.findByClass("ComboLBox");
    ASSERT_NE(popup, 0);
    RECT pr;
    GetWindowRect(popup, &pr);
    // The list hangs directly under the closed box: its top is the box's bottom edge, both in
    // screen coordinates.
    EXPECT_EQ(pr.top, w.bottom);
    // Three items in a list given room for more: the list ends under the third.
    LRESULT itemH = SendMessage(popup, LB_GETITEMHEIGHT, 0, 0);
    // The extra 2 are the border lines above and below the rows.
    EXPECT_EQ(pr.bottom - pr.top, 3 * itemH + 2);
    // Clicking an item takes it and closes the list.
    POINT p = h.toScreen(popup, 5, static_cast<int>(itemH * 2 + 1));
    // The point is one pixel into the third row, hence index 2.
    h.click(p.x, p.y);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(textOf(cb), "Large") << "the order given: not sorted";
    EXPECT_EQ(parentLog().count(CBN_CLOSEUP), 1);
    // Pressing outside closes it without a change.
    POINT arrow = h.toScreen(cb, static_cast<int>(w.right - w.left - 4), 5);
    // Four pixels in from the right edge lies on the arrow. The difference of the window's edges
    // gives its width, whatever its place on the screen.
    h.click(arrow.x, arrow.y);
    EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    h.click(500, 400);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
    // The keyboard steps through the items of a closed list, and types their first letters.
    SetFocus(cb);
    // From item 2, Up goes to item 1 without opening the list.
    h.key(VK_UP);
    EXPECT_EQ(textOf(cb), "Medium");
    // Counted since the log was cleared before the first opening: no selection here, by mouse or
    // key, reports an edit.
    EXPECT_EQ(parentLog().count(CBN_EDITCHANGE), 0);
    h.type("s");
    EXPECT_EQ(textOf(cb), "Small");
}

// A list box shows whole rows: asked for five and a half, it is five rows tall, and it
// fits again from the height asked for when its font changes; LBS_NOINTEGRALHEIGHT keeps
// the height as given.
TEST_F(ListCombo, ListBoxesKeepWholeRowsUnlessToldNotTo) {
    // The row height depends on the font, so a throwaway list box measures it and the cases are
    // built from it.
    HWND probe = make("LISTBOX", "", WS_BORDER, 0, 0, 100, 100, 7);
    const int row = static_cast<int>(SendMessage(probe, LB_GETITEMHEIGHT, 0, 0));
    DestroyWindow(probe);
    ASSERT_GT(row, 0);
    // The asked height is that of the window, border included; the expected one is that of the
    // client area. With a row of 16, the first case asks for 2 + 88 = 90; the border leaves 88,
    // which is cut to 80, five rows.
    struct Case {
        DWORD style;
        int asked;
        int clientHeight;
    } cases[] = {
        {WS_BORDER | WS_VSCROLL, 2 + row * 11 / 2, 5 * row},
        {WS_BORDER, 2 + row * 5, 5 * row},
        {0, row * 3 + 1, 3 * row},
        {WS_BORDER | LBS_NOINTEGRALHEIGHT, 2 + row * 11 / 2, row * 11 / 2},
        {WS_BORDER, row / 2, row / 2 - 2}, // less than one row: left as asked
    };
    for (const Case& c : cases) {
        HWND list = make("LISTBOX", "", c.style, 10, 10, 120, c.asked, 8);
        for (int i = 0; i < 20; ++i)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        RECT client;
        GetClientRect(list, &client);
        EXPECT_EQ(client.bottom, c.clientHeight) << c.style << " asked " << c.asked;
        // Resized later, it is cut to whole rows again.
        SetWindowPos(list, 0, 0, 0, 120, c.asked + row, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(list, &client);
        // The list that keeps its given height and the one shorter than a row are left out, since
        // whole rows are not promised for them.
        if (!(c.style & LBS_NOINTEGRALHEIGHT) && c.asked > row)
            EXPECT_EQ(client.bottom % row, 0) << c.style;
        DestroyWindow(list);
    }

    HWND list = make("LISTBOX", "", WS_BORDER, 10, 10, 120, 2 + row * 4, 8);
    // A negative height sets the character height, here 30 pixels, which makes the rows taller
    // than those of the default font.
    HFONT big = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    const int bigRow = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(bigRow, row);
    RECT client;
    GetClientRect(list, &client);
    // Integer division drops the part row: with rows of 16 and then 34, 64 / 34 is 1, so the
    // client height is 34.
    EXPECT_EQ(client.bottom, (row * 4) / bigRow * bigRow);
    // A null font brings back the default one. The four rows return only if the control remembers
    // the height asked for and does not work from the shrunken one.
    SendMessage(list, WM_SETFONT, 0, TRUE);
    GetClientRect(list, &client);
    EXPECT_EQ(client.bottom, 4 * row) << "back to the height asked for";
    DestroyWindow(list);
    DeleteObject(big);
}

TEST_F(ListCombo, ListKeyboardSelectsAndNotifies) {
    HWND lb = make("LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 10, 10, 150, 80);
    for (int i = 0; i < 30; ++i) {
        std::string s = (i % 2 ? "odd " : "even ") + std::to_string(i);
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    SetFocus(lb);
    parentLog().notes.clear();
    // With nothing selected, the first Down selects item 0 rather than moving past it.
    h.key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
    h.key(VK_END);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 29);
    EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 20) << "the selection is scrolled into view";
    // The scroll bar counts in items, so its position equals the index of the top row.
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), SendMessage(lb, LB_GETTOPINDEX, 0, 0));
    h.key(VK_HOME);
    h.type("o");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1) << "first letter";
    // Repeating the letter moves on to the next match, from "odd 1" to "odd 3"; it does not search
    // for "oo".
    h.type("o");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    h.key(VK_NEXT);
    EXPECT_GT(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    // One for each key: Down, End, Home, "o", "o" and Page Down.
    EXPECT_EQ(parentLog().count(LBN_SELCHANGE), 6);
    // Program changes are not notified.
    parentLog().notes.clear();
    SendMessage(lb, LB_SETCURSEL, 5, 0);
    EXPECT_EQ(parentLog().count(LBN_SELCHANGE), 0);
    // Here 0 means success; the new top index is read back separately.
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 10, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 10);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListCombo, MouseSelectsAndDoubleClickNotifies) {
    HWND lb = make("LISTBOX", "", LBS_NOTIFY | WS_BORDER, 10, 10, 150, 100);
    add(lb, LB_ADDSTRING, {"a", "b", "c"});
    LRESULT ih = SendMessage(lb, LB_GETITEMHEIGHT, 0, 0);
    h.clickClient(lb, 5, static_cast<int>(ih + 2));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), lb);
    // Time passes so that the single click before cannot count as the first half of the double
    // click.
    h.advance(1000);
    POINT p = h.toScreen(lb, 5, static_cast<int>(2 * ih + 2));
    h.doubleClick(p.x, p.y);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(parentLog().count(LBN_DBLCLK), 1);
    // The selected item shows in the highlight colour.
    EXPECT_EQ(h.clientPixel(lb, 100, static_cast<int>(2 * ih + ih / 2)),
              GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(h.clientPixel(lb, 100, static_cast<int>(ih / 2)), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListCombo, DirListsFilesDirectoriesAndDrives) {
    char win[144];
    GetWindowsDirectory(win, sizeof win);
    std::string dir = std::string(win) + "\\LBDIRT";
    // The test makes its own directory with known files, so the listing can be checked by name.
    _mkdir(dir.c_str());
    _mkdir((dir + "\\SUB").c_str());
    for (const char* f : {"\\B.TXT", "\\A.TXT", "\\C.DAT"}) {
        HFILE fh = _lcreat((dir + f).c_str(), 0);
        _lclose(fh);
    }
    HWND lb = make("LISTBOX", "", LBS_SORT | WS_BORDER, 10, 10, 150, 100);
    // The result is the index of the last name added, or negative on an error. The two flags add
    // subdirectories and drives to the files that match the pattern; drives appear in the form
    // "[-c-]".
    LRESULT last = SendMessage(lb, LB_DIR, DDL_DIRECTORY | DDL_DRIVES,
                               reinterpret_cast<LPARAM>((dir + "\\*.TXT").c_str()));
    EXPECT_GE(last, 0);
    std::vector<std::string> got = items(lb);
    EXPECT_NE(std::find(got.begin(), got.end(), "A.TXT"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "B.TXT"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "C.DAT"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "[-c-]"), got.end());
    // Files and the subdirectory go first, because a directory must be empty before it can be
    // removed.
    for (const char* f : {"\\B.TXT", "\\A.TXT", "\\C.DAT"})
        w16_remove((dir + f).c_str());
    _rmdir((dir + "\\SUB").c_str());
    _rmdir(dir.c_str());
}

} // namespace
