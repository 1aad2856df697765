// Printing from the editor to a PDF file: pages, copies and their order.
#include "zephed.h"

#include <w16/dlgs.h>
#include <w16testing/pdf_reader.h>

#include <gtest/gtest.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The pages of a print as letters: the same letter for the same page content.
std::string Order(const PdfFile& file) {
    std::vector<std::string> seen;
    std::string order;
    for (const PdfPageRead& page : file.pages) {
        std::size_t i = 0;
        while (i < seen.size() && seen[i] != page.content)
            ++i;
        if (i == seen.size()) seen.push_back(page.content);
        order += static_cast<char>('a' + i);
    }
    return order;
}

// Each page's text as pdftotext reads it back; glyph numbers differ between subsets, so
// pages of two prints are compared by what they say.
std::vector<std::string> PageTexts(const std::string& pdf, int pages) {
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
        std::string out;
        std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " '" + pdf + "' -";
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
                out.append(buf, n);
            pclose(p);
        }
        texts.push_back(out);
    }
    return texts;
}

struct PrintCase {
    int copies;
    bool collate;
    int fromPage = 0, toPage = 0; // Pages From..To when set
    int selStart = 0, selEnd = 0; // Selection when not empty
};

class EditorPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("zephed-print-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (const char* keep = std::getenv("ZEPHED_KEEP_PRINT")) {
            std::filesystem::copy_file(dir / "OUT.PDF", keep,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove_all(dir);
    }

    // Prints a document of `lines` numbered lines and returns the PDF that came out.
    std::optional<PdfFile> Print(int lines, PrintCase c, int firstLine = 1) {
        w16testing::Harness h; // a fresh platform for each print
        std::string text;
        for (int i = firstLine; i < firstLine + lines; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        std::string pdf = (dir / "OUT.PDF").string();
        std::filesystem::remove(pdf);
        HWND main = 0;
        h.onWait([&] {
            main = h.findByClass("ZephEd");
            SetWindowText(zephed::Ed().hwndEdit, text.c_str());
            SendMessage(zephed::Ed().hwndEdit, EM_SETSEL, 0, MAKELPARAM(c.selStart, c.selEnd));
            PostMessage(main, WM_COMMAND, IDM_PRINT, 0);
        });
        h.onWait([&] { // the Print dialog: the PDF printer is the first one offered
            HWND dlg = GetActiveWindow();
            selectionOffered = IsWindowEnabled(GetDlgItem(dlg, rad2)) != FALSE;
            if (c.fromPage) {
                CheckRadioButton(dlg, rad1, 0x0422, 0x0422); // Pages
                SetDlgItemInt(dlg, edt1, static_cast<UINT>(c.fromPage), FALSE);
                SetDlgItemInt(dlg, edt2, static_cast<UINT>(c.toPage), FALSE);
            } else if (c.selStart != c.selEnd) {
                CheckRadioButton(dlg, rad1, 0x0422, rad2); // Selection
            }
            SetDlgItemInt(dlg, edt3, static_cast<UINT>(c.copies), FALSE);
            CheckDlgButton(dlg, chx2, c.collate ? 1 : 0);
            h.queueKey(VK_RETURN);
        });
        h.onWait([&] { // the PDF printer asks where the file goes
            SetDlgItemText(GetActiveWindow(), edt1, w16testing::dosPath(pdf).c_str());
            h.queueKey(VK_RETURN);
        });
        // No step is left for the printing: the harness then asks the program to end, which
        // the editor does once the document is printed.
        w16testing::ProgramStart start = w16testing::ProgramStart{};
        EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
        std::string why;
        auto file = ReadPdf(ReadHostFile(pdf), &why);
        EXPECT_TRUE(file) << why;
        if (file) texts = PageTexts(pdf, file->count);
        return file;
    }

    std::filesystem::path dir;
    bool selectionOffered = false;
    std::vector<std::string> texts; // of the last print, page by page
};

} // namespace

