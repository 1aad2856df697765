// The edit control under scripts of keys and mouse actions: selection, undo, the
// clipboard, the text limit, the text block, lines, notifications and repainting.
#include "control_test_support.h"

#include <cstring>
#include <functional>

using namespace ctltest;
using w16testing::Ctrl;
using w16testing::Shift;

namespace {

// Drives edit controls with keys, mouse gestures and messages, then checks text, selection,
// notifications and pixels. Many tests get their control from multi() or single(), which also give
// it the focus so that harness keys reach it; others call make() directly. Three groups are tables
// of cases run by one parameterised body: key scripts, text limits and line arithmetic. Positions
// are character offsets in which a CR LF pair counts as two. The parent log gathers notes from
// setup too, so tests that count them often clear it just before the action.
constexpr DWORD kMulti = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_BORDER;

class Edit : public ControlTest {
  protected:
    // Without ES_AUTOHSCROLL in the base style long lines would wrap, and the line numbers and
    // offsets expected by the tests would depend on the width. Extra styles are added to the base,
    // not put in its place.
    HWND multi(const char* text = "", DWORD extra = 0) {
        HWND e = make("EDIT", text, kMulti | extra, 10, 10, 300, 200);
        SetFocus(e);
        h.runUntilIdle();
        return e;
    }
    HWND single(const char* text = "", DWORD extra = 0) {
        HWND e = make("EDIT", text, WS_BORDER | ES_AUTOHSCROLL | extra, 10, 10, 200, 24);
        SetFocus(e);
        h.runUntilIdle();
        return e;
    }
};

// ---------------------------------------------------------------------------- keyboard
struct KeyStep {
    WORD vk;
    unsigned mods;
};
// One script: the caret is placed, the keys are pressed, then the text is typed. A case cannot
// type first and press keys afterwards. Equal selStart and selEnd mean a bare caret.
struct KeyCase {
    const char* name;
    const char* text;
    int caret; // EM_SETSEL caret, caret before the keys
    std::vector<KeyStep> keys;
    const char* typed; // typed after the keys (may be empty)
    const char* expectText;
    int selStart, selEnd;
};

class EditKeys : public Edit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, ScriptGivesTextAndSelection) {
    const KeyCase& c = GetParam();
    HWND e = multi(c.text);
    setSel(e, c.caret, c.caret);
    for (const KeyStep& k : c.keys)
        h.key(k.vk, k.mods);
    // An empty string means the script consists of keys only.
    if (*c.typed) h.type(c.typed);
    EXPECT_EQ(textOf(e), c.expectText);
    EXPECT_EQ(selOf(e), std::make_pair(c.selStart, c.selEnd));
}

