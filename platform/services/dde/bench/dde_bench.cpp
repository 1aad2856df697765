// One execute transaction between two processes, against its anchor: the same round trip
// of a small message over a bare Unix-domain socket pair between two processes.
#include <w16/ddeml.h>
#include <w16testing/child_process.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sorts the caller's samples in place and takes the element at half the count, so an even count
// gives the upper of the two middle values: index 1000 of 2000. No samples give 0.
double medianMicros(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// A child that sends back every byte it gets.
double socketRoundTrip(int rounds) {
    // Each process closes the end it does not use. The child's read then returns 0 once the parent
    // closes its own end, which ends the child and lets waitpid return.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        char buffer[128];
        ssize_t n;
        while ((n = ::read(fds[1], buffer, sizeof buffer)) > 0)
            if (::write(fds[1], buffer, static_cast<std::size_t>(n)) != n) break;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<double> samples;
    // The 48 bytes hold 37 characters of text and zeros after it. The echo is read back into the
    // same array, so the next round sends the same bytes.
    char message[48] = "[AddItem(C:\\QVN\\VANT.EXE, Quorvane )]";
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        if (::write(fds[0], message, sizeof message) != sizeof message) break;
        std::size_t got = 0;
        // A stream may deliver the echo in pieces, so reads go on until all 48 bytes are back.
        while (got < sizeof message) {
            ssize_t n = ::read(fds[0], message + got, sizeof message - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return medianMicros(samples);
}

HDDEDATA CALLBACK quiet(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

void BM_ExecuteRoundTrip(benchmark::State& state) {
    // The scratch folder and the variable come before the child process, so that a child
    // inheriting the environment looks in the same place.
    w16testing::ScratchDir scratch("ddebench");
    ::setenv("XDG_RUNTIME_DIR", scratch.sub("run").c_str(), 1);
    w16testing::ChildProcess server(W16_DDE_PEER, {"serve", "BENCH", "quiet"});
    // Waiting for this line keeps the connection below from racing the server's start.
    if (server.readLine(std::chrono::seconds(10)) != "ready") {
        state.SkipWithError("the peer server did not start");
        return;
    }
    DWORD inst = 0;
    DdeInitialize(&inst, quiet, CBF_FAIL_ALLSVRXACTIONS, 0);
    HSZ name = DdeCreateStringHandle(inst, "BENCH", CP_WINANSI);
    HCONV conv = DdeConnect(inst, name, name, nullptr);
    if (!conv) {
        state.SkipWithError("no conversation");
        return;
    }
    const char text[] = "[AddItem(C:\\QVN\\VANT.EXE, Quorvane )]";
    std::vector<double> samples;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The size counts the closing zero, so 38 bytes go out, with one second allowed for the
        // answer.
        HDDEDATA r = DdeClientTransaction((LPBYTE)text, sizeof text, conv, 0, 0, XTYP_EXECUTE, 1000,
                                          nullptr);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (!r) state.SkipWithError("transaction failed");
    }
    double dde = medianMicros(samples);
    double anchor = socketRoundTrip(2000);
    state.counters["median_us"] = dde;
    state.counters["anchor_us"] = anchor;
    // The anchor is 0 when no round trip could be measured, and the division is skipped then.
    state.counters["ratio"] = anchor > 0 ? dde / anchor : 0;
    state.counters["target_us"] = 200;
    DdeDisconnect(conv);
    DdeUninitialize(inst);
    server.kill();
    ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace

// A fixed count stops the library from calling the function again and again to find one, with a
// new server and 2000 anchor rounds each time.
BENCHMARK(BM_ExecuteRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
