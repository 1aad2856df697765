// The editor as a user meets it: started with a command line, shown, asked, closed.
#include "zephed.h"

#include <w16/dlgs.h>

#include <gtest/gtest.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Holds up to 511 characters, so tests of large documents compare GetWindowTextLength or the saved
// file instead.
std::string WindowText(HWND hwnd) {
    char text[512];
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The text a message box shows, without its blanks (the box wraps it as it likes).
std::string BoxText(HWND box) {
    // The first call throws away what was drawn earlier; the forced repaint then leaves the box's
    // own texts to collect. Expected strings have to be written without blanks as well.
    w16testing::takeDrawnTexts();
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(box);
    std::string all;
    for (const w16testing::DrawnText& r : w16testing::takeDrawnTexts())
        for (char c : r.text)
            if (c != ' ' && c != '\n') all += c;
    return all;
}

// Types into the edit control as a user would, so it reports the change.
void Type(HWND hwndEdit, const char* text) {
    // The range reaches past the 32000-character limit, so the new text replaces the whole
    // document.
    SendMessage(hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 32767));
    SendMessage(hwndEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

// The Save As box: the name typed into it, then OK.
void AnswerSaveAs(w16testing::Harness& h, const std::string& dosName) {
    // Takes whichever window is active, so it has to run while the box waits. The tests use it for
    // the Open box too, whose name field has the same id.
    HWND box = GetActiveWindow();
    SetDlgItemText(box, edt1, dosName.c_str());
    h.queueKey(VK_RETURN);
}

// Gives a test its own directory and runs the editor's WinMain inside the test process, which is
// why the checks can read the editor's state directly through Ed(). Steps are registered with
// onWait before the program starts and run while it waits for input.
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test programs running side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("zephed-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Dos(const std::string& name) const {
        return w16testing::dosPath((dir / name).string());
    }
    // A DOS path with the name as the host spells it.
    std::string LongDos(const std::string& name) const {
        return w16testing::dosPath((dir / name).string(), true);
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps line breaks and zero bytes as given. The temporary stream closes at
        // the end of the statement, so the file is complete before the editor starts.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        // Reads the bytes untranslated, so comparisons see the exact line breaks and any zero
        // byte. A file that cannot be opened gives an empty string.
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the editor with a command line; `look` runs once it waits, then the editor closes.
    void Run(const std::string& commandLine, std::function<void(HWND)> look) {
        // A look that changes the text has to save it or clear fDirty before it returns; otherwise
        // WM_CLOSE brings up the save prompt, which no step here answers.
        h.onWait([this, look] {
            HWND main = h.findByClass("ZephEd");
            ASSERT_NE(main, 0);
            look(main);
            // Posted rather than sent, so this step has returned before the editor begins to
            // close.
            PostMessage(main, WM_CLOSE, 0, 0);
        });
        w16testing::ProgramStart start = w16testing::ProgramStart{};
        start.commandLine = commandLine;
        EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
    }

    w16testing::Harness h;
    std::filesystem::path dir;
};

} // namespace

TEST_F(EditorTest, OpensTheFileOfItsCommandLine) {
    WriteFile("README.DOC", "First line\r\nSecond line\r\n");
    Run(Dos("README.DOC"), [&](HWND main) {
        // The caption carries the bare file name, although the command line gave the whole path.
        EXPECT_EQ(WindowText(main), "ZephEd - README.DOC");
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "First line\r\nSecond line\r\n");
        // Without macro mode the tool bar has 16 entries; the macro button makes the 17th.
        EXPECT_EQ(SendMessage(zephed::Ed().hwndToolbar, TB_BUTTONCOUNT, 0, 0), 16);
        EXPECT_FALSE(zephed::Ed().fDirty);
    });
}