// In DownKeepsColumn the lines start at 0, 8 and 12. Column 4 does not exist in "xy", yet the
// second Down lands on 12 + 4 = 16, so the column is remembered across the short line. In
// HomeEndOfLine the caret starts at 6 in "two", Home takes it to 5 and Shift+End extends to 8.
// CtrlRightByWord stops at word starts, 6 and then 11.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EditKeys,
    ::testing::Values(
        KeyCase{"TypeAtEnd", "abc", 3, {}, "de", "abcde", 5, 5},
        KeyCase{"ShiftLeftSelectsBack",
                "hello",
                5,
                {{VK_LEFT, Shift}, {VK_LEFT, Shift}},
                "",
                "hello",
                3,
                5},
        KeyCase{"TypingReplacesSelection",
                "hello",
                5,
                {{VK_LEFT, Shift}, {VK_LEFT, Shift}},
                "P",
                "helP",
                4,
                4},
        KeyCase{"BackspaceJoinsLines", "ab\r\ncd", 4, {{VK_BACK, 0}}, "", "abcd", 2, 2},
        KeyCase{"DeleteRemovesLineBreakWhole", "ab\r\ncd", 2, {{VK_DELETE, 0}}, "", "abcd", 2, 2},
        KeyCase{"RightStepsOverLineBreak", "ab\r\ncd", 2, {{VK_RIGHT, 0}}, "", "ab\r\ncd", 4, 4},
        KeyCase{"EnterInsertsCrLf", "abcd", 2, {{VK_RETURN, 0}}, "", "ab\r\ncd", 4, 4},
        KeyCase{"TabInsertedInMultiLine", "ab", 1, {{VK_TAB, 0}}, "", "a\tb", 2, 2},
        KeyCase{"HomeEndOfLine",
                "one\r\ntwo",
                6,
                {{VK_HOME, 0}, {VK_END, Shift}},
                "",
                "one\r\ntwo",
                5,
                8},
        KeyCase{"CtrlHomeEndWholeText",
                "one\r\ntwo",
                6,
                {{VK_HOME, Ctrl}, {VK_END, Ctrl | Shift}},
                "",
                "one\r\ntwo",
                0,
                8},
        KeyCase{"CtrlRightByWord",
                "alpha beta gamma",
                0,
                {{VK_RIGHT, Ctrl}, {VK_RIGHT, Ctrl}},
                "",
                "alpha beta gamma",
                11,
                11},
        KeyCase{"CtrlLeftByWord",
                "alpha beta gamma",
                16,
                {{VK_LEFT, Ctrl | Shift}},
                "",
                "alpha beta gamma",
                11,
                16},
        KeyCase{"DownKeepsColumn",
                "abcdef\r\nxy\r\nabcdef",
                4,
                {{VK_DOWN, 0}, {VK_DOWN, 0}},
                "",
                "abcdef\r\nxy\r\nabcdef",
                16,
                16},
        KeyCase{"UpFromFirstLineStays", "abc\r\ndef", 1, {{VK_UP, 0}}, "", "abc\r\ndef", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, SingleLineTakesNoTabOrEnterAndFoldsCase) {
    HWND e = single("", ES_UPPERCASE);
    // The tab and the Enter leave nothing behind, and the three letters are folded to capitals as
    // they come in.
    h.type("ab\tc\r");
    EXPECT_EQ(textOf(e), "ABC");
    // Text inserted by message obeys the same rules as typing: x is folded to X, and the line
    // break and the y after it are dropped.
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x\r\ny"));
    EXPECT_EQ(textOf(e), "ABCX") << "a single line stops at the first line break";
}

TEST_F(Edit, ReadOnlyRefusesTypingButCopies) {
    HWND e = multi("fixed", ES_READONLY);
    // Selecting still works in a read-only control. The selection also outlives the refused keys,
    // which is why "new" later replaces the whole of "fixed" and is not inserted beside it.
    setSel(e, 0, 5);
    h.type("zz");
    h.key(VK_DELETE);
    EXPECT_EQ(textOf(e), "fixed");
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(parent), "fixed");
    // Read-only is a state that can be lifted on a live control, not only a creation style.
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    h.type("new");
    EXPECT_EQ(textOf(e), "new");
}

// ---------------------------------------------------------------------------- mouse
TEST_F(Edit, MouseDragSelectsAndDoubleClickTakesAWord) {
    HWND e = multi("first second third");
    POINT a{0, 0};
    // Find x positions from the caret: put the caret at a place, read its pixel position.
    auto xOf = [&](int pos) {
        // Reading a pixel position moves the caret and drops the selection, so positions are
        // measured before the gesture under test, or the selection is set again afterwards.
        setSel(e, pos, pos);
        POINT p;
        GetCaretPos(&p);
        return p;
    };
    POINT p6 = xOf(6), p12 = xOf(12);
    // The offsets move the point from the caret's top left corner into the character cell, clear
    // of the boundary and the upper edge of the line.
    a = h.toScreen(e, p6.x + 1, p6.y + 4);
    POINT b = h.toScreen(e, p12.x + 1, p12.y + 4);
    h.drag(a, b);
    // "second" covers offsets 6 to 11, so the selection ends at 12, one past its last letter.
    EXPECT_EQ(selOf(e), std::make_pair(6, 12));
    POINT p15 = xOf(15);
    setSel(e, 2, 2);
    h.runUntilIdle();
    POINT mid = h.toScreen(e, p15.x + 1, p15.y + 4);
    // Time passes so that the press ending the drag cannot count as the first half of the double
    // click.
    h.advance(1000);
    h.doubleClick(mid.x, mid.y);
    // Offset 15 is inside "third", which starts at 13 and ends before 18. There is no space after
    // it to take along.
    EXPECT_EQ(selOf(e), std::make_pair(13, 18)) << "the word under the pointer";
    h.advance(1000);
    // This sets the anchor at 2. The shift-click at b, offset 12, then moves only the other end.
    setSel(e, 2, 2);
    h.keyDown(VK_SHIFT);
    h.click(b.x, b.y);
    h.keyUp(VK_SHIFT);
    EXPECT_EQ(selOf(e), std::make_pair(2, 12)) << "shift-click extends from the anchor";
}