TEST_F(EditorPrintTest, PagesFollowTheLinesAndCopiesTheirOrder) {
    // How many lines a page holds decides the page count; find it from a one-page print.
    auto one = Print(1, {1, true});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->count, 1);

    auto three = Print(130, {1, true});
    ASSERT_TRUE(three);
    int pages = three->count;
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(three->pages[0].content != three->pages[1].content) << "pages differ";

    auto collated = Print(130, {2, true});
    ASSERT_TRUE(collated);
    ASSERT_EQ(collated->count, 2 * pages);
    EXPECT_EQ(Order(*collated), Order(*three) + Order(*three)) << "collated: 1, 2, 3, 1, 2, 3";

    auto uncollated = Print(130, {2, false});
    ASSERT_TRUE(uncollated);
    ASSERT_EQ(uncollated->count, 2 * pages);
    std::string twice;
    for (char page : Order(*three))
        twice += std::string(2, page);
    EXPECT_EQ(Order(*uncollated), twice) << "uncollated: 1, 1, 2, 2, 3, 3";
}

// What a poppler tool prints for the file.
std::string Tool(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST_F(EditorPrintTest, AHundredAndFiftyLinesComeBackAsTextPageByPage) {
    auto file = Print(150, {1, true});
    ASSERT_TRUE(file);
    ASSERT_GE(file->count, 2);
    const std::string pdf = (dir / "OUT.PDF").string();
    // Every line, in order; each page goes on where the one before it ended.
    int next = 1;
    for (int page = 1; page <= file->count; ++page) {
        std::string text = Tool("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' -");
        int onPage = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            std::size_t start = line.find_first_not_of(" \f");
            if (start == std::string::npos) continue;
            EXPECT_EQ(line.substr(start), "Line " + std::to_string(next)) << "page " << page;
            ++next;
            ++onPage;
        }
        if (page < file->count)
            EXPECT_EQ(onPage, (next - 1) / page) << "full pages hold the same number of lines";
    }
    EXPECT_EQ(next, 151) << "every line printed once";
    std::string fonts = Tool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("+LiberationMono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes yes yes"), std::string::npos) << "embedded subset with Unicode:\n"
                                                            << fonts;
    EXPECT_LT(std::filesystem::file_size(pdf), 30u * 1024 * static_cast<unsigned>(file->count));
}

TEST_F(EditorPrintTest, CancellingThePrintDialogReportsNothing) {
    w16testing::Harness h;
    int beeps = h.beeps();
    h.onWait([&] {
        SetWindowText(zephed::Ed().hwndEdit, "text");
        PostMessage(h.findByClass("ZephEd"), WM_COMMAND, IDM_PRINT, 0);
    });
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    h.onWait([&] {
        EXPECT_EQ(h.beeps(), beeps);
        char status[80];
        GetWindowText(zephed::Ed().hwndStatus, status, sizeof status);
        EXPECT_EQ(std::string(status).find("Could not print"), std::string::npos);
        PostMessage(h.findByClass("ZephEd"), WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    EXPECT_EQ(w16testing::runProgram(&WinMain, start), 0);
}

TEST_F(EditorPrintTest, PagesFromToAndTheSelectionPrintOnlyThat) {
    auto all = Print(130, {1, true});
    ASSERT_TRUE(all);
    ASSERT_GE(all->count, 2);
    const std::vector<std::string> allTexts = texts;
    EXPECT_FALSE(selectionOffered) << "nothing selected: no Selection in the box";

    auto second = Print(130, {1, true, 2, 2});
    ASSERT_TRUE(second);
    ASSERT_EQ(second->count, 1) << "Pages 2 to 2";
    EXPECT_EQ(texts[0], allTexts[1]) << "the second page";

    // Lines 5 to 7 selected print as a document of those three lines does.
    std::string text;
    for (int i = 1; i <= 4; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    int from = static_cast<int>(text.size());
    int to = from + static_cast<int>(std::string("Line 5\r\nLine 6\r\nLine 7").size());
    auto selected = Print(130, {1, true, 0, 0, from, to});
    ASSERT_TRUE(selected);
    const std::vector<std::string> selectedTexts = texts;
    EXPECT_TRUE(selectionOffered);
    auto three = Print(3, {1, true}, 5);
    ASSERT_TRUE(three);
    ASSERT_EQ(selected->count, 1);
    EXPECT_EQ(selectedTexts[0], texts[0]) << "only the selected lines";
    EXPECT_NE(selectedTexts[0].find("Line 7"), std::string::npos);
    EXPECT_EQ(selectedTexts[0].find("Line 8"), std::string::npos);
    EXPECT_NE(selectedTexts[0], allTexts[0]);
}