TEST_F(EditorTest, TheSwitch27TurnsOnMacroModeAndAnyLastWordIsCutOff) {
    // Both tails are cut from the name, but 27 alone adds the macro button. The file is not
    // created, so the editor shows an empty document under that name.
    struct Case {
        std::string tail;
        int buttons;
    } cases[] = {{" 27", 17}, {" 28", 16}};
    for (const Case& c : cases) {
        Run(Dos("LETTER.TXT") + c.tail, [&](HWND main) {
            EXPECT_EQ(WindowText(main), "ZephEd - LETTER.TXT") << c.tail;
            EXPECT_EQ(SendMessage(zephed::Ed().hwndToolbar, TB_BUTTONCOUNT, 0, 0), c.buttons)
                << c.tail;
            EXPECT_EQ(zephed::Ed().fMacroMode, c.buttons == 17);
        });
    }
}

// Names as Linux keeps them: long, with blanks; the shell's one argument is one path.
TEST_F(EditorTest, LongNamesAndBlanksOnTheCommandLine) {
    WriteFile("my-long-notes-file.txt", "long\n");
    WriteFile("sp ace.txt", "blank\n");
    WriteFile("caf\xC3\xA9 cr\xC3\xA8me.txt", "accents\n"); // a UTF-8 name
    // The captions and texts are in the control's 8-bit set: the UTF-8 pair C3 A9 in a file name
    // has to appear as the single byte E9, and a lone LF as CR LF.
    struct Case {
        std::vector<std::string> args; // as the shell passes them
        const char* caption;
        const char* text;
        bool macro;
    } cases[] = {
        {{LongDos("my-long-notes-file.txt")}, "ZephEd - my-long-notes-file.txt", "long\r\n", false},
        {{LongDos("sp ace.txt")}, "ZephEd - sp ace.txt", "blank\r\n", false},
        {{LongDos("sp ace.txt"), "27"}, "ZephEd - sp ace.txt", "blank\r\n", true},
        {{(dir / "sp ace.txt").string(), "27"},
         "ZephEd - sp ace.txt",
         "blank\r\n",
         true}, // a host path
        {{LongDos("") + "\\caf\xC3\xA9 cr\xC3\xA8me.txt"},
         "ZephEd - caf\xE9 cr\xE8me.txt",
         "accents\r\n",
         false},
    };
    for (Case& c : cases) {
        // The pointers lead into the strings of c.args, which therefore have to stay unchanged
        // until the program has ended. The first entry stands for the program's name.
        std::vector<char*> argv{const_cast<char*>("ZEPHED.EXE")};
        for (std::string& a : c.args)
            argv.push_back(a.data());
        // Run takes a finished command line; here the harness builds the start from separate
        // arguments, so the waiting step is registered by hand.
        h.onWait([&] {
            HWND main = h.findByClass("ZephEd");
            EXPECT_EQ(WindowText(main), c.caption) << c.args[0];
            EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), c.text) << c.args[0];
            EXPECT_EQ(zephed::Ed().fMacroMode, c.macro) << c.args[0];
            PostMessage(main, WM_CLOSE, 0, 0);
        });
        w16testing::ProgramStart start =
            w16testing::programStartFromArgs(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
    }
}

// After a long name from the command line, Save As and Open still work, and a name typed
// into them keeps its case and blanks on disk.
TEST_F(EditorTest, SaveAsAndOpenTakeLongNamesWithBlanks) {
    WriteFile("my-long-notes-file.txt", "long\n");
    // Shared by the steps below, which run one per wait in the order they are registered. It is
    // captured by reference and outlives runProgram.
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "saved under a new name");
        // Posted, because a sent command would not return until the box closes, and the step that
        // answers the box could not run.
        PostMessage(main, WM_COMMAND, IDM_SAVEAS, 0);
    });
    // The name has no directory; the final ReadFile expects the new file beside the one opened
    // from the command line.
    h.onWait([&] { AnswerSaveAs(h, "New Notes (copy).txt"); });
    h.onWait([&] {
        EXPECT_EQ(WindowText(main), "ZephEd - New Notes (copy).txt");
        // The save has cleared the change mark, so Open goes straight to its box without a save
        // prompt.
        PostMessage(main, WM_COMMAND, IDM_OPEN, 0);
    });
    h.onWait([&] { AnswerSaveAs(h, "my-long-notes-file.txt"); });
    h.onWait([&] {
        EXPECT_EQ(WindowText(main), "ZephEd - my-long-notes-file.txt");
        // The old file still has its old text: Save As wrote to the new name alone.
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "long\r\n");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    start.commandLine = LongDos("my-long-notes-file.txt");
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
    EXPECT_EQ(ReadFile("New Notes (copy).txt"), "saved under a new name");
}

