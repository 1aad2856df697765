// The Open and Save As dialogs driven as a user would: typing names and patterns, double
// clicks in the lists, changing drive and folder, and answering the prompts.
#include "services/commdlg/control_ids.h"
#include "services/commdlg/file_names.h"

#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/settings.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/kernel.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace w16;

namespace {

// Runs the real file dialogs against a small folder tree in a temporary directory that stands in
// for drive C. GetOpenFileName and GetSaveFileName do not return until the box closes, so a test
// first queues its steps with h.onWait and then makes the call; the steps run in turn while the
// dialog or a message box waits for input. Steps read the active window through the fixture's
// helpers and answer with queued keys and clicks. Results come back in the fixture's ofn, file and
// title. The plain tests near the end of the first half call the name and pattern functions
// directly.
constexpr char kFilter[] =
    "All Files (*.*)\0*.*\0Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0";

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "w16-commdlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The other settings are kept; just the host folder behind drive C is moved into the
        // temporary tree.
        Settings s = currentSettings();
        s.driveC = root + "/drive_c";
        overrideSettings(s);
        std::filesystem::create_directories(root + "/drive_c/docs/letters");
        touch("docs/readme.txt");
        touch("docs/notes.asc");
        touch("docs/plan.doc");
        touch("docs/letters/mother.txt");
        ASSERT_TRUE(setCurrentDrive(kDriveC));
        // Tests type names relative to this folder, so one that leaves it and goes on must set it
        // again.
        setCurrentDirectory(DosPath{kDriveC, {"DOCS"}});
        owner = CreateWindow("STATIC", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                             0, 0, 0, nullptr);
        std::memset(&ofn, 0, sizeof ofn);
        // The size the dialogs are expected to accept; BadRecordsFail shows that 70 is refused.
        ofn.lStructSize = 72;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = kFilter;
        // file is both input and output. A second call in the same test therefore starts from the
        // name the first one returned, unless the test writes another.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrDefExt = "txt";
    }
    void TearDown() override {
        // The error_code forms keep a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }
    void touch(const std::string& relative) { std::ofstream(root + "/drive_c/" + relative) << "x"; }

    // This is whatever window is active, which is the message box while one is open. Tests tell
    // the two apart by the file name field kEdt1, which a message box lacks.
    HWND dialog() const { return GetActiveWindow(); }
    // List boxes and combo boxes use different messages of the same shape, so the caller passes
    // the pair to count and to fetch. The text is copied without a length, so entries must fit the
    // 128 characters.
    std::vector<std::string> items(WORD id, UINT count, UINT get) const {
        std::vector<std::string> out;
        HWND list = GetDlgItem(dialog(), id);
        auto n = SendMessage(list, count, 0, 0);
        for (int i = 0; i < n; ++i) {
            char buf[128] = "";
            SendMessage(list, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    std::vector<std::string> files() const { return items(kLst1, LB_GETCOUNT, LB_GETTEXT); }
    std::vector<std::string> dirs() const { return items(kLst2, LB_GETCOUNT, LB_GETTEXT); }
    std::string textOf(WORD id) const {
        char buf[260] = "";
        GetDlgItemText(dialog(), id, buf, sizeof buf);
        return buf;
    }
    // Types into the file name field, replacing what it holds, and presses Enter.
    void typeName(const std::string& name) {
        HWND edit = GetDlgItem(dialog(), kEdt1);
        SetFocus(edit);
        // The 16-bit form packs the start in the low word and the end in the high one; 0 and -1
        // select the whole text, so the typing replaces it.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        h.type(name);
        h.queueKey(VK_RETURN);
    }
    // The text must match the whole entry, including the blanks that indent the folder tree. The
    // click goes to the middle of the item's rectangle, turned from list to screen coordinates.
    void doubleClickItem(WORD id, const std::string& text) {
        HWND list = GetDlgItem(dialog(), id);
        auto index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(text.c_str()));
        // In a helper a failed ASSERT leaves just the helper; the test itself goes on.
        ASSERT_GE(index, 0) << text;
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        POINT p = h.toScreen(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // Queued, so that what the double click opens runs in the dialog's own loop.
        for (int i = 0; i < 2; ++i) {
            h.queuePress(p.x, p.y);
            h.queueRelease(p.x, p.y);
        }
    }
    void choose(WORD combo, int index) {
        // CB_SETCURSEL does not notify the dialog, so the message a user's choice would cause is
        // sent by hand. It is sent, not queued, so a step can check the lists straight after.
        SendDlgItemMessage(dialog(), combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(dialog(), WM_COMMAND, combo,
                    MAKELPARAM(GetDlgItem(dialog(), combo), CBN_SELCHANGE));
    }

    w16testing::Harness h;
    std::string root;
    HWND owner = 0;
    OPENFILENAME ofn{};
    char file[80] = "";
    char title[64] = "";
};

} // namespace

TEST_F(FileDialogTest, TypingANameOpensIt) {
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\docs");
        EXPECT_EQ(files(), (std::vector<std::string>{"notes.asc", "plan.doc", "readme.txt"}));
        EXPECT_EQ(dirs(), (std::vector<std::string>{"c:\\", "  docs", "    letters"}));
        // W16_COMMDLG_SHOTS=DIR keeps a picture of the dialog for a person to look at.
        if (const char* shots = std::getenv("W16_COMMDLG_SHOTS"))
            h.saveScreenshot(std::string(shots) + "/open_dialog.png", false);
        typeName("readme.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\docs\\readme.txt"); // as the host spells it
    EXPECT_STREQ(title, "readme.txt");
    // "C:\docs\" has 8 characters, so the name starts at 8; "readme" puts the dot at 14 and the
    // extension at 15.
    EXPECT_EQ(ofn.nFileOffset, 8u);
    EXPECT_EQ(ofn.nFileExtension, 15u);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    // No step is left over, so the dialog did wait for the one queued.
    EXPECT_EQ(h.pendingSteps(), 0u);
}

TEST_F(FileDialogTest, DoubleClickInTheListOpens) {
    h.onWait([&] { doubleClickItem(kLst1, "notes.asc"); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\docs\\notes.asc");
    // The file ends in .asc while lpstrDefExt is "txt", which sets the flag.
    EXPECT_EQ(ofn.Flags & OFN_EXTENSIONDIFFERENT, OFN_EXTENSIONDIFFERENT);
}

TEST_F(FileDialogTest, OpensAfterChangingFolderAndDrive) {
    const std::string hostDocs = root + "/drive_c/docs";
    h.onWait([&] { doubleClickItem(kLst2, "    letters"); });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\docs\\letters");
        EXPECT_EQ(files(), (std::vector<std::string>{"mother.txt"}));
        // Up to the root through the tree.
        doubleClickItem(kLst2, "c:\\");
    });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\");
        auto drives = items(kCmb2, CB_GETCOUNT, CB_GETLBTEXT);
        EXPECT_EQ(drives, (std::vector<std::string>{"c:", "z:"}));
        choose(kCmb2, 1); // z:
    });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1).substr(0, 2), "z:");
        // Typing a folder goes into it; then a name there.
        typeName(hostToDosPath(hostDocs + "/letters"));
    });
    h.onWait([&] { typeName("mother"); }); // the default extension is added
    ASSERT_TRUE(GetOpenFileName(&ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(title, "mother.txt");
    // The expected path is worked out from the host path, since the folder was reached by a
    // converted one; AsOnHost asks for the names as they are spelled on disk.
    EXPECT_EQ(std::string(file),
              hostToDosPath(hostDocs + "/letters/mother.txt", DosCase::AsOnHost));
}

TEST_F(FileDialogTest, TheFilterComboAndTypedPatternsFilterTheList) {
    h.onWait([&] {
        // The combo counts from 0, so 1 is the text filter, while nFilterIndex counts from 1.
        choose(kCmb1, 1);
        EXPECT_EQ(files(), (std::vector<std::string>{"readme.txt"}));
        EXPECT_EQ(textOf(kEdt1), "*.txt");
        choose(kCmb1, 2);
        EXPECT_EQ(files(), (std::vector<std::string>{"notes.asc"}));
        typeName("*.doc");
    });
    h.onWait([&] {
        EXPECT_EQ(files(), (std::vector<std::string>{"plan.doc"}));
        // A pattern with a folder in front does two things: it enters the folder and filters the
        // list there.
        typeName("letters\\*.*");
    });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\docs\\letters");
        EXPECT_EQ(files(), (std::vector<std::string>{"mother.txt"}));
        h.queueKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Cancel returns FALSE as a failure does, but with error 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    char cwd[80];
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\DOCS") << "Cancel leaves the directory as it was";
}

// One question and its answer. confirmed tells whether the call is to succeed, and title is
// compared just in that case.
struct PromptCase {
    const char* what;
    bool save;
    DWORD flags;
    const char* name;
    char answer; // 'Y' or 'N'
    bool confirmed;
    const char* title; // a new file as typed, an existing one as the host spells it
};

class PromptTest : public FileDialogTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, AnswersDecide) {
    const PromptCase& c = GetParam();
    ofn.Flags = c.flags;
    int asked = 0;
    h.onWait([&] { typeName(c.name); });
    h.onWait([&] {
        char caption[32] = "";
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        // A message box with the dialog's caption, over the dialog.
        asked += std::string(caption) == (c.save ? "Save As" : "Open") &&
                 !GetDlgItem(GetActiveWindow(), kEdt1);
        h.queueKey(static_cast<WORD>(c.answer));
    });
    // After No the dialog stays open and waits again, so it needs an Escape for the call to
    // return. After Yes it has closed and such a step would be left over.
    if (!c.confirmed) h.onWait([&] { h.queueKey(VK_ESCAPE); });
    BOOL r = c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    EXPECT_EQ(asked, 1) << "one question in a message box";
    EXPECT_EQ(r != 0, c.confirmed);
    if (c.confirmed) {
        EXPECT_EQ(std::string(title), c.title);
    }
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptTest,
                         ::testing::Values(PromptCase{"create yes", false, OFN_CREATEPROMPT,
                                                      "NEW.TXT", 'Y', true, "NEW.TXT"},
                                           PromptCase{"create no", false, OFN_CREATEPROMPT,
                                                      "NEW.TXT", 'N', false, ""},
                                           PromptCase{"overwrite yes", true, OFN_OVERWRITEPROMPT,
                                                      "README.TXT", 'Y', true, "readme.txt"},
                                           PromptCase{"overwrite no", true, OFN_OVERWRITEPROMPT,
                                                      "README.TXT", 'N', false, ""}),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores, so
                             // "create yes" becomes "create_yes".
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// With no flags set, a missing file can be opened and an existing one saved over, each with a
// single step and no question.
TEST_F(FileDialogTest, NoPromptWithoutTheFlags) {
    h.onWait([&] { typeName("new.txt"); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    h.onWait([&] { typeName("readme.txt"); });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(h.pendingSteps(), 0u);
}

TEST_F(FileDialogTest, MissingFilesAndPathsAreRefusedWithAMessage) {
    // Each bad name needs two steps, one to type it and one to close the message with Enter. The
    // dialog survives all four refusals and is ended by the Escape.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    int boxes = 0;
    auto answerBox = [&] {
        boxes += GetDlgItem(GetActiveWindow(), kEdt1) == 0;
        h.queueKey(VK_RETURN);
    };
    h.onWait([&] { typeName("absent.txt"); });
    h.onWait(answerBox);
    h.onWait([&] { typeName("q:\\x.txt"); });
    h.onWait(answerBox);
    h.onWait([&] { typeName("nodir\\x.txt"); });
    h.onWait(answerBox);
    // This name is refused because the file is missing; long names as such are accepted, as a
    // later test shows.
    h.onWait([&] { typeName("toolongname.txt"); });
    h.onWait(answerBox);
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(boxes, 4);
}

TEST_F(FileDialogTest, ANameLongerThanTheBufferFailsAsDocumented) {
    std::filesystem::create_directories(root + "/drive_c/docs/deeper/and/deeper/still");
    // With 16 characters the path cannot fit, so the call fails and puts the size needed in the
    // first two bytes.
    char small[16] = "";
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    h.onWait([&] { typeName("deeper\\and\\deeper\\still\\x.txt"); });
    h.onWait([&] { h.queueKey(VK_RETURN); }); // the message box
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need = 0;
    // Copied out because a char array need not be aligned for a WORD.
    std::memcpy(&need, small, sizeof need);
    // The path has 37 characters, which makes 38 with the zero. Just the length counts here, so
    // the capitals don't matter.
    EXPECT_EQ(need, std::strlen("C:\\DOCS\\DEEPER\\AND\\DEEPER\\STILL\\X.TXT") + 1);
}

TEST_F(FileDialogTest, BadRecordsFail) {
    // A fresh copy for each fault keeps the first from hiding the second. No steps are queued,
    // since these calls are to fail before a box opens.
    OPENFILENAME bad = ofn;
    bad.lStructSize = 70;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    bad = ofn;
    bad.nMaxFile = 0;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // Written to the fixture's buffer, which ofn.lpstrFile points to; the bad character is in the
    // starting name, not in one typed.
    std::strcpy(file, "a<b>.txt");
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
    EXPECT_FALSE(GetOpenFileName(nullptr));
}

TEST_F(FileDialogTest, TheDialogOpensWithTheCurrentNameAndItsFolder) {
    std::strcpy(file, "C:\\DOCS\\LETTERS\\MOTHER.TXT");
    ofn.Flags = OFN_NOCHANGEDIR;
    h.onWait([&] {
        // The starting path is split into name and folder, both shown in the case the host uses.
        EXPECT_EQ(textOf(kEdt1), "mother.txt");
        EXPECT_EQ(textOf(kStc1), "c:\\docs\\letters");
        h.queueKey(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\docs\\letters\\mother.txt");
    char cwd[80];
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\DOCS") << "OFN_NOCHANGEDIR";
}

// --- names ---

TEST(FileTitle, NamePartOrTheSizeNeeded) {
    // 0 means the title was copied, -1 that the path has no valid file name, and a positive result
    // is the size the buffer needs, with the zero. "README.TXT" has 10 characters and gives 11;
    // the 22 of "my-long-notes-file.txt" give 23.
    struct Case {
        const char* path;
        WORD size;
        short result;
        const char* title;
    } cases[] = {
        {"C:\\DOCS\\README.TXT", 14, 0, "README.TXT"},
        {"readme.txt", 14, 0, "readme.txt"},
        {"C:NOTES", 14, 0, "NOTES"},
        {"C:\\DOCS\\README.TXT", 5, 11, ""},
        {"C:\\DOCS\\", 14, -1, ""},
        {"C:\\DOCS\\A*.TXT", 14, -1, ""},
        {"C:\\DOCS\\A LONG NAME.TEXT", 20, 0, "A LONG NAME.TEXT"},
        {"Z:\\tmp\\my-long-notes-file.txt", 20, 23, ""},
        {"C:\\DOCS\\A|B", 20, -1, ""},
    };
    for (const Case& c : cases) {
        char buf[24] = "";
        EXPECT_EQ(GetFileTitle(c.path, buf, c.size), c.result) << c.path;
        EXPECT_STREQ(buf, c.title) << c.path;
    }
    EXPECT_EQ(GetFileTitle(nullptr, nullptr, 0), -1);
}

TEST(FilePatterns, DosWildcards) {
    // Case is ignored. "*.*" also takes a name without an extension, but "*" takes nothing else,
    // so READ.ME fails. "?" in front of the dot stands for exactly one character here: A.TXT
    // passes and AB.TXT does not.
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"README.TXT", "*.txt", true}, {"README.TXT", "*.*", true},   {"README", "*.*", true},
        {"README", "*.txt", false},    {"A.TX", "*.txt", false},      {"AB.TXT", "?.TXT", false},
        {"A.TXT", "?.TXT", true},      {"NOTES.ASC", "N*.A?C", true}, {"README", "*", true},
        {"READ.ME", "*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FilePatterns, FilterPairsStopAtTheEnd) {
    auto pairs = parseFilter(kFilter);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].description, "Text Files (*.TXT)");
    EXPECT_EQ(pairs[1].patterns, "*.txt");
    EXPECT_EQ(splitPatterns("*.txt; *.asc"), (std::vector<std::string>{"*.txt", "*.asc"}));
    // A description with no pattern after it makes no pair.
    EXPECT_TRUE(parseFilter("Lonely\0").empty());
    EXPECT_TRUE(parseFilter(nullptr).empty());
}

TEST_F(FileDialogTest, AFolderWithoutReadPermissionIsRefusedWithAMessage) {
    // Root can read a folder whatever its permissions, so the refusal could not be seen.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    std::filesystem::create_directories(root + "/drive_c/docs/secret");
    std::filesystem::permissions(root + "/drive_c/docs/secret", std::filesystem::perms::none);
    int boxes = 0;
    h.onWait([&] { doubleClickItem(kLst2, "    secret"); });
    h.onWait([&] {
        // Counts the message box, known by its missing file name field, before Enter closes it.
        boxes += GetDlgItem(dialog(), kEdt1) == 0;
        h.queueKey(VK_RETURN);
    });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\docs") << "the dialog stays where it was";
        h.queueKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(boxes, 1);
}

TEST_F(FileDialogTest, AFullPathThroughALongHostFolderName) {
    // This folder stands beside drive_c, not inside it.
    const std::string host = root + "/Long-Folder-Name";
    std::filesystem::create_directories(host);
    std::string shown;
    h.onWait([&] { typeName(hostToDosPath(host + "/out.pdf")); });
    // Meant for a failure: if a window still waits after the name, its caption is kept for the
    // test's message and Enter closes it.
    h.onWait([&] {
        char caption[64] = "";
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        shown = caption;
        h.queueKey(VK_RETURN);
    });
    EXPECT_TRUE(GetSaveFileName(&ofn)) << shown;
}

// Names as Linux keeps them: long, with blanks, in their own case, in any folder.
TEST_F(FileDialogTest, LongNamesAndBlanksAreListedAndTaken) {
    touch("docs/my-long-notes-file.txt");
    touch("docs/sp ace.txt");
    // This one is missing from the list expected below: names that start with a dot are not shown.
    touch("docs/.hidden");
    std::filesystem::create_directories(root + "/drive_c/docs/Dir With Spaces");
    touch("docs/Dir With Spaces/Inner File.TXT");
    h.onWait([&] {
        EXPECT_EQ(files(), (std::vector<std::string>{"my-long-notes-file.txt", "notes.asc",
                                                     "plan.doc", "readme.txt", "sp ace.txt"}));
        EXPECT_EQ(dirs(), (std::vector<std::string>{"c:\\", "  docs", "    Dir With Spaces",
                                                    "    letters"}));
        doubleClickItem(kLst2, "    Dir With Spaces");
    });
    h.onWait([&] {
        EXPECT_EQ(textOf(kStc1), "c:\\docs\\Dir With Spaces");
        EXPECT_EQ(files(), (std::vector<std::string>{"Inner File.TXT"}));
        // Typed in lower case, yet the result has the spelling found on disk.
        typeName("inner file.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(file, "C:\\docs\\Dir With Spaces\\Inner File.TXT");
    EXPECT_STREQ(title, "Inner File.TXT");

    // A long starting name is no error, and the box opens on it.
    std::strcpy(file, "C:\\docs\\my-long-notes-file.txt");
    h.onWait([&] {
        EXPECT_EQ(textOf(kEdt1), "my-long-notes-file.txt");
        h.queueKey(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(title, "my-long-notes-file.txt");
}

TEST_F(FileDialogTest, ANewNameKeepsTheCaseItWasTypedIn) {
    // The rows cover a plain name, one that gets the default extension, a relative path with a
    // forward slash and a full host path. Since file keeps the last result and the box opens in
    // its folder, a relative row after the one in letters would start there; the last row is
    // absolute.
    struct Case {
        std::string typed;
        std::string file; // what the program gets
        std::string title;
    } cases[] = {
        {"big.txt", "C:\\docs\\big.txt", "big.txt"},
        {"Mixed Case Notes", "C:\\docs\\Mixed Case Notes.txt", "Mixed Case Notes.txt"},
        {"letters/From Host.md", "C:\\docs\\letters\\From Host.md", "From Host.md"},
        {root + "/drive_c/docs/letters/abs.txt", "C:\\docs\\letters\\abs.txt", "abs.txt"},
    };
    for (const Case& c : cases) {
        h.onWait([&] { typeName(c.typed); });
        ASSERT_TRUE(GetSaveFileName(&ofn)) << c.typed << " " << CommDlgExtendedError();
        EXPECT_EQ(std::string(file), c.file) << c.typed;
        EXPECT_EQ(std::string(title), c.title) << c.typed;
        // The program creates the file under the name it was given.
        W16FILE* out = w16_fopen(file, "wb");
        ASSERT_NE(out, nullptr);
        w16_fclose(out);
        // Dropping the three characters "C:\" and turning the backslashes gives the path under
        // drive_c, checked in its exact case.
        std::string host = c.file.substr(3);
        std::replace(host.begin(), host.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::exists(root + "/drive_c/" + host)) << host;
        // Saving into letters may have moved the current directory, so it is set back for the next
        // row.
        setCurrentDirectory(DosPath{kDriveC, {"DOCS"}});
    }
}

// Host names are UTF-8; the box lists them, and hands them over, in the platform's own
// character set, and a name typed with accents is made in UTF-8.
TEST_F(FileDialogTest, AccentedNamesAreShownAndMadeAsLinuxSpellsThem) {
    // The accented letter is the two bytes C3 A9 in UTF-8 on disk and the single byte E9 in the
    // list.
    touch("docs/Caf\xC3\xA9.txt");
    h.onWait([&] {
        auto listed = files();
        EXPECT_NE(std::find(listed.begin(), listed.end(), "Caf\xE9.txt"), listed.end());
        typeName("caf\xE9.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(title, "Caf\xE9.txt");
    h.onWait([&] {
        // The literal is split because a hex escape takes as many hex digits as follow, and the
        // "e" after \xE9 is one.
        typeName("Cr\xE8me br\xFBl\xE9"
                 "e.txt");
    });
    ASSERT_TRUE(GetSaveFileName(&ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(title, "Cr\xE8me br\xFBl\xE9"
                        "e.txt");
    W16FILE* out = w16_fopen(file, "wb");
    ASSERT_NE(out, nullptr);
    w16_fclose(out);
    // The name was typed in single bytes; on the host each accented letter must be a two-byte
    // UTF-8 sequence, such as E8 turned into C3 A8.
    EXPECT_TRUE(std::filesystem::exists(root + "/drive_c/docs/Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                               "e.txt"));
}
