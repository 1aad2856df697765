// Reading VANT.HLP and laying out every topic, against an anchor measured in the same run:
// one pass over the same bytes that copies them and counts their lines.
#include "services/help/help_file.h"
#include "services/help/topic_layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

using namespace w16::help;
using Clock = std::chrono::steady_clock;

namespace {

// A file that cannot be opened gives an empty string, which the benchmark reports as an error.
std::string vantHelp() {
    std::ifstream in(std::string(W16_HELP_SOURCE_DIR) + "/VANT.HLP", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fastest of 50 passes is taken, as interruptions only ever make a pass slower.
double anchorSeconds(const std::string& text) {
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        auto t0 = Clock::now();
        std::string copy = text;
        benchmark::DoNotOptimize(std::count(copy.begin(), copy.end(), '\n'));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void BM_ReadAndLayOutVantHelp(benchmark::State& state) {
    const std::string text = vantHelp();
    if (text.empty()) return state.SkipWithError("VANT.HLP not found");
    // A fixed 7 per byte ("abc" is 21) stands in for a font, so the time measured is that of the
    // reader and layout alone.
    auto measure = [](std::string_view s) { return static_cast<int>(s.size()) * 7; };
    double seconds = 0;
    std::int64_t runs = 0;
    // The loop keeps its own clock because the ratio below needs the seconds per run.
    for (auto _ : state) {
        auto t0 = Clock::now();
        HelpFile f = parseHelpText(text);
        for (const Topic& t : f.topics)
            benchmark::DoNotOptimize(layOutParagraphs(t.paragraphs, 520, 16, 8, measure));
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
    }
    double each = seconds / static_cast<double>(runs);
    state.counters["us_per_file"] = each * 1e6;
    // At 300 us per file and 100 us for the anchor this is 3, a figure that depends less on the
    // machine than the time does.
    state.counters["x_copy_and_count"] = each / anchorSeconds(text);
}
BENCHMARK(BM_ReadAndLayOutVantHelp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
