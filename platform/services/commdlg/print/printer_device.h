// The printer device: a 300 dpi page that keeps what programs draw as PDF text, paths and
// images (see gdi/page_recorder.h), with a bitmap of the page that the ordinary drawing
// code paints on for what only pixels express; and the print job that collects finished
// pages and sends them at the end.
//
// The page is the printable area of the sheet: a quarter inch of hardware margin on
// every side stays blank, as on a real printer, so device point (0, 0) is inside it.
//
// Destinations: a PDF file (the "PDF file" printer, or any printer printing to a file)
// written in one piece beside its final name and renamed over it at ENDDOC, so a failed
// job never leaves half a file; or a host queue, which gets the PDF through lp.
#pragma once

#include "gdi/device.h"
#include "gdi/page_recorder.h"
#include "services/commdlg/print/host_printers.h"
#include "services/commdlg/print/pdf_page.h"
#include "services/commdlg/print/pdf_writer.h"

#include <w16/print.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace w16 {

inline constexpr const char* kPdfPrinterName = "PDF file";
inline constexpr int kPrinterMargin = kPrinterDpi / 4; // pixels on every side

struct PrinterTarget {
    std::string name = kPdfPrinterName; // as shown to the user
    std::string hostQueue;              // empty: the PDF printer
    bool printToFile = false;           // a host printer's output goes to a file instead
    std::string outputFile;             // DOS path; empty: asked for at STARTDOC when needed
    Paper paper = hostPaper();
};

// Asks the user for the output file of a document; nullopt when they cancel.
using OutputFileChooser = std::function<std::optional<std::string>(const std::string& docName)>;

class PrinterDevice final : public Device, private PageRecorder {
  public:
    explicit PrinterDevice(PrinterTarget target);
    DeviceKind kind() const override { return DeviceKind::Printer; }
    Surface* surface() override { return m_page.get(); }
    int dpi() const override { return kPrinterDpi; }
    // Drawing the recorder was not told about: a picture of what it changed.
    void damaged(const Rect& r) override;
    PageRecorder* recorder() override { return this; }
    std::optional<Sheet> sheet() const override {
        return Sheet{m_size.widthPx, m_size.heightPx, {kPrinterMargin, kPrinterMargin}};
    }

    const PrinterTarget& target() const { return m_target; }
    void setOutputChooser(OutputFileChooser chooser) { m_chooser = std::move(chooser); }

    // The job, with the results of the escapes (> 0 or an SP_ code).
    void setAbortProc(HDC hdc, ABORTPROC proc) {
        m_hdc = hdc;
        m_abortProc = proc;
    }
    int startDoc(HDC hdc, const std::string& docName, const char* output);
    int endPage();
    int endDoc();
    int abortDoc();
    bool inDocument() const { return m_job == Job::Open; }

  private:
    bool text(const Region& clip, const RecordedText& text) override;
    void path(const Region& clip, const VectorPath& path, const PathPaint& paint) override;
    void image(const Region& clip, const Rect& dest, const Surface& pixels) override;
    void covered(const Rect& touched) override;
    bool blank(const Rect& r) const override { return !m_dirty.intersects(r); }

    enum class Job { Idle, Open, Failed };
    bool writesFile() const { return m_target.hostQueue.empty() || m_target.printToFile; }
    bool callAbortProc(int code);
    int fail(int code, const std::string& message);
    void clearPage();
    void dropDocument(); // pages, fonts and the page in progress
    int sendToFile(const std::string& bytes);
    int sendToQueue(const std::string& bytes);

    PrinterTarget m_target;
    PaperSize m_size;
    SurfacePtr m_page;
    // The parts of the bitmap drawn on since it was last cleared: the rectangles drawing
    // calls touched, or their bounding box once there are many.
    class DirtyRects {
      public:
        void add(const Rect& r) {
            if (r.isEmpty()) return;
            if (!m_rects.empty() && m_rects.back().contains(r)) return;
            if (m_rects.size() >= 4096)
                m_rects = {box(r)};
            else
                m_rects.push_back(r);
        }
        const std::vector<Rect>& rects() const { return m_rects; }
        bool intersects(const Rect& r) const {
            return std::any_of(m_rects.begin(), m_rects.end(),
                               [&](const Rect& x) { return x.intersects(r); });
        }
        void clear() { m_rects.clear(); }

      private:
        Rect box(Rect r) const {
            for (const Rect& x : m_rects)
                r = r.united(x);
            return r;
        }
        std::vector<Rect> m_rects;
    };
    DirtyRects m_dirty;
    bool m_pageTouched = false;
    std::unique_ptr<PdfFontSet> m_fonts;
    std::unique_ptr<PdfPageContent> m_content;
    OutputFileChooser m_chooser;

    HDC m_hdc = 0;
    ABORTPROC m_abortProc = nullptr;
    Job m_job = Job::Idle;
    std::string m_docName;
    std::string m_outputHost; // host path of the output file of this job
    std::vector<PdfPage> m_pages;
};

// The printer device of a DC, or nullptr when the DC is not a printer.
PrinterDevice* printerOf(HDC hdc);

// A printer DC for the target, with the printer's own default font selected; 0 when the
// handle table is full.
HDC createPrinterDC(const PrinterTarget& target);

// Shows a printing failure to the user (a message box over the active window).
void reportPrintFailure(const std::string& message);

} // namespace w16
