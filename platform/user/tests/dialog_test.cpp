// The dialog manager: templates laid out in dialog units, the keyboard interface (tab
// order, groups, default button, Escape, mnemonics), modal runs, colours and the item
// helpers. Modeless dialogs are driven through IsDialogMessage; modal ones by steps.
#include "dialog_test_support.h"

#include <string>

#include <algorithm>
#include <w16/hooks.h>

using namespace dlgtest;
using w16testing::Alt;
using w16testing::Shift;

namespace {

constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

// One control of the template. Position and size are in dialog units, not pixels.
struct Item {
    BYTE cls;
    const char* text;
    WORD id;
    DWORD style;
    int x, y, cx, cy;
};

// Every control kind the platform has, in tab order.
const std::vector<Item>& everyControl() {
    // The tests below address these by number. 11 is the first tab stop, 13 to 15 are the radio
    // group, which ends where 16 sets WS_GROUP, 18 is the sorted list, 20 the drop-down list and
    // 24 the simple combo box. Changing an id, a style or the order changes what the tests for
    // Tab, arrows and mnemonics expect.
    static const std::vector<Item> items = {
        {kStatic, "&Name:", 10, SS_LEFT, 8, 8, 36, 10},
        {kEdit, "", 11, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 6, 90, 13},
        {kButton, "Options", 12, BS_GROUPBOX, 8, 24, 128, 56},
        {kButton, "&First", 13, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 36, 56, 12},
        {kButton, "&Second", 14, BS_AUTORADIOBUTTON, 14, 50, 56, 12},
        {kButton, "&Third", 15, BS_AUTORADIOBUTTON, 14, 64, 56, 12},
        {kButton, "&Check", 16, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 74, 36, 56, 12},
        {kButton, "&Maybe", 17, BS_AUTO3STATE | WS_TABSTOP, 74, 50, 56, 12},
        {kListBox, "", 18, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         144, 8, 60, 52},
        {kStatic, "&Kind:", 19, SS_LEFT | WS_GROUP, 144, 64, 30, 10},
        {kComboBox, "", 20, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 176, 62, 60, 60},
        {kScrollBar, "", 21, SBS_HORZ | WS_TABSTOP, 8, 86, 128, 10},
        {kStatic, "", 22, SS_BLACKRECT, 8, 100, 128, 1},
        {kEdit, "Several\r\nlines\r\nof text", 23,
         ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 106, 128, 40},
        {kComboBox, "", 24, CBS_SIMPLE | CBS_SORT | WS_TABSTOP, 144, 80, 60, 66},
        {kStatic, "Right", 25, SS_RIGHT, 144, 150, 60, 10},
        {kStatic, "", 26, SS_GRAYFRAME, 8, 150, 60, 12},
        {kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 212, 130, 40, 14},
        {kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 212, 150, 40, 14},
    };
    return items;
}

// Without points and face the template names no font, and the dialog uses the system font.
TemplateBuilder everyControlTemplate(int points = 0, const char* face = nullptr) {
    TemplateBuilder t(kDialog, 10, 10, 260, 170, "Every control", points, face);
    for (const Item& i : everyControl())
        t.item(i.cls, i.text, i.id, i.style, i.x, i.y, i.cx, i.cy);
    return t;
}

// Gives the controls known contents and states. The strings go in before the selections, which are
// made by index.
void fill(HWND dlg) {
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        SendDlgItemMessage(dlg, 18, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const char* s : {"Parcel", "Letter", "Packet"})
        SendDlgItemMessage(dlg, 20, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const char* s : {"red", "green", "blue"})
        SendDlgItemMessage(dlg, 24, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Box 20 does not sort, so index 1 is "Letter". Box 24 does, so index 0 is "blue" and not
    // "red", which was added first.
    SendDlgItemMessage(dlg, 20, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dlg, 24, CB_SETCURSEL, 0, 0);
    // Sorted, the list holds the two apples, then "fig", then "pear", so index 2 selects "fig".
    SendDlgItemMessage(dlg, 18, LB_SETCURSEL, 2, 0);
    SetScrollRange(GetDlgItem(dlg, 21), SB_CTL, 0, 10, FALSE);
    SetScrollPos(GetDlgItem(dlg, 21), SB_CTL, 3, TRUE);
    // Checks 14 out of 13 to 15. This makes the second radio button, not the first, the tab stop
    // of its group.
    CheckRadioButton(dlg, 13, 15, 14);
    CheckDlgButton(dlg, 16, BST_CHECKED);
    CheckDlgButton(dlg, 17, BST_INDETERMINATE);
    SetDlgItemText(dlg, 11, "Some text");
}

// ---------------------------------------------------------------------------- layout
struct FontCase {
    // Used by the lambda at INSTANTIATE_TEST_SUITE_P as the last part of the test's name, so it
    // has to be unique and made of letters and digits.
    const char* name;
    int points;
    const char* face;
};

class DialogLayout : public DialogTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(DialogLayout, EveryControlSitsWhereItsDialogUnitsSay) {
    const FontCase& f = GetParam();
    HWND dlg = everyControlTemplate(f.points, f.face).create(owner, testDialogProc);
    ASSERT_NE(dlg, 0);
    // A base unit is 4 dialog units wide and 8 high, so this rectangle maps to exactly one base
    // unit in pixels. For the system font that must be what GetDialogBaseUnits reports.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dlg, &unit);
    if (!f.face) {
        DWORD base = GetDialogBaseUnits();
        EXPECT_EQ(unit.right, LOWORD(base));
        EXPECT_EQ(unit.bottom, HIWORD(base));
    }
    EXPECT_GT(unit.right, 3);
    EXPECT_GT(unit.bottom, 7);
    for (const Item& i : everyControl()) {
        HWND c = GetDlgItem(dlg, i.id);
        ASSERT_NE(c, 0) << i.id;
        // Width and height are put in the place of right and bottom, so each is converted by
        // itself. With a base width of 7, x = 46 and cx = 90 give 80.5 and 157.5, each rounded on
        // its own, while their sum 136 gives exactly 238. Mapping the right edge instead could
        // thus be a pixel off.
        RECT at{i.x, i.y, i.cx, i.cy}; // position, and size apart
        MapDialogRect(dlg, &at);
        RECT got = placeIn(dlg, c);
        EXPECT_EQ(got.left, at.left) << i.id;
        EXPECT_EQ(got.top, at.top) << i.id;
        EXPECT_EQ(got.right - got.left, at.right) << i.id;
        // The low two bits hold the kind of combo box. They must be compared as a whole, since
        // CBS_DROPDOWNLIST (3) contains the bit of CBS_SIMPLE (1).
        const bool simpleCombo = i.cls == kComboBox && (i.style & 3) == CBS_SIMPLE;
        if (i.cls == kListBox || simpleCombo) {
            // Lists keep whole rows: the height asked for is cut by less than one row.
            HWND list = c;
            // The list of a simple combo box is one of its child windows, found by its nonzero
            // item height. For a plain list box the loop does not run and list stays the control
            // itself.
            for (HWND k = GetWindow(c, GW_CHILD); simpleCombo && k; k = GetWindow(k, GW_HWNDNEXT))
                if (SendMessage(k, LB_GETITEMHEIGHT, 0, 0) > 0) list = k; // the edit answers 0
            ASSERT_NE(list, 0) << i.id;
            const int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
            // How much lower the control is than the template asked for. Room for 100 pixels with
            // rows of 16 shrinks to 96, a cut of 4.
            const int cut = at.bottom - (got.bottom - got.top);
            EXPECT_GE(cut, 0) << i.id;
            EXPECT_LT(cut, row) << i.id;
            RECT client;
            GetClientRect(list, &client);
            EXPECT_EQ(client.bottom % row, 0) << i.id << ": no row shows cut in half";
        } else if (i.cls != kComboBox) {
            // Drop-down combo boxes are left out of this check: their template height is the room
            // for the opened list, not the height of the closed control.
            EXPECT_EQ(got.bottom - got.top, at.bottom) << i.id;
        }
        if (f.face && i.cls != kScrollBar) {
            EXPECT_NE(SendMessage(c, WM_GETFONT, 0, 0), 0) << "the dialog font reaches " << i.id;
        }
    }
    RECT client;
    GetClientRect(dlg, &client);
    // The template's size is that of the client area. Frame and caption are added around it, so
    // the client is compared here and not the window.
    RECT size{0, 0, 260, 170};
    MapDialogRect(dlg, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    DestroyWindow(dlg);
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogLayout,
                         ::testing::Values(FontCase{"SystemFont", 0, nullptr},
                                           FontCase{"SansSerif8", 8, "MS Sans Serif"},
                                           FontCase{"Arial14", 14, "Arial"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, BiggerFontsGiveBiggerUnits) {
    HWND small = everyControlTemplate(8, "MS Sans Serif").create(owner, testDialogProc);
    HWND big = everyControlTemplate(14, "Arial").create(owner, testDialogProc);
    // The same 100 units are mapped in both dialogs. One pixel more of base width already makes 25
    // pixels of difference here.
    RECT a{0, 0, 100, 100}, b{0, 0, 100, 100};
    MapDialogRect(small, &a);
    MapDialogRect(big, &b);
    EXPECT_LT(a.right, b.right);
    EXPECT_LT(a.bottom, b.bottom);
}

// ---------------------------------------------------------------------------- init
TEST_F(DialogTest, InitDialogGetsTheParamAndTheFirstTabStop) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc, 1234);
    EXPECT_EQ(dlog().initCount, 1);
    EXPECT_EQ(dlog().initParam, 1234);
    // Control 10 is a label without WS_TABSTOP, so the edit field 11 is the first control that can
    // take the focus.
    EXPECT_EQ(dlog().initFocus, GetDlgItem(dlg, 11));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11)) << "TRUE lets the dialog manager set the focus";
    DestroyWindow(dlg);
    // FALSE from WM_INITDIALOG means that the program has dealt with the focus, so the dialog
    // manager must not move it to the first tab stop.
    dlog().initAnswer = FALSE;
    dlg = everyControlTemplate().create(owner, testDialogProc);
    EXPECT_NE(GetFocus(), GetDlgItem(dlg, 11));
}

TEST_F(DialogTest, BadTemplatesMakeNoDialog) {
    std::vector<BYTE> bytes = everyControlTemplate().bytes();
    // The cuts fall inside the 4-byte style at the start, a little further in, and one byte before
    // the end. The last one shows that even a nearly complete template is refused rather than read
    // past its size.
    for (std::size_t cut : {std::size_t{3}, std::size_t{20}, bytes.size() - 1})
        EXPECT_EQ(CreateDialogIndirectSized(0, bytes.data(), static_cast<DWORD>(cut), owner,
                                            testDialogProc, 0),
                  0)
            << cut;
    TemplateBuilder unknown(kDialog, 0, 0, 50, 50, "x");
    std::vector<BYTE> b = unknown.bytes();
    EXPECT_NE(CreateDialogIndirectSized(0, b.data(), static_cast<DWORD>(b.size()), owner,
                                        testDialogProc, 0),
              0)
        << "a dialog without controls is fine";
    // The modal call reports failure with -1, as 0 may be a dialog's own result. The modeless one
    // returns a window, so there 0 is the failure.
    EXPECT_EQ(DialogBoxIndirectParam(0, 0, owner, testDialogProc, 0), -1);
}

// ---------------------------------------------------------------------------- keyboard
TEST_F(DialogTest, TabVisitsTabStopsInTemplateOrder) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    fill(dlg);
    EnableWindow(GetDlgItem(dlg, 17), FALSE);
    std::vector<int> order;
    // With 17 disabled there are ten stops, so the tenth Tab comes back to the edit field 11 where
    // the focus began.
    for (int i = 0; i < 10; ++i) {
        key(dlg, VK_TAB);
        HWND f = GetFocus();
        // The focus may be in a window inside a control, such as the edit of the simple combo box
        // 24. Climbing to the direct child of the dialog gives the id from the template.
        while (f && GetParent(f) != dlg)
            f = GetParent(f);
        order.push_back(idOf(f));
    }
    // The radio group's stop is its checked button; the disabled check box is skipped.
    std::vector<int> want = {14, 16, 18, 20, 21, 23, 24, IDOK, IDCANCEL, 11};
    EXPECT_EQ(order, want);
    // Going backwards from the first stop wraps to the last, which is Cancel.
    key(dlg, VK_TAB, Shift);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDCANCEL));
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 11), TRUE), GetDlgItem(dlg, IDCANCEL));
}

