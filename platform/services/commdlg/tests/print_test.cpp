// The printer device: pages drawn through GDI, ended with NEWFRAME and written as a PDF
// whose page tree, content and images are read back here, and checked with poppler's
// tools: the text comes back as text, in its font, inside the printable area.
#include "services/commdlg/print/printer_device.h"
#include <w16testing/pdf_reader.h>

#include "kernel/dos_paths.h"

#include <w16/gdi.h>
#include <w16/print.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace w16;

namespace {

// Each test gets its own directory, and the destructor removes it with whatever the test left
// inside. The device is handed DOS paths from dos(), while the checks open the same files through
// host().
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/w16printXXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable, NUL-terminated
        // copy of the pattern rather than the string itself.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        m_path = mkdtemp(buf.data());
    }
    ~ScratchDir() {
        // Errors go into ec, so a cleanup that fails does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& host() const { return m_path; }
    std::string dos(const std::string& name) const { return hostToDosPath(m_path) + "\\" + name; }

  private:
    std::string m_path;
};

// Naming the output file beforehand lets STARTDOC open the document without asking for one.
// PdfPrinterAsksForTheFileAndCancelFails covers the target that has no file.
HDC pdfPrinter(const std::string& dosOutput) {
    PrinterTarget target;
    target.outputFile = dosOutput;
    target.paper = Paper::Letter;
    return createPrinterDC(target);
}

// Prints lines "Line 1" .. "Line N" as the editor does: a fixed number of lines a page,
// copies either collated (the whole document again) or page by page. Returns the last
// escape result (negative on failure).
struct PrintJob {
    // The defaults give three pages: 60, 60 and 10 lines. Several tests print with {} and rely on
    // that count, so changing a default here changes what they must expect.
    int lines = 130;
    int linesPerPage = 60;
    int copies = 1;
    bool collate = true;
};

int printLines(HDC hdc, const PrintJob& job) {
    // The count 8 takes in the terminating NUL of "Listing"; the lp test expects the title to come
    // out without it.
    int r = Escape(hdc, STARTDOC, 8, "Listing", nullptr);
    if (r <= 0) return r;
    // A font whose lines fill the page exactly linesPerPage times, as the editor measures it.
    HFONT font = CreateFont(GetDeviceCaps(hdc, VERTRES) / job.linesPerPage, 0, 0, 0, FW_NORMAL, 0,
                            0, 0, 0, 0, 0, 0, FIXED_PITCH, "Courier New");
    HGDIOBJ oldFont = SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // On Letter, VERTRES is 3150, so the font asked for is 3150 / 60 = 52 pixels high. The check
    // below holds only for a line height of 52: 51 would give 61 lines a page and 53 would give
    // 59.
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES) / lineHeight, job.linesPerPage);
    // Rounds up so that a part-filled last page counts: (130 + 59) / 60 = 3.
    const int pages = (job.lines + job.linesPerPage - 1) / job.linesPerPage;
    // Only one of passes and repeats carries the copy count; the other stays 1. With two copies of
    // three pages, collating prints 1 2 3 1 2 3, and not collating prints 1 1 2 2 3 3.
    const int passes = job.collate ? job.copies : 1;
    const int repeats = job.collate ? 1 : job.copies;
    for (int pass = 0; pass < passes; ++pass) {
        for (int p = 0; p < pages; ++p) {
            for (int c = 0; c < repeats; ++c) {
                for (int l = 0; l < job.linesPerPage && p * job.linesPerPage + l < job.lines; ++l) {
                    std::string text = "Line " + std::to_string(p * job.linesPerPage + l + 1);
                    TextOut(hdc, 0, l * lineHeight, text.c_str(), static_cast<int>(text.size()));
                }
                // A negative result means the job is over, so no further page or ENDDOC is sent.
                // SelectObject returns the font it replaces, so the nested call takes the job's
                // font out of the DC first and then deletes it.
                if ((r = Escape(hdc, NEWFRAME, 0, nullptr, nullptr)) < 0) {
                    DeleteObject(SelectObject(hdc, oldFont));
                    return r;
                }
            }
        }
    }
    // This result goes back to the caller, which is how a job whose pages all went through can
    // still be seen to fail at its end.
    r = Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    DeleteObject(SelectObject(hdc, oldFont));
    return r;
}

// A parse failure is recorded here together with the reader's reason, but EXPECT does not stop the
// test. Callers therefore assert on the returned optional before they dereference it.
std::optional<PdfFile> readBack(const std::string& hostPath) {
    std::string why;
    auto pdf = ReadPdf(ReadHostFile(hostPath), &why);
    EXPECT_TRUE(pdf) << why;
    return pdf;
}

// The standard output of a command (poppler's tools).
std::string run(const std::string& command) {
    std::string out;
    // The exit status is dropped and a failed popen gives an empty string, so callers judge a
    // command by its text. They add 2>&1 so that a tool's error message shows up in the failed
    // check.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The text poppler finds on one page (1-based), or on every page.
std::string pdfText(const std::string& host, int page = 0) {
    // Page 0 stands for the whole document and adds no range; any other number is passed as both
    // first and last page.
    std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return run("pdftotext -layout" + range + " '" + host + "' - 2>&1");
}

// A page drawn by poppler at dpi, as grey pixels.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const {
        // Plain char may be signed. Without the cast a white pixel, 255, could read as -1 and be
        // counted as dark.
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]);
    }
    // Counts pixels below 128 in the half-open rectangle [x0, x1) by [y0, y1), cut to the picture.
    // An empty Grey also yields 0, so a check for "nothing here" means something only once the
    // picture's size is known to be right.
    int dark(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < y1 && y < height; ++y)
            for (int x = std::max(0, x0); x < x1 && x < width; ++x)
                n += at(x, y) < 128;
        return n;
    }
};
// With -singlefile, pdftoppm writes exactly render.pgm, with no page number in the name, so each
// call replaces the picture of the one before. Any failure returns an empty Grey, whose zero width
// fails the size checks in the tests.
Grey renderGrey(const std::string& host, int page, int dpi, const std::string& scratch) {
    std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile -f " +
                      std::to_string(page) + " -l " + std::to_string(page) + " '" + host + "' '" +
                      scratch + "/render'";
    Grey g;
    if (std::system(cmd.c_str()) != 0) return g;
    std::istringstream in(ReadHostFile(scratch + "/render.pgm"));
    std::string magic;
    int max = 0;
    in >> magic >> g.width >> g.height >> max;
    // Exactly one whitespace byte separates the PGM header from the pixels. Reading on with >>
    // could swallow pixel bytes that happen to look like whitespace.
    in.get();
    g.pixels.assign(std::istreambuf_iterator<char>(in), {});
    // A wrong format or a truncated file is turned into the empty picture, so at() is not used on
    // pixels that are not there.
    if (magic != "P5" || g.pixels.size() != static_cast<std::size_t>(g.width) * g.height) g = {};
    return g;
}

