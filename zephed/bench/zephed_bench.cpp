// The editor's start and typing speed.
#include "zephed.h"

#include "kernel/dos_paths.h"
#include "kernel/module_program.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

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
    while (text.size() < 31000) text += "The quick brown fox jumps over the lazy dog, line after line.\r\n";
    // 493 lines of 63 bytes make 31,059, cut back to 31,000. BM_TypeInTheMiddle tests for 31,001
    // after a key, so the two numbers must change together.
    text.resize(31000);
    // The unnamed streams close at the end of their statements, so both files are complete before
    // a program is started.
    std::ofstream(kDir + "/README.DOC", std::ios::binary) << text;
    std::ofstream(kDir + "/quit.txt") << "echo ready\n";
    return kDir + "/README.DOC";
}

// From exec to the first wait for input (the window painted), headless.
void RunUntilFirstWait(benchmark::State& state, const std::string& program, std::vector<std::string> args) {
    MakeDocument();
    // The array points into program and args, which must outlive the loop; posix_spawn needs the
    // closing null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Set in this process and handed to the child through environ.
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
        // Each iteration waits for the child to exit, so the runs never overlap and the measured
        // time includes the program's shutdown.
        int status;
        waitpid(pid, &status, 0);
    }
}

void BM_EditorStartToFirstPaint(benchmark::State& state) {
    RunUntilFirstWait(state, std::string(W16_BUILD_DIR) + "/suite/ZEPHED.EXE", {kDir + "/README.DOC"});
}
BENCHMARK(BM_EditorStartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DemoStartToFirstPaint(benchmark::State& state) {
    RunUntilFirstWait(state, std::string(W16_BUILD_DIR) + "/tests/DEMO", {});
}
BENCHMARK(BM_DemoStartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// One character typed in the middle of a 31,000-byte document, to its repaint.
void BM_TypeInTheMiddle(benchmark::State& state) {
    // Runs the editor inside this process. The timed loop sits in the wait callback, where the
    // edit window exists and messages can be sent to it directly.
    w16::testing::Harness h;
    std::string dos = w16::HostToDosPath(MakeDocument());
    bool done = false;
    h.onWait([&] {
        HWND edit = zephed::Ed().hwndEdit;
        SetFocus(edit);
        // Equal start and end set a caret without a selection. Once is enough, since each
        // backspace brings the caret back to 15500.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(15500, 15500));
        for (auto _ : state) {
            SendMessage(edit, WM_CHAR, 'x', 1);
            // Forces the repaint now, so that its cost falls within the measured time.
            UpdateWindow(edit);
            if (GetWindowTextLength(edit) != 31001) {
                state.SkipWithError("the character did not go in");
                break;
            }
            // Take the character back, so the document keeps its size.
            state.PauseTiming();
            // Untimed; without it the text would grow by one in each iteration and the length test
            // would fail on the second.
            SendMessage(edit, WM_CHAR, '\b', 1);
            UpdateWindow(edit);
            state.ResumeTiming();
        }
        // The text is as long as before, and the last character typed went in and came out.
        state.counters["length"] = GetWindowTextLength(edit);
        done = true;
        // The typing was undone, so the document is marked unchanged before the close. The close
        // is posted, which lets this callback return first.
        zephed::Ed().fDirty = FALSE;
        PostMessage(h.findByClass("ZephEd"), WM_CLOSE, 0, 0);
    });
    w16::ProgramStart start = w16::ProgramStartFromProcess();
    start.commandLine = dos;
    w16::RunProgram(&WinMain, start);
    // If the program ends before the callback has finished, the timed loop may not have run, and
    // the benchmark is reported as failed.
    if (!done) state.SkipWithError("the editor did not start");
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
