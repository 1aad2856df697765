// One idle pass of the sample frame (the frame's and every bar's update: each tool bar
// button and the status line) against one SendMessage, and the CPU an idle program takes.
#include "sample_frame.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

struct Scene {
    w16testing::Harness harness;
    CSampleApp app;
    Scene() {
        app.InitInstance();
        harness.runUntilIdle();
        app.CWinApp::OnIdle(0);
    }
};

Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

void BM_IdlePass(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state)
        s.app.CWinApp::OnIdle(0);
}
BENCHMARK(BM_IdlePass)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SendMessage(benchmark::State& state) {
    Scene& s = TheScene();
    HWND frame = s.app.m_pMainWnd->m_hWnd;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessage(frame, WM_NULL, 0, 0));
}
BENCHMARK(BM_SendMessage)->Repetitions(3)->ReportAggregatesOnly(true);

// CPU time over wall time while the program's loop polls an empty queue for a while.
double IdleCpuShare() {
    Scene& s = TheScene();
    auto wall0 = std::chrono::steady_clock::now();
    std::clock_t cpu0 = std::clock();
    MSG msg;
    while (std::chrono::steady_clock::now() - wall0 < std::chrono::milliseconds(300)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE))
            s.app.OnIdle(2); // past the idle work: nothing to do
        else
            s.app.PumpMessage();
    }
    double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return wall > 0 ? cpu / wall : 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double send = reporter.Nanoseconds("BM_SendMessage");
    double idle = reporter.Nanoseconds("BM_IdlePass");
    std::printf("%-16s %9.0f ns  %7.1f x one SendMessage (%.0f ns)\n", "BM_IdlePass", idle,
                send > 0 ? idle / send : 0, send);
    std::printf("idle polling: %.1f%% of one core\n", 100.0 * IdleCpuShare());
    std::printf("targets: one idle pass < 50000 ns; an idle program near 0%% of a core\n");
    benchmark::Shutdown();
    return 0;
}