// The harness is declared first, so it is built before the scratch directory and destroyed after
// it.
class PrintTest : public ::testing::Test {
  protected:
    w16testing::Harness harness;
    ScratchDir dir;
};

} // namespace

// --- the device as programs see it ---

TEST_F(PrintTest, LetterPageAt300DpiInsideQuarterInchMargins) {
    HDC hdc = pdfPrinter(dir.dos("caps.pdf"));
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    // The printable area: the sheet less a quarter inch (75 pixels) on every side.
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2400);
    // Letter is 8.5 by 11 inches, so at 300 dpi the sheet is 2550 by 3300 pixels. Taking 75 from
    // each side leaves 2400 by 3150.
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3150);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), 2550);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), 3300);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETX), 75);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETY), 75);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    // The sizes in millimetres describe the printable area, not the sheet, and are cut down to
    // whole numbers: 2400 / 300 * 25.4 = 203.2 gives 203, and 3150 / 300 * 25.4 = 266.7 gives 266.
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 203);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), 266);
    POINT size{}, offset{};
    EXPECT_GT(Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    EXPECT_GT(Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(offset.x, 75);
    EXPECT_EQ(offset.y, 75);
    // The printer font is sized for paper: a line printer's 12 points, not screen pixels.
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));
    // Twelve points at 300 dpi are 12 / 72 * 300 = 50 pixels. The range leaves room for the way a
    // particular font measures its cell.
    EXPECT_GE(tm.tmHeight, 45);
    EXPECT_LE(tm.tmHeight, 70);
    // The bounds admit average character widths from 26 pixels (92 columns) to 32 pixels (75
    // columns); 25 would already give 96.
    const int columns = GetDeviceCaps(hdc, HORZRES) / tm.tmAveCharWidth;
    EXPECT_GE(columns, 75);
    EXPECT_LE(columns, 95);
    DeleteDC(hdc);
    // Other devices are not paper.
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
    EXPECT_EQ(GetDeviceCaps(screen, PHYSICALOFFSETX), 0);
    ReleaseDC(0, screen);
}

// A4 is 210 by 297 mm, which at 300 dpi rounds to 2480 by 3508 pixels; less 150 each way that is
// 2330 by 3358. The target names no output, which is enough here because no document is started.
TEST_F(PrintTest, A4PageSize) {
    PrinterTarget target;
    target.paper = Paper::A4;
    HDC hdc = createPrinterDC(target);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2330);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3358);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), 2480);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), 3508);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 197);
    DeleteDC(hdc);
}

TEST_F(PrintTest, EscapesOnOtherDevicesFail) {
    HDC screen = GetDC(0);
    EXPECT_EQ(Escape(screen, STARTDOC, 4, "Test", nullptr), SP_ERROR);
    // QUERYESCSUPPORT reads the number of the escape asked about through the input pointer. The
    // same question gets 0 from the screen and 1 from the printer.
    int asked = NEWFRAME;
    EXPECT_EQ(
        Escape(screen, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr),
        0);
    ReleaseDC(0, screen);
    EXPECT_EQ(Escape(0, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);

    HDC hdc = pdfPrinter(dir.dos("q.pdf"));
    EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr),
              1);
    asked = 4242;
    EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr),
              0);
    // Pages and documents out of order are refused, not crashed on.
    EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(hdc, ABORTDOC, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_GT(Escape(hdc, STARTDOC, 4, "Test", nullptr), 0);
    // A document is already open on this DC, so a second STARTDOC is refused instead of replacing
    // it.
    EXPECT_EQ(Escape(hdc, STARTDOC, 4, "Test", nullptr), SP_ERROR);
    DeleteDC(hdc);
}

// --- page counts and order ---