// ---------------------------------------------------------------------------- undo, clipboard
TEST_F(Edit, UndoOfAPasteBringsTheSelectionBackAndRedoes) {
    HWND e = multi("keep THIS");
    putClipboard(parent, "that");
    setSel(e, 5, 9);
    // Setup has already sent focus notes; from here on the counts belong to the paste and the
    // undo.
    parentLog().notes.clear();
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(e), "keep that");
    // Removing "THIS" and inserting "that" is reported as one change, not two.
    EXPECT_EQ(parentLog().count(EN_CHANGE), 1);
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(e), "keep THIS");
    // Undo restores the selection along with the text, so the replaced word is selected again and
    // not merely put back.
    EXPECT_EQ(selOf(e), std::make_pair(5, 9));
    EXPECT_EQ(parentLog().count(EN_CHANGE), 2) << "undo is a change too";
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(textOf(e), "keep that") << "undoing the undo puts the paste back";
    // Emptying the buffer forgets the saved step but leaves the text as it is. A later EM_UNDO
    // then returns false and changes nothing.
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(e), "keep that");
}

// One Undo takes back one action as the user sees it: a typed word, a run of Backspace
// presses; moving the caret ends the run. A second Undo puts it back.
TEST_F(Edit, UndoTakesBackATypedWordAndRedoesIt) {
    // Each action starts from "say " with the caret at 4. The undone text shows where the control
    // drew the border between two undo steps.
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        const char* after;  // the text after the action
        const char* undone; // after one Undo
    } cases[] = {
        {"a typed word", [this](HWND) { h.type("hello"); }, "say hello", "say "},
        {"typing with Enter",
         [this](HWND) {
             // Enter does not end a typing run: one Undo removes the a, the line break and the b
             // together.
             h.type("a");
             h.key(VK_RETURN);
             h.type("b");
         },
         "say a\r\nb", "say "},
        {"a run of Backspace",
         [this](HWND) {
             // Three presses remove the space, the y and the a. One Undo brings all three back.
             for (int i = 0; i < 3; ++i)
                 h.key(VK_BACK);
         },
         "s", "say "},
        {"typing after moving the caret",
         [this](HWND) {
             // The caret goes between a and b, so the c lands there and gives "acb". Moving it
             // began a new step, so Undo takes back the c alone.
             h.type("ab");
             h.key(VK_LEFT);
             h.type("c");
         },
         "say acb", "say ab"},
        {"typing after a paste",
         [this](HWND e) {
             h.type("x");
             // The paste separates the two typed letters. Undo removes only the y and leaves both
             // the x and the pasted text.
             putClipboard(parent, "PASTE");
             SendMessage(e, WM_PASTE, 0, 0);
             h.type("y");
         },
         "say xPASTEy", "say xPASTE"},
    };
    for (const Case& c : cases) {
        // A new control for each case starts with no undo step left from the case before. It is
        // destroyed at the end of the round because the next one takes the same place and id.
        HWND e = multi("say ");
        setSel(e, 4, 4);
        c.act(e);
        EXPECT_EQ(textOf(e), c.after) << c.name;
        SendMessage(e, WM_UNDO, 0, 0);
        EXPECT_EQ(textOf(e), c.undone) << c.name;
        SendMessage(e, WM_UNDO, 0, 0);
        EXPECT_EQ(textOf(e), c.after) << c.name << ": the second Undo puts it back";
        DestroyWindow(e);
    }
}

