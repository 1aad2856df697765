// VANT as a process, headless: program start to the banner shown, banner end to the main
// window fully painted with the data loaded, and the peak memory of a run through start-up,
// twenty commands and close; each against the demo program in the same run. And VANT on
// the desktop backend a program gets by default with a display (an Xvfb of the benchmark's
// own): start to its first window painted, against a minimal SDL2 program's start to its
// first frame, the two started by turns in one run.
//
// A phase ends when the program next waits for input: its automation script's `echo` marker
// is written only then, after every message of the phase (painting included) is handled.
#include "median_reporter.h"
#include "private_x_server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kVant = std::string(W16_BUILD_DIR) + "/suite/VANT.EXE";
const std::string kData = std::string(W16_BUILD_DIR) + "/suite/VANT.DTA";
const std::string kDemo = std::string(W16_BUILD_DIR) + "/tests/DEMO";
const std::string kMinimalSdl = std::string(W16_BUILD_DIR) + "/bench/anchors/minimal_sdl_program";
const std::vector<std::string> kHeadless = {"W16_BACKEND=headless", "W16_CLOCK=manual"};

// A scratch current directory with the rate data and a drive C: of its own, removed at the end.
class Scratch {
  public:
    Scratch() : m_root(fs::temp_directory_path() / ("vant-startup-" + std::to_string(::getpid()))) {
        fs::create_directories(m_root / "c");
        fs::copy_file(kData, m_root / "VANT.DTA", fs::copy_options::overwrite_existing);
    }
    ~Scratch() { fs::remove_all(m_root); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string script(const std::string& name, const std::string& text) const {
        std::ofstream(m_root / name) << text;
        return (m_root / name).string();
    }
    // Each run starts from a first run: no VANT.INI.
    void freshDrive() const {
        fs::remove_all(m_root / "c");
        fs::create_directories(m_root / "c");
    }
    const fs::path& root() const { return m_root; }

  private:
    fs::path m_root;
};

// One run of a program under a script; the time each marker line arrived, and the peak
// resident size of the process.
struct RunResult {
    std::vector<std::pair<std::string, Clock::duration>> markers; // since the start
    long peakKilobytes = 0;
    int status = -1;
};

// settings: the environment that picks the backend (the rest is the benchmark's own, less
// any W16_ setting and display).
RunResult RunScripted(const std::string& program, const std::string& script, const Scratch& dir,
                      const std::vector<std::string>& settings = kHeadless) {
    RunResult result;
    int out[2];
    if (::pipe(out) != 0) return result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("W16_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
            v.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(v);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    env.push_back("W16_DRIVE_C=" + (dir.root() / "c").string());
    env.push_back("W16_AUTOMATION=" + script);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string prog = program;
    char* argv[] = {prog.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    const std::string cwd = dir.root().string();
    const fs::path oldDir = fs::current_path();
    fs::current_path(cwd); // the program reads VANT.DTA from its current directory
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    fs::current_path(oldDir);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    std::string line;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        const auto now = Clock::now() - start;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (!line.empty() && line[0] != '{') result.markers.emplace_back(line, now);
            line.clear();
        }
    }
    ::close(out[0]);
    struct rusage usage {};
    ::wait4(pid, &result.status, 0, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The time a marker arrived, or a negative duration when it never did.
Clock::duration At(const RunResult& r, const std::string& marker) {
    for (const auto& [text, when] : r.markers)
        if (text == marker) return when;
    return Clock::duration(-1);
}

Scratch& Dir() {
    static Scratch dir;
    return dir;
}

void BM_VantStartToBanner(benchmark::State& state) {
    const std::string script = Dir().script("banner.w16", "echo banner\n");
    for (auto _ : state) {
        Dir().freshDrive();
        RunResult r = RunScripted(kVant, script, Dir());
        const auto shown = At(r, "banner");
        if (shown.count() < 0) {
            state.SkipWithError("VANT did not show its banner");
            break;
        }
        state.SetIterationTime(Seconds(shown));
    }
}
BENCHMARK(BM_VantStartToBanner)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_VantBannerEndToPainted(benchmark::State& state) {
    // The banner's two seconds pass at once; the marker follows the data load, the replayed
    // selection and every paint of the main window.
    const std::string script =
        Dir().script("painted.w16", "echo banner\nadvance 2001\necho painted\n");
    for (auto _ : state) {
        Dir().freshDrive();
        RunResult r = RunScripted(kVant, script, Dir());
        const auto shown = At(r, "banner"), painted = At(r, "painted");
        if (shown.count() < 0 || painted.count() < 0) {
            state.SkipWithError("VANT did not finish its start-up");
            break;
        }
        state.SetIterationTime(Seconds(painted - shown));
    }
}
BENCHMARK(BM_VantBannerEndToPainted)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The anchor: the demo program from its start to its window shown.
void BM_DemoStartToShown(benchmark::State& state) {
    const std::string script = Dir().script("demo.w16", "echo shown\n");
    for (auto _ : state) {
        RunResult r = RunScripted(kDemo, script, Dir());
        const auto shown = At(r, "shown");
        if (shown.count() < 0) {
            state.SkipWithError("the demo did not start");
            break;
        }
        state.SetIterationTime(Seconds(shown));
    }
}
BENCHMARK(BM_DemoStartToShown)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// VANT's start to its banner painted in a real window, against the minimal SDL2 program.
void BM_VantDesktopStartToBanner(benchmark::State& state) {
    PrivateXServer x;
    if (!x.display()) {
        state.SkipWithError("no X server (install xvfb)");
        return;
    }
    // No backend named: VANT takes the one a program gets by default with a display.
    const std::vector<std::string> desktop = {"DISPLAY=" + *x.display()};
    const std::string script = Dir().script("desktop.w16", "echo banner\n");
    std::vector<double> vant, minimal;
    for (auto _ : state) {
        Dir().freshDrive();
        const RunResult r = RunScripted(kVant, script, Dir(), desktop);
        const RunResult m = RunScripted(kMinimalSdl, script, Dir(), desktop);
        const auto shown = At(r, "banner"), frame = At(m, "frame");
        if (shown.count() < 0 || frame.count() < 0) {
            state.SkipWithError(shown.count() < 0 ? "VANT did not show its banner on the desktop"
                                                  : "the minimal SDL2 program showed no frame");
            return;
        }
        vant.push_back(Seconds(shown) * 1e3);
        minimal.push_back(Seconds(frame) * 1e3);
        state.SetIterationTime(Seconds(shown));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["vant_ms"] = median(vant);
    state.counters["minimal_sdl_ms"] = median(minimal);
    state.counters["x_minimal_sdl"] = median(vant) / median(minimal);
}
BENCHMARK(BM_VantDesktopStartToBanner)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

// Twenty selection commands from the menus, as a clerk would give them, then Alt+F4.
std::string TwentyCommands() {
    const char* keys[] = {"alt+t p", "alt+z 3", "alt+t b", "alt+z 5", "alt+t a",
                          "alt+m a", "alt+t e", "alt+m l", "alt+t f", "alt+m s",
                          "alt+t d", "alt+t 1", "alt+m p", "alt+t p", "alt+t c",
                          "ESCAPE",  "alt+t f", "alt+t c", "ESCAPE",  "alt+t d"};
    std::string text = "advance 2001\n";
    for (const char* k : keys) {
        std::string chord = k;
        const auto space = chord.find(' ');
        if (space == std::string::npos) {
            text += "key " + chord + "\n";
        } else {
            text += "key " + chord.substr(0, space) + "\nkey " + chord.substr(space + 1) + "\n";
        }
    }
    return text + "echo done\nkey alt+f4\necho not-reached\n";
}

void BM_VantPeakMemory(benchmark::State& state) {
    const std::string script = Dir().script("twenty.w16", TwentyCommands());
    long peak = 0;
    for (auto _ : state) {
        Dir().freshDrive();
        RunResult r = RunScripted(kVant, script, Dir());
        if (At(r, "done").count() < 0 || !WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
            state.SkipWithError("VANT did not run its twenty commands and close");
            break;
        }
        peak = std::max(peak, r.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_VantPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// The anchor: the demo typing, copying and closing.
void BM_DemoPeakMemory(benchmark::State& state) {
    const std::string script =
        Dir().script("demo-run.w16", "type hello\nkey TAB\nkey RETURN\necho done\nkey alt+f4\n");
    long peak = 0;
    for (auto _ : state) {
        RunResult r = RunScripted(kDemo, script, Dir());
        if (At(r, "done").count() < 0) {
            state.SkipWithError("the demo did not run");
            break;
        }
        peak = std::max(peak, r.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_DemoPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// Keeps the peak of each memory benchmark beside the median reporter's times.
class Reporter : public MedianReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("peak_MB");
            if (it == run.counters.end()) continue;
            std::string name = run.benchmark_name();
            m_peak[name.substr(0, name.find('/'))] = it->second.value;
        }
        MedianReporter::ReportRuns(runs);
    }
    double PeakMegabytes(const std::string& name) const {
        auto it = m_peak.find(name);
        return it == m_peak.end() ? -1 : it->second;
    }

  private:
    std::map<std::string, double> m_peak;
};

void Phase(const Reporter& r, const char* what, const char* name, double targetMs) {
    const double ns = r.Nanoseconds(name), anchor = r.Nanoseconds("BM_DemoStartToShown");
    if (ns < 0 || anchor <= 0) return;
    std::printf("%-40s %8.2f ms  %6.2f x demo start (%.2f ms)%s\n", what, ns / 1e6, ns / anchor,
                anchor / 1e6, ns / 1e6 > targetMs ? "  ABOVE TARGET" : "");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians (target)\n");
    Phase(reporter, "start to banner shown (< 50 ms)", "BM_VantStartToBanner", 50);
    Phase(reporter, "banner end to painted (< 50 ms)", "BM_VantBannerEndToPainted", 50);
    const double vant = reporter.PeakMegabytes("BM_VantPeakMemory");
    const double demo = reporter.PeakMegabytes("BM_DemoPeakMemory");
    if (vant > 0 && demo > 0)
        std::printf("%-40s %8.1f MB  %6.2f x demo (%.1f MB)%s\n",
                    "peak memory, 20 commands (< 40 MB)", vant, vant / demo, demo,
                    vant > 40 ? "  ABOVE TARGET" : "");
    benchmark::Shutdown();
    return 0;
}