TEST_F(EditorTest, AMissingFileIsAnEmptyDocumentUnderItsName) {
    Run(Dos("NEW.TXT"), [&](HWND main) {
        EXPECT_EQ(WindowText(main), "ZephEd - NEW.TXT");
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "");
        // An empty document still has one line; the control's line index 0 is shown as 1.
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Line: 1  Total: 1");
    });
    Run("", [&](HWND main) { EXPECT_EQ(WindowText(main), "ZephEd - (untitled)"); });
}

// The limit is on the text the edit control holds, so whatever was saved opens again.
TEST_F(EditorTest, TextsUpToTheLimitSaveAndOpenAgain) {
    // One character below the limit and exactly at it. The file starts one character short and a
    // typed one fills it up.
    for (int n : {31999, 32000}) {
        std::string name = "FITS" + std::to_string(n) + ".TXT";
        WriteFile(name, std::string(static_cast<std::size_t>(n - 1), 'a'));
        Run(Dos(name), [&](HWND main) {
            // A position past the end puts the caret behind the last character.
            SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(32767, 32767));
            // Typed input is subject to the control's text limit, unlike text set by the program,
            // so this also shows that the limit lets the last character in.
            SendMessage(zephed::Ed().hwndEdit, WM_CHAR, 'b', 1);
            // The save command answers 1 when the file was written and 0 when it failed.
            EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 1);
        });
        EXPECT_EQ(ReadFile(name), std::string(static_cast<std::size_t>(n - 1), 'a') + "b");
        // A second start reads the file back, so the limit on opening has to agree with the one on
        // saving.
        Run(Dos(name), [&](HWND main) {
            EXPECT_EQ(WindowText(main), "ZephEd - " + name);
            EXPECT_EQ(GetWindowTextLength(zephed::Ed().hwndEdit), n);
        });
    }
}

// 32,000 characters of three UTF-8 bytes each: a 96,000-byte file, read and saved whole.
TEST_F(EditorTest, AUtf8FileAtTheLimitSavesAndOpensAgain) {
    std::string euros;
    // 31999 signs make 95997 bytes; the one typed below brings the file to 96000. The limit counts
    // characters in the control, not bytes in the file.
    for (int i = 0; i < 31999; ++i)
        euros += "\xE2\x82\xAC";
    WriteFile("euros.txt", euros);
    Run(Dos("euros.txt"), [&](HWND main) {
        HWND edit = zephed::Ed().hwndEdit;
        EXPECT_EQ(GetWindowTextLength(edit), 31999);
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(32767, 32767));
        SendMessage(edit, WM_CHAR, 0x80, 1); // the euro sign, in the 8-bit set
        EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 1);
    });
    // The single byte 80 typed into the control has to come out as three UTF-8 bytes like the
    // others.
    EXPECT_EQ(ReadFile("euros.txt"), euros + "\xE2\x82\xAC");
    Run(Dos("euros.txt"),
        [&](HWND) { EXPECT_EQ(GetWindowTextLength(zephed::Ed().hwndEdit), 32000); });
}