TEST_F(Edit, CutCopyClearGoThroughTheClipboard) {
    HWND e = multi("one two three");
    setSel(e, 4, 7);
    SendMessage(e, WM_CUT, 0, 0);
    // Only offsets 4 to 6 are cut, so the spaces on both sides stay and stand next to each other.
    EXPECT_EQ(textOf(e), "one  three");
    EXPECT_EQ(clipboardText(parent), "two");
    setSel(e, 0, 3);
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(parent), "one");
    // The selection from the copy is still in place, so clear removes "one" and leaves two spaces
    // and "three", seven characters.
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(e), "  three");
    EXPECT_EQ(clipboardText(parent), "one") << "clear leaves the clipboard alone";
    setSel(e, 7, 7);
    // Shift+Insert pastes at the end. The "one" that appears shows that the copied text survived
    // the clear.
    h.key(VK_INSERT, Shift);
    EXPECT_EQ(textOf(e), "  threeone");
}

// The limit applies to the whole text, not to the inserted part. The room for a paste is the limit
// less the length of start, and maxText tells whether the parent must hear that something was left
// out.
struct LimitCase {
    const char* name;
    const char* start;
    int limit;
    const char* paste;
    const char* expect;
    bool maxText;
};

class EditLimit : public Edit, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(EditLimit, InsertsWhatFitsAndSaysSo) {
    const LimitCase& c = GetParam();
    HWND e = multi(c.start);
    SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    // With no selection nothing is replaced, so the paste frees no room of its own.
    setSel(e, 2, 2);
    putClipboard(parent, c.paste);
    parentLog().notes.clear();
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(e), c.expect);
    EXPECT_EQ(parentLog().count(EN_MAXTEXT), c.maxText ? 1 : 0);
}

// CutMidPaste has room for 7 - 4 = 3 characters, so WXY goes in and Z is lost. NoHalfLineBreak has
// room for two, which would be X and a lone CR; the pair is not split, so only X goes in and the
// text ends at five characters, below its limit of six.
INSTANTIATE_TEST_SUITE_P(
    Limits, EditLimit,
    ::testing::Values(LimitCase{"Fits", "abcd", 10, "XY", "abXYcd", false},
                      LimitCase{"CutMidPaste", "abcd", 7, "WXYZ", "abWXYcd", true},
                      LimitCase{"Full", "abcd", 4, "Q", "abcd", true},
                      LimitCase{"NoHalfLineBreak", "abcd", 6, "X\r\nY", "abXcd", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, TypingPastTheLimitStopsWithMaxText) {
    HWND e = single();
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    h.type("abcde");
    EXPECT_EQ(textOf(e), "abc");
    // Each refused key sends its own note, one for d and one for e.
    EXPECT_EQ(parentLog().count(EN_MAXTEXT), 2);
}

TEST_F(Edit, DefaultLimitsWhenNoneIsSet) {
    HWND m = multi();
    // Ten characters over the default limit. The insertion is cut to 30000 characters, not refused
    // as a whole.
    std::string big(30010, 'x');
    SendMessage(m, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
    EXPECT_EQ(SendMessage(m, WM_GETTEXTLENGTH, 0, 0), 30000);
}

// ---------------------------------------------------------------------------- text block
TEST_F(Edit, GetHandleGivesTheWholeTextInAMoveableBlock) {
    HWND e = multi("start");
    // A new control has its caret at 0, so it is moved to the end before typing.
    setSel(e, 5, 5);
    h.type(" more");
    h.key(VK_RETURN);
    h.type("line");
    HLOCAL block = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    ASSERT_NE(block, 0);
    // "start more" is 10 characters, the line break 2 and "line" 4; with the terminating zero that
    // makes 17 bytes. The block may be larger.
    EXPECT_GE(LocalSize(block), 17u);
    auto* p = static_cast<const char*>(LocalLock(block));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "start more\r\nline");
    LocalUnlock(block);
    // The lock count is back at zero, so the control keeps no lock of its own between messages and
    // the block stays free to move.
    EXPECT_EQ(LocalFlags(block) & LMEM_LOCKCOUNT, 0u);
    // Later edits land in the same block.
    h.type("s");
    // The pointer is fetched again because a moveable block may change its address once it is
    // unlocked, above all when the text grows.
    p = static_cast<const char*>(
        LocalLock(static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0))));
    EXPECT_STREQ(p, "start more\r\nlines");
    LocalUnlock(block);
}

