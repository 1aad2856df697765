// Whole-program figures for the backends, each against an anchor measured in the same run:
//  - start to first frame: the demo program from exec until its first frame is presented
//    (the moment its first wait runs the automation script's "echo"), on the headless
//    backend and on SDL under an X server, against /bin/true started the same way;
//  - idle: the demo sitting in its message loop on SDL for 5 s, its CPU time as a share
//    of one core, against an idle /bin/sleep measured over the same seconds.
// Without DISPLAY an Xvfb of its own is started for the SDL figures when there is one.
#include "bench_processes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace w16bench;

XServer& xserver() {
    static XServer x; // one per benchmark run, stopped at exit
    return x;
}

double startToFirstFrame(const std::vector<std::string>& env) {
    auto start = Clock::now();
    Child c = spawn({W16_DEMO_PROGRAM}, env, true);
    if (c.pid < 0) return -1;
    bool seen = readUntil(c.out, "frame");
    double t = ms(Clock::now() - start);
    close(c.out);
    int status = reap(c.pid);
    return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

double trueStart(const std::vector<std::string>& env) {
    auto start = Clock::now();
    Child c = spawn({"/bin/true"}, env, false);
    reap(c.pid);
    return ms(Clock::now() - start);
}

void firstFrame(benchmark::State& state, bool sdl) {
    Files files;
    std::vector<std::string> env = baseEnv();
    env.push_back("W16_DRIVE_C=" + files.dir + "/c");
    env.push_back("W16_AUTOMATION=" + files.script);
    if (sdl) {
        if (!xserver().display()) {
            state.SkipWithError("no X server (set DISPLAY or install xvfb)");
            return;
        }
        env.push_back("W16_BACKEND=sdl");
        env.push_back("DISPLAY=" + *xserver().display());
    } else {
        env.push_back("W16_BACKEND=headless");
        env.push_back("W16_CLOCK=manual");
    }
    std::vector<double> demo, anchor;
    for (auto _ : state) {
        double a = trueStart(env), d = startToFirstFrame(env);
        if (d < 0) {
            state.SkipWithError("the demo did not present its first frame");
            return;
        }
        anchor.push_back(a);
        demo.push_back(d);
        state.SetIterationTime(d / 1000);
    }
    state.counters["first_frame_ms"] = median(demo);
    state.counters["true_ms"] = median(anchor);
    state.counters["x_true"] = median(demo) / std::max(median(anchor), 1e-6);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    firstFrame(state, false);
}
void BM_SdlStartToFirstFrame(benchmark::State& state) {
    firstFrame(state, true);
}

void BM_SdlIdleFiveSeconds(benchmark::State& state) {
    if (!xserver().display()) {
        state.SkipWithError("no X server (set DISPLAY or install xvfb)");
        return;
    }
    Files files;
    std::vector<std::string> env = baseEnv();
    env.push_back("W16_DRIVE_C=" + files.dir + "/c");
    env.push_back("W16_BACKEND=sdl");
    env.push_back("DISPLAY=" + *xserver().display());
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (auto _ : state) {
        Child demo = spawn({W16_DEMO_PROGRAM}, env, false);
        Child idle = spawn({"/bin/sleep", "30"}, env, false);
        usleep(1500 * 1000); // started and painted
        long d0 = cpuTicks(demo.pid), i0 = cpuTicks(idle.pid);
        auto start = Clock::now();
        usleep(5000 * 1000);
        double seconds = ms(Clock::now() - start) / 1000;
        long d1 = cpuTicks(demo.pid), i1 = cpuTicks(idle.pid);
        kill(demo.pid, SIGKILL);
        kill(idle.pid, SIGKILL);
        reap(demo.pid);
        reap(idle.pid);
        if (d0 < 0 || d1 < 0) {
            state.SkipWithError("the demo did not keep running");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["demo_core_percent"] = 100.0 * (d1 - d0) / tick / seconds;
        state.counters["sleep_core_percent"] = 100.0 * (i1 - i0) / tick / seconds;
    }
}

} // namespace

BENCHMARK(BM_HeadlessStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlStartToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlIdleFiveSeconds)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
