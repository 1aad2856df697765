// Raster speed against plain memory operations measured in the same run.
//
// Each benchmark times the GDI call and its anchor alternately and reports
// ratio = GDI time / anchor time (and the GDI time per call in microseconds where the
// budget is absolute). Budgets: solid PatBlt of the screen <= 2 x memset of its bytes;
// SRCCOPY BitBlt of the screen <= 2 x memcpy; the tool bar's ternary operations on a
// 24 by 22 cell under 2 us; TextOut of a 60-character line in MS Sans Serif 8 point
// under 20 us with a warm glyph cache.
#include "kernel/instance.h"

#include <w16/gdi.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct MemoryCanvas {
    MemoryCanvas(int w, int h, bool mono = false) {
        dc = CreateCompatibleDC(0);
        bitmap = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(0, w, h);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

constexpr int kW = 1024, kH = 768;

void BM_PatBltSolidVsMemset(benchmark::State& state) {
    w16::Instance instance;
    MemoryCanvas screen(kW, kH);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    SelectObject(screen.dc, brush);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kW) * kH * 4);
    double gdi = 0, anchor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        PatBlt(screen.dc, 0, 0, kW, kH, PATCOPY);
        auto t1 = Clock::now();
        std::memset(bytes.data(), 0xC0, bytes.size());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        gdi += seconds(t0, t1);
        anchor += seconds(t1, t2);
    }
    state.counters["ratio"] = gdi / anchor;
    state.counters["gdi_us"] = gdi / static_cast<double>(state.iterations()) * 1e6;
    SelectObject(screen.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}
BENCHMARK(BM_PatBltSolidVsMemset)->Unit(benchmark::kMicrosecond);

void BM_BitBltCopyVsMemcpy(benchmark::State& state) {
    w16::Instance instance;
    MemoryCanvas from(kW, kH), to(kW, kH);
    PatBlt(from.dc, 0, 0, kW, kH, WHITENESS);
    std::vector<std::uint8_t> a(static_cast<std::size_t>(kW) * kH * 4, 1), b(a.size());
    double gdi = 0, anchor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BitBlt(to.dc, 0, 0, kW, kH, from.dc, 0, 0, SRCCOPY);
        auto t1 = Clock::now();
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        gdi += seconds(t0, t1);
        anchor += seconds(t1, t2);
    }
    state.counters["ratio"] = gdi / anchor;
    state.counters["gdi_us"] = gdi / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_BitBltCopyVsMemcpy)->Unit(benchmark::kMicrosecond);

// One etched or dithered pass of a tool bar button: a 24 by 22 monochrome mask onto a
// colour cell through a pattern brush. Anchor: a memcpy of the cell's bytes.
void toolbarRop(benchmark::State& state, DWORD rop) {
    w16::Instance instance;
    MemoryCanvas cell(24, 22), mask(24, 22, true);
    PatBlt(mask.dc, 0, 0, 24, 22, WHITENESS);
    PatBlt(mask.dc, 4, 4, 12, 10, BLACKNESS);
    WORD rows[8];
    for (int y = 0; y < 8; ++y)
        rows[y] = y % 2 ? 0x5555 : 0xAAAA;
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bits);
    SelectObject(cell.dc, brush);
    SetTextColor(cell.dc, RGB(0, 0, 0));
    SetBkColor(cell.dc, RGB(255, 255, 255));
    std::vector<std::uint8_t> a(24 * 22 * 4, 1), b(a.size());
    double gdi = 0, anchor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BitBlt(cell.dc, 0, 0, 24, 22, mask.dc, 0, 0, rop);
        auto t1 = Clock::now();
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        gdi += seconds(t0, t1);
        anchor += seconds(t1, t2);
    }
    state.counters["ratio"] = gdi / anchor;
    state.counters["gdi_us"] = gdi / static_cast<double>(state.iterations()) * 1e6;
    SelectObject(cell.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(bits);
}
void BM_ToolbarRopB8(benchmark::State& state) {
    toolbarRop(state, 0x00B8074A);
}
void BM_ToolbarRopE2(benchmark::State& state) {
    toolbarRop(state, 0x00E20746);
}
BENCHMARK(BM_ToolbarRopB8);
BENCHMARK(BM_ToolbarRopE2);

// Anchor: filling the text's cell with memset, row by row.
void BM_TextOutSixtyChars(benchmark::State& state) {
    w16::Instance instance;
    MemoryCanvas screen(kW, 64);
    HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(screen.dc, font);
    SetBkMode(screen.dc, TRANSPARENT);
    const char* text = "Priority Mail to Zone 5, 2 lbs. 3 ozs.: postage due $4.35 ok";
    const int n = 60;
    TextOut(screen.dc, 4, 4, text, n); // warm the glyph cache
    SIZE size;
    GetTextExtentPoint(screen.dc, text, n, &size);
    std::vector<std::uint8_t> cellBytes(static_cast<std::size_t>(kW) * 4 * size.cy);
    double gdi = 0, anchor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        TextOut(screen.dc, 4, 4, text, n);
        auto t1 = Clock::now();
        for (int y = 0; y < size.cy; ++y)
            std::memset(cellBytes.data() + static_cast<std::size_t>(y) * kW * 4, 0,
                        static_cast<std::size_t>(size.cx) * 4);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        gdi += seconds(t0, t1);
        anchor += seconds(t1, t2);
    }
    state.counters["ratio"] = gdi / anchor;
    state.counters["gdi_us"] = gdi / static_cast<double>(state.iterations()) * 1e6;
    SelectObject(screen.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(BM_TextOutSixtyChars);

} // namespace

BENCHMARK_MAIN();