// The control looks through its block only after someone locked it; a program that
// keeps it locked across messages and writes in between is still seen.
TEST_F(Edit, WritesIntoTheHandedOutBlockAreSeenAtTheNextMessage) {
    HWND e = multi("one\r\ntwo\r\nthree");
    auto block = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    auto* p = static_cast<char*>(LocalLock(block));
    // This message makes the control look at the block while it is already locked. The write that
    // follows must still be noticed, although no new lock announces it.
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    p[7] = 0; // "one\r\ntw", written while the block stays locked
    // The zero at offset 7 falls after "one", the line break and "tw", so 3 + 2 + 2 characters
    // remain. The cached line starts must shrink from three to two along with the length.
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    LocalUnlock(block);
    h.type("x");
    // The caret was never moved from 0, so the letter goes in front of the shortened text.
    EXPECT_EQ(textOf(e), "xone\r\ntw");
    p = static_cast<char*>(LocalLock(block)); // locked and unlocked again, written between
    p[0] = 'X';
    LocalUnlock(block);
    EXPECT_EQ(textOf(e), "Xone\r\ntw");
}

TEST_F(Edit, ProgramsThatWriteOrFreeTheBlockLeaveASoundControl) {
    HWND e = multi("one\r\ntwo\r\nthree");
    // The caret is put near the end on purpose: cutting the text to three characters leaves it
    // outside, and it has to be brought back to 3.
    setSel(e, 12, 12);
    auto block = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    auto* p = static_cast<char*>(LocalLock(block));
    p[3] = 0; // cut the text short in place
    LocalUnlock(block);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(textOf(e), "one");
    EXPECT_EQ(selOf(e), std::make_pair(3, 3)) << "the caret comes back inside the text";
    // The control still holds this handle when the block goes away. The next key must not use the
    // old memory; it starts a new text, and "one" is gone with the block.
    LocalFree(block);
    h.type("new");
    EXPECT_EQ(textOf(e), "new") << "a fresh block after the old one was freed";
    EXPECT_NE(SendMessage(e, EM_GETHANDLE, 0, 0), 0);
}

TEST_F(Edit, SetHandleTakesABlockAndStopsAtAZeroByte) {
    HWND e = multi("old");
    // The old handle is fetched before the exchange, because EM_SETHANDLE does not free the block
    // it replaces. Afterwards the caller has to free it.
    HLOCAL old = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    HLOCAL mine = LocalAlloc(LMEM_MOVEABLE, 16);
    auto* p = static_cast<char*>(LocalLock(mine));
    // The literal has 15 characters including the inner zero, and its own terminator is the 16th
    // byte, so the copy fills the requested size exactly. The second line break sits behind the
    // inner zero to show that it adds no line.
    std::memcpy(p, "ab\r\ncd\0hidden\r\n", 16);
    LocalUnlock(mine);
    SendMessage(e, EM_SETHANDLE, mine, 0);
    EXPECT_EQ(textOf(e), "ab\r\ncd");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2) << "nothing after the zero counts";
    EXPECT_EQ(SendMessage(e, EM_GETHANDLE, 0, 0), mine);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // LocalFree returns 0 on success and the handle on failure.
    EXPECT_EQ(LocalFree(old), 0) << "the old block was left to us, alive";
    h.type("Z");
    p = static_cast<char*>(LocalLock(mine));
    // Typing changes the block that was handed in, at caret position 0, and not a private copy of
    // it.
    EXPECT_STREQ(p, "Zab\r\ncd");
    LocalUnlock(mine);
}

// ---------------------------------------------------------------------------- lines
struct LineCase {
    const char* name;
    const char* text;
    int lines;
    int charPos;
    int lineOfChar;
    int lastLineIndex;
    int lastLineLength;
};

class EditLines : public Edit, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EditLines, CountIndexAndLength) {
    const LineCase& c = GetParam();
    HWND e = multi(c.text);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), c.lines);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(c.charPos), 0), c.lineOfChar);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(c.lines - 1), 0), c.lastLineIndex);
    // EM_LINELENGTH takes a character position, not a line number, so the start of the last line
    // is passed.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(c.lastLineIndex), 0),
              c.lastLineLength);
    // Line numbers run from 0 to lines - 1, so the count itself is the first number that must
    // fail.
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(c.lines), 0), -1);
}

