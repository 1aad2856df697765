// The editor as a user meets it: started with a command line, shown, asked, closed.
#include "zephed.h"

#include "kernel/dos_paths.h"
#include "kernel/module_program.h"
#include "services/commdlg/control_ids.h"

#include <gtest/gtest.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Runs the whole editor through WinMain on a test platform and checks window texts, the shared
// state behind Ed(), and the files left on disk. Steps are queued with h.onWait before the program
// starts, and are taken one at a time, in order, whenever it waits for input. Tests with a single
// step use Run, which closes the editor afterwards; those that go through dialogs queue their own
// steps and must post WM_CLOSE themselves. A step that leaves fDirty set would meet the save
// prompt on closing, so many clear it first.
std::string WindowText(HWND hwnd) {
    char text[512];
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Types into the edit control as a user would, so it reports the change.
void Type(HWND hwndEdit, const char* text) {
    // Selects from 0 to 32767, beyond the 32000 bytes a document may have, so the new text
    // replaces all of the old.
    SendMessage(hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 32767));
    SendMessage(hwndEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and the tests of one run out of
        // each other's files.
        dir = std::filesystem::temp_directory_path() / ("zephed-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Dos(const std::string& name) const { return w16::HostToDosPath((dir / name).string()); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps "\r\n" and zero bytes as given; ReadFile relies on the same to show
        // exactly what the editor wrote.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the editor with a command line; `look` runs once it waits, then the editor closes.
    void Run(const std::string& commandLine, std::function<void(HWND)> look) {
        h.onWait([this, look] {
            HWND main = h.findByClass("ZephEd");
            // A failed ASSERT leaves just this lambda, so the close below is not posted then.
            ASSERT_NE(main, 0);
            look(main);
            // Posted, not sent: the close is handled after this step has returned. `look` must
            // leave the document unchanged or clear fDirty, or the save prompt appears with no
            // step to answer it.
            PostMessage(main, WM_CLOSE, 0, 0);
        });
        w16::ProgramStart start = w16::ProgramStartFromProcess();
        start.commandLine = commandLine;
        EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
    }

    w16::testing::Harness h;
    std::filesystem::path dir;
};

} // namespace

TEST_F(EditorTest, OpensTheFileOfItsCommandLine) {
    WriteFile("README.DOC", "First line\r\nSecond line\r\n");
    Run(Dos("README.DOC"), [&](HWND main) {
        EXPECT_EQ(WindowText(main), "ZephEd - README.DOC");
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "First line\r\nSecond line\r\n");
        // The full table has 17 entries; without macro mode the macro button is left out, which
        // gives 16.
        EXPECT_EQ(SendMessage(zephed::Ed().hwndToolbar, TB_BUTTONCOUNT, 0, 0), 16);
        EXPECT_FALSE(zephed::Ed().fDirty);
    });
}

TEST_F(EditorTest, TheSwitch27TurnsOnMacroModeAndAnyLastWordIsCutOff) {
    struct Case {
        // Both words are cut from the file name, but just 27 adds the macro button. The title
        // check shows the first half, the button count the second.
        std::string tail;
        int buttons;
    } cases[] = {{" 27", 17}, {" 28", 16}};
    for (const Case& c : cases) {
        Run(Dos("LETTER.TXT") + c.tail, [&](HWND main) {
            EXPECT_EQ(WindowText(main), "ZephEd - LETTER.TXT") << c.tail;
            EXPECT_EQ(SendMessage(zephed::Ed().hwndToolbar, TB_BUTTONCOUNT, 0, 0), c.buttons) << c.tail;
            EXPECT_EQ(zephed::Ed().fMacroMode, c.buttons == 17);
        });
    }
}

TEST_F(EditorTest, AMissingFileIsAnEmptyDocumentUnderItsName) {
    Run(Dos("NEW.TXT"), [&](HWND main) {
        EXPECT_EQ(WindowText(main), "ZephEd - NEW.TXT");
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "");
        // An empty edit control still counts one line, so the total is 1 and not 0.
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Line: 1  Total: 1");
    });
    Run("", [&](HWND main) { EXPECT_EQ(WindowText(main), "ZephEd - (untitled)"); });
}