TEST_F(PrintTest, OneHundredThirtyLinesMakeThreePagesOfText) {
    HDC hdc = pdfPrinter(dir.dos("listing.pdf"));
    ASSERT_GT(printLines(hdc, {}), 0);
    DeleteDC(hdc);
    const std::string file = dir.host() + "/listing.pdf";
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->count, 3);
    ASSERT_EQ(pdf->pages.size(), 3u);
    for (const PdfPageRead& page : pdf->pages) {
        // The media box is the whole sheet in points, 8.5 * 72 = 612 by 11 * 72 = 792, not the
        // printable area.
        EXPECT_EQ(page.mediaBox, "[0 0 612 792]");
        EXPECT_TRUE(page.images.empty()) << "text is not a picture";
        ASSERT_EQ(page.fonts.size(), 1u);
        // The job asks for Courier New, and Liberation Mono is the face that ends up in the file.
        // In PDF a subset font's name starts with a tag and a plus sign, so the plus shows that a
        // subset was embedded.
        EXPECT_NE(page.fonts[0].find("+LiberationMono"), std::string::npos) << page.fonts[0];
        // TJ is the PDF operator that shows text, so finding it means the page holds characters
        // and not just outlines.
        EXPECT_NE(page.content.find("TJ"), std::string::npos);
    }
    EXPECT_NE(pdf->pages[0].content, pdf->pages[1].content);
    // W16_PRINT_SAMPLE=FILE keeps a copy for a person to look at.
    if (const char* keep = std::getenv("W16_PRINT_SAMPLE"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);

    const std::string info = run("pdfinfo '" + file + "' 2>&1");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    // The file's structure: cross-reference offsets, stream lengths, object syntax.
    const std::string check = run("qpdf --check '" + file + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    // Every line comes back as text, in order, on its page.
    for (int page = 1; page <= 3; ++page) {
        // pdftotext pads lines with spaces to keep the layout and ends a page with a form feed.
        // Blank lines are dropped and leading padding is cut, so that only the printed words are
        // compared.
        std::istringstream text(pdfText(file, page));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            if (line.find_first_not_of(" \f") != std::string::npos)
                lines.push_back(line.substr(line.find_first_not_of(" \f")));
        const int first = (page - 1) * 60 + 1, last = std::min(130, page * 60);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(last - first + 1)) << "page " << page;
        for (int l = first; l <= last; ++l)
            EXPECT_EQ(lines[static_cast<std::size_t>(l - first)], "Line " + std::to_string(l));
    }
    const std::string fonts = run("pdffonts '" + file + "' 2>&1");
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos)
        << "embedded, subset, with a Unicode map:\n"
        << fonts;

    // Drawn by poppler at 30 dpi: the first line starts inside the quarter-inch margin
    // (7.5 pixels), the sixtieth ends at the foot of the printable area, nothing in the
    // margins and nothing right of the short lines.
    Grey g = renderGrey(file, 1, 30, dir.host());
    // At 30 dpi the sheet is 8.5 * 30 = 255 by 11 * 30 = 330 pixels. Asserting this first keeps
    // the zero counts below from passing on an empty picture.
    ASSERT_EQ(g.width, 255);
    ASSERT_EQ(g.height, 330);
    EXPECT_EQ(g.dark(0, 0, 255, 7), 0) << "top margin";
    EXPECT_EQ(g.dark(0, 0, 7, 330), 0) << "left margin";
    EXPECT_EQ(g.dark(0, 323, 255, 330), 0) << "bottom margin";
    EXPECT_GT(g.dark(7, 7, 67, 13), 0) << "the first line";
    // With 52-pixel lines the sixtieth starts at 59 * 52 + 75 = 3143 sheet pixels, which is about
    // row 314 at 30 dpi.
    EXPECT_GT(g.dark(7, 316, 67, 323), 0) << "the sixtieth line, at the foot of the page";
    EXPECT_EQ(g.dark(100, 0, 255, 330), 0) << "nothing right of the text";
}

struct CopiesCase {
    bool collate;
    std::vector<int> order; // which page of the document each printed page shows
};

// Runs the same job once for each collation setting, with the fixture's harness and scratch
// directory fresh for each case.
class CopiesTest : public PrintTest, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesTest, PagesComeInTheOrderOfTheCollation) {
    PrintJob job;
    job.copies = 2;
    job.collate = GetParam().collate;
    HDC hdc = pdfPrinter(dir.dos("copies.pdf"));
    ASSERT_GT(printLines(hdc, job), 0);
    DeleteDC(hdc);

    // A plain single copy serves as the reference. Comparing content streams works only as long as
    // a page's stream does not depend on its place in the document or on the number of copies.
    HDC single = pdfPrinter(dir.dos("single.pdf"));
    ASSERT_GT(printLines(single, {}), 0);
    DeleteDC(single);

    auto pdf = readBack(dir.host() + "/copies.pdf");
    auto reference = readBack(dir.host() + "/single.pdf");
    ASSERT_TRUE(pdf && reference);
    ASSERT_EQ(pdf->pages.size(), GetParam().order.size());
    EXPECT_EQ(pdf->count, 6);
    // The numbers in order are 1-based, hence the subtraction when they index the reference pages.
    for (std::size_t i = 0; i < pdf->pages.size(); ++i)
        EXPECT_EQ(pdf->pages[i].content,
                  reference->pages[static_cast<std::size_t>(GetParam().order[i] - 1)].content)
            << "printed page " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Collation, CopiesTest,
                         ::testing::Values(CopiesCase{true, {1, 2, 3, 1, 2, 3}},
                                           CopiesCase{false, {1, 1, 2, 2, 3, 3}}));