INSTANTIATE_TEST_SUITE_P(Texts, EditLines,
                         ::testing::Values(LineCase{"Empty", "", 1, 0, 0, 0, 0},
                                           LineCase{"OneLine", "abc", 1, 2, 0, 0, 3},
                                           LineCase{"FinalCrLf", "ab\r\ncd\r\n", 3, 6, 1, 8, 0},
                                           LineCase{"NoFinalCrLf", "ab\r\ncd", 2, 4, 1, 4, 2},
                                           LineCase{"BareLfIsNoBreak", "ab\ncd", 1, 4, 0, 0, 5},
                                           LineCase{"EmptyLines", "\r\n\r\n", 3, 2, 1, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, LineFromCharMinusOneIsTheCaretLine) {
    HWND e = multi("a\r\nb\r\nc");
    setSel(e, 6, 6);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 6);
}

TEST_F(Edit, GetLineReadsTheSizeFromTheBuffer) {
    HWND e = multi("first\r\nsecond line");
    char buf[32];
    WORD size = 4;
    // The filler makes a write past the given size visible, and also a terminating zero, which
    // EM_GETLINE does not add.
    std::memset(buf, '#', sizeof buf);
    // The first word of the buffer carries its capacity into the call. The copy avoids assuming
    // that a char array is aligned for a WORD.
    std::memcpy(buf, &size, sizeof size);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 4);
    EXPECT_EQ(std::string(buf, 4), "seco");
    EXPECT_EQ(buf[4], '#') << "nothing past the size given";
    size = 30;
    // The size has to be written again because the first call put text over it. Now the line is
    // shorter than the room, and the result is its length, 11.
    std::memcpy(buf, &size, sizeof size);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 11);
    EXPECT_EQ(std::string(buf, 11), "second line");
    // A line that does not exist gives 0 characters.
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 5, reinterpret_cast<LPARAM>(buf)), 0);
}

// ---------------------------------------------------------------------------- notifications
TEST_F(Edit, ChangeFollowsEveryKindOfChange) {
    HWND e = multi();
    parentLog().notes.clear();
    SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set"));
    EXPECT_EQ(parentLog().count(EN_CHANGE), 0) << "a multi-line edit's new document is no change";
    h.type("x");
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("y"));
    SendMessage(e, EM_UNDO, 0, 0);
    // Typing, replacing and undoing give one change each, and each change sends EN_UPDATE as well.
    EXPECT_EQ(parentLog().count(EN_CHANGE), 3);
    EXPECT_EQ(parentLog().count(EN_UPDATE), 3);
    HWND field = make("EDIT", "", WS_BORDER, 10, 250, 100, 24, 5);
    parentLog().notes.clear();
    SetWindowText(field, "12");
    // The order matters too: EN_UPDATE comes before EN_CHANGE.
    EXPECT_EQ(parentLog().codes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}))
        << "a single-line field reports it";
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // The flag was cleared just before, so this shows that setting the text does not raise it
    // again.
    SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("again"));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0)) << "new text is not a modification";
}

// The control is destroyed inside its own SendMessage to the parent. When that call returns, the
// control must notice that its window is gone and stop. Each round picks another notification as
// the moment of destruction.
TEST_F(Edit, AParentMayDestroyTheEditWhileHearingOfAChange) {
    for (WORD code : {EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_VSCROLL}) {
        HWND e = multi("abc");
        // "abc" leaves room for one character under a limit of 4, so the insertion below overflows
        // and sends EN_MAXTEXT. The other rounds have ample room.
        SendMessage(e, EM_LIMITTEXT, code == EN_MAXTEXT ? 4 : 100, 0);
        parentLog().onNote = [code](const Note& n) {
            if (n.code == code) DestroyWindow(n.control);
        };
        setSel(e, 3, 3);
        SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x\r\ny\r\nz"));
        // This raises EN_VSCROLL for the last round. In the rounds before it the window should
        // already be gone, and the message goes to a dead handle.
        SendMessage(e, WM_VSCROLL, SB_BOTTOM, 0);
        h.runUntilIdle();
        EXPECT_FALSE(IsWindow(e)) << code;
        parentLog().onNote = nullptr;
        if (IsWindow(e)) DestroyWindow(e);
    }
}