TEST_F(DialogTest, EnterPressesTheDefaultOrTheFocusedButton) {
    // The dialog has to survive its OK command, as more keys follow.
    dlog().endOnOk = false;
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    // Drops whatever was recorded while the dialog was created, so the count below is about the
    // Enter key alone.
    dlog().commands.clear();
    key(dlg, VK_RETURN);
    ASSERT_EQ(dlog().commands.size(), 1u);
    EXPECT_EQ(dlog().commands[0], std::make_pair(WORD(IDOK), BN_CLICKED));
    // The answer holds the id in its low word and DC_HASDEFID in its high word, which tells a real
    // default from none.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    // A focused push button takes Enter and shows as the default while it has the focus.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, IDCANCEL), TRUE);
    // The low bits of the style hold the button kind, and the mask strips the window styles around
    // them. Just one of the two buttons may be the default at a time.
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    key(dlg, VK_RETURN);
    EXPECT_EQ(dlog().commands.back().first, IDCANCEL);
    // An edit field is no push button, so when it gets the focus the default look goes back to OK.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 11), TRUE);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // DM_SETDEFID moves the default.
    SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
    // The focus is still in the edit field, so this Enter goes to the new default and not to a
    // focused button.
    key(dlg, VK_RETURN);
    EXPECT_EQ(dlog().commands.back().first, IDCANCEL);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(DialogTest, EscapeSendsCancelUnlessItIsDisabled) {
    dlog().endOnOk = false;
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    dlog().commands.clear();
    key(dlg, VK_ESCAPE);
    ASSERT_EQ(dlog().commands.size(), 1u);
    EXPECT_EQ(dlog().commands[0].first, IDCANCEL);
    // With Cancel disabled, Escape must add no command. The count stays at one and the user hears
    // a beep instead.
    EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
    key(dlg, VK_ESCAPE);
    EXPECT_EQ(dlog().commands.size(), 1u);
    EXPECT_GT(h.beeps(), 0);
}

TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndCheck) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    fill(dlg);
    // TRUE in lParam says that wParam is a window handle. With FALSE it would mean the next or
    // previous control.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 14), TRUE);
    key(dlg, VK_DOWN);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 15));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 15), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 14), BST_UNCHECKED);
    // The group ends before 16, which has WS_GROUP, so the arrow goes from 15 back to 13 and not
    // on to the check box.
    key(dlg, VK_DOWN);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 13)) << "the group wraps at its end";
    key(dlg, VK_UP);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 15));
    // The group of 16 reaches up to 18, the next control with WS_GROUP, and so includes 17.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, 16), FALSE), GetDlgItem(dlg, 17));
    // Clicking a radio button clears the others of its group only.
    POINT p = h.toScreen(GetDlgItem(dlg, 13), 4, 6);
    // At this point 15 is checked, by the arrow keys, and 16, by fill. The click must clear the
    // first and leave the second.
    h.click(p.x, p.y);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 13), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 15), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 16), BST_CHECKED);
}

