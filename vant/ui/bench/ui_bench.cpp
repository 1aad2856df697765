// A keystroke in the Ounces field up to the field itself and both output fields repainted,
// against one UpdatePostage call alone, in VANT running headless in this process.
#include "with_vant.h"

#include "res/resource.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vantbench::WithVant;

void BM_KeystrokeToOutputsRepainted(benchmark::State& state) {
    WithVant([&](CMainFrame& frame, w16testing::Harness&) {
        HWND bar = frame.m_wndWeightBar.m_hWnd;
        HWND ounces = ::GetDlgItem(bar, IDC_OUNCES);
        HWND due = ::GetDlgItem(bar, IDC_POSTAGEDUE), applied = ::GetDlgItem(bar, IDC_APPLIED);
        ::SetFocus(ounces);
        char digit = '1';
        std::int64_t keystrokes = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            ::SendMessage(ounces, EM_SETSEL, 0, MAKELPARAM(0, 32767));
            ::SendMessage(ounces, WM_CHAR, static_cast<WPARAM>(digit), 0);
            ::UpdateWindow(ounces); // the typed digit shown
            ::UpdateWindow(due);
            ::UpdateWindow(applied);
            digit = digit == '9' ? '1' : static_cast<char>(digit + 1);
            ++keystrokes;
        }
        const auto typed = std::chrono::steady_clock::now() - start;
        // The anchor, in the same run: as many UpdatePostage calls alone.
        const auto anchorStart = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < keystrokes; ++i)
            frame.UpdatePostage();
        const auto anchor = std::chrono::steady_clock::now() - anchorStart;
        state.counters["x_UpdatePostage"] =
            anchor.count() > 0
                ? static_cast<double>(typed.count()) / static_cast<double>(anchor.count())
                : 0;
    });
}
BENCHMARK(BM_KeystrokeToOutputsRepainted)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// The anchor: the computation alone, without the edit control and the painting.
void BM_UpdatePostageAlone(benchmark::State& state) {
    WithVant([&](CMainFrame& frame, w16testing::Harness&) {
        for (auto _ : state)
            frame.UpdatePostage();
    });
}
BENCHMARK(BM_UpdatePostageAlone)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double keystroke = reporter.Nanoseconds("BM_KeystrokeToOutputsRepainted");
    const double alone = reporter.Nanoseconds("BM_UpdatePostageAlone");
    if (keystroke > 0 && alone > 0)
        std::printf(
            "\nkeystroke to Ounces and both outputs repainted %8.1f us (target < 100)%s, %.2f x "
            "UpdatePostage alone (%.1f us)\n",
            keystroke / 1e3, keystroke / 1e3 > 100 ? "  ABOVE TARGET" : "", keystroke / alone,
            alone / 1e3);
    benchmark::Shutdown();
    return 0;
}
