// Expansion and compression of 20 MB of this system's own files, in memory, each timed
// against a memcpy of the same expanded bytes measured in the same run. The sample takes
// programs (/usr/bin), C headers (/usr/include) and configuration files (/etc) by turns, in
// name order, each kind up to its share: what an installer's disks hold, more or less.
// Compression runs on one thread and on as many as the encoder takes; expansion is one.
//
// lz_bench --write-mixed=PATH writes that sample file and exits (for bench/lz_compare.sh).
#include "services/lz/szdd_decoder.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_format.h"
#include "test_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace w16;

namespace {

constexpr std::size_t kSampleSize = 20 * 1024 * 1024;

// The regular files under a directory, in name order.
std::vector<std::filesystem::path> filesUnder(const char* dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

lztest::Bytes realMix(std::size_t size) {
    struct Kind {
        const char* dir;
        double share;
        std::vector<std::filesystem::path> files;
        std::size_t next = 0, taken = 0;
    };
    Kind kinds[] = {{"/usr/bin", 0.55, {}}, {"/usr/include", 0.35, {}}, {"/etc", 0.10, {}}};
    for (Kind& k : kinds)
        k.files = filesUnder(k.dir);
    lztest::Bytes out;
    out.reserve(size);
    for (bool progress = true; out.size() < size && progress;) {
        progress = false;
        for (Kind& k : kinds) {
            if (k.taken >= k.share * static_cast<double>(size) || k.next >= k.files.size())
                continue;
            std::ifstream in(k.files[k.next++], std::ios::binary);
            lztest::Bytes file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
            file.resize(std::min(file.size(), size - out.size()));
            out.insert(out.end(), file.begin(), file.end());
            k.taken += file.size();
            progress = true;
        }
    }
    if (out.size() < size) {
        std::fprintf(stderr, "lz_bench: only %zu bytes of files found for the sample\n",
                     out.size());
        std::exit(2);
    }
    return out;
}

const lztest::Bytes& sample() {
    static const lztest::Bytes data = realMix(kSampleSize);
    return data;
}

// Packed once, on first use. The expansion benchmark asks for it before its loop, which keeps the
// cost of compressing out of the expansion times.
const lztest::Bytes& packedSample() {
    static const lztest::Bytes packed = compressSzdd(sample(), 'N');
    return packed;
}

using Clock = std::chrono::steady_clock;

// Best of a few memcpy runs of the expanded bytes: the anchor.
double memcpySeconds() {
    static double best = [] {
        lztest::Bytes dst(kSampleSize);
        // A start value above any real time, so the first run replaces it. Taking the minimum of
        // five drops runs slowed by cold memory or other work.
        double b = 1e9;
        for (int i = 0; i < 5; ++i) {
            auto t0 = Clock::now();
            std::memcpy(dst.data(), sample().data(), kSampleSize);
            // Nothing reads the copy, so without this the compiler could remove the memcpy being
            // timed.
            benchmark::DoNotOptimize(dst.data());
            b = std::min(b, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        return b;
    }();
    return best;
}

// Takes the time the benchmarks summed with their own clock. At 40 ms a run the 20971520 bytes
// give about 524 MB/s, in millions of bytes; if memcpy needs 2 ms, x_memcpy is 20.
void report(benchmark::State& state, double seconds, std::int64_t runs) {
    double each = seconds / static_cast<double>(runs);
    state.SetBytesProcessed(static_cast<std::int64_t>(kSampleSize) * runs);
    state.counters["MB/s"] = static_cast<double>(kSampleSize) / 1e6 / each;
    state.counters["x_memcpy"] = each / memcpySeconds();
}

void BM_ExpandRealMix20MB(benchmark::State& state) {
    const auto& packed = packedSample();
    lztest::Bytes out(kSampleSize);
    double seconds = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        MemorySource src{std::span(packed).subspan(szdd::kHeaderSize)};
        SzddDecoder d(src, static_cast<std::uint32_t>(kSampleSize));
        auto r = d.read(out);
        benchmark::DoNotOptimize(out.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        if (r.count != kSampleSize) state.SkipWithError("short expansion");
    }
    report(state, seconds, runs);
    state.counters["ratio"] = static_cast<double>(packed.size()) / kSampleSize;
}
// The decoder is one thread.
BENCHMARK(BM_ExpandRealMix20MB)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->ArgName("threads_used")
    ->Arg(1);

// state.range(0): the threads the encoder may use (0: its own choice, reported as used).
void BM_CompressRealMix20MB(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    double seconds = 0;
    std::int64_t runs = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        lztest::Bytes packed = compressSzdd(sample(), 'N', threads);
        benchmark::DoNotOptimize(packed.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        size = packed.size();
    }
    report(state, seconds, runs);
    state.counters["ratio"] = static_cast<double>(size) / kSampleSize;
}
BENCHMARK(BM_CompressRealMix20MB)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ArgName("threads_used")
    ->Arg(1)
    ->Arg(std::clamp<long>(static_cast<long>(std::thread::hardware_concurrency()), 1, 8));

} // namespace

int main(int argc, char** argv) {
    const std::string flag = "--write-mixed=";
    // Handled before the benchmark library parses the arguments, and only when it is the sole
    // argument. The path is whatever follows the '='.
    if (argc == 2 && std::strncmp(argv[1], flag.c_str(), flag.size()) == 0) {
        std::ofstream out(argv[1] + flag.size(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sample().data()),
                  static_cast<std::streamsize>(sample().size()));
        // A failed open also leaves the stream in a failed state, so it ends in 2 like a failed
        // write.
        return out ? 0 : 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
