// Painting speed of a bar against one 24x22 SRCCOPY blit.
#include "zephtb.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>
#include <w16/gdi.h>
#include <w16/user.h>
#include <w16testing/harness.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A visible parent window with one tool bar in it, standing ready for the timed loops. The harness
// is the first member, so it is up before the constructor body makes its first platform call. The
// library is loaded from the build directory before the bar is created.
struct Scene {
    w16testing::Harness harness;
    HWND parent = 0, bar = 0;
    Scene() {
        std::string dll = w16testing::dosPath(std::string(W16_BUILD_DIR) + "/suite/ZEPHTB.DLL");
        LoadLibrary(dll.c_str());
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "TbBenchParent";
        RegisterClass(&wc);
        parent = CreateWindow("TbBenchParent", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                              120, 0, 0, GetModuleHandle(nullptr), nullptr);
        // The editor's bar: 17 buttons of its 4 glyphs, some disabled, one checked.
        std::vector<TBBUTTON> items;
        // Items 4, 9 and 14 are disabled, item 3 is checked, and the ids run from 100 to 116, so
        // one full paint goes through the plain, the disabled and the checked look.
        for (int i = 0; i < 17; ++i)
            items.push_back({static_cast<std::int16_t>(i % 4), static_cast<std::int16_t>(100 + i),
                             static_cast<BYTE>(
                                 i % 5 == 4 ? 0 : TBSTATE_ENABLED | (i == 3 ? TBSTATE_CHECKED : 0)),
                             TBSTYLE_BUTTON});
        bar = CREATETOOLBAR(parent, WS_VISIBLE | WS_BORDER, 400, 4, GetModuleHandle(nullptr), 100,
                            items.data(), 17);
        // Work left over from creating the windows is handled here, outside the timed loops.
        harness.runUntilIdle();
    }
};

// Built on first use and shared by the benchmarks. It is never deleted, so no windows are torn
// down during static destruction.
Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

// The whole client area is invalidated without an erase, and UpdateWindow paints at once, so one
// iteration is one paint.
void BM_FullPaint(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        InvalidateRect(s.bar, nullptr, FALSE);
        UpdateWindow(s.bar);
    }
}
BENCHMARK(BM_FullPaint)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_StateChange(benchmark::State& state) {
    Scene& s = TheScene();
    bool on = false;
    for (auto _ : state) {
        // Id 101 is the enabled item 1. Flipping the flag makes each message ask for the opposite
        // of the last one.
        SendMessage(s.bar, TB_CHECKBUTTON, 101, on = !on);
        UpdateWindow(s.bar);
    }
}
BENCHMARK(BM_StateChange)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Blit24x22(benchmark::State& state) {
    // Called only to have the platform running before GetDC.
    TheScene();
    HDC screen = GetDC(0);
    HDC a = CreateCompatibleDC(screen), b = CreateCompatibleDC(screen);
    HBITMAP ba = CreateCompatibleBitmap(screen, 24, 22),
            bb = CreateCompatibleBitmap(screen, 24, 22);
    SelectObject(a, ba);
    SelectObject(b, bb);
    for (auto _ : state)
        BitBlt(a, 0, 0, 24, 22, b, 0, 0, SRCCOPY);
    // The contexts go first, because a bitmap still selected into one cannot be deleted.
    DeleteDC(a);
    DeleteDC(b);
    DeleteObject(ba);
    DeleteObject(bb);
    ReleaseDC(0, screen);
}
BENCHMARK(BM_Blit24x22)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double blit = reporter.Nanoseconds("BM_Blit24x22");
    for (const char* name : {"BM_FullPaint", "BM_StateChange"}) {
        double t = reporter.Nanoseconds(name);
        // The ratio is printed as 0 when no blit time was measured, which avoids a division by
        // zero.
        std::printf("%-16s %9.0f ns  %7.1f x one 24x22 blit (%.0f ns)\n", name, t,
                    blit > 0 ? t / blit : 0, blit);
    }
    std::printf(
        "targets: full paint of 17 buttons < 100000 ns, one button's state change < 10000 ns\n");
    benchmark::Shutdown();
    return 0;
}
