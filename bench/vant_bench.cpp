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

// Times postage quotes, the loading of the rate file and a run of the quoting tool, and sets each
// beside a cheaper operation as its anchor. The quotes and the column scan share one loaded data
// object, while the load benchmark fills and frees its own. Everything runs through one
// MedianReporter, from which the medians are then fetched by benchmark name to print the ratios,
// so the names used there must match the registered ones.
extern char** environ;

namespace {

const std::string kDataFile = std::string(W16_BUILD_DIR) + "/suite/VANT.DTA";
const std::string kQuoteTool = std::string(W16_BUILD_DIR) + "/bin/vant-quote";

// Loads the file on the first call and returns the same object afterwards. It lives on the heap
// until the process ends, so no destructor runs at exit.
CRateData& ShippedData() {
    static CRateData* data = [] {
        auto* d = new CRateData;
        LoadRateData(*d, kDataFile.c_str());
        return d;
    }();
    return *data;
}

// One quote as the weight entry bar makes it: both texts for one selection and weight, at
// the lightest and the heaviest weight of every table (the first and the last row in use).
struct QuotedTable {
    // Becomes part of the benchmark's name, so it must be unique and hold no '/', where
    // MedianReporter cuts names.
    const char* name;
    int clsTyp, itemKind;
    // Chooses which array the table index refers to, m_foreign or m_domestic.
    bool foreign;
    int table;
};
constexpr QuotedTable kQuotedTables[] = {
    {"Express", ID_EXPRESS, kItemParcel, false, kExpressTable},
    {"FirstClass", ID_FIRSTCLASS, kItemLetter, false, kFirstClassTable},
    {"Priority", ID_PRIORITY, kItemParcel, false, kPriorityTable},
    {"BookRate", ID_BOOKRATE, kItemParcel, false, kBookRateTable},
    {"ParcelPost", ID_PARCELPOST, kItemParcel, false, kParcelPostTable},
    {"AirLetter", ID_AIRMAIL, kItemLetter, true, kAirLetterTable},
    {"AirPacket", ID_AIRMAIL, kItemParcel, true, kAirPacketTable},
    {"GroundLetter", ID_GROUND, kItemLetter, true, kGroundLetterTable},
    {"GroundPacket", ID_GROUND, kItemParcel, true, kGroundPacketTable},
};

void BM_Quote(benchmark::State& state, QuotedTable t, bool heaviest) {
    const CRateData& data = ShippedData();
    CStepColumn steps =
        t.foreign ? data.m_foreign[t.table].Steps() : data.m_domestic[t.table].Steps();
    // Unused rows at the end hold 0. Steps of 1, 2, 3, 0, 0 take last from 4 down to 2; a column
    // of zeros stops at row 0.
    int last = steps.Rows() - 1;
    while (last > 0 && steps[last] == 0)
        --last;
    const double step = heaviest ? steps[last] : steps[0];
    // Ounce-keyed tables (First Class, foreign) take the step as ounces.
    const bool ounceKey = t.foreign || t.table == kFirstClassTable;
    // A step of 5 becomes 0 pounds 5 ounces for First Class, but 5 pounds 0 ounces for Parcel
    // Post.
    double pounds = ounceKey ? 0 : step, ounces = ounceKey ? step : 0;
    NormalizeWeight(pounds, ounces);
    const int choice = ID_CHOICE_FIRST;
    const CQuoteTexts first = QuoteTexts(data, t.clsTyp, choice, t.itemKind, pounds, ounces);
    // This first quote is made outside the timed loop; its texts label the result, so the report
    // shows what was actually quoted.
    state.SetLabel(first.applied + " " + first.postageDue);
    for (auto _ : state) {
        // As the weight entry bar takes them: two new texts each time.
        CQuoteTexts quote = QuoteTexts(data, t.clsTyp, choice, t.itemKind, pounds, ounces);
        benchmark::DoNotOptimize(quote);
    }
}

// Anchor: scanning every one of a step column's 71 rows.
void BM_ScanStepColumn(benchmark::State& state) {
    const CDomesticTable* table = &ShippedData().m_domestic[kParcelPostTable];
    // Meant to exceed every step, so the early break is not taken and all 71 rows are compared.
    double key = 1e9;
    for (auto _ : state) {
        // Read the column afresh each time, as a lookup would.
        benchmark::DoNotOptimize(table);
        // Makes the compiler treat the key as unknown in each round, so it can't settle the
        // comparisons in advance.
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
        // Freeing is inside the timed loop, so the figure covers load and release together, and
        // the next round starts from a freed object.
        FreeRateData(data);
    }
}
BENCHMARK(BM_LoadRateData)->Repetitions(5)->ReportAggregatesOnly(true);

// Anchor: one read of the file's bytes into memory.
void BM_ReadFileBytes(benchmark::State& state) {
    // Room for 1,048,576 bytes; fread stops there, so the anchor covers the whole file only while
    // it fits.
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* f = std::fopen(kDataFile.c_str(), "rb");
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadFileBytes)->Repetitions(5)->ReportAggregatesOnly(true);

// Times the whole life of a child process, from spawn to exit, once per iteration. The argument
// strings are borrowed, not copied, so args must outlive the loop.
void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null, which keeps it out of the benchmark report.
    // The same actions serve every spawn.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    for (auto _ : state) {
        pid_t pid;
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        int status;
        // Waiting makes the iteration last until the child has exited, and reaps it before the
        // next one starts.
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_QuoteProcess(benchmark::State& state) {
    RunProcess(state, {kQuoteTool, "--data", kDataFile, "601", "33000", "2", "0", "3.5"});
}
// The unit affects only the display: MedianReporter multiplies milliseconds by 1e6, so Ratio still
// compares nanoseconds.
BENCHMARK(BM_QuoteProcess)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_TrueProcess(benchmark::State& state) {
    RunProcess(state, {"/bin/true"});
}
BENCHMARK(BM_TrueProcess)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Prints one ratio against its anchor, with both times.
void Ratio(const MedianReporter& reporter, const char* what, const char* a, const char* b,
           double target) {
    double ta = reporter.Nanoseconds(a), tb = reporter.Nanoseconds(b);
    // A benchmark that did not run reads as -1, for instance when a filter left it out. Its line
    // is skipped, as is one whose anchor time would mean dividing by zero.
    if (ta < 0 || tb <= 0) return;
    double ratio = ta / tb;
    std::printf("%-44s %8.2f  (%s %.1f ns, %s %.1f ns)%s\n", what, ratio, a, ta, b, tb,
                target > 0 && ratio > target ? "  ABOVE TARGET" : "");
}

} // namespace

int main(int argc, char** argv) {
    // Nine tables at two weights give 18 benchmarks. They must be registered before
    // RunSpecifiedBenchmarks, which runs only what is registered by then.
    for (const QuotedTable& t : kQuotedTables)
        for (bool heaviest : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_Quote_") + t.name + (heaviest ? "_heaviest" : "_lightest"))
                    .c_str(),
                BM_Quote, t, heaviest)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (target)\n");
    for (const QuotedTable& t : kQuotedTables)
        for (const char* end : {"_lightest", "_heaviest"}) {
            // Must build the same name as the registration above, or Ratio finds no time and
            // prints nothing.
            std::string name = std::string("BM_Quote_") + t.name + end;
            Ratio(reporter, (name + " / column scan (<= 2)").c_str(), name.c_str(),
                  "BM_ScanStepColumn", 2);
        }
    Ratio(reporter, "LoadRateData / one read of the file (<= 2)", "BM_LoadRateData",
          "BM_ReadFileBytes", 2);
    // A target of 0 means none: the ratio is printed but never marked as above target.
    Ratio(reporter, "vant-quote process / /bin/true (median)", "BM_QuoteProcess", "BM_TrueProcess",
          0);
    benchmark::Shutdown();
    return 0;
}