TEST_F(EditorTest, AFileWhoseTextPassesTheLimitIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"BIG.TXT", std::string(32001, 'a')},
        // 21334 bytes, but each LF is a CR LF pair in the control: 32001 characters.
        {"LINES.TXT",
         [] {
             std::string s;
             // 10667 lines of "a" and LF are 21334 bytes; with CR LF each line takes 3 characters,
             // 32001 in all, one over the limit.
             for (int i = 0; i < 10667; ++i)
                 s += "a\n";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        // Keeps the box's title for the check after the run, which fails if the box did not
        // appear.
        std::string seen;
        // The refusal comes as a message box while the window is being made.
        h.onWait([&] {
            HWND box = h.findByClass("#32770MB");
            seen = WindowText(box);
            h.queueKey(VK_RETURN);
        });
        // Run registers its own step after the one above, so it meets the main window once the
        // message box has been answered.
        Run(Dos(c.name), [&](HWND main) {
            // The refused file leaves its name in the caption over an empty document.
            EXPECT_EQ(WindowText(main), std::string("ZephEd - ") + c.name);
            EXPECT_EQ(GetWindowTextLength(zephed::Ed().hwndEdit), 0) << c.name;
        });
        EXPECT_EQ(seen, "ZephEd") << c.name;
    }
}

TEST_F(EditorTest, SavingWritesExactlyTheText) {
    // The explicit length of 4 keeps the zero byte, which a plain literal would lose. Reading has
    // to drop it and saving must not add one.
    WriteFile("NOTE.TXT", std::string("old\0", 4)); // earlier versions ended files with a zero
    Run(Dos("NOTE.TXT"), [&](HWND main) {
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "old");
        Type(zephed::Ed().hwndEdit, "new text");
        EXPECT_TRUE(zephed::Ed().fDirty);
        EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 1);
        EXPECT_FALSE(zephed::Ed().fDirty);
        // The temporary directory can make the path too long for the pane, so the start may be
        // shortened. The last 16 characters, from the backslash to the exclamation mark, have to
        // survive.
        std::string status = WindowText(zephed::Ed().hwndStatus);
        EXPECT_EQ(status.substr(status.size() - 16), "\\NOTE.TXT saved!") << status;
        // The status buffer has 80 bytes including the terminating zero, so the text has at most
        // 79 characters.
        EXPECT_EQ(status.size() < 80, true);
    });
    EXPECT_EQ(ReadFile("NOTE.TXT"), "new text");
}

// A file keeps its character set and line breaks; what is typed is stored in them.
TEST_F(EditorTest, FilesKeepTheirCharacterSetAndLineBreaks) {
    // Pure ASCII files take new characters as UTF-8. A lone E9 before a line break is not valid
    // UTF-8, so those files count as 8-bit and the typed E8 stays one byte.
    struct Case {
        const char* name;
        std::string bytes; // the file
        std::string shown; // the edit control's text
        std::string saved; // the file after typing "\xE8!" (e grave) at the end
    } cases[] = {
        {"utf8-lf.txt", "caf\xC3\xA9 \xE2\x82\xAC\nna\xC3\xAFve\n", "caf\xE9 \x80\r\nna\xEFve\r\n",
         "caf\xC3\xA9 \xE2\x82\xAC\nna\xC3\xAFve\n\xC3\xA8!"},
        {"utf8-crlf.txt", "\xC3\xA9t\xC3\xA9\r\n", "\xE9t\xE9\r\n",
         "\xC3\xA9t\xC3\xA9\r\n\xC3\xA8!"},
        {"ascii-lf.txt", "one\ntwo\n", "one\r\ntwo\r\n", "one\ntwo\n\xC3\xA8!"},
        {"ansi-crlf.txt", "caf\xE9\r\n", "caf\xE9\r\n", "caf\xE9\r\n\xE8!"},
        {"ansi-lf.txt", "caf\xE9\n", "caf\xE9\r\n", "caf\xE9\n\xE8!"},
        // Mostly LF: the one CR stays a character of its line and is written back.
        {"mixed.txt", "a\r\nb\nc\n", "a\r\r\nb\r\nc\r\n", "a\r\nb\nc\n\xC3\xA8!"},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        Run(Dos(c.name), [&](HWND main) {
            HWND edit = zephed::Ed().hwndEdit;
            EXPECT_EQ(WindowText(edit), c.shown) << c.name;
            // The control's line count has to agree with the CR LF pairs. In the mixed case
            // "a\r\r\n" holds one pair, so its text has 3 breaks and 4 lines.
            int breaks = 0;
            for (std::size_t at = c.shown.find("\r\n"); at != std::string::npos;
                 at = c.shown.find("\r\n", at + 2))
                ++breaks;
            EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), breaks + 1) << c.name;
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(32767, 32767));
            // Goes in as keyboard input at the caret, behind the final line break.
            h.type("\xE8!");
            EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 1) << c.name;
        });
        EXPECT_EQ(ReadFile(c.name), c.saved) << c.name;
    }
}

