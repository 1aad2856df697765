// Menu benchmark against an anchor measured in the same run: a press on the bar to the
// 12-item popup painted (the moment the menu loop first waits for input), against one full
// repaint of the menu bar (DrawMenuBar).
#include <w16testing/harness.h>

#include <w16/gdi.h>
#include <w16/user.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Everything goes to the default procedure, so painting and menu handling during the measurement
// are the library's own work, not this window's.
LRESULT benchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// The vector is taken by value, so sorting leaves the caller's samples in order. It must not be
// empty. The 101 popup samples give index 50, the exact middle, and a few slow outliers do not
// move it.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

HMENU twelveItemBar() {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < 12; ++i) {
        std::string text =
            "&Item number " + std::to_string(i + 1) + "\tCtrl+" + std::to_string(i % 10);
        // Commands run from 100 to 111. The item at i == 3 is checked and the one at i == 5 is
        // grayed, so the timed paint also covers those two drawing paths.
        AppendMenu(popup, MF_STRING | (i == 3 ? MF_CHECKED : 0) | (i == 5 ? MF_GRAYED : 0), 100 + i,
                   text.c_str());
    }
    AppendMenu(bar, MF_POPUP, popup, "&File");
    AppendMenu(bar, MF_STRING, 200, "&Edit");
    AppendMenu(bar, MF_STRING, 201, "&View");
    AppendMenu(bar, MF_STRING | MF_HELP, 202, "&Help");
    return bar;
}

void BM_PressToPopupPainted(benchmark::State& state) {
    w16testing::Harness h;
    WNDCLASS wc{};
    wc.lpfnWndProc = benchProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "MenuBench";
    RegisterClass(&wc);
    HWND w = CreateWindow("MenuBench", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0,
                          twelveItemBar(), 0, nullptr);
    h.runUntilIdle();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The menu bar lies directly above the client area, so going up half a menu height from the
    // client origin lands in the middle of the bar, and 12 pixels in reaches its first item.
    POINT file{origin.x + 12, origin.y - GetSystemMetrics(SM_CYMENU) / 2};
    std::vector<double> open, bar;
    for (auto _ : state) {
        for (int i = 0; i < 101; ++i) {
            Clock::time_point start, shown;
            // The callback notes the time the popup is up and queues the keys that leave the menu,
            // so the loop has input waiting and can end. It writes to locals of this round, and
            // shown is read only after the press and release.
            h.onWait([&] {
                shown = Clock::now();
                h.queueKey(VK_ESCAPE);
                h.queueKey(VK_ESCAPE);
            });
            h.queueMove(file.x, file.y);
            start = Clock::now();
            h.press(file.x, file.y);
            h.release(file.x, file.y);
            open.push_back(std::chrono::duration<double, std::micro>(shown - start).count());
        }
        // The anchor is much shorter than opening a popup, so it takes more samples: 1001, with
        // the median at index 500.
        for (int i = 0; i < 1001; ++i) {
            auto a = Clock::now();
            DrawMenuBar(w);
            bar.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
        }
    }
    double o = median(open), b = median(bar);
    state.counters["press_to_popup_us"] = o;
    state.counters["bar_repaint_us"] = b;
    // Both medians are in microseconds, so the ratio has no unit and can be compared between
    // machines more easily than the raw times.
    state.counters["ratio"] = o / b;
}

} // namespace

// One iteration is enough because the function repeats its work itself and reports medians as
// counters.
BENCHMARK(BM_PressToPopupPainted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
