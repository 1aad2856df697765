// Printing benchmarks, with their anchor measured in the same run:
//   Print500Lines        a 500-line document printed to a PDF file at the printer's own
//                        font (10 pages inside the margins), reported per page; against
//                        clearing one page bitmap to white. Target: under 83 ms, five times
//                        faster than the 414 ms the page pictures took.
//   PrintedTextPageSize  the size of that PDF per page. Target: under 30 KB a page.
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "services/commdlg/print/printer_device.h"

#include <w16/gdi.h>
#include <w16/print.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Prints the same 500-line document to a PDF through a printer DC and reports time and file size
// per page. Both benchmarks share one platform instance and one temporary directory, print through
// printDocument inside the library's timed loop, and put their results in counters. The timing
// benchmark then prints again under its own clock, so that the job and the bitmap clearing it is
// compared with are measured alike. The size benchmark reads the file after its DC is deleted.
struct Fixture {
    std::string root;
    std::unique_ptr<w16::Instance> instance;
    Fixture() {
        // mkdtemp writes the final name over the X's in this buffer, so the string must be
        // writable.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "w16-print-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        instance = std::make_unique<w16::Instance>();
    }
    ~Fixture() {
        // Members are destroyed after this body has run, so without the reset the instance would
        // outlive its directory.
        instance.reset();
        std::filesystem::remove_all(root);
    }
};

Fixture& fixture() {
    // Built on first use, shared by both benchmarks and destroyed at program exit.
    static Fixture f;
    return f;
}

// Prints the document; the number of pages, or -1.
int printDocument(HDC hdc) {
    if (Escape(hdc, STARTDOC, 5, "Bench", nullptr) <= 0) return -1;
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    const int perPage = GetDeviceCaps(hdc, VERTRES) / lineHeight;
    const int lines = 500;
    int pages = 0;
    // The page count is 500 divided by perPage, rounded up: 50 to 55 lines a page give 10 pages.
    for (int first = 0; first < lines; first += perPage) {
        for (int l = 0; l < perPage && first + l < lines; ++l) {
            std::string text = "Line " + std::to_string(first + l + 1) +
                               ": the quick brown fox jumps over the lazy dog, 0123456789.";
            TextOut(hdc, 0, l * lineHeight, text.c_str(), static_cast<int>(text.size()));
        }
        // Comes after the inner loop, so a last page that is only partly filled is ended and
        // counted too.
        if (Escape(hdc, NEWFRAME, 0, nullptr, nullptr) < 0) return -1;
        ++pages;
    }
    return Escape(hdc, ENDDOC, 0, nullptr, nullptr) > 0 ? pages : -1;
}

// Mean seconds per call; the steady clock is not moved by changes to the system time.
double secondsOf(const std::function<void()>& fn, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           repeats;
}

void Print500Lines(benchmark::State& state) {
    Fixture& f = fixture();
    w16::PrinterTarget target;
    target.paper = w16::Paper::Letter;
    target.outputFile = w16::hostToDosPath(f.root) + "\\bench.pdf";
    HDC hdc = w16::createPrinterDC(target);
    int pages = 0;
    for (auto _ : state) {
        pages = printDocument(hdc);
        if (pages < 0) state.SkipWithError("printing failed");
    }
    w16::Surface page(2550, 3300, w16::PixelFormat::XRGB32);
    double anchor = secondsOf(
        [&] {
            page.fill(w16::kXrgbWhite);
            // Keeps the compiler from dropping a fill whose pixels nobody reads.
            benchmark::DoNotOptimize(page.bytes().data());
        },
        20);
    double job = secondsOf([&] { printDocument(hdc); }, 3);
    DeleteDC(hdc);
    state.counters["pages"] = pages;
    state.counters["job_ms"] = job * 1000;
    // A failed run leaves pages at -1; max turns that into a division by 1.
    state.counters["ms_per_page"] = job * 1000 / std::max(pages, 1);
    state.counters["clear_ms"] = anchor * 1000;
    state.counters["ratio"] = job / std::max(pages, 1) / anchor;
}
BENCHMARK(Print500Lines)->Unit(benchmark::kMillisecond)->Iterations(2);

void PrintedTextPageSize(benchmark::State& state) {
    Fixture& f = fixture();
    w16::PrinterTarget target;
    target.paper = w16::Paper::Letter;
    target.outputFile = w16::hostToDosPath(f.root) + "\\size.pdf";
    HDC hdc = w16::createPrinterDC(target);
    int pages = 0;
    for (auto _ : state) {
        pages = printDocument(hdc);
        if (pages < 0) state.SkipWithError("printing failed");
    }
    DeleteDC(hdc);
    std::error_code ec;
    // With an error code the call does not throw; a file that cannot be measured is reported as
    // -1.
    const auto bytes = std::filesystem::file_size(f.root + "/size.pdf", ec);
    state.counters["pages"] = pages;
    state.counters["kb_per_page"] = ec ? -1 : bytes / 1024.0 / std::max(pages, 1);
}
BENCHMARK(PrintedTextPageSize)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