// A character the control cannot hold is shown as '?': the user hears of it when the
// file opens, and a save asks before storing the '?'.
TEST_F(EditorTest, CharactersTheControlCannotHoldAreNeverLostSilently) {
    // The snowman has no place in the 8-bit set, while the accented e has one; just the first may
    // turn into a question mark.
    const std::string bytes = "snow \xE2\x98\x83 and \xC3\xA9\n";
    WriteFile("snow.txt", bytes);
    std::string warning, question;
    HWND main = 0;
    // The warning comes up while the file is being opened, so the first wait belongs to the
    // message box, not to the main window.
    h.onWait([&] {
        warning = BoxText(h.findByClass("#32770MB"));
        h.queueKey(VK_RETURN);
    });
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "snow ? and \xE9\r\n");
        // Posted, since the save now asks in a modal box that the next step answers.
        PostMessage(main, WM_COMMAND, IDM_SAVE, 0);
    });
    h.onWait([&] {
        question = BoxText(h.findByClass("#32770MB"));
        h.queueKey('N');
    });
    h.onWait([&] {
        EXPECT_EQ(ReadFile("snow.txt"), bytes) << "No: the file stays as it was";
        // Answering No does not settle the matter: the second save has to ask again.
        PostMessage(main, WM_COMMAND, IDM_SAVE, 0);
    });
    h.onWait([&] { h.queueKey('Y'); });
    // After the confirmed save the document is unchanged, so closing brings up no prompt and needs
    // no further step.
    h.onWait([&] { PostMessage(main, WM_CLOSE, 0, 0); });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    start.commandLine = Dos("snow.txt");
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
    // BoxText removes the blanks, hence the joined words here and below.
    EXPECT_NE(warning.find("holds1character(s)ZephEdcannotshow"), std::string::npos) << warning;
    EXPECT_NE(question.find("SaveSNOW.TXTanyway?"), std::string::npos) << question;
    // The snowman's three bytes became one question mark, while the accented e is UTF-8 again and
    // the line break a lone LF.
    EXPECT_EQ(ReadFile("snow.txt"), "snow ? and \xC3\xA9\n");
}

TEST_F(EditorTest, AFailedSaveReportsItAndKeepsTheOldFile) {
    WriteFile("KEEP.TXT", "precious");
    // Write permission is taken from the directory, not the file, so no new entry can be created
    // beside KEEP.TXT.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    // The counter is compared with its earlier value, so beeps from before the run do not count.
    int beeps = h.beeps();
    Run(Dos("KEEP.TXT"), [&](HWND main) {
        Type(zephed::Ed().hwndEdit, "changed");
        if (::geteuid() == 0) { // root writes anywhere: make the directory vanish instead
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
            std::filesystem::rename(dir, dir.string() + ".gone");
        }
        EXPECT_EQ(SendMessage(main, WM_COMMAND, IDM_SAVE, 0), 0);
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Could not write file KEEP.TXT");
        // A failed save has to leave the change mark set, or closing would drop the text without a
        // question.
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE; // let it close without asking
    });
    // The directory needs its old name back before the file is checked and TearDown removes it.
    if (std::filesystem::exists(dir.string() + ".gone"))
        std::filesystem::rename(dir.string() + ".gone", dir);
    // Without write permission the directory's contents could not be deleted in TearDown.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_GT(h.beeps(), beeps);
    EXPECT_EQ(ReadFile("KEEP.TXT"), "precious");
}