TEST_F(EditorTest, LoadsUnder32000BytesAndRefusesMore) {
    // The limit is exclusive: 31999 bytes are the most that load, and 32000, one more, are
    // refused.
    WriteFile("FITS.TXT", std::string(31999, 'a'));
    Run(Dos("FITS.TXT"), [&](HWND) { EXPECT_EQ(GetWindowTextLength(zephed::Ed().hwndEdit), 31999); });

    WriteFile("BIG.TXT", std::string(32000, 'a'));
    std::string seen;
    // The refusal comes as a message box while the window is being made.
    h.onWait([&] {
        HWND box = h.findByClass("#32770MB");
        seen = WindowText(box);
        h.queueKey(VK_RETURN);
    });
    Run(Dos("BIG.TXT"), [&](HWND main) {
        // The refused file still gives the window its name, over an empty text.
        EXPECT_EQ(WindowText(main), "ZephEd - BIG.TXT");
        EXPECT_EQ(GetWindowTextLength(zephed::Ed().hwndEdit), 0);
    });
    EXPECT_EQ(seen, "ZephEd");
}

TEST_F(EditorTest, SavingWritesTheTextAndItsZeroByte) {
    WriteFile("NOTE.TXT", "old");
    Run(Dos("NOTE.TXT"), [&](HWND main) {
        Type(zephed::Ed().hwndEdit, "new text");
        EXPECT_TRUE(zephed::Ed().fDirty);
        EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 1);
        EXPECT_FALSE(zephed::Ed().fDirty);
        std::string status = WindowText(zephed::Ed().hwndStatus);
        // Just the last 16 characters are compared, the length of "\NOTE.TXT saved!", because the
        // path before them depends on the temporary directory and may be shortened to "...".
        EXPECT_EQ(status.substr(status.size() - 16), "\\NOTE.TXT saved!") << status;
        EXPECT_EQ(status.size() < 80, true);
    });
    // The explicit length 9 is 8 letters and the zero byte; without it the string would end before
    // that byte.
    EXPECT_EQ(ReadFile("NOTE.TXT"), std::string("new text\0", 9));
}

TEST_F(EditorTest, AFailedSaveReportsItAndKeepsTheOldFile) {
    WriteFile("KEEP.TXT", "precious");
    // Without write permission on the directory no entry can be created, renamed or removed in it,
    // while KEEP.TXT can still be read and loaded.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    int beeps = h.beeps();
    Run(Dos("KEEP.TXT"), [&](HWND main) {
        Type(zephed::Ed().hwndEdit, "changed");
        if (::geteuid() == 0) { // root writes anywhere: make the directory vanish instead
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
            // Once the directory is renamed the path of the open document leads nowhere, so the
            // save fails for root too.
            std::filesystem::rename(dir, dir.string() + ".gone");
        }
        EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 0);
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Could not write file KEEP.TXT");
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE; // let it close without asking
    });
    // The directory gets its name and permissions back before the file is read and before
    // TearDown, which could not remove the contents of a read-only directory.
    if (std::filesystem::exists(dir.string() + ".gone")) std::filesystem::rename(dir.string() + ".gone", dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_GT(h.beeps(), beeps);
    EXPECT_EQ(ReadFile("KEEP.TXT"), "precious");
}

TEST_F(EditorTest, CutAndCopyFollowTheSelection) {
    WriteFile("SEL.TXT", "some words");
    Run(Dos("SEL.TXT"), [&](HWND main) {
        HWND bar = zephed::Ed().hwndToolbar;
        // Start and end are equal, so nothing is selected and Cut must be disabled.
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_NULL, 0, 0);
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_CUT, 0), 0);
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 4));
        SendMessage(main, WM_NULL, 0, 0); // any message brings the buttons up to date
        // TB_ISBUTTONENABLED answers with the state bit itself, so the comparison is with
        // TBSTATE_ENABLED and not with 1.
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_CUT, 0), TBSTATE_ENABLED);
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_COPY, 0), TBSTATE_ENABLED);
    });
}