TEST_F(Edit, FocusNotificationsAndCaret) {
    HWND a = single("a");
    HWND b = make("EDIT", "b", WS_BORDER, 10, 60, 100, 24, 101);
    parentLog().notes.clear();
    // The edit that loses the focus reports first, then the one that gains it; the parent relies
    // on the handles to tell them apart.
    SetFocus(b);
    h.runUntilIdle();
    ASSERT_EQ(parentLog().notes.size(), 2u);
    EXPECT_EQ(parentLog().notes[0].control, a);
    EXPECT_EQ(parentLog().notes[0].code, EN_KILLFOCUS);
    EXPECT_EQ(parentLog().notes[1].control, b);
    EXPECT_EQ(parentLog().notes[1].code, EN_SETFOCUS);
}

// ---------------------------------------------------------------------------- view
TEST_F(Edit, TypingInvalidatesOnlyTheChangedLine) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    HWND e = multi(text.c_str());
    h.runUntilIdle();
    setSel(e, 17, 17); // line 2
    h.runUntilIdle();
    // The message is sent directly and the update rectangle is read at once, before a paint can
    // empty it.
    SendMessage(e, WM_CHAR, 'q', 0);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(e, &u, FALSE));
    TEXTMETRIC tm{};
    HDC dc = GetDC(e);
    // The control was given no font, so its line height is measured with the system font.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &tm);
    ReleaseDC(e, dc);
    EXPECT_EQ(u.bottom - u.top, tm.tmHeight) << "one line";
    EXPECT_EQ(u.top, 2 * tm.tmHeight);
    // Paints the first change away, so that the next rectangle shows the effect of the new line
    // alone.
    h.runUntilIdle();
    SendMessage(e, WM_CHAR, '\r', 0);
    ASSERT_TRUE(GetUpdateRect(e, &u, FALSE));
    RECT c;
    GetClientRect(e, &c);
    EXPECT_EQ(u.top, 2 * tm.tmHeight);
    EXPECT_EQ(u.bottom, c.bottom) << "a new line moves everything below";
}

TEST_F(Edit, CaretStaysInViewAndScrollsWithTheBar) {
    HWND e = multi("", WS_VSCROLL);
    for (int i = 0; i < 40; ++i)
        h.type("row\r");
    int first = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The exact line depends on the font height, so only a lower bound is checked. The scroll bar
    // position must equal the first visible line.
    EXPECT_GT(first, 20);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
    parentLog().notes.clear();
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(parentLog().count(EN_VSCROLL), 1);
    // The low word of lParam is the number of lines to move down, the high word the horizontal
    // amount.
    EXPECT_TRUE(SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(5, 0)));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
    LRESULT r = SendMessage(e, EM_SCROLL, SB_LINEDOWN, 0);
    // EM_SCROLL answers with TRUE in the high word and the number of lines moved in the low word.
    EXPECT_EQ(HIWORD(r), TRUE);
    EXPECT_EQ(LOWORD(r), 1);
    setSel(e, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "EM_SETSEL with wParam 0 scrolls";
}

TEST_F(Edit, HoldingTheButtonBelowKeepsScrolling) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line\r\n";
    HWND e = multi(text.c_str());
    // The edit is 200 pixels high, so y = 260 is below it. The drag goes on there only because the
    // control keeps receiving the mouse.
    POINT in = h.toScreen(e, 1, 5), below = h.toScreen(e, 5, 260);
    h.press(in.x, in.y);
    h.moveTo(below.x, below.y);
    int first = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    // Only time passes here, with no mouse movement, so further scrolling must come from a timer.
    h.advance(500);
    int later = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GE(later, first + 5) << "the timer scrolls on without the pointer moving";
    h.release(below.x, below.y);
    int stopped = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    h.advance(500);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), stopped)
        << "and stops with the release";
    EXPECT_EQ(selOf(e).first, 0);
    // Each line has 6 characters with its break, so 6 * later is the start of the first visible
    // line. The selection must reach beyond it.
    EXPECT_GT(selOf(e).second, 6 * later) << "the selection grew with the scrolling";
}