TEST_F(EditorTest, CutAndCopyFollowTheSelection) {
    WriteFile("SEL.TXT", "some words");
    Run(Dos("SEL.TXT"), [&](HWND main) {
        HWND bar = zephed::Ed().hwndToolbar;
        // An empty selection leaves nothing to cut, so the button has to be off.
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_NULL, 0, 0);
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_CUT, 0), 0);
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 4));
        SendMessage(main, WM_NULL, 0, 0); // any message brings the buttons up to date
        // The answer is the state bit itself rather than 1, hence the comparison with
        // TBSTATE_ENABLED.
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_CUT, 0), TBSTATE_ENABLED);
        EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, IDM_COPY, 0), TBSTATE_ENABLED);
    });
}

TEST_F(EditorTest, TheSavePromptCanKeepTheEditorOpen) {
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "unsaved");
        // Closing with unsaved text opens the prompt; posting lets this step end so that the next
        // one can press its key.
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    h.onWait([&] {
        EXPECT_NE(h.findByClass("#32770MB"), 0) << "the save prompt";
        h.queueKey(VK_ESCAPE); // Cancel
    });
    h.onWait([&] {
        EXPECT_TRUE(IsWindow(main));
        EXPECT_TRUE(zephed::Ed().fDirty);
        // Clears the mark so that the second close goes through without a prompt.
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
}

TEST_F(EditorTest, TipsNameTheButtonUnderTheCursor) {
    Run("", [&](HWND) {
        HWND bar = zephed::Ed().hwndToolbar;
        RECT rc;
        GetWindowRect(bar, &rc);
        // The first button spans x from 8 to 31, so 13 lies on it. Three buttons of 23 pixels end
        // at 77, so 80 lies in the separator. At y = 1 the cursor is above the strip that
        // TipHitTest accepts.
        struct Case {
            int x, y;
            const char* tip; // nullptr: no tip
        } cases[] = {
            {8 + 5, 12, "Open a file"},    // first button
            {8 + 23 * 3 + 3, 12, nullptr}, // the separator after Print
            {8 + 5, 1, nullptr},           // within 2 pixels of the top edge
        };
        for (const Case& c : cases) {
            // No tip shown and no countdown running make the call below look at the cursor at
            // once; after a hit, the next checks would otherwise just count down.
            zephed::Ed().iTipShown = -1;
            zephed::Ed().nTipWait = 0;
            SetCursorPos(rc.left + c.x, rc.top + c.y);
            // Called directly rather than through the timer, so the result does not depend on
            // timing.
            zephed::TipHitTest(0);
            if (c.tip)
                EXPECT_GE(zephed::Ed().iTipShown, 0) << c.x;
            else
                EXPECT_EQ(zephed::Ed().iTipShown, -1) << c.x << "," << c.y;
        }
    });
}

TEST(FindInText, IgnoresTheCaseOfAsciiLettersOnly) {
    // The bracket and brace pair differs by the same amount as a capital and its small letter, so
    // folding by a single bit would match it wrongly. The accented pair C9 and E9 must stay
    // different as well.
    struct Case {
        const char* text;
        const char* pattern;
        int at;
    } cases[] = {
        {"xABCx", "abc", 1},        {"abc", "abcd", -1},       {"", "a", -1},
        {"caf\xc9", "caf\xe9", -1}, {"caf\xe9", "CAF\xe9", 0}, {"aXa", "xA", 1},
        {"[]", "{}", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zephed::FindInText(c.text, c.pattern), c.at) << c.text << " / " << c.pattern;
}

TEST_F(EditorTest, TheFindBoxSelectsMatchesAndCountsThem) {
    int beeps = h.beeps();
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        SetWindowText(ed.hwndEdit, "xABCx abc");
        // The Find command takes its starting position from the selection, so the caret has to be
        // at 0 before the command is sent.
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_COMMAND, IDM_FIND, 0);
        ASSERT_NE(ed.hDlgFind, 0);
        // Stands in for the user: the pattern goes into the buffer the record points to, and the
        // registered message is sent as the box would send it.
        std::strcpy(ed.szFindWhat, "abc");
        ed.frFind.Flags |= FR_FINDNEXT;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(SendMessage(ed.hwndEdit, EM_GETSEL, 0, 0), MAKELRESULT(1, 4));
        EXPECT_EQ(WindowText(ed.hwndStatus), "Found!  Finds: 1");
        // The second search finds 6 to 9; the third finds nothing, because the search does not
        // wrap around. It reports 2 finds and resets the count.
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(WindowText(ed.hwndStatus), "Text not found!  Finds: 2");
        EXPECT_EQ(ed.nFinds, 0);
        // Assigned rather than added, so FR_FINDNEXT is gone and the message means closing alone.
        ed.frFind.Flags = FR_DIALOGTERM;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(ed.hDlgFind, 0);
        ed.fDirty = FALSE;
    });
    EXPECT_GT(h.beeps(), beeps);
}

