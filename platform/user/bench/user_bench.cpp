// USER benchmarks, each against an anchor measured in the same run:
//   key press in a focused child to its repaint finished, against one SendMessage;
//   a full repaint of the screen with 30 windows, against one memcpy of the screen;
//   the CPU an idle PeekMessage poller and a blocked GetMessage use (getrusage).
#include <w16testing/harness.h>

#include "backends/headless/headless_backend.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/user_state.h"

#include <w16/gdi.h>
#include <w16/user.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A key press only invalidates, and the gray fill happens in the WM_PAINT that follows, so the key
// benchmark covers the whole way through the queue. WM_USER returns at once, which leaves the
// SendMessage anchor with little but the cost of the call.
LRESULT benchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_KEYDOWN:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region. Without it the window would stay invalid and
        // WM_PAINT would keep coming, so the queue would never run idle.
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        EndPaint(h, &ps);
        return 0;
    }
    case WM_USER:
        return 1;
    }
    return DefWindowProc(h, m, w, l);
}

void registerBenchClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = benchProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Bench";
    RegisterClass(&wc);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times each call of f on its own and returns the median in nanoseconds. With 201 rounds that is
// the sorted sample at index 100. At least one round is needed, as median reads an element of the
// vector. Each sample also includes the cost of reading the clock.
template <class F> double medianNs(int rounds, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        auto a = Clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::nano>(Clock::now() - a).count());
    }
    return median(t);
}

void BM_KeyToRepaint(benchmark::State& state) {
    w16testing::Harness h;
    registerBenchClass();
    HWND main = CreateWindow("Bench", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0,
                             0, 0, nullptr);
    HWND field = CreateWindow("Bench", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24, main,
                              0, 0, nullptr);
    h.runUntilIdle();
    // Keyboard input goes to the focused window, so the child has to hold the focus before the
    // first key, or the repaint measured would not be its own.
    SetFocus(field);
    double key = 0, send = 0;
    for (auto _ : state) {
        // One sample covers both the press and the release. The release has no case in benchProc
        // and ends in DefWindowProc.
        key = medianNs(201, [&] {
            h.keyDown('A');
            h.keyUp('A');
        });
        send = medianNs(2001, [&] { benchmark::DoNotOptimize(SendMessage(field, WM_USER, 0, 0)); });
    }
    // The samples are nanoseconds, so dividing by 1000 gives microseconds; the ratio uses the
    // undivided values.
    state.counters["key_to_repaint_us"] = key / 1000.0;
    state.counters["sendmessage_us"] = send / 1000.0;
    state.counters["ratio"] = key / send;
}

void BM_FullRepaint30Windows(benchmark::State& state) {
    w16testing::Harness h(1024, 768);
    registerBenchClass();
    // Six columns and five rows, 150 by 130 apart, with windows of 300 by 240, so neighbors
    // overlap and the repaint has to deal with covered areas. The last one, i == 29, starts at
    // (750, 520) and runs past the right edge of the 1024-pixel screen.
    for (int i = 0; i < 30; ++i)
        CreateWindow("Bench", "Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, (i % 6) * 150,
                     (i / 6) * 130, 300, 240, 0, 0, 0, nullptr);
    h.runUntilIdle();
    // One 32-bit value per screen pixel, 3,145,728 bytes in each buffer. Both are filled here, so
    // their pages are already in use before the copy is timed.
    std::vector<std::uint32_t> a(1024 * 768), b(1024 * 768, 1);
    double repaint = 0, copy = 0;
    for (auto _ : state) {
        repaint = medianNs(31, [&] {
            // A null window invalidates every window on the screen, and the painting itself
            // happens while runUntilIdle empties the queue.
            InvalidateRect(0, nullptr, TRUE);
            h.runUntilIdle();
        });
        copy = medianNs(201, [&] {
            std::memcpy(a.data(), b.data(), a.size() * 4);
            // Keeps the compiler from dropping a copy whose result nothing reads.
            benchmark::DoNotOptimize(a.data());
        });
    }
    state.counters["repaint_ms"] = repaint / 1e6;
    state.counters["memcpy_ms"] = copy / 1e6;
    state.counters["ratio"] = repaint / copy;
}

// User and system time of the whole process, all threads together. Only the difference between two
// calls is of use here.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

// A platform instance on the real clock, as a program runs outside the tests.
struct RealClockPlatform {
    // As a member it is built before the constructor body runs, so the settings, backend and
    // window class below are set up with the instance already in place.
    w16::Instance instance;
    RealClockPlatform() {
        w16::Settings s = w16::currentSettings();
        s.clock = w16::ClockMode::Real;
        w16::overrideSettings(s);
        w16::userState().setBackend(std::make_unique<w16::HeadlessBackend>());
        registerBenchClass();
    }
};

// Polls for two seconds of real time and reports the CPU time used as a share of them: 0.5 s of
// CPU would give 25 percent.
void BM_IdlePeekMessageCpu(benchmark::State& state) {
    RealClockPlatform p;
    double percent = 0;
    long polls = 0;
    for (auto _ : state) {
        double c0 = cpuSeconds();
        auto end = Clock::now() + std::chrono::seconds(2);
        MSG m;
        while (Clock::now() < end) {
            if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            ++polls;
        }
        percent = (cpuSeconds() - c0) / 2.0 * 100.0;
    }
    state.counters["cpu_percent"] = percent;
    // The loop lasts 2000 ms and polls is never reset, so this figure holds for a single
    // iteration, as registered below.
    state.counters["polls_per_ms"] = polls / 2000.0;
}

void BM_BlockedGetMessageCpu(benchmark::State& state) {
    RealClockPlatform p;
    HWND w = CreateWindow("Bench", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    double percent = 0;
    MSG m;
    // Empties the queue first, so that start-up messages are not counted as cost of the wait.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&m); // the first frame
    for (auto _ : state) {
        // The timer is what wakes the blocked GetMessage after about two seconds. The loop ends
        // when WM_TIMER is fetched, without dispatching it, or when GetMessage returns 0 for
        // WM_QUIT.
        SetTimer(w, 1, 2000, nullptr);
        double c0 = cpuSeconds();
        auto a = Clock::now();
        while (GetMessage(&m, 0, 0, 0) && m.message != WM_TIMER)
            DispatchMessage(&m);
        double wall = std::chrono::duration<double>(Clock::now() - a).count();
        // Divides by the time measured, not by the 2000 ms asked for, as the timer may come late.
        percent = (cpuSeconds() - c0) / wall * 100.0;
        KillTimer(w, 1);
        state.counters["waited_s"] = wall;
    }
    state.counters["cpu_percent"] = percent;
}

} // namespace

// Each benchmark runs a single iteration, since the repetition is inside the functions and the
// results are the counters.
BENCHMARK(BM_KeyToRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint30Windows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePeekMessageCpu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockedGetMessageCpu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
