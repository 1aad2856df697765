// Program Manager's cold start, from starting the process to the first conversation it
// accepts, against its anchor: the same for the smallest DDE server (tests/dde_peer).
#include <w16/ddeml.h>
#include <w16testing/child_process.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The client side has nothing to serve, so each callback is answered with 0.
HDDEDATA CALLBACK quiet(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// Starts the server and connects as soon as it answers; milliseconds, or -1.
double startToFirstAnswer(const std::string& program, const std::vector<std::string>& args,
                          const char* service, const std::string& goodbye) {
    DWORD inst = 0;
    DdeInitialize(&inst, quiet, CBF_FAIL_ALLSVRXACTIONS, 0);
    HSZ name = DdeCreateStringHandle(inst, service, CP_WINANSI);
    // The clock starts before the process is created, so process creation is measured, while the
    // DDEML setup above is not.
    auto t0 = Clock::now();
    w16testing::ChildProcess server(program, args);
    // The connection waits for a program this process has just started.
    HCONV conv = DdeConnect(inst, name, name, nullptr);
    // Read before the goodbye is sent, so shutting the server down adds nothing to the result.
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (conv)
        DdeClientTransaction((LPBYTE)goodbye.c_str(), static_cast<DWORD>(goodbye.size() + 1), conv,
                             0, 0, XTYP_EXECUTE, 1000, nullptr);
    DdeUninitialize(inst);
    // The server must be gone before the next one starts; one that does not leave within five
    // seconds is killed.
    if (!server.wait(std::chrono::seconds(5))) server.kill();
    return conv ? ms : -1;
}

// Takes its own copy to sort. With an even count it picks the upper middle value: of 20 samples,
// index 10, the eleventh smallest. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ProgmanColdStart(benchmark::State& state) {
    w16testing::ScratchDir scratch("progmanbench");
    ::setenv("XDG_RUNTIME_DIR", scratch.sub("run").c_str(), 1);
    ::setenv("W16_DRIVE_C", scratch.sub("c").c_str(), 1);
    ::setenv("W16_BACKEND", "headless", 1);
    ::setenv("W16_NO_DESKTOP", "1", 1);
    std::vector<double> progman, anchor;
    for (auto _ : state) {
        double a =
            startToFirstAnswer(W16_DDE_PEER, {"serve", "ANCHOR", "quiet"}, "ANCHOR", "[quit]");
        double p = startToFirstAnswer(W16_PROGMAN_PATH, {}, "PROGMAN", "[ExitProgman]");
        // Both results are checked before either is stored, so the two lists stay the same length.
        if (a < 0 || p < 0) {
            state.SkipWithError("a server did not answer");
            break;
        }
        anchor.push_back(a);
        progman.push_back(p);
    }
    state.counters["median_ms"] = median(progman);
    state.counters["anchor_ms"] = median(anchor);
    // A zero anchor median, as after a failed first round, would otherwise be a division by zero.
    state.counters["ratio"] = median(anchor) > 0 ? median(progman) / median(anchor) : 0;
    state.counters["target_ms"] = 100;
    for (const char* v : {"XDG_RUNTIME_DIR", "W16_DRIVE_C", "W16_BACKEND", "W16_NO_DESKTOP"})
        ::unsetenv(v);
}

} // namespace

// The benchmark's own time covers the whole loop body, anchor and shutdowns included; the cold
// start figures are in the counters.
BENCHMARK(BM_ProgmanColdStart)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