// The Find box moves off the match it selects, so the match can be seen on the screen.
TEST_F(EditorTest, TheFindBoxMovesOffTheMatchItSelects) {
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        // A fixed size leaves enough room for the box and the searched line to be on the screen
        // together.
        MoveWindow(main, 0, 0, 800, 600, TRUE);
        std::string text;
        // The 11 lines before the match have 13 characters each with their line break, 143 in all.
        // The word starts at 12 in its line and has 6 characters, so it is selected from 155 to
        // 161.
        for (int i = 1; i <= 30; ++i)
            text += (i == 12 ? "here is the needle\r\n" : "just a line\r\n");
        SetWindowText(ed.hwndEdit, text.c_str());
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_COMMAND, IDM_FIND, 0);
        ASSERT_NE(ed.hDlgFind, 0);
        // The box over lines 8 to 16 of the text.
        HDC dc = GetDC(ed.hwndEdit);
        // The line height depends on the control's font, so that font is selected for the
        // measurement and the old one put back.
        HGDIOBJ old = SelectObject(dc, ed.hFont);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(ed.hwndEdit, dc);
        RECT edit;
        GetWindowRect(ed.hwndEdit, &edit);
        // The match is at line index 11, which a box starting 8 line heights down covers before it
        // moves.
        SetWindowPos(ed.hDlgFind, 0, edit.left + 4, edit.top + 8 * tm.tmHeight, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        RECT before;
        GetWindowRect(ed.hDlgFind, &before);
        std::strcpy(ed.szFindWhat, "needle");
        ed.frFind.Flags |= FR_FINDNEXT;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frFind));
        EXPECT_EQ(SendMessage(ed.hwndEdit, EM_GETSEL, 0, 0),
                  MAKELRESULT(12 + 11 * 13, 18 + 11 * 13));
        // The windows are repainted now, since the pixels are read directly afterwards.
        UpdateWindow(main);
        UpdateWindow(ed.hwndEdit);
        UpdateWindow(ed.hDlgFind);
        RECT after;
        GetWindowRect(ed.hDlgFind, &after);
        EXPECT_NE(after.top, before.top) << "the box moved";
        // The selected match shows on the screen in the highlight colour.
        int lit = 0;
        // Reads every second pixel of a row. One highlighted pixel is enough, as a covered match
        // would show none.
        for (int y = edit.top; y < edit.bottom; ++y)
            for (int x = edit.left; x < edit.right; x += 2)
                lit += h.pixel(x, y) == GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_GT(lit, 0);
        DestroyWindow(ed.hDlgFind);
        // Cleared by hand, so a later search command does not take the destroyed window for an
        // open box.
        ed.hDlgFind = 0;
        ed.fDirty = FALSE;
    });
}

TEST_F(EditorTest, ReplaceAllReplacesEachOldMatchOnce) {
    Run("", [&](HWND main) {
        EditorState& ed = zephed::Ed();
        // The position goes 0, 2, 4, 6 while the text grows from 3 to 6 characters. Searching the
        // inserted text again would never come to an end.
        SetWindowText(ed.hwndEdit, "aaa");
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendMessage(main, WM_COMMAND, IDM_REPLACE, 0);
        std::strcpy(ed.szFindWhat, "a");
        std::strcpy(ed.szReplaceWith, "aa");
        ed.frReplace.Flags |= FR_REPLACEALL;
        SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&ed.frReplace));
        EXPECT_EQ(WindowText(ed.hwndEdit), "aaaaaa");
        ed.fDirty = FALSE;
    });
}