TEST_F(DialogTest, MnemonicsFocusAndPress) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    fill(dlg);
    // The focus starts in the list box, away from every control whose mnemonic is tried, and a
    // list box does not want the letters as text input.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 18), TRUE);
    key(dlg, 'N', Alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11)) << "a label's mnemonic goes to the control after it";
    // "Cancel" has no mnemonic, so C belongs to "Check" alone. fill had checked the box, and the
    // click therefore clears it.
    key(dlg, 'C', Alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 16));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 16), BST_UNCHECKED) << "and a check box's mnemonic clicks it";
    // Pressing the mnemonic of a radio button checks it and clears 14, just as a click would.
    key(dlg, 'T', Alt);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 15), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 14), BST_UNCHECKED);
}

// ---------------------------------------------------------------------------- modal
TEST_F(DialogTest, ModalRunDisablesTheOwnerAndReturnsTheResult) {
    TemplateBuilder t = everyControlTemplate();
    HGLOBAL block = t.block();
    bool ownerDisabled = false;
    // This runs while DialogBoxIndirectParam is still waiting, the one moment when the disabled
    // owner can be seen. It clears onIdle, so the keys are queued once.
    dlog().onIdle = [&] {
        ownerDisabled = !IsWindowEnabled(owner);
        // Tab moves the focus to the radio group, which holds no push button, so Enter still
        // presses OK and the dialog ends with 42.
        h.queueKey(VK_TAB);
        h.queueKey(VK_RETURN);
        dlog().onIdle = nullptr;
    };
    int r = DialogBoxIndirectParam(0, block, owner, testDialogProc, 5);
    EXPECT_EQ(r, 42);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_GT(dlog().enterIdle, 0) << "the owner hears that the dialog waits";
    EXPECT_EQ(dlog().initParam, 5);
    // Ending a dialog leaves its own loop and must not look like the end of the program.
    EXPECT_FALSE(h.quitSeen());
    GlobalFree(block);
    // Escape takes the Cancel way out, which this dialog procedure answers with 7.
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    EXPECT_EQ(DialogBoxIndirect(0, t.block(), owner, testDialogProc), 7);
}

