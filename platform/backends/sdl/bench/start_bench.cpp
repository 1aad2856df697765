// Whole-program figures for the backends, each against an anchor measured in the same run:
//  - start to first frame: the demo program from exec until its first frame is presented
//    (the moment its first wait runs the automation script's "echo"), on the headless
//    backend and on SDL under an X server, against /bin/true started the same way;
//  - idle: the demo sitting in its message loop on SDL for 5 s, its CPU time as a share
//    of one core, against an idle /bin/sleep measured over the same seconds.
// Without DISPLAY an Xvfb of its own is started for the SDL figures when there is one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output, when captured
};

Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            bool capture) {
    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int fds[2] = {-1, -1};
    if (capture && pipe(fds) == 0) {
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
    }
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    if (posix_spawn(&c.pid, a[0], &fa, nullptr, a.data(), e.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (fds[1] >= 0) close(fds[1]);
    c.out = fds[0];
    return c;
}

int reap(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Reads the child's output until a line equal to marker; false at its end.
bool readUntil(int fd, const std::string& marker) {
    std::string buf;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            buf += c;
            continue;
        }
        if (buf == marker) return true;
        buf.clear();
    }
    return false;
}

std::vector<std::string> baseEnv() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("W16_", 0) != 0) env.emplace_back(*e);
    return env;
}

struct Files {
    std::string dir, script;
    Files() {
        char tmpl[] = "/tmp/w16-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        script = dir + "/first-frame.w16";
        std::ofstream(script) << "echo frame\n";
    }
};

// An X server of the benchmark's own when there is no display.
class XServer {
  public:
    XServer() {
        if (std::getenv("DISPLAY")) {
            m_display = std::getenv("DISPLAY");
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        Child c = spawn(
            {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            baseEnv(), false);
        close(fds[1]);
        if (c.pid < 0) {
            close(fds[0]);
            return;
        }
        m_pid = c.pid;
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            reap(m_pid);
        }
    }
    const std::optional<std::string>& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::optional<std::string> m_display;
};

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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

long cpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    std::size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t i = close + 2;
    while (i < s.size()) {
        std::size_t j = s.find(' ', i);
        fields.push_back(s.substr(i, j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // utime and stime are the 14th and 15th fields; the list starts at the 3rd.
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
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
