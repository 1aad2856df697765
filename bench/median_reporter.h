// A console reporter that also keeps each benchmark's time per iteration in nanoseconds:
// the median where the benchmark has repetitions, else its one run. Benchmarks use it to
// print the ratio against their anchor after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// One figure in the form bench.sh's summary table collects from every benchmark's output,
// for figures that are not one benchmark's own run (a ratio of two benchmarks, say).
// target reads "ratio<=3", "figure<100" (in the figure's unit) or "" for none.
inline void ReportFigure(const std::string& name, double value, const std::string& unit,
                         const std::string& anchor, double anchorValue, const std::string& target) {
    double ratio = anchorValue > 0 ? value / anchorValue : 0;
    std::printf("FIGURE\t%s\t%.4g %s\t%s\t%.4g %s\t%.3g\t%s\t\n", name.c_str(), value, unit.c_str(),
                anchor.c_str(), anchorValue, unit.c_str(), ratio, target.c_str());
}

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            m_nanoseconds[name] = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of a benchmark by its name, or -1 when it did not run.
    double Nanoseconds(const std::string& name) const {
        auto it = m_nanoseconds.find(name);
        return it == m_nanoseconds.end() ? -1 : it->second;
    }

  private:
    static double Multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
    std::map<std::string, double> m_nanoseconds;
};
