// VANT on the desktop backend under an X server, each figure against an anchor of the same
// run:
//  - start to its window shown (the first frame presented, when its first wait runs the
//    script's "echo"), in desktop mode against the virtual desktop mode's one window;
//  - idle: VANT with its palette and the help viewer it opened (F1) sitting for 10 s in
//    desktop mode, their CPU time together as a share of one core, against /bin/sleep;
//  - peak memory on a 3840x2160 desktop through start-up and F1, against the same on the
//    virtual desktop mode's 1024x768 window.
#include "bench_processes.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace w16bench;

XServer& display() {
    static XServer x; // one per benchmark run, stopped at exit
    return x;
}

XServer& display4k() {
    static XServer x("3840x2160x24");
    return x;
}

std::vector<std::string> vantEnv(const Files& files, const XServer& x, bool desktop) {
    std::vector<std::string> env = baseEnv();
    env.push_back("W16_DRIVE_C=" + files.dir + "/c");
    env.push_back("W16_BACKEND=sdl");
    env.push_back("DISPLAY=" + *x.display());
    if (!desktop) env.push_back("W16_DESKTOP=1024x768");
    return env;
}

// VANT from its own folder, whose VANT.DTA is then its current directory's, as for a clerk
// (without it VANT's first words are a message box about the missing file).
Child spawnVant(const std::vector<std::string>& env, bool capture) {
    return spawn({W16_VANT_PROGRAM}, env, capture,
                 std::filesystem::path(W16_VANT_PROGRAM).parent_path().string());
}

Child spawnVant(std::vector<std::string> env, const std::string& script, bool capture) {
    env.push_back("W16_AUTOMATION=" + script);
    return spawnVant(env, capture);
}

void startToShown(benchmark::State& state, bool desktop) {
    if (!display().display()) {
        state.SkipWithError("no X server (set DISPLAY or install xvfb)");
        return;
    }
    Files files;
    std::vector<double> shown;
    for (auto _ : state) {
        auto start = Clock::now();
        Child c = spawnVant(vantEnv(files, display(), desktop), files.script, true);
        bool seen = c.pid > 0 && readUntil(c.out, "frame");
        double t = ms(Clock::now() - start);
        if (c.out >= 0) close(c.out);
        int status = c.pid > 0 ? reap(c.pid) : -1;
        if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("VANT did not show its window");
            return;
        }
        shown.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["shown_ms"] = median(shown);
}

void BM_VantDesktopStartToShown(benchmark::State& state) {
    startToShown(state, true);
}
void BM_VantVirtualDesktopStartToShown(benchmark::State& state) {
    startToShown(state, false);
}

// The children of a process (the help viewer VANT starts).
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* e = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0) continue;
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), {});
        std::size_t close = s.rfind(')');
        if (close == std::string::npos) continue;
        int ppid = 0;
        if (std::sscanf(s.c_str() + close + 2, "%*c %d", &ppid) == 1 && ppid == parent)
            out.push_back(pid);
    }
    closedir(proc);
    return out;
}

// VANT driven through a named pipe that stays open: it keeps running between commands.
struct PipedVant {
    std::string fifo;
    Child child;
    int pipe = -1;
    PipedVant(const Files& files, const XServer& x, bool desktop)
        : fifo(files.dir + "/script.fifo") {
        mkfifo(fifo.c_str(), 0600);
        child = spawnVant(vantEnv(files, x, desktop), fifo, false);
        if (child.pid > 0) pipe = open(fifo.c_str(), O_WRONLY); // VANT opens it when it first waits
    }
    void send(const std::string& line) {
        std::string l = line + "\n";
        if (pipe >= 0) (void)!write(pipe, l.data(), l.size());
    }
    // Ends the script (VANT then exits) and returns VANT's peak memory in kilobytes.
    long finish() {
        if (pipe >= 0) close(pipe);
        pipe = -1;
        int status = 0;
        rusage usage{};
        if (child.pid <= 0 || wait4(child.pid, &status, 0, &usage) != child.pid) return -1;
        unlink(fifo.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
    }
};

// F1 typed on the X display, as a person would: VANT then runs without a script, whose
// polling would be counted with it.
bool pressF1(const XServer& x) {
    std::vector<std::string> env = baseEnv();
    env.push_back("DISPLAY=" + *x.display());
    Child c = spawn({"/usr/bin/xdotool", "key", "F1"}, env, false);
    return c.pid > 0 && WIFEXITED(reap(c.pid));
}

void BM_VantIdleWithPaletteAndHelp(benchmark::State& state) {
    if (!display().display()) {
        state.SkipWithError("no X server (set DISPLAY or install xvfb)");
        return;
    }
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (auto _ : state) {
        Files files;
        Child vant = spawnVant(vantEnv(files, display(), true), false);
        usleep(2500 * 1000); // started, banner gone
        pressF1(display());
        Child idle = spawn({"/bin/sleep", "30"}, baseEnv(), false);
        usleep(2500 * 1000); // the help viewer up and painted
        std::vector<pid_t> help = childrenOf(vant.pid);
        auto ticks = [](const std::vector<pid_t>& pids) {
            long t = 0;
            for (pid_t p : pids)
                t += std::max(0L, cpuTicks(p));
            return t;
        };
        long v0 = cpuTicks(vant.pid), h0 = ticks(help), i0 = cpuTicks(idle.pid);
        auto start = Clock::now();
        usleep(10000 * 1000);
        double seconds = ms(Clock::now() - start) / 1000;
        long v1 = cpuTicks(vant.pid), h1 = ticks(help), i1 = cpuTicks(idle.pid);
        for (pid_t p : help)
            kill(p, SIGKILL);
        for (pid_t p : {vant.pid, idle.pid}) {
            kill(p, SIGKILL);
            reap(p);
        }
        if (help.empty() || v0 < 0 || v1 < 0) {
            state.SkipWithError("VANT did not keep running with its help viewer");
            return;
        }
        state.SetIterationTime(seconds);
        auto percent = [&](long a, long b) {
            return 100.0 * static_cast<double>(b - a) / tick / seconds;
        };
        state.counters["programs_core_percent"] = percent(v0 + h0, v1 + h1);
        state.counters["vant_core_percent"] = percent(v0, v1);
        state.counters["help_core_percent"] = percent(h0, h1);
        state.counters["sleep_core_percent"] = percent(i0, i1);
    }
}

void peakMemory(benchmark::State& state, bool desktop) {
    if (!display4k().display()) {
        state.SkipWithError("no Xvfb for a 3840x2160 screen");
        return;
    }
    for (auto _ : state) {
        Files files;
        auto start = Clock::now();
        PipedVant vant(files, display4k(), desktop);
        vant.send("key F1");
        usleep(2500 * 1000);
        for (pid_t p : childrenOf(vant.child.pid))
            kill(p, SIGKILL);
        long kb = vant.finish();
        if (kb < 0) {
            state.SkipWithError("VANT did not run to its end");
            return;
        }
        state.SetIterationTime(ms(Clock::now() - start) / 1000);
        state.counters["peak_MB"] = kb / 1024.0;
    }
}

void BM_VantPeakMemoryDesktop4K(benchmark::State& state) {
    peakMemory(state, true);
}
void BM_VantPeakMemoryVirtualDesktop(benchmark::State& state) {
    peakMemory(state, false);
}

} // namespace

BENCHMARK(BM_VantVirtualDesktopStartToShown)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VantDesktopStartToShown)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VantIdleWithPaletteAndHelp)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VantPeakMemoryVirtualDesktop)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VantPeakMemoryDesktop4K)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
