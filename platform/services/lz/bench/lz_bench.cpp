// Expansion and compression of a 20 MB file of mixed text and binary, in memory, each timed
// against a memcpy of the same expanded bytes measured in the same run.
//
// lz_bench --write-mixed=PATH writes that sample file and exits (for bench/lz_compare.sh).
#include "services/lz/szdd_decoder.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_format.h"
#include "test_data.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

using namespace w16;

namespace {

constexpr std::size_t kSampleSize = 20 * 1024 * 1024;

const lztest::Bytes& sample() {
    static const lztest::Bytes data = lztest::mixedBytes(kSampleSize, 20);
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

void BM_ExpandMixed20MB(benchmark::State& state) {
    const auto& packed = packedSample();
    // Allocated once outside the loop, so the times cover decoding and not the allocation.
    lztest::Bytes out(kSampleSize);
    double seconds = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The decoder wants the body alone, so the header is cut off here and the expanded length
        // is passed in directly. Source and decoder both advance as they are read, so each run
        // needs new ones.
        MemorySource src{std::span(packed).subspan(szdd::kHeaderSize)};
        SzddDecoder d(src, static_cast<std::uint32_t>(kSampleSize));
        auto r = d.read(out);
        benchmark::DoNotOptimize(out.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        // A short result would make the speed meaningless, as report counts the full sample for
        // each run.
        if (r.count != kSampleSize) state.SkipWithError("short expansion");
    }
    report(state, seconds, runs);
    // Packed size over expanded size, so 0.5 means the file shrank to half.
    state.counters["ratio"] = static_cast<double>(packed.size()) / kSampleSize;
}
BENCHMARK(BM_ExpandMixed20MB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CompressMixed20MB(benchmark::State& state) {
    double seconds = 0;
    std::int64_t runs = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The result is a new buffer on each run, so its allocation is part of the measured time,
        // unlike in the expansion benchmark.
        lztest::Bytes packed = compressSzdd(sample(), 'N');
        benchmark::DoNotOptimize(packed.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        size = packed.size();
    }
    report(state, seconds, runs);
    state.counters["ratio"] = static_cast<double>(size) / kSampleSize;
}
BENCHMARK(BM_CompressMixed20MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
