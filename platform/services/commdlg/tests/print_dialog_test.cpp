// The Print and Print Setup dialogs: the printers offered, what comes back in the record,
// and a document printed through the returned DC to a PDF file the user names.
#include "services/commdlg/control_ids.h"
#include <w16testing/pdf_reader.h>

#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/settings.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/kernel.h>
#include <w16/print.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace w16;

namespace {

// Gives each test its own C: drive, documents folder and printer list under a temporary root, so
// results do not depend on the machine. PrintDlg is modal: tests register onWait steps before
// calling it, and those steps work the dialog from inside its message loop.
class PrintDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's in place, so the pattern must be a writable
        // string, and root is taken from it only afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "w16-printdlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Settings s = currentSettings();
        s.driveC = root + "/drive_c";
        overrideSettings(s);
        std::filesystem::create_directories(root + "/drive_c/docs");
        std::filesystem::create_directories(root + "/bin");
        // Printed files are offered in the user's documents folder, not the current one.
        std::filesystem::create_directories(root + "/Documents");
        // The value is copied because setenv may invalidate the pointer from getenv. An empty
        // string records that the variable was unset, and TearDown then removes it.
        oldDocuments = std::getenv("XDG_DOCUMENTS_DIR") ? std::getenv("XDG_DOCUMENTS_DIR") : "";
        setenv("XDG_DOCUMENTS_DIR", (root + "/Documents").c_str(), 1);
        ASSERT_TRUE(setCurrentDrive(kDriveC));
        // The current folder differs from the documents folder on purpose, so a file saved in the
        // wrong one can be noticed.
        setCurrentDirectory(DosPath{kDriveC, {"DOCS"}});
        // CUPS's lpstat as this machine would answer it.
        std::ofstream(root + "/bin/lpstat") << "#!/bin/sh\necho office_laser\n";
        // The script must be executable to be run through PATH. The stream above is a temporary,
        // so the file is already written and closed here.
        chmod((root + "/bin/lpstat").c_str(), 0755);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The test's folder goes first, so its lpstat is found before an installed one.
        setenv("PATH", (root + "/bin:" + oldPath).c_str(), 1);
        owner = CreateWindow("STATIC", "ZephEd - README.DOC", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                             0, 640, 480, 0, 0, 0, nullptr);
        // Fields not set here stay zero from the initializer. TearDown relies on that to tell
        // whether a DC or device names were ever returned.
        pd.lStructSize = 52;
        pd.hwndOwner = owner;
        pd.Flags = PD_RETURNDC | PD_COLLATE;
        pd.nCopies = 1;
    }
    // The returned DC and the device names block belong to the caller, so they are released here.
    // remove_all takes an error code so that a failed cleanup does not throw.
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        if (oldDocuments.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", oldDocuments.c_str(), 1);
        if (pd.hDC) DeleteDC(pd.hDC);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // PrintDlg does not return until the dialog closes, so its handle is found as the active
    // window. This holds only inside an onWait step, and while a message box is up it yields that
    // box instead.
    HWND dialog() const { return GetActiveWindow(); }
    std::vector<std::string> printers() const {
        std::vector<std::string> out;
        HWND combo = GetDlgItem(dialog(), kCmb1);
        for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
            char buf[128] = "";
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Only queues the press and release; the dialog's own loop handles them after the step
    // returns.
    void click(WORD id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog(), id), &r);
        h.queuePress((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        h.queueRelease((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // CB_SETCURSEL changes the selection without notifying the parent, so CBN_SELCHANGE is sent by
    // hand, as a user's choice would do. The control handle and the code share lParam.
    void choose(WORD combo, int index) {
        SendDlgItemMessage(dialog(), combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(dialog(), WM_COMMAND, combo,
                    MAKELPARAM(GetDlgItem(dialog(), combo), CBN_SELCHANGE));
    }
    // DEVNAMES holds offsets counted from the start of its block: 0 picks the driver, 1 the
    // device, anything else the output. The string is copied before the block is unlocked, since
    // the pointer is not to be used after that.
    std::string devName(int which) const {
        auto* bytes = static_cast<const char*>(GlobalLock(pd.hDevNames));
        DEVNAMES names;
        std::memcpy(&names, bytes, sizeof names);
        WORD offset = which == 0   ? names.wDriverOffset
                      : which == 1 ? names.wDeviceOffset
                                   : names.wOutputOffset;
        std::string s = bytes + offset;
        GlobalUnlock(pd.hDevNames);
        return s;
    }

    w16testing::Harness h;
    std::string root, oldPath, oldDocuments;
    HWND owner = 0;
    PRINTDLG pd{};
};

} // namespace

TEST_F(PrintDialogTest, OffersThePdfPrinterAndTheHostQueues) {
    h.onWait([&] {
        char caption[32];
        GetWindowText(dialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Print");
        // The PDF printer is at index 0 and the queue named by lpstat at index 1, which is why
        // choose(kCmb1, 1) picks office_laser.
        EXPECT_EQ(printers(), (std::vector<std::string>{"PDF file", "office_laser"}));
        EXPECT_EQ(IsDlgButtonChecked(dialog(), kChx2), BST_CHECKED)
            << "PD_COLLATE shows as checked";
        if (const char* shots = std::getenv("W16_COMMDLG_SHOTS"))
            h.saveScreenshot(std::string(shots) + "/print_dialog.png", false);
        choose(kCmb1, 1);
        SetDlgItemText(dialog(), kEdt3, "2");
        click(kChx2); // collation off
    });
    // Enter waits for a separate step, so the queued click on the check box is handled before the
    // dialog is accepted.
    h.onWait([&] { h.queueKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.nCopies, 2u);
    // SetUp asked for collation, so a clear bit shows that the dialog writes the user's choice
    // back.
    EXPECT_EQ(pd.Flags & PD_COLLATE, 0u);
    EXPECT_EQ(pd.Flags & PD_PRINTTOFILE, 0u);
    ASSERT_NE(pd.hDC, 0);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
    EXPECT_EQ(devName(1), "office_laser");
    EXPECT_EQ(devName(2), "office_laser");
}

TEST_F(PrintDialogTest, CancelReturnsFalseWithoutError) {
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    EXPECT_FALSE(PrintDlg(&pd));
    // Zero is what separates a cancelled dialog from a failed one, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, 0);
}

TEST_F(PrintDialogTest, BadCopiesAreRefusedWithAMessage) {
    int boxes = 0;
    h.onWait([&] {
        SetDlgItemText(dialog(), kEdt3, "0");
        h.queueKey(VK_RETURN);
    });
    h.onWait([&] {
        // The message box is the active window now and has no kEdt3, so the lookup gives 0 and the
        // comparison adds 1. Had the print dialog still been in front, it would add nothing. Enter
        // then dismisses the message.
        boxes += GetDlgItem(dialog(), kEdt3) == 0;
        h.queueKey(VK_RETURN);
    });
    // The dialog has stayed open after the refusal and accepts a corrected number.
    h.onWait([&] {
        SetDlgItemText(dialog(), kEdt3, "3");
        click(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(pd.nCopies, 3u);
    EXPECT_EQ(pd.Flags & PD_COLLATE, PD_COLLATE);
}

TEST_F(PrintDialogTest, PrintSetupChoosesThePaper) {
    pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
    h.onWait([&] {
        char caption[32];
        GetWindowText(dialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Print Setup");
        choose(kCmb2, 1); // A4
        h.queueKey(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    // A4 is 210 mm wide: 210 / 25.4 * 300 dots per inch is 2480.3, cut to 2480.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 2480);
    EXPECT_EQ(devName(1), "PDF file");
}

TEST_F(PrintDialogTest, ThePdfPrinterAsksForTheFileNamedAfterTheDocument) {
    h.onWait([&] { h.queueKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(devName(1), "PDF file");
    std::string offered;
    // The file name is asked for during STARTDOC, not in PrintDlg, so this step must be registered
    // before the Escape call. It fills offered by reference.
    h.onWait([&] {
        char buf[80] = "";
        GetDlgItemText(dialog(), kEdt1, buf, sizeof buf);
        offered = buf;
        h.queueKey(VK_RETURN);
    });
    char name[40];
    GetWindowText(owner, name, sizeof name);
    ASSERT_GT(Escape(pd.hDC, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
    // The program's part of the caption is dropped, the extension replaced and the all-capital
    // name put in lower case: "ZephEd - README.DOC" gives "readme.pdf".
    EXPECT_EQ(offered, "readme.pdf");
    TextOut(pd.hDC, 0, 0, "Hello", 5);
    EXPECT_GT(Escape(pd.hDC, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
    std::string why;
    EXPECT_FALSE(std::filesystem::exists(root + "/drive_c/docs/readme.pdf"))
        << "not in the current (the program's) folder";
    auto pdf = ReadPdf(ReadHostFile(root + "/Documents/readme.pdf"), &why);
    ASSERT_TRUE(pdf) << why;
    // One NEWFRAME was sent, so the file has one page.
    EXPECT_EQ(pdf->count, 1);
}

TEST_F(PrintDialogTest, PrintToFileKeepsAHostPrintersOutput) {
    h.onWait([&] {
        choose(kCmb1, 1);
        click(kChx1);
    });
    h.onWait([&] { h.queueKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.Flags & PD_PRINTTOFILE, PD_PRINTTOFILE);
    // The port reads FILE: instead of the queue name, while the printer stays the chosen one.
    EXPECT_EQ(devName(2), "FILE:");
    h.onWait([&] {
        HWND edit = GetDlgItem(dialog(), kEdt1);
        SetFocus(edit);
        // Selecting everything lets the typed name replace the one offered. It has no folder, so
        // the file lands in the documents folder.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        h.type("laser.pdf");
        h.queueKey(VK_RETURN);
    });
    ASSERT_GT(Escape(pd.hDC, STARTDOC, 6, "Report", nullptr), 0);
    EXPECT_GT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/Documents/laser.pdf"));
}

TEST_F(PrintDialogTest, ReturnDefaultAndBadRecords) {
    // PD_RETURNDEFAULT answers without showing a dialog, so no onWait step is registered.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(devName(1), "PDF file");
    // The copy carries the same handles as pd; only pd's are released, in TearDown.
    PRINTDLG bad = pd;
    bad.lStructSize = 40;
    EXPECT_FALSE(PrintDlg(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    bad = pd;
    bad.Flags = PD_ENABLEPRINTHOOK;
    bad.lpfnPrintHook = nullptr;
    EXPECT_FALSE(PrintDlg(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
    EXPECT_FALSE(PrintDlg(nullptr));
}

// A program that cannot print a selection or a page range says so, and the box then shows
// those choices disabled.
TEST_F(PrintDialogTest, RangesTheProgramDoesNotHandleAreDisabled) {
    constexpr WORD kPages = 0x0422;
    // The two page number fields have no column of their own, since they must follow the pages
    // button: PD_NOPAGENUMS disables all three and leaves the selection button enabled.
    struct Case {
        DWORD flags;
        bool selection, pages;
    } cases[] = {
        {0, true, true},
        {PD_NOSELECTION, false, true},
        {PD_NOPAGENUMS, true, false},
        {PD_NOSELECTION | PD_NOPAGENUMS, false, false},
    };
    for (const Case& c : cases) {
        pd.Flags = PD_RETURNDC | c.flags;
        bool selection = false, pages = false, from = false, to = false;
        // The states are read while the dialog is up, because its controls are gone once PrintDlg
        // returns. Escape ends each pass, so PrintDlg is expected to be FALSE.
        h.onWait([&] {
            selection = IsWindowEnabled(GetDlgItem(dialog(), kRad2));
            pages = IsWindowEnabled(GetDlgItem(dialog(), kPages));
            from = IsWindowEnabled(GetDlgItem(dialog(), kEdt1));
            to = IsWindowEnabled(GetDlgItem(dialog(), kEdt2));
            h.queueKey(VK_ESCAPE);
        });
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_EQ(selection, c.selection) << c.flags;
        EXPECT_EQ(pages, c.pages) << c.flags;
        EXPECT_EQ(from, c.pages) << c.flags;
        EXPECT_EQ(to, c.pages) << c.flags;
    }
}

// The PDF file is offered under the document's own name, long and with blanks.
TEST_F(PrintDialogTest, ThePdfFileTakesTheDocumentsLongName) {
    SetWindowText(owner, "ZephEd - My Long Notes.txt");
    h.onWait([&] { h.queueKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlg(&pd));
    std::string offered;
    h.onWait([&] {
        char buf[80] = "";
        GetDlgItemText(dialog(), kEdt1, buf, sizeof buf);
        offered = buf;
        h.queueKey(VK_RETURN);
    });
    char name[40];
    GetWindowText(owner, name, sizeof name);
    ASSERT_GT(Escape(pd.hDC, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
    // A name in mixed case keeps its capitals and blanks, unlike README.DOC above; only the
    // program's part and the extension change.
    EXPECT_EQ(offered, "My Long Notes.pdf");
    EXPECT_GT(Escape(pd.hDC, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/Documents/My Long Notes.pdf"));
}