TEST_F(EditorTest, TheSavePromptCanKeepTheEditorOpen) {
    HWND main = 0;
    // Three steps: change the text and ask to close, answer the prompt with Cancel, then find the
    // window still there. Run would not do, as it closes the editor after its one step.
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "unsaved");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    h.onWait([&] {
        EXPECT_NE(h.findByClass("#32770MB"), 0) << "the save prompt";
        h.queueKey(VK_ESCAPE); // Cancel
    });
    h.onWait([&] {
        EXPECT_TRUE(IsWindow(main));
        EXPECT_TRUE(zephed::Ed().fDirty);
        // Without this the second close would bring the prompt up again.
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
}

TEST_F(EditorTest, TipsNameTheButtonUnderTheCursor) {
    Run("", [&](HWND) {
        HWND bar = zephed::Ed().hwndToolbar;
        RECT rc;
        GetWindowRect(bar, &rc);
        // Offsets from the bar's corner. Spans start at 8 and a button is 23 wide, so the first
        // covers 8 to 31, and the separator, fourth in the table, starts at 8 + 69 = 77; x = 80
        // falls in it.
        struct Case {
            int x, y;
            const char* tip; // nullptr: no tip
        } cases[] = {
            {8 + 5, 12, "Open a file"},   // first button
            {8 + 23 * 3 + 3, 12, nullptr}, // the separator after Print
            {8 + 5, 1, nullptr},          // within 2 pixels of the top edge
        };
        for (const Case& c : cases) {
            // Each case starts fresh: a hit sets nTipWait to 4, and with that left over the next
            // TipHitTest would just count down and return.
            zephed::Ed().iTipShown = -1;
            zephed::Ed().nTipWait = 0;
            SetCursorPos(rc.left + c.x, rc.top + c.y);
            zephed::TipHitTest(0);
            // The tip is painted over an emptied pane and is not its window text, so the check
            // goes by iTipShown.
            if (c.tip) EXPECT_GE(zephed::Ed().iTipShown, 0) << c.x;
            else EXPECT_EQ(zephed::Ed().iTipShown, -1) << c.x << "," << c.y;
        }
    });
}

// The pairs mark the edges: a pattern longer than the text, an empty text, and the bytes 0xC9 and
// 0xE9, which must not match each other. "[]" and "{}" differ by 0x20 just as letter cases do, so
// folding by clearing that bit would wrongly match them.
TEST(FindInText, IgnoresTheCaseOfAsciiLettersOnly) {
    struct Case {
        const char* text;
        const char* pattern;
        int at;
    } cases[] = {
        {"xABCx", "abc", 1}, {"abc", "abcd", -1}, {"", "a", -1}, {"caf\xc9", "caf\xe9", -1},
        {"caf\xe9", "CAF\xe9", 0}, {"aXa", "xA", 1}, {"[]", "{}", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(zephed::FindInText(c.text, c.pattern), c.at) << c.text << " / " << c.pattern;
}

TEST_F(EditorTest, TheFindBoxSelectsMatchesAndCountsThem) {
    int beeps = h.beeps();
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        SetWindowText(ed.hwndEdit, "xABCx abc");
        // The command takes the end of the selection as its starting position, so this makes the
        // search begin at 0.
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_COMMAND, IDM_FIND, 0);
        ASSERT_NE(ed.hDlgFind, 0);
        // The box's record points at this buffer, so filling it stands for typing into the box;
        // the message sent below stands for its Find Next button.
        std::strcpy(ed.szFindWhat, "abc");
        ed.frFind.Flags |= FR_FINDNEXT;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        // "ABC" lies at 1 to 4 in "xABCx abc", found despite the lower-case pattern.
        EXPECT_EQ(SendMessage(ed.hwndEdit, EM_GETSEL, 0, 0), MAKELRESULT(1, 4));
        EXPECT_EQ(WindowText(ed.hwndStatus), "Found!  Finds: 1");
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        // The second message finds "abc" at 6 to 9 and the third nothing from 9 on, so the miss
        // reports two finds and then clears the count.
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(WindowText(ed.hwndStatus), "Text not found!  Finds: 2");
        EXPECT_EQ(ed.nFinds, 0);
        // Assigned rather than or-ed in, so FR_FINDNEXT is gone and the message just ends the box.
        ed.frFind.Flags = FR_DIALOGTERM;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(ed.hDlgFind, 0);
        ed.fDirty = FALSE;
    });
    EXPECT_GT(h.beeps(), beeps);
}

TEST_F(EditorTest, ReplaceAllReplacesEachOldMatchOnce) {
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        SetWindowText(ed.hwndEdit, "aaa");
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_COMMAND, IDM_REPLACE, 0);
        std::strcpy(ed.szFindWhat, "a");
        std::strcpy(ed.szReplaceWith, "aa");
        ed.frReplace.Flags |= FR_REPLACEALL;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frReplace));
        // Each old "a" becomes two and the search resumes behind them. Were the inserted letters
        // searched as well, the replacing would not end.
        EXPECT_EQ(WindowText(ed.hwndEdit), "aaaaaa");
        ed.fDirty = FALSE;
    });
}

TEST_F(EditorTest, AMacroTokenReplacesTheSelectionAndLeavesTheClipboardEmpty) {
    HWND main = 0, box = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        SetWindowText(zephed::Ed().hwndEdit, "Pay by VISA today");
        // Positions 7 to 11 hold "VISA", the word the token is to replace.
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(7, 11));
        PostMessage(main, WM_COMMAND, IDM_MACRO, 0);
    });
    h.onWait([&] {
        box = h.findByClass("#32770");
        ASSERT_NE(box, 0);
        EXPECT_EQ(WindowText(box), "Macros");
        h.queueKey(VK_ESCAPE); // Escape leaves the dialog open
    });
    h.onWait([&] {
        EXPECT_TRUE(IsWindow(box));
        // Goes to the dialog, where 13 is one of its own ids and not the main window's IDM_SAVEAS.
        PostMessage(box, WM_COMMAND, 13, 0); // Card Type
    });
    h.onWait([&] {
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "Pay by `XCT today");
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    // The 27 turns on macro mode; X.TXT does not exist, so the editor starts with an empty
    // document.
    start.commandLine = "X.TXT 27";
    EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
}