TEST_F(DialogTest, QuitWhileModalEndsTheLoopAndKeepsTheQuit) {
    TemplateBuilder t = everyControlTemplate();
    // WM_QUIT ends the modal loop without a call to EndDialog, hence the result -1. The message
    // must still be in the queue afterwards, or the program's main loop would never learn of it,
    // and the owner must be enabled again.
    h.onWait([&] { PostQuitMessage(3); });
    EXPECT_EQ(DialogBoxIndirectSized(0, t.bytes().data(), static_cast<DWORD>(t.bytes().size()),
                                     owner, testDialogProc, 0),
              -1);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// Message filters see the modal loop's messages, newest first; one that answers TRUE takes
// the message away from the dialog.
struct FilterLog {
    // The filters' calls in the order they came, which is what the test checks.
    std::vector<std::string> calls;
    // The handles from SetWindowsHookEx. Each filter passes its own to CallNextHookEx to reach the
    // one installed before it.
    HHOOK older = 0, newer = 0;
};
// Filters are plain functions without a context argument, so they share their state with the test
// through this object.
FilterLog& filterLog() {
    static FilterLog log;
    return log;
}
// Installed first, so called last. It answers nonzero for the Escape key, which takes the message
// away from the dialog, and 0 for other keys pressed.
LRESULT eatEscape(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<MSG*>(lp);
    if (m->message != WM_KEYDOWN) return CallNextHookEx(filterLog().older, code, wp, lp);
    filterLog().calls.push_back("older " + std::to_string(code));
    return m->wParam == VK_ESCAPE;
}
// Installed last, so called first. It records the call and leaves the decision to the older filter
// by returning its answer.
LRESULT passOn(int code, WPARAM wp, LPARAM lp) {
    if (reinterpret_cast<MSG*>(lp)->message == WM_KEYDOWN) filterLog().calls.push_back("newer");
    return CallNextHookEx(filterLog().newer, code, wp, lp);
}

TEST_F(DialogTest, MessageFiltersSeeTheModalLoopNewestFirstAndCanTakeAMessage) {
    FilterLog& log = filterLog();
    // The log is static and outlives a test, so it is emptied first.
    log = {};
    EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER + 5, eatEscape, 0, 0), HHOOK(0)) << "other kinds";
    log.older = SetWindowsHookEx(WH_MSGFILTER, eatEscape, 0, 0);
    log.newer = SetWindowsHookEx(WH_MSGFILTER, passOn, 0, 0);
    ASSERT_NE(log.older, HHOOK(0));
    ASSERT_NE(log.newer, log.older);
    TemplateBuilder t = everyControlTemplate();
    h.onWait([&] {
        h.queueKey(VK_ESCAPE); // would end the dialog with 7
        h.queueKey(VK_TAB);
        h.queueKey(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxIndirect(0, t.block(), owner, testDialogProc), 42);
    // Three key presses, each seen by two filters, make at least six entries.
    ASSERT_GE(log.calls.size(), 6u);
    EXPECT_EQ(log.calls[0], "newer");
    EXPECT_EQ(log.calls[1], "older " + std::to_string(MSGF_DIALOGBOX));
    EXPECT_TRUE(UnhookWindowsHookEx(log.newer));
    // The handle is no longer valid after the first removal, so a second one fails.
    EXPECT_FALSE(UnhookWindowsHookEx(log.newer));
    EXPECT_TRUE(UnhookWindowsHookEx(log.older));
    // Outside the loop nothing is offered to the hooks that are gone.
    MSG m{};
    m.message = WM_KEYDOWN;
    log.calls.clear();
    // With both filters removed, nobody takes the message and the answer is FALSE.
    EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
    EXPECT_TRUE(log.calls.empty());
}

// ---------------------------------------------------------------------------- colours
TEST_F(DialogTest, CtlColorAnswerPaintsTheDialogAndItsStatics) {
    dlog().grey = CreateSolidBrush(RGB(192, 192, 192));
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    fill(dlg);
    h.runUntilIdle();
    RECT c;
    GetClientRect(dlg, &c);
    // The point is in the top right corner of the client, where the template has no control.
    EXPECT_EQ(h.clientPixel(dlg, c.right - 3, 3), RGB(192, 192, 192)) << "dialog background";
    HWND label = GetDlgItem(dlg, 25);
    // The text of label 25 is aligned to the right, so its top left corner shows background.
    EXPECT_EQ(h.clientPixel(label, 1, 1), RGB(192, 192, 192)) << "static background";
    HWND edit = GetDlgItem(dlg, 23);
    RECT ec;
    GetClientRect(edit, &ec);
    // The text has three short lines, which leaves the bottom right corner of the field empty.
    EXPECT_EQ(h.clientPixel(edit, ec.right - 2, ec.bottom - 2), RGB(192, 192, 192))
        << "the parent's brush is the edit's background too";
    HWND simpleCombo = GetDlgItem(dlg, 24);
    RECT cr;
    GetClientRect(simpleCombo, &cr);
    EXPECT_EQ(h.clientPixel(simpleCombo, cr.right - 4, cr.bottom - 4), RGB(192, 192, 192))
        << "a combo box's list asks the combo box's parent";
    DestroyWindow(dlg);
    // The brush may go only after the dialog that paints with it is destroyed. With grey at 0 the
    // next dialog falls back to the default colour.
    DeleteObject(dlog().grey);
    dlog().grey = 0;
    dlg = everyControlTemplate().create(owner, testDialogProc);
    h.runUntilIdle();
    GetClientRect(dlg, &c);
    EXPECT_EQ(h.clientPixel(dlg, c.right - 3, 3), GetSysColor(COLOR_WINDOW))
        << "the default is the window colour";
}

// ---------------------------------------------------------------------------- items
struct IntCase {
    // What is typed into the field, how it is to be read, and the success flag and number
    // expected. A text that fails gives 0.
    const char* text;
    BOOL isSigned;
    bool ok;
    int value;
};

class DialogInts : public DialogTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(DialogInts, GetDlgItemIntReadsNumbersOnly) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    SetDlgItemText(dlg, 11, GetParam().text);
    // Starts as TRUE, so the failing cases pass only if the call really writes FALSE.
    BOOL ok = TRUE;
    UINT v = GetDlgItemInt(dlg, 11, &ok, GetParam().isSigned);
    EXPECT_EQ(ok != FALSE, GetParam().ok);
    // The result is an unsigned type even for a signed reading. The low 16 bits of -17 are 65519,
    // and the cast to int16_t turns them back into -17.
    EXPECT_EQ(GetParam().isSigned ? static_cast<int>(static_cast<std::int16_t>(v))
                                  : static_cast<int>(v),
              GetParam().value);
}

