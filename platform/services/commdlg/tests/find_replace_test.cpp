// The Find and Replace boxes: what the owner hears through "commdlg_FindReplace" when
// the user types and presses each button, and which controls the flags hide.
#include "services/commdlg/control_ids.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace w16;

namespace {

// One message as the owner saw it. The strings are copies taken while the message is handled,
// because the record only points at buffers that a later press can rewrite. The record pointer is
// kept just to compare its identity.
struct Report {
    DWORD flags;
    std::string findWhat;
    std::string replaceWith;
    const FINDREPLACE* record;
};

// The vector is static and outlives each test, so SetUp empties it. Tests that check for one
// report after several presses clear it again first.
std::vector<Report>& reports() {
    static std::vector<Report> r; // the owner's window procedure has no other way to hand them out
    return r;
}

// The message number is assigned at run time from its name, so it is compared with an if; a switch
// needs constants known at compile time.
LRESULT ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == RegisterWindowMessage(FINDMSGSTRING)) {
        auto* fr = reinterpret_cast<FINDREPLACE*>(lParam);
        // SetUp leaves lpstrReplaceWith null for the Find box, and building a std::string from
        // null is undefined, so an empty text takes its place.
        reports().push_back(
            {fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : "", fr});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class FindReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reports().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "FindOwner";
        RegisterClass(&wc);
        owner = CreateWindow("FindOwner", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                             480, 0, 0, 0, nullptr);
        harness.runUntilIdle();
        // Zeroing leaves the replace buffer and the hook null. The bad-record cases below depend
        // on both.
        std::memset(&fr, 0, sizeof fr);
        // A literal, not sizeof. The last test shows that sizeof(FINDREPLACE) is accepted too,
        // while 12 is refused.
        fr.lStructSize = 36;
        fr.hwndOwner = owner;
        // The option controls start hidden; a test that needs them assigns Flags afresh before
        // opening the box.
        fr.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
        fr.lpstrFindWhat = findWhat;
        fr.wFindWhatLen = sizeof findWhat;
    }
    // Clicks the middle of the control in screen coordinates, so the press arrives as mouse input
    // and not as a ready-made command. Edges at 100 and 160 give 130. The control has to be on
    // screen for this to hit it.
    void press(HWND box, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(box, id), &r);
        harness.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    w16testing::Harness harness;
    HWND owner = 0;
    // The box is modeless and goes on using the record and its buffers after FindText returns, so
    // they live in the fixture and not in a helper's stack frame.
    FINDREPLACE fr{};
    char findWhat[256] = "";
    char replaceWith[256] = "";
};

} // namespace

TEST_F(FindReplaceTest, FindNextSendsTheTypedTextAndCancelEndsTheBox) {
    std::strcpy(findWhat, "old");
    HWND box = FindText(&fr);
    ASSERT_NE(box, 0);
    harness.runUntilIdle();
    // Either relation will do: the owner may show up as the parent or as the GW_OWNER window.
    EXPECT_EQ(GetParent(box) == owner || GetWindow(box, GW_OWNER) == owner, true);
    char text[64];
    GetDlgItemText(box, kEdt1, text, sizeof text);
    EXPECT_STREQ(text, "old") << "the box opens with the caller's text";

    SetFocus(GetDlgItem(box, kEdt1));
    // The range 0 to -1 selects all the text, so typing replaces "old" instead of adding to it.
    SendDlgItemMessage(box, kEdt1, EM_SETSEL, 0, MAKELPARAM(0, -1));
    harness.type("needle");
    press(box, IDOK);
    ASSERT_EQ(reports().size(), 1u);
    // Masking with all four request bits proves that FR_FINDNEXT came alone, whatever option bits
    // are also set.
    EXPECT_EQ(reports()[0].flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM),
              FR_FINDNEXT);
    EXPECT_EQ(reports()[0].findWhat, "needle");
    // The owner gets the caller's own record back, not a copy, so a program can tell which of its
    // boxes is speaking.
    EXPECT_EQ(reports()[0].record, &fr);
    // The caller's hide flags stay set; the hidden controls add no option bits.
    EXPECT_EQ(reports()[0].flags & (FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD),
              FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD);
    EXPECT_EQ(reports()[0].flags & (FR_MATCHCASE | FR_WHOLEWORD), 0u);

    press(box, IDCANCEL);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1].flags & (FR_FINDNEXT | FR_DIALOGTERM), FR_DIALOGTERM);
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(FindReplaceTest, ReplaceButtonsSendTheirRequestsWithBothTexts) {
    // ReplaceText needs this pair; without it the call fails, as the "replace buffer" case below
    // shows.
    fr.lpstrReplaceWith = replaceWith;
    fr.wReplaceWithLen = sizeof replaceWith;
    HWND box = ReplaceText(&fr);
    ASSERT_NE(box, 0);
    harness.runUntilIdle();
    if (const char* shots = std::getenv("W16_COMMDLG_SHOTS"))
        harness.saveScreenshot(std::string(shots) + "/replace_box.png", false);
    SetFocus(GetDlgItem(box, kEdt1));
    harness.type("a");
    SetFocus(GetDlgItem(box, kEdt2));
    harness.type("aa");
    struct Case {
        int button;
        DWORD request;
    } cases[] = {{IDOK, FR_FINDNEXT}, {kPsh1, FR_REPLACE}, {kPsh2, FR_REPLACEALL}};
    for (const Case& c : cases) {
        // Clearing on each pass makes reports()[0] the answer to this button alone.
        reports().clear();
        press(box, c.button);
        ASSERT_EQ(reports().size(), 1u) << c.button;
        EXPECT_EQ(reports()[0].flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM),
                  c.request);
        EXPECT_EQ(reports()[0].findWhat, "a");
        EXPECT_EQ(reports()[0].replaceWith, "aa");
    }
    // Escape is Cancel, in a loop that gives the box its dialog messages as the editor's does.
    reports().clear();
    // The key is only queued here; IsDialogMessage in the loop below turns it into the Cancel
    // command.
    harness.queueKey(VK_ESCAPE);
    MSG m;
    // IsWindow comes first, so pumping stops once the box is gone. If Escape did nothing, the
    // queue would run dry and the checks below would fail instead of the loop hanging.
    while (IsWindow(box) && PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(box, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(reports()[0].flags & FR_DIALOGTERM);
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(FindReplaceTest, HideFlagsHideTheirControlsAndOptionsComeBackAsFlags) {
    // Each hide flag is tried alone, then all and none. FR_HIDEUPDOWN has to take away both the
    // direction button and the frame around it, so one column serves for kRad2 and kGrp1.
    struct Case {
        DWORD flags;
        bool wholeWordShown, matchCaseShown, directionShown;
    } cases[] = {
        {FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD, false, false, false},
        {FR_HIDEWHOLEWORD, false, true, true},
        {FR_HIDEMATCHCASE, true, false, true},
        {FR_HIDEUPDOWN, true, true, false},
        {0, true, true, true},
    };
    for (const Case& c : cases) {
        fr.Flags = c.flags;
        HWND box = FindText(&fr);
        ASSERT_NE(box, 0);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(box, kChx1)) != 0, c.wholeWordShown) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(box, kChx2)) != 0, c.matchCaseShown) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(box, kRad2)) != 0, c.directionShown) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(box, kGrp1)) != 0, c.directionShown) << c.flags;
        DestroyWindow(box);
    }
    // With the options shown, the user's choices come back in Flags.
    fr.Flags = FR_DOWN;
    std::strcpy(findWhat, "x");
    HWND box = FindText(&fr);
    harness.runUntilIdle();
    EXPECT_EQ(IsDlgButtonChecked(box, kRad2), BST_CHECKED);
    // The first two clicks turn on match case and whole word, and kRad1 moves the direction off
    // kRad2. FR_DOWN, set when the box opened, must therefore be missing from the report.
    press(box, kChx2);
    press(box, kChx1);
    press(box, kRad1);
    reports().clear();
    press(box, IDOK);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].flags & (FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN),
              FR_MATCHCASE | FR_WHOLEWORD);
    DestroyWindow(box);
}

