// The fees dialogs read VANTFEES.DTA from its start for every topic shown: the cost of the
// worst topic, the last section of the file, against one plain read of the file's bytes.
#include "data/fees_file.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kFeesFile = std::string(W16_BUILD_DIR) + "/suite/VANTFEES.DTA";

void BM_ShowLastFeesSection(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        LoadFeesSection(kFeesFile.c_str(), "*thrdspecO", text);
        benchmark::DoNotOptimize(text.data());
    }
    if (text.empty()) state.SkipWithError("the shipped fees file has no *thrdspecO");
}
BENCHMARK(BM_ShowLastFeesSection)->Repetitions(5)->ReportAggregatesOnly(true);

// Anchor: one read of the file's bytes into memory.
void BM_ReadFeesFileBytes(benchmark::State& state) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* f = std::fopen(kFeesFile.c_str(), "rb");
        std::size_t n = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadFeesFileBytes)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double section = reporter.Nanoseconds("BM_ShowLastFeesSection");
    const double bytes = reporter.Nanoseconds("BM_ReadFeesFileBytes");
    std::printf("\nratios (target)\n");
    std::printf("%-44s %8.2f  (%.1f ns, %.1f ns)%s\n",
                "last fees section / one read of the file (<= 10)", section / bytes, section, bytes,
                section / bytes > 10 ? "  ABOVE TARGET" : "");
    benchmark::Shutdown();
    return 0;
}