TEST_F(PrintTest, ColourFillsAreVectorsInTheirColours) {
    HDC hdc = pdfPrinter(dir.dos("colour.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 6, "Colour", nullptr), 0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{100, 200, 300, 400};
    FillRect(hdc, &r, red);
    DeleteObject(red);
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0); // the drawn page is not lost
    DeleteDC(hdc);
    const std::string file = dir.host() + "/colour.pdf";
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pages.size(), 1u);
    EXPECT_TRUE(pdf->pages[0].images.empty());
    // The path keeps the printer's own pixel coordinates, so the rectangle's corner appears as 100
    // 200. The rendering below checks where that lands on the sheet.
    EXPECT_NE(pdf->pages[0].content.find("1 0 0 rg\n100 200 m\n300 200 l"), std::string::npos)
        << pdf->pages[0].content;
    // At 60 dpi the rectangle is 20..60 by 40..80, moved by the 15-pixel margin.
    std::string cmd = "pdftoppm -r 60 -singlefile '" + file + "' '" + dir.host() + "/c'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream in(ReadHostFile(dir.host() + "/c.ppm"));
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::string px((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * h * 3);
    auto at = [&](int x, int y) { return px.substr((static_cast<std::size_t>(y) * w + x) * 3, 3); };
    // On the sheet the rectangle covers x 35 to 75 and y 55 to 95, so column 50 is inside, 33 is
    // left of it and 76 is just past its right edge. The explicit length 3 is needed because the
    // strings contain NUL bytes, which would end them early.
    EXPECT_EQ(at(50, 70), std::string("\xFF\x00\x00", 3));
    EXPECT_EQ(at(33, 70), std::string("\xFF\xFF\xFF", 3));
    EXPECT_EQ(at(76, 70), std::string("\xFF\xFF\xFF", 3)); // right edge excluded
}

// --- abort procedure and cancellation ---

struct CancelState {
    HWND box = 0;
    bool cancelled = false;
    int calls = 0;
};

// Neither callback has a parameter for user data, so both reach the test's state through this
// pointer. It must point to a live CancelState whenever pumpingAbortProc can run, since that
// function does not check it for null.
CancelState* g_cancelForProc; // test-only bridge to the abort procedure

// Any WM_COMMAND counts as a cancel, whatever its id. The null check covers messages that reach
// the window when no test state is set.
LRESULT cancelBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && g_cancelForProc) g_cancelForProc->cancelled = true;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Cancelling travels through the message queue: PeekMessage takes the posted WM_COMMAND,
// DispatchMessage hands it to cancelBoxProc, and that sets the flag. Returning FALSE then tells
// the device to stop the job; an empty queue with no cancel returns TRUE.
BOOL pumpingAbortProc(HDC, int) {
    ++g_cancelForProc->calls;
    MSG msg;
    // The flag is tested before PeekMessage, so once the job is cancelled no further message is
    // removed from the queue.
    while (!g_cancelForProc->cancelled && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !g_cancelForProc->cancelled;
}

TEST_F(PrintTest, CancelInTheAbortProcedureStopsTheJobAndWritesNothing) {
    CancelState state;
    g_cancelForProc = &state;
    WNDCLASS wc{};
    wc.lpfnWndProc = cancelBoxProc;
    wc.lpszClassName = "PrintCancelBox";
    ASSERT_TRUE(RegisterClass(&wc));
    state.box = CreateWindow("PrintCancelBox", "Printing", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50,
                             0, 0, 0, nullptr);
    ASSERT_NE(state.box, 0);

    HDC hdc = pdfPrinter(dir.dos("cancel.pdf"));
    // Installed before STARTDOC, so the procedure is in place for the whole document.
    ASSERT_GT(Escape(hdc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&pumpingAbortProc), nullptr),
              0);
    ASSERT_GT(Escape(hdc, STARTDOC, 6, "Cancel", nullptr), 0);
    EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    // The user presses Cancel while the second page is produced.
    PostMessage(state.box, WM_COMMAND, IDCANCEL, 0);
    // PostMessage only queued the command. It takes effect when this NEWFRAME calls the abort
    // procedure, which pumps the queue.
    EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_TRUE(state.cancelled);
    // One call for each of the two NEWFRAMEs; STARTDOC made none.
    EXPECT_EQ(state.calls, 2);
    // The cancelled job has already been closed, so ENDDOC is refused just as it is when no
    // document was started.
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    DeleteDC(hdc);
    // The state is a local variable, so the pointer is cleared before it goes out of scope.
    g_cancelForProc = nullptr;
    EXPECT_FALSE(std::filesystem::exists(dir.host() + "/cancel.pdf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.host()),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary file left behind";
}

TEST_F(PrintTest, AbortDocDropsTheDocument) {
    HDC hdc = pdfPrinter(dir.dos("dropped.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 7, "Dropped", nullptr), 0);
    TextOut(hdc, 0, 0, "x", 1);
    EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(hdc, ABORTDOC, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.host() + "/dropped.pdf"));
    // The DC prints again afterwards.
    ASSERT_GT(printLines(hdc, {}), 0);
    DeleteDC(hdc);
    auto pdf = readBack(dir.host() + "/dropped.pdf");
    ASSERT_TRUE(pdf);
    // Three pages and not four: the page finished before ABORTDOC does not leak into the next
    // document on the same DC.
    EXPECT_EQ(pdf->pages.size(), 3u);
}

// --- destinations that fail ---

TEST_F(PrintTest, UnwritableOrMissingFoldersFailAtStartDoc) {
    std::filesystem::create_directory(dir.host() + "/locked");
    // Mode 0500 lets the folder be entered and listed but not written to, so the path is valid and
    // only creating the file can fail.
    chmod((dir.host() + "/locked").c_str(), 0500);
    // Three different failures: a folder without write permission, folders that do not exist, and
    // a file on drive Q.
    for (const std::string& dos : {dir.dos("locked") + "\\out.pdf",
                                   dir.dos("none") + "\\x\\out.pdf", std::string("Q:\\OUT.PDF")}) {
        if (dos.find("locked") != std::string::npos && geteuid() == 0)
            continue; // root writes anyway
        HDC hdc = pdfPrinter(dos);
        std::string told;
        // The message box would otherwise wait for a user. The hook notes the title of the active
        // window and queues Return to close it, after which Escape can come back with its error.
        harness.onWait([&] {
            char text[16] = "";
            GetWindowText(GetActiveWindow(), text, sizeof text);
            told = text;
            harness.queueKey(VK_RETURN);
        });
        EXPECT_LT(Escape(hdc, STARTDOC, 4, "Fail", nullptr), 0) << dos;
        EXPECT_EQ(told, "Print") << "the user is told, in a message box";
        // A STARTDOC that failed must leave no document open, so the next page is refused.
        EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR) << dos;
        DeleteDC(hdc);
    }
}

TEST_F(PrintTest, PdfPrinterAsksForTheFileAndCancelFails) {
    PrinterTarget target;
    target.paper = Paper::Letter;
    HDC hdc = createPrinterDC(target);
    std::string askedFor;
    // This target has neither a file nor a queue, so STARTDOC has to ask. The chooser receives the
    // document's name, and returning nullopt plays the user cancelling, which is reported as
    // SP_USERABORT rather than as a general error.
    printerOf(hdc)->setOutputChooser([&](const std::string& doc) -> std::optional<std::string> {
        askedFor = doc;
        return std::nullopt;
    });
    EXPECT_EQ(Escape(hdc, STARTDOC, 6, "Report", nullptr), SP_USERABORT);
    EXPECT_EQ(askedFor, "Report");
    // The same DC is used again: a cancelled choice must not prevent a later STARTDOC. The chooser
    // answers with a DOS path.
    printerOf(hdc)->setOutputChooser(
        [&](const std::string&) -> std::optional<std::string> { return dir.dos("chosen.pdf"); });
    ASSERT_GT(printLines(hdc, {}), 0);
    DeleteDC(hdc);
    auto pdf = readBack(dir.host() + "/chosen.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->count, 3);
}

// --- host printers through lp ---

class HostPrinterTest : public PrintTest {
  protected:
    // A stand-in for CUPS's lp and lpstat on PATH: lp records its arguments and keeps a
    // copy of the file it was given, or fails with the given status.
    void installTools(int lpStatus) {
        std::filesystem::create_directory(bin());
        // "$@" is written one argument to a line. The empty loop leaves f holding the last
        // argument, the path of the PDF, which is then copied so that the test can read it after
        // the job is over.
        writeScript("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.host() +
                              "/lp.args'\nfor f; do :; done\ncp \"$f\" '" + dir.host() +
                              "/spooled.pdf'\nexit " + std::to_string(lpStatus) + "\n");
        // The script answers only when its first argument is -e and fails otherwise, so the tests
        // also pin the option used to list the queues.
        writeScript("lpstat", "#!/bin/sh\n[ \"$1\" = -e ] || exit 1\necho office_laser\necho "
                              "Label-Printer\n");
        // The scripts' folder goes in front of the old PATH, so they are found before real tools
        // of the same name, while cp and poppler's tools can still be found behind them.
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin() + ":" + m_oldPath).c_str(), 1);
    }
    // An empty m_oldPath means there is nothing to put back, so a test that never called
    // installTools leaves PATH as it is.
    ~HostPrinterTest() override {
        if (!m_oldPath.empty()) setenv("PATH", m_oldPath.c_str(), 1);
    }
    std::string bin() const { return dir.host() + "/bin"; }
    void writeScript(const std::string& name, const std::string& text) {
        std::ofstream(bin() + "/" + name) << text;
        // Without the execute bit the scripts could not be run through PATH.
        chmod((bin() + "/" + name).c_str(), 0755);
    }
    HDC queuePrinter() {
        PrinterTarget target;
        target.name = target.hostQueue = "office_laser";
        target.paper = Paper::Letter;
        return createPrinterDC(target);
    }
    std::string m_oldPath;
};

TEST_F(HostPrinterTest, QueuesComeFromLpstat) {
    installTools(0);
    EXPECT_EQ(hostPrinterQueues(), (std::vector<std::string>{"office_laser", "Label-Printer"}));
}

TEST_F(HostPrinterTest, CreateDCFindsPrintersByName) {
    installTools(0);
    // The third argument names the output file, so this DC prints without asking for one.
    HDC pdf = CreateDC("PDF", "PDF file", dir.dos("named.pdf").c_str(), nullptr);
    ASSERT_NE(pdf, 0);
    ASSERT_GT(printLines(pdf, {}), 0);
    DeleteDC(pdf);
    auto file = readBack(dir.host() + "/named.pdf");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->count, 3);

    HDC queue = CreateDC("CUPS", "office_laser", "office_laser", nullptr);
    EXPECT_NE(queue, 0);
    EXPECT_EQ(GetDeviceCaps(queue, LOGPIXELSX), 300);
    DeleteDC(queue);
    HDC info = CreateIC("CUPS", "Label-Printer", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(info, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(info);
    // The name is not among the queues lpstat lists, so no DC is made.
    EXPECT_EQ(CreateDC("CUPS", "no_such_printer", nullptr, nullptr), 0);
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), 0);
}