TEST_F(Edit, ShowsTheTextAndTheSelectionOnScreen) {
    HWND e = multi("MMMM");
    setSel(e, 0, 2);
    h.runUntilIdle();
    POINT p2;
    // The caret is moved to 2 only to learn the x where the selection ends; the selection is then
    // set again.
    setSel(e, 2, 2);
    GetCaretPos(&p2);
    setSel(e, 0, 2);
    SetCaretPos(-100, -100); // keep the caret out of the pixels we read
    h.runUntilIdle();
    bool highlight = false, inkOnWhite = false;
    for (int x = 2; x < p2.x; ++x)
        for (int y = 1; y < 12; ++y)
            if (h.clientPixel(e, x, y) == GetSysColor(COLOR_HIGHLIGHT)) highlight = true;
    // The four letters are equally wide, so the unselected half ends at about twice p2.x. Normal
    // text colour must appear there.
    for (int x = p2.x + 1; x < p2.x * 2; ++x)
        for (int y = 1; y < 14; ++y)
            if (h.clientPixel(e, x, y) == GetSysColor(COLOR_WINDOWTEXT)) inkOnWhite = true;
    EXPECT_TRUE(highlight);
    EXPECT_TRUE(inkOnWhite);
    EXPECT_EQ(h.clientPixel(e, 250, 150), GetSysColor(COLOR_WINDOW));
}

TEST_F(Edit, WithoutAutoHScrollLongLinesWrapAtSpaces) {
    // ES_AUTOHSCROLL is left out, which is what turns wrapping on. multi() cannot be used because
    // its base style includes it.
    HWND e = make("EDIT", "", ES_MULTILINE | WS_BORDER, 10, 10, 120, 200);
    std::string words;
    for (int i = 0; i < 12; ++i)
        words += "word ";
    SetWindowText(e, words.c_str());
    LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2);
    // Every line but the last starts a word.
    for (int l = 1; l < lines; ++l) {
        // EM_LINEINDEX counts wrapped lines like real ones. The index can be used directly in the
        // original string because wrapping inserts nothing.
        auto at = static_cast<std::size_t>(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(l), 0));
        EXPECT_EQ(words.substr(at, 4), "word") << l;
    }
    EXPECT_EQ(textOf(e), words) << "wrapping adds no characters";
    // Resizing alone must break the lines anew; the text is not set again.
    MoveWindow(e, 10, 10, 400, 200, TRUE);
    EXPECT_LT(SendMessage(e, EM_GETLINECOUNT, 0, 0), lines) << "a wider window wraps less";
}

TEST_F(Edit, ADocumentWithBothBarsOnScreen) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Line " + std::to_string(i) + " of a document\twith a tab\r\n";
    HWND e = make("EDIT", text.c_str(), kMulti | WS_VSCROLL | WS_HSCROLL | ES_NOHIDESEL, 10, 10,
                  400, 300);
    setSel(e, 30, 95);
    SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
    h.runUntilIdle();
    EXPECT_TRUE(h.saveScreenshot(std::string(W16_BUILD_DIR) + "/edit_document.png", false));
    RECT w, c;
    GetWindowRect(e, &w);
    GetClientRect(e, &c);
    POINT o{0, 0};
    ClientToScreen(e, &o);
    // The square between the two bars, and the thumb one line down the vertical bar.
    EXPECT_EQ(h.pixel(o.x + c.right + 5, o.y + c.bottom + 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
    // The selection shows across its lines (ES_NOHIDESEL, no focus needed).
    EXPECT_EQ(h.clientPixel(e, 3, 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Edit, SetFontChangesLineHeight) {
    HWND e = multi("a\r\nb\r\nc");
    HFONT big = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SendMessage(e, WM_SETFONT, big, FALSE);
    setSel(e, 6, 6);
    POINT p;
    GetCaretPos(&p);
    // A font height of -30 asks for characters 30 pixels high, so two lines above the caret take
    // at least 60.
    EXPECT_GE(p.y, 2 * 30);
    EXPECT_EQ(SendMessage(e, WM_GETFONT, 0, 0), big);
    // The font still belongs to the test. The control goes first so that the font is not deleted
    // while in use.
    DestroyWindow(e);
    DeleteObject(big);
}

} // namespace
