// From the idle pass that ends a tool tip's wait to the tip painted on the screen, against
// one idle pass of a wait still running, in VANT running headless in this process.
#include "tip_wnd.h"
#include "with_vant.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vantbench::WithVant;

using Clock = std::chrono::steady_clock;

// The bar's part of an idle pass, and the one WM_NULL it leaves for the next pass. (A
// second look at an empty queue would count as a poll and could nap.)
void IdlePass(CToolTipBar& bar) {
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    MSG msg;
    ::PeekMessage(&msg, bar.m_hWnd, WM_NULL, WM_NULL, PM_REMOVE);
}

void BM_WaitOverToTipPainted(benchmark::State& state) {
    WithVant([&](CMainFrame& frame, w16testing::Harness& h) {
        CToolTipBar& bar = frame.m_wndToolBar;
        CRect r;
        bar.GetItemRect(7, &r); // Compare Rates
        bar.ClientToScreen(&r);
        h.moveTo(r.CenterPoint().x, r.CenterPoint().y);
        Clock::duration shown{};
        std::int64_t tips = 0;
        for (auto _ : state) {
            state.PauseTiming();
            bar.KillTip(TRUE);
            h.runUntilIdle(); // the old tip goes and gives the screen back
            bar.CheckTip();   // a wait begins
            h.advanceClock(501);
            state.ResumeTiming();
            const auto start = Clock::now();
            IdlePass(bar); // the wait is over: the tip is made and shown
            if (bar.m_pTipWnd) ::UpdateWindow(bar.m_pTipWnd->m_hWnd);
            shown += Clock::now() - start;
            ++tips;
        }
        // The anchor, in the same run: idle passes of a wait that is still running.
        bar.KillTip(TRUE);
        h.runUntilIdle();
        bar.CheckTip();
        const auto anchorStart = Clock::now();
        for (std::int64_t i = 0; i < tips; ++i)
            IdlePass(bar);
        const auto anchor = Clock::now() - anchorStart;
        // What the whole program does on each pass of a wait: the application's idle work.
        const auto fullStart = Clock::now();
        for (std::int64_t i = 0; i < tips; ++i) {
            AfxGetApp()->OnIdle(0);
            MSG msg;
            ::PeekMessage(&msg, bar.m_hWnd, WM_NULL, WM_NULL, PM_REMOVE);
        }
        const auto full = Clock::now() - fullStart;
        state.counters["us_program_pass"] =
            static_cast<double>(full.count()) / static_cast<double>(tips) / 1e3;
        const double perTip = static_cast<double>(shown.count()) / static_cast<double>(tips);
        state.counters["ms_to_painted"] = perTip / 1e6;
        state.counters["x_waiting_pass"] =
            anchor.count() > 0 ? static_cast<double>(shown.count()) / anchor.count() : 0;
    });
}
BENCHMARK(BM_WaitOverToTipPainted)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
