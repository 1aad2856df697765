// Kernel benchmarks, each with its anchor measured in the same run:
//   profile_read  GetPrivateProfileString of one key in a 200-key file, against reading
//                 that file's bytes once (open, read, close). Target ratio <= 3.
//   resolve       resolveDosPath of a five-component path, against one host stat. Target <= 4.
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include <w16/kernel.h>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A temporary folder serving as drive C, with an instance whose settings point at it. The instance
// is destroyed before the folder is removed.
struct Fixture {
    std::string root;
    std::unique_ptr<w16::Instance> instance;
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "w16-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable string.
        root = ::mkdtemp(pattern.data());
        instance = std::make_unique<w16::Instance>();
        w16::Settings s = w16::Settings::fromEnvironment();
        s.driveC = root;
        w16::overrideSettings(s);
        std::filesystem::create_directories(root + "/WINDOWS");
        std::ofstream ini(root + "/WINDOWS/VANT.INI", std::ios::binary);
        // Four sections of 50 keys make the 200. Each value is section * 1000 + key, so Key42 of
        // Section3 holds 3042.
        for (int section = 0; section < 4; ++section) {
            ini << "[Section" << section << "]\r\n";
            for (int key = 0; key < 50; ++key)
                ini << "Key" << key << "=" << (section * 1000 + key) << "\r\n";
        }
        // Closing flushes the stream, so the whole file is on the host before a lookup reads it.
        ini.close();
        std::filesystem::create_directories(root + "/Quorvane/Program Data/Rates/1995/Domestic");
        std::ofstream(root + "/Quorvane/Program Data/Rates/1995/Domestic/first.dta") << "x";
    }
    ~Fixture() {
        instance.reset();
        std::filesystem::remove_all(root);
    }
};

// Built on first use and shared by both benchmarks, so the files are written once per run.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Nanoseconds per call of fn, over enough calls to take about 0.2 s.
double timePerCall(const std::function<void()>& fn) {
    using clock = std::chrono::steady_clock;
    long n = 1000;
    for (;;) {
        auto start = clock::now();
        for (long i = 0; i < n; ++i)
            fn();
        double ns = std::chrono::duration<double, std::nano>(clock::now() - start).count();
        // A call of 1 microsecond takes 1 ms for 1000 rounds, then 4, 16, 64 and 256 ms; the last
        // exceeds 0.2 s, and 256 ms over 256000 calls gives 1000 ns. The bound on n ends the loop
        // for a function too fast to reach that time.
        if (ns > 2e8 || n > (1L << 26)) return ns / static_cast<double>(n);
        n *= 4;
    }
}

// The anchor for ProfileRead: the bare host cost of getting the file's bytes, with no parsing. The
// buffer is passed to DoNotOptimize so that the reads count as used.
void readFileOnce(const std::string& path) {
    char buffer[8192];
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        benchmark::DoNotOptimize(buffer);
    ::close(fd);
}

void ProfileRead(benchmark::State& state) {
    Fixture& f = fixture();
    std::string path = f.root + "/WINDOWS/VANT.INI";
    char value[64];
    auto lookup = [&] {
        GetPrivateProfileString("Section3", "Key42", "", value, sizeof value, "VANT.INI");
        benchmark::DoNotOptimize(value);
    };
    // One call before the timing keeps first-use work out of the figures.
    lookup();
    for (auto _ : state)
        lookup();
    // Both sides are timed by the same helper, so the ratio does not depend on how the library's
    // own loop measures. The target is only reported beside it; missing it fails nothing.
    double ours = timePerCall(lookup);
    double anchor = timePerCall([&] { readFileOnce(path); });
    state.counters["ns_lookup"] = ours;
    state.counters["ns_read_file"] = anchor;
    state.counters["ratio"] = ours / anchor;
    state.counters["target"] = 3;
}
BENCHMARK(ProfileRead);

void ResolvePath(benchmark::State& state) {
    Fixture& f = fixture();
    // Both forms name the same file. The second differs in case from the names on disk, so it
    // measures a lookup that cannot rely on an exact match.
    const char* dos = static_cast<int>(state.range(0)) == 0
                          ? "C:\\Quorvane\\Program Data\\Rates\\1995\\Domestic\\first.dta"
                          : "C:\\QUORVANE\\PROGRAM DATA\\RATES\\1995\\DOMESTIC\\FIRST.DTA";
    std::string host = f.root + "/Quorvane/Program Data/Rates/1995/Domestic/first.dta";
    auto resolve = [&] { benchmark::DoNotOptimize(w16::resolveDosPath(dos)); };
    resolve();
    for (auto _ : state)
        resolve();
    double ours = timePerCall(resolve);
    double anchor = timePerCall([&] {
        struct stat st;
        benchmark::DoNotOptimize(::stat(host.c_str(), &st));
    });
    state.counters["ns_resolve"] = ours;
    state.counters["ns_stat"] = anchor;
    state.counters["ratio"] = ours / anchor;
    state.counters["target"] = 4;
}
// 0: the names' own case; 1: every component in another case.
BENCHMARK(ResolvePath)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