// Pins the clean-up of each line: the carriage return and trailing space go, blank lines are
// skipped, and a name with a space inside is rejected whole. The list stops at 64 names, and a
// 200-character name is dropped, not shortened.
TEST(QueueList, OneNameALineAndNothingElse) {
    EXPECT_EQ(parseQueueList("laser\r\n\n  \nbad name\nlabel \n"),
              (std::vector<std::string>{"laser", "label"}));
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "q" + std::to_string(i) + "\n";
    EXPECT_EQ(parseQueueList(many).size(), 64u);
    EXPECT_TRUE(parseQueueList(std::string(200, 'x')).empty());
}

TEST_F(HostPrinterTest, TheQueueGetsThePdfThroughLp) {
    installTools(0);
    HDC hdc = queuePrinter();
    ASSERT_GT(printLines(hdc, {}), 0);
    DeleteDC(hdc);
    std::string args = ReadHostFile(dir.host() + "/lp.args");
    // The comparison stops at the first slash, where the path of the PDF begins, because that path
    // differs from run to run. What comes before it is the queue and the document title, one
    // argument a line.
    EXPECT_EQ(args.substr(0, args.find("/")), "-d\noffice_laser\n-t\nListing\n");
    auto pdf = readBack(dir.host() + "/spooled.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->count, 3);
}

TEST_F(HostPrinterTest, AFailingLpFailsEndDoc) {
    // The script still records and copies the file but exits with status 1, so the failure comes
    // from the exit status alone.
    installTools(1);
    HDC hdc = queuePrinter();
    std::string told;
    harness.onWait([&] {
        char text[16] = "";
        GetWindowText(GetActiveWindow(), text, sizeof text);
        told = text;
        harness.queueKey(VK_RETURN);
    });
    EXPECT_LT(printLines(hdc, {}), 0);
    EXPECT_EQ(told, "Print");
    DeleteDC(hdc);
}

TEST_F(HostPrinterTest, AMissingLpFailsEndDoc) {
    std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH is replaced, not extended, so an lp or lpstat installed on the machine cannot be found
    // either.
    setenv("PATH", (dir.host() + "/nothing").c_str(), 1);
    HDC hdc = queuePrinter();
    int r = printLines(hdc, {});
    const bool noQueues = hostPrinterQueues().empty();
    // Both results are collected first and PATH is put back before they are checked, so a failed
    // check cannot leave the process with the broken PATH.
    setenv("PATH", old.c_str(), 1);
    EXPECT_LT(r, 0);
    EXPECT_TRUE(noQueues) << "without lpstat only the PDF printer remains";
    DeleteDC(hdc);
}

// --- what the PDF shows against what the page's own pixels show ---

namespace {

// The leftmost and rightmost ink columns in rows [top, bottom) of a grey page at 300 dpi
// (poppler) or of the printer's bitmap; {-1, -1} when the rows are blank.
struct Extent {
    int left = -1, right = -1;
};
// The offsets dx and dy are the sheet margins. Rows are moved down by dy before scanning and dx is
// taken off the columns found, so ink in sheet column 175 with dx 75 is reported as 100. That
// makes the result directly comparable with the overload for the printer's bitmap.
Extent inkOf(const Grey& g, int top, int bottom, int dx, int dy) {
    Extent e;
    for (int y = top + dy; y < bottom + dy && y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y) < 128) {
                if (e.left < 0 || x - dx < e.left) e.left = x - dx;
                e.right = std::max(e.right, x - dx);
            }
    return e;
}
Extent inkOf(const Surface& s, int top, int bottom) {
    Extent e;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width(); ++x)
            if ((s.pixel(x, y) & 0xFF) < 128) {
                if (e.left < 0 || x < e.left) e.left = x;
                e.right = std::max(e.right, x);
            }
    return e;
}

