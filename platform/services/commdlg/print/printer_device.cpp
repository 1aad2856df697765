// The printer device and its print job.
#include "services/commdlg/print/printer_device.h"

#include "gdi/dc.h"
#include "gdi/display_dc.h"
#include "gdi/printer_dc.h"
#include "host_io/unique_fd.h"
#include "kernel/atomic_file.h"
#include "kernel/dos_paths.h"
#include "kernel/instance.h"

#include <w16/menus.h>
#include <w16/user.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace w16 {

namespace {

// The printer's own font, made once per instance: Courier New at 12 points, so a page
// holds about 85 columns and 57 lines as a line printer's would.
struct PrinterFonts {
    HFONT standard = 0;
};

HFONT printerFont() {
    PrinterFonts& fonts = Instance::the<PrinterFonts>();
    // The cached handle is checked on each use, so the font is made again if the handle no longer
    // names one, as at first use with 0.
    if (!findFont(fonts.standard)) {
        // A negative height asks for character height rather than cell height. Multiplying before
        // dividing keeps the precision: 12 * 300 / 72 = 50 pixels.
        fonts.standard = CreateFont(-12 * kPrinterDpi / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0,
                                    FIXED_PITCH, "Courier New");
    }
    return fonts.standard;
}

// write may take only part of the data, so the loop goes on from where it stopped. An interrupted
// call is retried; a result of 0 counts as failure, since repeating it could loop forever.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The initializers depend on the order in which the members are declared: the paper gives the
// size, and the size gives the bitmap, which is the sheet less a margin on both sides.
PrinterDevice::PrinterDevice(PrinterTarget target)
    : m_target(std::move(target)), m_size(paperSizeOf(m_target.paper)),
      m_page(std::make_shared<Surface>(m_size.widthPx - 2 * kPrinterMargin,
                                       m_size.heightPx - 2 * kPrinterMargin, PixelFormat::XRGB32)),
      m_fonts(std::make_unique<PdfFontSet>()) {
    // The whole bitmap must be painted once here, because clearPage repaints only dirty rectangles
    // and there are none yet.
    m_page->fill(kXrgbWhite);
    clearPage();
}

// Starts a fresh page within the same document: the bitmap is white again and the recorded content
// is new, but the font set stays, as earlier pages refer to its fonts by number.
void PrinterDevice::clearPage() {
    // Only what was drawn on: a text page touches little of its bitmap.
    for (const Rect& r : m_dirty.rects())
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(m_page->row32(y) + r.left, m_page->row32(y) + r.right, kXrgbWhite);
    m_dirty.clear();
    m_pageTouched = false;
    m_content = std::make_unique<PdfPageContent>(*m_fonts, kPrinterDpi, m_size.heightPt,
                                                 POINT{kPrinterMargin, kPrinterMargin});
}

void PrinterDevice::dropDocument() {
    m_pages.clear();
    m_fonts = std::make_unique<PdfFontSet>(); // before the page that refers to it
    clearPage();
}

void PrinterDevice::covered(const Rect& touched) {
    // Clipping matters for more than accuracy: clearPage writes through these rectangles without
    // checking them against the bitmap.
    m_dirty.add(touched.intersected(m_page->bounds()));
    m_pageTouched = true;
}

void PrinterDevice::damaged(const Rect& r) {
    covered(r);
    // Only the rectangle is recorded now. The pixels are handed over when endPage passes the
    // bitmap to finish, so the bitmap must not be cleared before that.
    m_content->picture(r.intersected(m_page->bounds()));
}

bool PrinterDevice::text(const Region& clip, const RecordedText& text) {
    // Recorded drawing marks the page as used without adding to m_dirty, which tracks the bitmap
    // alone. The flag is what makes endDoc print a page that was never ended.
    m_pageTouched = true;
    return m_content->text(clip, text);
}

void PrinterDevice::path(const Region& clip, const VectorPath& path, const PathPaint& paint) {
    m_pageTouched = true;
    m_content->path(clip, path, paint);
}

void PrinterDevice::image(const Region& clip, const Rect& dest, const Surface& pixels) {
    m_pageTouched = true;
    m_content->image(clip, dest, pixels);
}

// Without an abort procedure printing goes on. With one, FALSE asks to stop.
bool PrinterDevice::callAbortProc(int code) {
    return !m_abortProc || m_abortProc(m_hdc, code) != FALSE;
}

// Ends the job on an error and returns the code, so callers can write "return fail(...)". An empty
// message shows no box. The Failed state makes endPage and endDoc refuse, while abortDoc or a new
// startDoc still works.
int PrinterDevice::fail(int code, const std::string& message) {
    if (!message.empty()) reportPrintFailure(message);
    m_job = Job::Failed;
    dropDocument();
    return code;
}

int PrinterDevice::startDoc(HDC hdc, const std::string& docName, const char* output) {
    if (m_job == Job::Open) return SP_ERROR;
    m_hdc = hdc;
    m_docName = docName;
    m_outputHost.clear();
    // Anything drawn before the document starts is discarded here, along with remains of a failed
    // job.
    dropDocument();
    if (writesFile()) {
        // The file name is taken from the caller first, then from the target, and only then asked
        // for.
        std::string dos = output && *output ? output : m_target.outputFile;
        if (dos.empty()) {
            std::optional<std::string> chosen;
            if (m_chooser) chosen = m_chooser(docName);
            // With no chooser set, a missing name ends the same way as a cancelled dialog. No
            // message is shown, and the pages were already dropped above.
            if (!chosen) {
                m_job = Job::Failed;
                return SP_USERABORT;
            }
            dos = *chosen;
        }
        std::optional<std::string> host = resolveDosPath(dos);
        if (!host)
            return fail(SP_ERROR,
                        "Cannot print to " + dos + ":\nthe drive or folder does not exist.");
        // Check now that the folder takes a new file, before any page is drawn.
        unsigned dosError = 0;
        // The object made here is dropped uncommitted; sendToFile creates its own when the
        // document is complete.
        if (!ReplacementFile::Create(*host, &dosError))
            return fail(SP_ERROR,
                        "Cannot print to " + dos + ":\nthe file cannot be written there.");
        m_outputHost = *host;
    }
    m_job = Job::Open;
    return 1;
}

int PrinterDevice::endPage() {
    if (m_job != Job::Open) return SP_ERROR;
    constexpr std::size_t kMaxPages = 10000; // a runaway loop must not fill the memory
    if (m_pages.size() >= kMaxPages)
        return fail(SP_OUTOFMEMORY, "The document has too many pages.");
    // finish reads the bitmap for the picture areas, so it must come before clearPage. Empty
    // content is its sign of failure.
    PdfPage page = m_content->finish(*m_page);
    if (page.content.empty()) return fail(SP_OUTOFMEMORY, "Out of memory while printing.");
    m_pages.push_back(std::move(page));
    clearPage();
    // The abort procedure is asked after the page is stored, and a refusal discards the whole
    // document, including pages already finished.
    if (!callAbortProc(0)) {
        m_job = Job::Failed;
        dropDocument();
        return SP_APPABORT;
    }
    return 1;
}

int PrinterDevice::endDoc() {
    if (m_job != Job::Open) return SP_ERROR;
    // A page drawn on but never ended is printed too, rather than silently lost.
    if (m_pageTouched) {
        int r = endPage();
        if (r < 0) return r;
    }
    // buildPdf needs the pages and fonts, so they are dropped only afterwards, which frees them
    // before the sending starts. m_docName and m_outputHost survive dropDocument and are still
    // used by the send.
    std::string bytes = buildPdf(m_pages, *m_fonts, m_size.widthPt, m_size.heightPt, m_docName);
    dropDocument();
    m_job = Job::Idle;
    int r = writesFile() ? sendToFile(bytes) : sendToQueue(bytes);
    if (r < 0) m_job = Job::Idle;
    return r;
}

int PrinterDevice::abortDoc() {
    // A failed job can be aborted too, which takes it back to Idle; only without any job is this
    // an error.
    if (m_job == Job::Idle) return SP_ERROR;
    m_job = Job::Idle;
    dropDocument();
    return 1;
}

int PrinterDevice::sendToFile(const std::string& bytes) {
    unsigned dosError = 0;
    std::optional<ReplacementFile> file = ReplacementFile::Create(m_outputHost, &dosError);
    // The tests stop at the first failure, so commit is reached only after a complete write.
    if (!file || !file->write(bytes.data(), bytes.size()) || !file->commit()) {
        reportPrintFailure("Cannot write " + hostToDosPath(m_outputHost) +
                           ":\nthe disk may be full or the folder read-only.");
        return SP_OUTOFDISK;
    }
    return 1;
}

int PrinterDevice::sendToQueue(const std::string& bytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/w16-print-XXXXXX.pdf";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps replaces the X's in place, which is why the name sits in a writable,
    // zero-terminated buffer. The 4 is the length of ".pdf", the suffix it must leave alone.
    UniqueFd fd(mkstemps(name.data(), 4));
    if (fd.get() < 0 || !writeAll(fd.get(), bytes)) {
        // The file exists if only the writing failed, and must then be removed.
        if (fd.get() >= 0) unlink(name.data());
        reportPrintFailure("Cannot spool the document for " + m_target.name +
                           ":\nthe temporary folder cannot be written.");
        return SP_OUTOFDISK;
    }
    fd = UniqueFd();
    std::string error;
    bool ok = submitToHostPrinter(m_target.hostQueue, name.data(), m_docName, &error);
    // Removed whether or not the submission worked, so the host side must be finished with the
    // file when submitToHostPrinter returns.
    unlink(name.data());
    if (!ok) {
        reportPrintFailure(error);
        return SP_ERROR;
    }
    return 1;
}

PrinterDevice* printerOf(HDC hdc) {
    // The cast doubles as the test: a device of another kind gives nullptr, which the printing
    // calls turn into their error result.
    return dynamic_cast<PrinterDevice*>(deviceOf(hdc));
}

HDC createPrinterDC(const PrinterTarget& target) {
    HDC hdc = createDeviceDC(std::make_shared<PrinterDevice>(target));
    // The font goes straight into the DC's state, so text drawn before a program selects a font
    // uses the printer's own.
    if (DcObject* dc = findDC(hdc)) dc->state.font = printerFont();
    return hdc;
}

void reportPrintFailure(const std::string& message) {
    MessageBox(GetActiveWindow(), message.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace w16

namespace w16 {

// Picks the target from the three names. The PDF printer matches by device or driver name in any
// case, while a host queue must match exactly. "FILE:" is not a file name: for the PDF printer it
// leaves outputFile empty, so startDoc asks for one, and for a queue it turns on printToFile. An
// unknown device gives 0.
HDC createNamedPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output) {
    auto is = [](LPCSTR a, const char* b) { return a && strcasecmp(a, b) == 0; };
    const bool toFile = is(output, "FILE:");
    PrinterTarget target;
    if (is(device, kPdfPrinterName) || is(driver, "PDF")) {
        if (output && *output && !toFile) target.outputFile = output;
        return createPrinterDC(target);
    }
    if (!device || !*device) return 0;
    for (const std::string& queue : hostPrinterQueues()) {
        if (queue == device) {
            target.name = target.hostQueue = queue;
            target.printToFile = toFile;
            return createPrinterDC(target);
        }
    }
    return 0;
}

} // namespace w16