// The Save As box: the name typed into it, then OK.
void AnswerSaveAs(w16::testing::Harness& h, const std::string& dosName) {
    // Called from a waiting step, when the Save As box is the active window.
    HWND box = GetActiveWindow();
    SetDlgItemText(box, w16::kEdt1, dosName.c_str());
    h.queueKey(VK_RETURN);
}

TEST_F(EditorTest, SavingAnEmptyUntitledDocumentWritesOneZeroByte) {
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        PostMessage(main, WM_COMMAND, IDM_SAVE, 0); // untitled: Save As
    });
    h.onWait([&] { AnswerSaveAs(h, Dos("EMPTY.TXT")); });
    h.onWait([&] {
        EXPECT_EQ(WindowText(main), "ZephEd - EMPTY.TXT");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
    // Even an empty text is saved with its closing zero byte, so the file has length 1 and not 0.
    EXPECT_EQ(ReadFile("EMPTY.TXT"), std::string(1, '\0'));
}

TEST_F(EditorTest, YesInTheSavePromptThenCancelInSaveAsKeepsTheEditorOpen) {
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "unsaved");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    h.onWait([&] { h.queueKey('Y'); });          // Yes: save
    h.onWait([&] { h.queueKey(VK_ESCAPE); });    // the Save As box: Cancel
    // Cancelling Save As must also call off the close that led to it, or the text would be lost.
    h.onWait([&] {
        EXPECT_TRUE(IsWindow(main));
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
}

TEST_F(EditorTest, SaveAsToANameThatCannotBeCreatedKeepsTheNewNameAndTheChange) {
    WriteFile("TAKEN.TXT", "read only");
    // Here the file itself is read-only while the directory stays writable, unlike the failed save
    // of KEEP.TXT.
    std::filesystem::permissions(dir / "TAKEN.TXT", std::filesystem::perms::owner_read);
    HWND main = 0;
    int beeps = h.beeps();
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "text");
        PostMessage(main, WM_COMMAND, IDM_SAVEAS, 0);
    });
    h.onWait([&] { AnswerSaveAs(h, Dos("TAKEN.TXT")); });
    h.onWait([&] { h.queueKey('Y'); }); // replace the existing file? Yes
    h.onWait([&] {
        // The title takes the new name although nothing was written, and fDirty stays set, so the
        // change still counts as unsaved.
        EXPECT_EQ(WindowText(main), "ZephEd - TAKEN.TXT");
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Could not write file TAKEN.TXT");
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    EXPECT_EQ(w16::RunProgram(&WinMain, start), 0);
    EXPECT_GT(h.beeps(), beeps);
    EXPECT_EQ(ReadFile("TAKEN.TXT"), "read only");
}

TEST_F(EditorTest, F3OpensTheFindBoxOrSearchesQuietly) {
    int beeps = h.beeps();
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        SetWindowText(ed.hwndEdit, "alpha beta");
        SendMessage(main, WM_COMMAND, IDM_FINDNEXT, 0);
        EXPECT_NE(ed.hDlgFind, 0) << "no find-what text yet: the box opens";
        DestroyWindow(ed.hDlgFind);
        // Cleared by hand along with the window; a stale handle would make the editor think a box
        // is open.
        ed.hDlgFind = 0;
        std::strcpy(ed.szFindWhat, "gamma");
        SetWindowText(ed.hwndStatus, "before");
        SendMessage(main, WM_COMMAND, IDM_FINDNEXT, 0);
        // The marker text survives because FindNextMatch changes the status just on a hit and
        // FindAgain reports no miss.
        EXPECT_EQ(WindowText(ed.hwndStatus), "before") << "no match: nothing visible";
        std::strcpy(ed.szFindWhat, "BETA");
        SendMessage(main, WM_COMMAND, IDM_FINDNEXT, 0);
        // "BETA" matches "beta" at 6 to 10 of "alpha beta".
        EXPECT_EQ(SendMessage(ed.hwndEdit, EM_GETSEL, 0, 0), MAKELRESULT(6, 10));
    });
    // Neither the miss nor the hit may beep; in contrast, a miss reported through the box does.
    EXPECT_EQ(h.beeps(), beeps);
}