std::string imageList(const std::string& file) {
    return run("pdfimages -list '" + file + "' 2>&1");
}

} // namespace

TEST_F(PrintTest, TextLandsWhereThePagesPixelsPutIt) {
    const std::string file = dir.host() + "/placed.pdf";
    HDC hdc = pdfPrinter(dir.dos("placed.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 6, "Placed", nullptr), 0);
    struct Line {
        const char* face;
        int weight;
        int extra;
        bool spaced; // ExtTextOut with its own advances
        const char* text;
    };
    // Each line takes a different way of setting the advances: the font's own, a bold face with
    // kerning pairs, extra space after every character, and an explicit array.
    const Line lines[] = {
        {"Times New Roman", FW_NORMAL, 0, false, "Proportional text: WAVE, jiffy, 1995."},
        {"Arial", FW_BOLD, 0, false, "Bold sans serif, with kerning pairs AV To."},
        {"Courier New", FW_NORMAL, 6, false, "Spaced out by six pixels"},
        {"Arial", FW_NORMAL, 0, true, "Own advances"},
    };
    const int rowHeight = 120;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const Line& l = lines[i];
        HFONT font = CreateFont(-50, 0, 0, 0, l.weight, 0, 0, 0, 0, 0, 0, 0, 0, l.face);
        HGDIOBJ old = SelectObject(hdc, font);
        SetTextCharacterExtra(hdc, l.extra);
        const int y = 40 + static_cast<int>(i) * rowHeight;
        const int n = static_cast<int>(std::strlen(l.text));
        if (l.spaced) {
            // Every character advances 45 pixels whatever its own width, so the last of the twelve
            // starts at 100 + 11 * 45 = 595.
            std::vector<int> dx(static_cast<std::size_t>(n), 45);
            ExtTextOut(hdc, 100, y, 0, nullptr, l.text, static_cast<UINT>(n), dx.data());
        } else {
            TextOut(hdc, 100, y, l.text, n);
        }
        // The extra spacing belongs to the DC, not to the font, so it is reset before the next
        // line.
        SetTextCharacterExtra(hdc, 0);
        DeleteObject(SelectObject(hdc, old));
    }
    // A copy by value, taken while the page is still open: the pixels belong to the device, which
    // finishes the page in ENDDOC and is deleted right after.
    const Surface bitmap = *printerOf(hdc)->surface();
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->pages[0].images.empty());
    EXPECT_EQ(pdf->pages[0].fonts.size(), 4u);
    Grey g = renderGrey(file, 1, 300, dir.host());
    ASSERT_EQ(g.width, 2550);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Each band stops 20 pixels short of the next line's top, so a neighbour's ink is not
        // measured. The second line is looked for in rows 160 to 260.
        const int top = 40 + static_cast<int>(i) * rowHeight, bottom = top + rowHeight - 20;
        Extent want = inkOf(bitmap, top, bottom), got = inkOf(g, top, bottom, 75, 75);
        // Blank rows give -1 on both sides and would agree with each other, so this first makes
        // sure the bitmap has ink at all.
        ASSERT_GE(want.left, 0) << lines[i].text;
        EXPECT_NEAR(got.left, want.left, 3) << lines[i].text;
        EXPECT_NEAR(got.right, want.right, 3) << lines[i].text;
    }
    // The text reads back; letters set wide apart may come with spaces between them.
    const std::string text = pdfText(file);
    std::string squeezed = text;
    std::erase(squeezed, ' ');
    for (const Line& l : lines) {
        std::string want = l.text;
        if (l.spaced) std::erase(want, ' ');
        EXPECT_NE((l.spaced ? squeezed : text).find(want), std::string::npos) << want << " in\n"
                                                                              << text;
    }
}

