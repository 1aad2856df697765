// The editor's start and typing speed.
#include "zephed.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const std::string kDir = "/tmp/zephed-bench";

std::string MakeDocument() {
    std::filesystem::create_directories(kDir);
    std::string text;
    while (text.size() < 31000)
        text += "The quick brown fox jumps over the lazy dog, line after line.\r\n";
    text.resize(31000);
    std::ofstream(kDir + "/README.DOC", std::ios::binary) << text;
    std::ofstream(kDir + "/quit.txt") << "echo ready\n";
    return kDir + "/README.DOC";
}

// From exec to the first wait for input (the window painted), headless.
void RunUntilFirstWait(benchmark::State& state, const std::string& program,
                       std::vector<std::string> args) {
    MakeDocument();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("W16_BACKEND", "headless", 1);
    setenv("W16_CLOCK", "manual", 1);
    setenv("W16_AUTOMATION", (kDir + "/quit.txt").c_str(), 1);
    setenv("W16_AUTOMATION_OUT", "/dev/null", 1);
    setenv("W16_DRIVE_C", (kDir + "/c").c_str(), 1);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status;
        waitpid(pid, &status, 0);
    }
}

void BM_EditorStartToFirstPaint(benchmark::State& state) {
    RunUntilFirstWait(state, std::string(W16_BUILD_DIR) + "/suite/ZEPHED.EXE",
                      {kDir + "/README.DOC"});
}
BENCHMARK(BM_EditorStartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DemoStartToFirstPaint(benchmark::State& state) {
    RunUntilFirstWait(state, std::string(W16_BUILD_DIR) + "/tests/DEMO", {});
}
BENCHMARK(BM_DemoStartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// One character typed in the middle of a 31,000-byte document, to its repaint.
void BM_TypeInTheMiddle(benchmark::State& state) {
    w16testing::Harness h;
    std::string dos = w16testing::dosPath(MakeDocument());
    bool done = false;
    h.onWait([&] {
        HWND edit = zephed::Ed().hwndEdit;
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(15500, 15500));
        for (auto _ : state) {
            SendMessage(edit, WM_CHAR, 'x', 1);
            UpdateWindow(edit);
            if (GetWindowTextLength(edit) != 31001) {
                state.SkipWithError("the character did not go in");
                break;
            }
            // Take the character back, so the document keeps its size.
            state.PauseTiming();
            SendMessage(edit, WM_CHAR, '\b', 1);
            UpdateWindow(edit);
            state.ResumeTiming();
        }
        // The text is as long as before, and the last character typed went in and came out.
        state.counters["length"] = GetWindowTextLength(edit);
        done = true;
        zephed::Ed().fDirty = FALSE;
        PostMessage(h.findByClass("ZephEd"), WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    start.commandLine = dos;
    w16testing::runProgram(&WinMain, start);
    if (!done) state.SkipWithError("the editor did not start");
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMicrosecond);

// Replace All of "a" by "b" in documents where every byte matches, 1,000, 8,000 and
// 32,000 bytes, pressed in the Replace box, to the edit control repainted. The work per replacement
// must not grow with the document: 32,000 bytes may take at most five times as long as 8,000.
struct ReplaceAllTimes {
    double ms[3] = {0, 0, 0};
    bool ok = true;
};

ReplaceAllTimes MeasureReplaceAll(benchmark::State& state) {
    ReplaceAllTimes out;
    w16testing::Harness h;
    bool started = false;
    h.onWait([&] {
        started = true;
        EditorState& ed = zephed::Ed();
        HWND main = h.findByClass("ZephEd");
        // Replace All is pressed in the Replace box, which then has the focus.
        SendMessage(main, WM_COMMAND, IDM_REPLACE, 0);
        const int sizes[3] = {1000, 8000, 32000};
        for (auto _ : state) {
            for (int k = 0; k < 3 && out.ok; ++k) {
                std::string text(static_cast<std::size_t>(sizes[k]), 'a');
                SetWindowText(ed.hwndEdit, text.c_str());
                UpdateWindow(ed.hwndEdit);
                std::snprintf(ed.szFindWhat, sizeof ed.szFindWhat, "a");
                std::snprintf(ed.szReplaceWith, sizeof ed.szReplaceWith, "b");
                FINDREPLACE& record = ed.frReplace;
                record.Flags = (record.Flags & ~(FR_FINDNEXT | FR_REPLACE)) | FR_REPLACEALL;
                ed.iSearchPos = 0;
                auto start = std::chrono::steady_clock::now();
                SendMessage(main, ed.uFindMsg, 0, reinterpret_cast<LPARAM>(&record));
                UpdateWindow(ed.hwndEdit);
                out.ms[k] += std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
                char last[2] = "";
                GetWindowText(ed.hwndEdit, last, sizeof last);
                out.ok = GetWindowTextLength(ed.hwndEdit) == sizes[k] && last[0] == 'b' &&
                         ed.nFinds == sizes[k];
                ed.nFinds = 0;
            }
        }
        if (!ed.hDlgFind) out.ok = false;
        if (ed.hDlgFind) DestroyWindow(ed.hDlgFind);
        ed.hDlgFind = 0;
        ed.fDirty = FALSE;
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    w16testing::runProgram(&WinMain, start);
    if (!started || !out.ok) state.SkipWithError("Replace All did not replace every byte");
    for (double& ms : out.ms)
        ms /= static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    return out;
}

void ReportReplaceAll(benchmark::State& state, const ReplaceAllTimes& t) {
    state.counters["ms_1k"] = t.ms[0];
    state.counters["ms_8k"] = t.ms[1];
    state.counters["ms_32k"] = t.ms[2];
    state.counters["ratio"] = t.ms[1] > 0 ? t.ms[2] / t.ms[1] : 0;
}

// The figure: 32,000 bytes in under 50 ms.
void BM_ReplaceAllEveryByte(benchmark::State& state) {
    ReportReplaceAll(state, MeasureReplaceAll(state));
}
BENCHMARK(BM_ReplaceAllEveryByte)->Unit(benchmark::kMillisecond)->Iterations(5);

// The growth: 32,000 bytes against 8,000 (linear is 4).
void BM_ReplaceAllGrowth(benchmark::State& state) {
    ReportReplaceAll(state, MeasureReplaceAll(state));
}
BENCHMARK(BM_ReplaceAllGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
