// A full install from the built disk, headless, against copying the expanded files with cp.
#include "setup.h"

#include <benchmark/benchmark.h>
#include <w16testing/harness.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The process id keeps two runs at the same time from deleting each other's files.
const fs::path kRoot = fs::temp_directory_path() / ("setup-bench-" + std::to_string(::getpid()));

void FreshDrive() {
    fs::remove_all(kRoot);
    fs::create_directories(kRoot / "run");
    fs::permissions(kRoot / "run", fs::perms::owner_all);
    fs::create_directories(kRoot / "none");
    ::setenv("W16_DRIVE_C", (kRoot / "c").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (kRoot / "xdg").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (kRoot / "run").c_str(), 1);
    ::setenv("W16_PROGRAMS", (kRoot / "none").c_str(), 1);
}

// Welcome and destination answered with Enter as soon as each is active. No Program
// Manager is there to make the group: its question (Retry or Cancel) gets Escape, and the
// closing note that the group is missing ends the run, as a completion dialog would.
void Install() {
    w16testing::Harness h;
    const int dialogs[] = {IDC_INSTALL, IDC_DESTDIR};
    std::size_t next = 0;
    HWND answered = 0;
    w16testing::setWaitHook([&](w16testing::WaitKind kind) {
        HWND active = GetActiveWindow();
        if (!active || !IsWindowVisible(active)) return kind == w16testing::WaitKind::Blocking;
        char cls[16] = "";
        GetClassName(active, cls, sizeof cls);
        if (next < 2 && h.findById(active, dialogs[next])) {
            ++next;
            h.queueKey(VK_RETURN);
            return true;
        }
        if (next == 2 && active != answered &&
            (std::strcmp(cls, "#32770MB") == 0 || h.findById(active, IDC_ICON))) {
            answered = active;
            h.queueKey(VK_ESCAPE);
            return true;
        }
        return kind == w16testing::WaitKind::Blocking;
    });
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    start.hostPath = (fs::path(W16_BUILD_DIR) / "disk" / "SETUP.EXE").string();
    start.moduleName = "SETUP";
    w16testing::runProgram(&WinMain, start);
    w16testing::setWaitHook(nullptr);
}

void BM_CopyExpandedWithCp(benchmark::State& state) {
    std::string cmd = "cp " + (fs::path(W16_BUILD_DIR) / "suite").string() + "/* " +
                      (kRoot / "c" / "QVN").string();
    for (auto _ : state) {
        // Emptying the drive stays out of the measured time, here and in the install below, so the
        // two figures compare only the copying and the installing.
        state.PauseTiming();
        FreshDrive();
        fs::create_directories(kRoot / "c" / "QVN");
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
    }
}
BENCHMARK(BM_CopyExpandedWithCp)->Unit(benchmark::kMillisecond);

void BM_InstallFromDisk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshDrive();
        state.ResumeTiming();
        Install();
    }
    // Looks at the last pass only. SETUP.EXE is the final name in the list of files, and a file
    // that fails to copy is skipped without an error, so this shows that the last one arrived, not
    // that all did.
    if (!fs::exists(kRoot / "c" / "QVN" / "SETUP.EXE")) state.SkipWithError("nothing installed");
}
BENCHMARK(BM_InstallFromDisk)->Unit(benchmark::kMillisecond);

} // namespace

// The ratio of the install to the cp anchor, both measured in this run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Reporter : benchmark::ConsoleReporter {
        double cp = 0, install = 0;
        // Picks the two times by a part of the benchmark's name, so renaming one breaks the ratio.
        // With several runs of one benchmark the last reported stays.
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("Cp") != std::string::npos)
                    cp = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("Install") != std::string::npos)
                    install = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave out the cp run; its time is then 0 and no ratio is
    // printed. Times of 300 and 10 print 30.0.
    if (reporter.cp > 0) std::printf("install / cp = %.1f\n", reporter.install / reporter.cp);
    fs::remove_all(kRoot);
    return 0;
}