TEST_F(EditorTest, AMacroTokenReplacesTheSelectionAndLeavesTheClipboardEmpty) {
    HWND main = 0, box = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        SetWindowText(zephed::Ed().hwndEdit, "Pay by VISA today");
        // Characters 7 to 11 are the word VISA, which the token has to replace without touching
        // the blanks around it.
        SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(7, 11));
        // Posted because the macro dialog is modal and the next step has to work in it.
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
        PostMessage(box, WM_COMMAND, 13, 0); // Card Type
    });
    h.onWait([&] {
        EXPECT_EQ(WindowText(zephed::Ed().hwndEdit), "Pay by `XCT today");
        // The clipboard must hold no text after the token has gone in.
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    // The trailing 27 starts the editor in macro mode; the file itself does not exist.
    start.commandLine = "X.TXT 27";
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
}

TEST_F(EditorTest, SavingAnEmptyUntitledDocumentWritesAnEmptyFile) {
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        PostMessage(main, WM_COMMAND, IDM_SAVE, 0); // untitled: Save As
    });
    h.onWait([&] { AnswerSaveAs(h, Dos("EMPTY.TXT")); });
    h.onWait([&] {
        // The untitled document takes the name it was saved under, even with no text, and then
        // closes without a prompt.
        EXPECT_EQ(WindowText(main), "ZephEd - EMPTY.TXT");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
    EXPECT_EQ(ReadFile("EMPTY.TXT"), std::string());
}

TEST_F(EditorTest, YesInTheSavePromptThenCancelInSaveAsKeepsTheEditorOpen) {
    HWND main = 0;
    h.onWait([&] {
        main = h.findByClass("ZephEd");
        Type(zephed::Ed().hwndEdit, "unsaved");
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    // The document has no name yet, so Yes leads on to the Save As box instead of writing at once.
    h.onWait([&] { h.queueKey('Y'); });       // Yes: save
    h.onWait([&] { h.queueKey(VK_ESCAPE); }); // the Save As box: Cancel
    h.onWait([&] {
        EXPECT_TRUE(IsWindow(main));
        // Cancelling Save As has to cancel the close as well, with the text still marked as
        // unsaved.
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
}

TEST_F(EditorTest, SaveAsToANameThatCannotBeCreatedKeepsTheNewNameAndTheChange) {
    WriteFile("TAKEN.TXT", "read only");
    // The existing file is made read-only, so replacing it fails even though the user agrees to
    // it.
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
        // The new name is taken before the write is tried and stays after the failure; the change
        // mark stays too, so the text is still known to be unsaved.
        EXPECT_EQ(WindowText(main), "ZephEd - TAKEN.TXT");
        EXPECT_EQ(WindowText(zephed::Ed().hwndStatus), "Could not write file TAKEN.TXT");
        EXPECT_TRUE(zephed::Ed().fDirty);
        zephed::Ed().fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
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
        // With the handle cleared, the searches below run as if no box had been opened.
        ed.hDlgFind = 0;
        std::strcpy(ed.szFindWhat, "gamma");
        // A marker text in the pane: any status message from the failed search would overwrite it.
        SetWindowText(ed.hwndStatus, "before");
        SendMessage(main, WM_COMMAND, IDM_FINDNEXT, 0);
        EXPECT_EQ(WindowText(ed.hwndStatus), "before") << "no match: nothing visible";
        // The earlier miss left the caret at the start, so this search covers the whole text and
        // selects 6 to 10, whatever the case.
        std::strcpy(ed.szFindWhat, "BETA");
        SendMessage(main, WM_COMMAND, IDM_FINDNEXT, 0);
        EXPECT_EQ(SendMessage(ed.hwndEdit, EM_GETSEL, 0, 0), MAKELRESULT(6, 10));
    });
    // Neither the miss nor the hit may beep, unlike a miss reported from the Find box.
    EXPECT_EQ(h.beeps(), beeps);
}
