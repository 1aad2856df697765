// Rate engine and loader speed, each against the anchor it is judged by.
#include "data/rate_data.h"
#include "engine/mail_commands.h"
#include "engine/postage.h"
#include "engine/weight.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Times one quote, one load of the rate file and one run of the quote tool, and prints each as a
// ratio to a cheaper reference measured in the same run. BENCHMARK registers the functions before
// main starts; main runs them through a MedianReporter and then looks the medians up by function
// name. The quote and the column scan share one loaded CRateData, while the load benchmark fills
// and frees an object of its own. Both process benchmarks go through RunProcess, so they carry the
// same spawn and wait cost.
extern char** environ;

namespace {

const std::string kDataFile = std::string(W16_BUILD_DIR) + "/suite/VANT.DTA";
const std::string kQuoteTool = std::string(W16_BUILD_DIR) + "/bin/vant-quote";

// Loads on the first call and returns the same object afterwards. The object is never deleted, so
// no destructor runs for it at exit.
CRateData& ShippedData() {
    static CRateData* data = [] {
        auto* d = new CRateData;
        LoadRateData(*d, kDataFile.c_str());
        return d;
    }();
    return *data;
}

// One quote as the weight entry bar makes it: both texts for one selection and weight.
void BM_Quote(benchmark::State& state) {
    // Fetched before the loop, so a first-use load stays out of the timed part; so do the parsing
    // and normalising below.
    const CRateData& data = ShippedData();
    double pounds = ParseWeightField("2"), ounces = ParseWeightField("5");
    NormalizeWeight(pounds, ounces);
    for (auto _ : state) {
        std::string applied = AppliedText(data, ID_PARCELPOST, 33005, kItemParcel, pounds, ounces);
        std::string due = PostageDueText(data, ID_PARCELPOST, 33005, kItemParcel, pounds, ounces);
        benchmark::DoNotOptimize(applied);
        benchmark::DoNotOptimize(due);
    }
}
// The repetitions yield the median that MedianReporter keeps, under the name cut at its first
// slash, which leaves "BM_Quote" for main to look up.
BENCHMARK(BM_Quote)->Repetitions(5)->ReportAggregatesOnly(true);

// Anchor: scanning every one of a step column's 71 rows.
void BM_ScanStepColumn(benchmark::State& state) {
    const CDomesticTable* table = &ShippedData().m_domestic[kParcelPostTable];
    // The scan stops at the first step not below the key, so only a key above all the steps makes
    // it visit the 71 rows.
    double key = 1e9;
    for (auto _ : state) {
        // Read the column afresh each time, as a lookup would.
        benchmark::DoNotOptimize(table);
        benchmark::DoNotOptimize(key);
        CStepColumn steps = table->Steps();
        int found = -1;
        for (int row = 0; row < 71; ++row)
            if (steps[row] >= key) {
                found = row;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanStepColumn)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadRateData(benchmark::State& state) {
    // One program-wide object, as in the program; each round loads it afresh.
    static CRateData data;
    for (auto _ : state) {
        LoadRateData(data, kDataFile.c_str());
        benchmark::DoNotOptimize(data.m_dataStatus);
        // Freeing is inside the timed loop, so the figure covers a load and its release.
        FreeRateData(data);
    }
}
BENCHMARK(BM_LoadRateData)->Repetitions(5)->ReportAggregatesOnly(true);

// Anchor: one read of the file's bytes into memory.
void BM_ReadFileBytes(benchmark::State& state) {
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* f = std::fopen(kDataFile.c_str(), "rb");
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadFileBytes)->Repetitions(5)->ReportAggregatesOnly(true);

void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers refer into args, which must outlive the spawns; the closing null ends the list
    // for posix_spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is discarded, so its text does not mix with the report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    for (auto _ : state) {
        pid_t pid;
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        int status;
        // Waiting here makes an iteration span the child's life up to its exit, and reaps it
        // before the next spawn.
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_QuoteProcess(benchmark::State& state) {
    RunProcess(state, {kQuoteTool, "--data", kDataFile, "601", "33000", "2", "0", "3.5"});
}
// The unit affects the console table only; MedianReporter converts back to nanoseconds.
BENCHMARK(BM_QuoteProcess)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_TrueProcess(benchmark::State& state) { RunProcess(state, {"/bin/true"}); }
BENCHMARK(BM_TrueProcess)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Prints one ratio against its anchor, with both times.
void Ratio(const MedianReporter& reporter, const char* what, const char* a, const char* b, double target) {
    double ta = reporter.Nanoseconds(a), tb = reporter.Nanoseconds(b);
    // Nanoseconds gives -1 for a benchmark that did not run, for example one filtered out on the
    // command line; no ratio is printed then.
    if (ta < 0 || tb <= 0) return;
    double ratio = ta / tb;
    std::printf("%-44s %8.2f  (%s %.1f ns, %s %.1f ns)%s\n", what, ratio, a, ta, b, tb,
                target > 0 && ratio > target ? "  ABOVE TARGET" : "");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (target)\n");
    Ratio(reporter, "quote / scan of a 71-row column (<= 3)", "BM_Quote", "BM_ScanStepColumn", 3);
    std::printf("%-44s %8.1f ns (target < 1000)\n", "one quote", reporter.Nanoseconds("BM_Quote"));
    Ratio(reporter, "LoadRateData / one read of the file (<= 2)", "BM_LoadRateData", "BM_ReadFileBytes", 2);
    // A target of 0 means none, so this line never gets the mark.
    Ratio(reporter, "vant-quote process / /bin/true (median)", "BM_QuoteProcess", "BM_TrueProcess", 0);
    benchmark::Shutdown();
    return 0;
}