// The numbers sit on the edges of 16 bits: 65535 is the largest unsigned value and 65536 one too
// many, while 32768 is one above the largest signed value. Spaces around a number are accepted,
// letters after it are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogInts,
    ::testing::Values(IntCase{"123", FALSE, true, 123}, IntCase{"  42  ", FALSE, true, 42},
                      IntCase{"-17", TRUE, true, -17}, IntCase{"-17", FALSE, false, 0},
                      IntCase{"65535", FALSE, true, 65535}, IntCase{"65536", FALSE, false, 0},
                      IntCase{"32768", TRUE, false, 0}, IntCase{"12a", FALSE, false, 0},
                      IntCase{"", FALSE, false, 0}));

TEST_F(DialogTest, ItemHelpersReachControlsById) {
    HWND dlg = everyControlTemplate().create(owner, testDialogProc);
    // The value is passed as unsigned, and TRUE makes the call read it as signed and write the
    // minus sign.
    SetDlgItemInt(dlg, 11, static_cast<UINT>(-5), TRUE);
    char buf[16];
    // The length does not count the terminating zero, so "-5" gives 2.
    EXPECT_EQ(GetDlgItemText(dlg, 11, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "-5");
    // For an unknown id the buffer must be emptied as well. It still holds "-5" from the call
    // before.
    EXPECT_EQ(GetDlgItemText(dlg, 999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    CheckRadioButton(dlg, 13, 15, 13);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 999), 0u);
    EXPECT_EQ(SendDlgItemMessage(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(dlg, 11, WM_GETTEXTLENGTH, 0, 0), 2);
}

// ---------------------------------------------------------------------------- picture
TEST_F(DialogTest, ScreenshotOfEveryControl) {
    // The grey dialogs of the 3.1 programs: dialog, statics and buttons grey, fields white.
    dlog().grey = CreateSolidBrush(RGB(192, 192, 192));
    // One bit for each kind of WM_CTLCOLOR request that gets the grey brush. Edit fields and lists
    // have no bit here and keep their white background.
    dlog().greyKinds = (1u << CTLCOLOR_DLG) | (1u << CTLCOLOR_STATIC) | (1u << CTLCOLOR_BTN);
    HWND dlg = everyControlTemplate(8, "MS Sans Serif").create(owner, testDialogProc);
    fill(dlg);
    // With the focus in the edit field OK keeps the look of the default button, which the pixels
    // below depend on.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 11), TRUE);
    h.runUntilIdle();
    std::string path = std::string(W16_BUILD_DIR) + "/dialog_every_control.png";
    EXPECT_TRUE(h.saveScreenshot(path, false));
    // The default button's outline is two pixels thick on its left side.
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r;
    GetClientRect(ok, &r);
    // Read halfway down the left side, away from the corners: two pixels of frame, then the
    // highlight.
    EXPECT_EQ(h.clientPixel(ok, 0, r.bottom / 2), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(h.clientPixel(ok, 1, r.bottom / 2), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(h.clientPixel(ok, 2, r.bottom / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    // Cancel is not the default, so its outline is one pixel thick and the highlight already
    // begins at 1. Both buttons have the same size, so the rectangle of OK serves here too.
    EXPECT_EQ(h.clientPixel(cancel, 1, r.bottom / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(h.clientPixel(cancel, 0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the corners are cut";
    // And with the drop-down list open over the dialog.
    SendDlgItemMessage(dlg, 20, CB_SHOWDROPDOWN, TRUE, 0);
    // The list has to be painted before the picture is taken.
    h.runUntilIdle();
    EXPECT_TRUE(h.saveScreenshot(std::string(W16_BUILD_DIR) + "/dialog_combo_dropped.png", false));
    SendDlgItemMessage(dlg, 20, CB_SHOWDROPDOWN, FALSE, 0);
}

} // namespace

namespace {

// Shows the text from lParam in field 12 and ends with the number found there on OK. The result is
// 0 for Cancel and -2 for a text that is no number, which keeps it apart from the -1 of a dialog
// that could not be made.
BOOL askProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, 12, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            BOOL ok = FALSE;
            UINT v = GetDlgItemInt(dlg, 12, &ok, FALSE);
            EndDialog(dlg, ok ? static_cast<int>(v) : -2);
        } else if (wParam == IDCANCEL) {
            EndDialog(dlg, 0);
        }
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ResourceDialogRunsWithItsIconAndFont) {
    bool iconShown = false, fontSet = false;
    dlog().onIdle = [&] {
        // The modal call has not returned its window to anybody, so the dialog is found as the
        // active window.
        HWND dlg = GetActiveWindow();
        HWND icon = GetDlgItem(dlg, 10);
        RECT r;
        GetClientRect(icon, &r);
        // The centre of the 32 pixel wide icon is red, which shows that the picture was drawn and
        // not just the space reserved.
        iconShown = r.right == 32 && h.clientPixel(icon, 16, 16) == RGB(255, 0, 0);
        fontSet = SendDlgItemMessage(dlg, 12, WM_GETFONT, 0, 0) != 0;
        // Moves the caret behind the text, so that the "0" is added to "25" and does not go in
        // front of it.
        h.queueKey(VK_END);
        h.type("0"); // runs now: "25" becomes "250"
        h.queueKey(VK_RETURN);
        dlog().onIdle = nullptr;
    };
    int r = DialogBoxParam(0, "ask", owner, askProc, reinterpret_cast<LPARAM>("25"));
    EXPECT_EQ(r, 250);
    EXPECT_TRUE(iconShown) << "the static icon from the module's ICON resource";
    EXPECT_TRUE(fontSet);
    // MAKEINTRESOURCE names a template by number, while the dialog above was found by its name.
    HWND byNumber = CreateDialog(0, MAKEINTRESOURCE(101), owner, testDialogProc);
    ASSERT_NE(byNumber, 0);
    EXPECT_TRUE(IsWindowVisible(byNumber));
    // A template that is not found fails as a damaged one does: 0 from the modeless call, -1 from
    // the modal one.
    EXPECT_EQ(CreateDialog(0, "missing", owner, testDialogProc), 0);
    EXPECT_EQ(DialogBox(0, "missing", owner, testDialogProc), -1);
}

} // namespace