TEST_F(FindReplaceTest, FindNextIsDisabledWithNothingToFind) {
    HWND box = FindText(&fr);
    harness.runUntilIdle();
    // findWhat is still empty here, so the button starts disabled; a single typed letter is enough
    // to enable it.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
    SetFocus(GetDlgItem(box, kEdt1));
    harness.type("q");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
    DestroyWindow(box);
}

TEST_F(FindReplaceTest, TypedTextIsCutToTheCallersBuffer) {
    // Four bytes hold three letters and the terminating zero, so "abcdefgh" comes back as "abc".
    // The array is local, so the box is destroyed before it goes out of scope.
    char small[4] = "";
    fr.lpstrFindWhat = small;
    fr.wFindWhatLen = sizeof small;
    HWND box = FindText(&fr);
    harness.runUntilIdle();
    SetFocus(GetDlgItem(box, kEdt1));
    harness.type("abcdefgh");
    press(box, IDOK);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].findWhat, "abc");
    DestroyWindow(box);
}

TEST_F(FindReplaceTest, BadRecordsFailWithTheirErrors) {
    // Each case spoils one field of a good record, so the error can only come from that field.
    // "replace buffer" spoils nothing: the fixture's null replace text is already wrong for
    // ReplaceText. "hook" sets the flag while the hook pointer stays null.
    struct Case {
        const char* what;
        void (*spoil)(FINDREPLACE&);
        bool replace;
        DWORD error;
    } cases[] = {
        {"size", [](FINDREPLACE& f) { f.lStructSize = 12; }, false, CDERR_STRUCTSIZE},
        {"owner", [](FINDREPLACE& f) { f.hwndOwner = 0x7777; }, false, CDERR_DIALOGFAILURE},
        {"find length", [](FINDREPLACE& f) { f.wFindWhatLen = 0; }, false, FRERR_BUFFERLENGTHZERO},
        {"find buffer", [](FINDREPLACE& f) { f.lpstrFindWhat = nullptr; }, false,
         FRERR_BUFFERLENGTHZERO},
        {"replace buffer", [](FINDREPLACE&) {}, true, FRERR_BUFFERLENGTHZERO},
        {"hook", [](FINDREPLACE& f) { f.Flags |= FR_ENABLEHOOK; }, false, CDERR_NOHOOK},
    };
    for (const Case& c : cases) {
        // Spoiling a copy keeps fr good for the next case.
        FINDREPLACE bad = fr;
        c.spoil(bad);
        EXPECT_EQ(c.replace ? ReplaceText(&bad) : FindText(&bad), 0) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    EXPECT_EQ(FindText(nullptr), 0);
    FINDREPLACE ours = fr;
    ours.lStructSize = sizeof(FINDREPLACE);
    HWND box = FindText(&ours);
    EXPECT_NE(box, 0);
    // A successful call also resets the error that the failures above left behind.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    DestroyWindow(box);
}