TEST_F(PrintTest, BitmapsStayImagesAndPageReadingOperationsBecomePictures) {
    const std::string file = dir.host() + "/pictures.pdf";
    HDC hdc = pdfPrinter(dir.dos("pictures.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 8, "Pictures", nullptr), 0);
    // A 16 by 16 bitmap, red above and blue below, stretched ten times onto the page.
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, 16, 16);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT top{0, 0, 16, 8}, bottom{0, 8, 16, 16};
    FillRect(memory, &top, red);
    FillRect(memory, &bottom, blue);
    ASSERT_TRUE(StretchBlt(hdc, 300, 300, 160, 160, memory, 0, 0, 16, 16, SRCCOPY));
    // Inverting what is on the page can only be shown as the page's pixels.
    TextOut(hdc, 300, 600, "Inverted", 8);
    // DSTINVERT depends on what is already on the page, so the result covers exactly the 300 by 80
    // band and appears below as the second image.
    ASSERT_TRUE(PatBlt(hdc, 290, 590, 300, 80, DSTINVERT));
    // Text on its white background over black, inverted: the background turns black.
    RECT dark{300, 800, 600, 900};
    FillRect(hdc, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOut(hdc, 310, 810, "On black", 8);
    ASSERT_TRUE(PatBlt(hdc, 300, 800, 300, 100, DSTINVERT));
    // A bitmap must be out of its DC before it is deleted. All this happens before ENDDOC, so the
    // page must already hold its own copy of the picture.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(red);
    DeleteObject(blue);
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pages[0].images.size(), 3u);
    EXPECT_EQ(pdf->pages[0].images[0].width, 16) << "the bitmap at its own resolution";
    EXPECT_EQ(pdf->pages[0].images[0].colorSpace, "/DeviceRGB");
    EXPECT_EQ(pdf->pages[0].images[1].width, 300) << "the inverted band";
    EXPECT_EQ(pdf->pages[0].images[1].height, 80);
    const PdfPageImage& band = pdf->pages[0].images[2];
    // Reads a pixel in either form the band may be stored in. At one bit a pixel, rows are padded
    // to whole bytes with the leftmost pixel in the high bit: for a width of 300 a row takes 38
    // bytes, and pixel (12, 12) is in byte 12 * 38 + 1 = 457, shifted right by 3. Otherwise there
    // are three bytes a pixel, of which the first is tested.
    auto white = [&](int x, int y) {
        if (band.bitsPerComponent == 1)
            return ((static_cast<unsigned char>(band.samples[static_cast<std::size_t>(
                         y * ((band.width + 7) / 8) + x / 8)]) >>
                     (7 - x % 8)) &
                    1) != 0;
        return band.samples[static_cast<std::size_t>((y * band.width + x) * 3)] != 0;
    };
    // Band pixel (5, 5) is page pixel (305, 805), above and left of the text that starts at (310,
    // 810). Pixel (12, 12) falls just inside the text's background.
    EXPECT_TRUE(white(5, 5)) << "the black rectangle inverted";
    EXPECT_FALSE(white(12, 12)) << "the text's white background inverted";
    const std::string check = run("qpdf --check '" + file + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    const std::string list = imageList(file);
    EXPECT_NE(list.find("16    16  rgb"), std::string::npos) << list;
    // Drawn by poppler at 30 dpi (sheet pixels: page + 75): red over blue, and the band
    // dark where it was inverted from white.
    std::string cmd = "pdftoppm -r 30 -singlefile '" + file + "' '" + dir.host() + "/pic'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream in(ReadHostFile(dir.host() + "/pic.ppm"));
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::string px((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * h * 3);
    auto at = [&](int x, int y) { return px.substr((static_cast<std::size_t>(y) * w + x) * 3, 3); };
    // Sheet pixel (45, 41) is page pixel (375, 335), in the red half, rows 300 to 380. Row 50 is
    // page row 425, in the blue half, and (38, 73) is page pixel (305, 655), in the inverted band
    // below the text.
    EXPECT_EQ(at(45, 41), std::string("\xFF\x00\x00", 3));
    EXPECT_EQ(at(45, 50), std::string("\x00\x00\xFF", 3));
    EXPECT_EQ(at(38, 73), std::string("\x00\x00\x00", 3)) << "inverted white";
}

TEST_F(PrintTest, ShapesAndLinesArePathsThatCoverTheirPixels) {
    const std::string file = dir.host() + "/shapes.pdf";
    HDC hdc = pdfPrinter(dir.dos("shapes.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 6, "Shapes", nullptr), 0);
    HPEN thick = CreatePen(PS_SOLID, 9, RGB(0, 0, 0));
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    // The brush is solid black, so what it fills counts as ink under the threshold of 128 used
    // below.
    HBRUSH grey = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(hdc, thick);
    Rectangle(hdc, 100, 100, 700, 400);
    Ellipse(hdc, 800, 100, 1400, 500);
    RoundRect(hdc, 1500, 100, 2200, 450, 200, 120);
    // Thin lines: a wide pen's squares stamped along a slanted line are wider than its
    // stroke, so those are left out of the comparison.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, grey);
    // The outline crosses itself, so whether its middle is inked depends on the fill rule. The PDF
    // path has to follow the same rule as the bitmap or the pixels will differ.
    const POINT star[] = {{300, 600}, {450, 1000}, {100, 750}, {500, 750}, {150, 1000}};
    Polygon(hdc, star, 5);
    SelectObject(hdc, oldBrush);
    MoveToEx(hdc, 700, 600, nullptr);
    LineTo(hdc, 2000, 1100);
    SelectObject(hdc, dashed);
    MoveToEx(hdc, 700, 1200, nullptr);
    LineTo(hdc, 2000, 1200);
    // Both pens are out of the DC from here on, which they must be before they are deleted.
    SelectObject(hdc, oldPen);
    HRGN region = CreateEllipticRgn(100, 1100, 500, 1300);
    FillRgn(hdc, region, grey);
    DeleteObject(region);
    const Surface bitmap = *printerOf(hdc)->surface();
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    DeleteObject(thick);
    DeleteObject(dashed);
    DeleteObject(grey);
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->pages[0].images.empty()) << "no pictures";
    EXPECT_NE(pdf->pages[0].content.find(" c\n"), std::string::npos) << "curves";
    EXPECT_NE(pdf->pages[0].content.find("[18 6] 0 d"), std::string::npos) << "the dash";
    // Poppler's drawing and the page's own pixels agree but for the odd edge pixel.
    Grey g = renderGrey(file, 1, 300, dir.host());
    ASSERT_EQ(g.width, 2550);
    int ink = 0, differ = 0;
    for (int y = 0; y < 1300; ++y)
        for (int x = 0; x < 2300; ++x) {
            // The bitmap holds only the printable area while poppler draws the whole sheet, hence
            // the 75-pixel shift. The scanned area takes in every shape, the furthest reaching x
            // 2200 and y 1300.
            const bool want = (bitmap.pixel(x, y) & 0xFF) < 128, got = g.at(x + 75, y + 75) < 128;
            ink += want;
            differ += want != got;
        }
    // Guards the ratio below: with little or no ink the comparison would say nothing. At 50000 ink
    // pixels up to 1249 may differ.
    ASSERT_GT(ink, 50000);
    EXPECT_LT(differ, ink / 40) << differ << " of " << ink << " ink pixels differ";
}

TEST_F(PrintTest, ClippedDrawingStaysInsideItsClip) {
    const std::string file = dir.host() + "/clip.pdf";
    HDC hdc = pdfPrinter(dir.dos("clip.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 4, "Clip", nullptr), 0);
    HFONT font = CreateFont(-100, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(hdc, font);
    // The left half of the text and of the rectangle stay; a hole is cut in the middle.
    IntersectClipRect(hdc, 0, 0, 400, 1000);
    // Together with the clip before it this leaves two strips, x 0 to 150 and 250 to 400. Both the
    // text and the rectangle start at 100 and run well past 400, so each is cut in three places.
    ExcludeClipRect(hdc, 150, 0, 250, 1000);
    TextOut(hdc, 100, 100, "WWWWWWWW", 8);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT r{100, 400, 700, 600};
    FillRect(hdc, &r, black);
    DeleteObject(SelectObject(hdc, old));
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->pages[0].images.empty());
    // "W n" makes the current path the clip without painting it, so the clipping is done by the
    // PDF viewer and not by turning the drawing into pixels.
    EXPECT_NE(pdf->pages[0].content.find("W n"), std::string::npos);
    EXPECT_NE(pdfText(file).find("WWW"), std::string::npos) << "clipped text is still text";
    Grey g = renderGrey(file, 1, 100, dir.host()); // page pixel p is sheet pixel (p + 75) / 3
    ASSERT_EQ(g.width, 850);
    EXPECT_GT(g.dark(60, 60, 75, 90), 0) << "text left of the hole";
    // Page columns 150 to 250 are sheet columns 75 to 108, and the clip's edge at 400 is column
    // 158. The boxes stay a pixel or so inside these limits so that smoothed edges do not disturb
    // the counts.
    EXPECT_EQ(g.dark(77, 55, 106, 95), 0) << "the hole";
    EXPECT_GT(g.dark(109, 60, 158, 90), 0) << "text right of the hole";
    EXPECT_EQ(g.dark(160, 30, 850, 330), 0) << "nothing right of the clip";
    EXPECT_GT(g.dark(60, 160, 75, 215), 100) << "the rectangle's left part";
    EXPECT_EQ(g.dark(77, 160, 106, 215), 0) << "the hole in the rectangle";
}

TEST_F(PrintTest, WithoutAnOutlineFontTextIsAPictureOfTheBuiltInFont) {
    // A fontconfig that knows no fonts: the platform draws with its built-in glyphs.
    std::ofstream(dir.host() + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    // setenv may invalidate the pointer from getenv, so the value is copied first. Afterwards old
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    // Set before the DC is created, so every font lookup for this job sees the empty
    // configuration.
    setenv("FONTCONFIG_FILE", (dir.host() + "/fonts.conf").c_str(), 1);
    const std::string file = dir.host() + "/builtin.pdf";
    HDC hdc = pdfPrinter(dir.dos("builtin.pdf"));
    ASSERT_GT(Escape(hdc, STARTDOC, 7, "Builtin", nullptr), 0);
    TextOut(hdc, 100, 100, "Hello", 5);
    ASSERT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    // Put back before poppler is run below, since child processes inherit the environment. A
    // variable that was not set is removed rather than left empty.
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    auto pdf = readBack(file);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->pages[0].fonts.empty());
    ASSERT_EQ(pdf->pages[0].images.size(), 1u);
    EXPECT_EQ(pdf->pages[0].images[0].bitsPerComponent, 1) << "black on white";
    Grey g = renderGrey(file, 1, 100, dir.host());
    EXPECT_GT(g.dark(55, 55, 120, 70), 0) << "the word is on the page";
}

struct NumberCase {
    double value;
    const char* text;
};

class PdfNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PdfNumberTest, TwoDecimalsAtMostAndNoTrailingZeros) {
    EXPECT_EQ(pdfNumber(GetParam().value), GetParam().text);
}

// Numbers are rounded, not cut: 12.345 becomes 12.35. A value that rounds to zero loses its sign,
// so -0.001 gives "0" and not "-0". Large values must stay in plain decimals, because PDF has no
// exponent notation.
INSTANTIATE_TEST_SUITE_P(Values, PdfNumberTest,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{100, "100"},
                                           NumberCase{0.24, "0.24"}, NumberCase{-0.5, "-0.5"},
                                           NumberCase{12.345, "12.35"}, NumberCase{-0.001, "0"},
                                           NumberCase{595.28, "595.28"},
                                           NumberCase{-131072.1, "-131072.1"}));

TEST(PdfLiteralTest, ParenthesesBackslashesAndOtherBytesAreEscaped) {
    // Parentheses delimit a PDF string and the backslash starts an escape, so each of them inside
    // the text gets a backslash in front.
    EXPECT_EQ(pdfLiteral("Help - (a\\b)"), "(Help - \\(a\\\\b\\))");
    // Bytes outside printable ASCII are written as three octal digits: 0xE9 is 351 and a newline
    // is 012. The padding to three digits keeps a digit that follows in the text from being read
    // as part of the escape.
    EXPECT_EQ(pdfLiteral(std::string("\xE9\n", 2)), "(\\351\\012)");
}
