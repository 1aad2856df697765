// The web backend's figures, from the page's side of the WebSocket, each against a
// plain WebSocket echo over the same library on the same loopback in the same run:
//  - key to rectangle: VANT on the web backend, a key sent into its Ounces field until the
//    first changed rectangle of the repaint comes back;
//  - key to both outputs: the same key until frames have come back that cover both output
//    fields, Applied and Postage Due (the field itself is painted before them);
//  - bytes of one keystroke's repaint: every frame sent from the key until the program
//    waits again (the page's sync answer).
#include "web_vant.h"

#include <benchmark/benchmark.h>

#include "median_reporter.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace w16web;
using Clock = std::chrono::steady_clock;

// A plain echo server on its own thread: the anchor.
struct EchoServer {
    asio::io_context ioc;
    // Port 0 lets the kernel pick a free port. The acceptor already listens once constructed, so a
    // client may connect before the thread reaches accept.
    tcp::acceptor acceptor{ioc, {asio::ip::address_v4::loopback(), 0}};
    std::thread thread;
    EchoServer() {
        thread = std::thread([this] {
            tcp::socket s(ioc);
            acceptor.accept(s);
            Socket ws(std::move(s));
            ws.accept();
            beast::error_code ec;
            for (;;) {
                beast::flat_buffer b;
                ws.read(b, ec);
                if (ec) return;
                ws.binary(true);
                ws.write(b.data(), ec);
                if (ec) return;
            }
        });
    }
    // The thread leaves its loop only when a read or write fails, so the client must have closed
    // its side before this join.
    ~EchoServer() { thread.join(); }
};

struct Figures {
    std::string why; // set when VANT cannot be measured (any more)
    WebVant vant{W16_SUITE};
    PageClient page;
    bool ready() const { return why.empty(); }
};

// Ends the benchmark, and those after it, when VANT stopped answering.
void giveUp(benchmark::State& state, Figures* f, const std::string& why) {
    f->why = why;
    state.SkipWithError(why.c_str());
}

// A digit typed, then taken back: the field and the postage it decides repaint.
struct Keystroke {
    bool digit = true;
    std::string down, up;
    void next() {
        const char* key = digit ? "Digit3\t3" : "Backspace\tBackspace";
        down = std::string("k\t1\t") + key + "\t0";
        up = std::string("k\t0\t") + key + "\t0";
        digit = !digit;
    }
};

void BM_KeyToChangedRectangle(benchmark::State& state, Figures* f) {
    if (!f->ready()) {
        state.SkipWithError(f->why.c_str());
        return;
    }
    std::size_t bytes = 0, keys = 0;
    Keystroke key;
    for (auto _ : state) {
        key.next();
        auto start = Clock::now();
        f->page.send(key.down);
        std::optional<std::string> m;
        do {
            m = f->page.read();
        } while (m && !m->starts_with('F'));
        if (!m) {
            giveUp(state, f, "a keystroke brought no frame back");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        f->page.send(key.up);
        std::optional<std::size_t> rest = f->page.catchUp();
        if (!rest) {
            giveUp(state, f, "VANT did not answer the sync after a keystroke");
            return;
        }
        bytes += m->size() + *rest;
        ++keys;
    }
    state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(keys);
}

// The rectangles of a frame message (see frame_encoder.h).
std::vector<Box> frameRects(const std::string& m) {
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(m[at]) |
                                static_cast<unsigned char>(m[at + 1]) << 8);
    };
    std::vector<Box> rects;
    if (m.size() < 3 || m[0] != 'F') return rects;
    const int count = u16(1);
    for (int i = 0; i < count && 3 + 8 * (i + 1) <= static_cast<int>(m.size()); ++i) {
        const std::size_t at = 3 + 8 * static_cast<std::size_t>(i);
        const int x = u16(at), y = u16(at + 2);
        rects.push_back({x, y, x + u16(at + 4), y + u16(at + 6)});
    }
    return rects;
}

bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void BM_KeyToBothOutputs(benchmark::State& state, Figures* f) {
    if (!f->ready()) {
        state.SkipWithError(f->why.c_str());
        return;
    }
    Keystroke key;
    for (auto _ : state) {
        key.next();
        auto start = Clock::now();
        f->page.send(key.down);
        // The sync asked for at once ends the wait should the outputs never repaint.
        const std::string answer = PageClient::IdleAnswer(++f->page.sync);
        f->page.send("s\t" + std::to_string(f->page.sync));
        bool seen[2] = {false, false}, timed = false;
        for (;;) {
            std::optional<std::string> m = f->page.read();
            if (!m) {
                giveUp(state, f, "VANT did not answer the sync after a keystroke");
                return;
            }
            if (*m == answer) break;
            for (const Box& r : frameRects(*m))
                for (int i = 0; i < 2; ++i)
                    seen[i] = seen[i] || overlaps(r, f->vant.output(i));
            if (seen[0] && seen[1] && !timed) {
                state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                timed = true;
            }
        }
        if (!timed) {
            state.SkipWithError("a keystroke did not repaint both outputs");
            return;
        }
        f->page.send(key.up);
        if (!f->page.catchUp()) {
            giveUp(state, f, "VANT did not answer the sync after a keystroke");
            return;
        }
    }
}

void BM_PlainEcho(benchmark::State& state) {
    EchoServer server;
    PageClient page;
    page.ws.next_layer().connect(server.acceptor.local_endpoint());
    page.ws.handshake("127.0.0.1", "/");
    page.ws.text(true);
    page.ws.next_layer().set_option(tcp::no_delay(true));
    for (auto _ : state) {
        auto start = Clock::now();
        page.send("k\t1\tDigit3\t3\t0");
        if (!page.read()) {
            state.SkipWithError("the echo server did not answer");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    page.ws.close(websocket::close_code::normal);
}

// VANT shown with the caret at the end of its Ounces field, the page caught up.
bool prepare(Figures& f) {
    if (!f.vant.start(f.why) || !f.vant.findFields(f.why)) return false;
    f.page.open(f.vant.port(), f.vant.token());
    if (!f.page.catchUp()) return f.why = "VANT did not answer the page", false;
    auto [x, y] = f.vant.ounces();
    f.page.click(x, y);
    f.page.press("End", "End");
    if (!f.page.catchUp()) return f.why = "VANT did not answer the page", false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Figures f;
    prepare(f);
    benchmark::RegisterBenchmark("BM_KeyToChangedRectangle", BM_KeyToChangedRectangle, &f)
        ->UseManualTime()
        ->Iterations(200)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyToBothOutputs", BM_KeyToBothOutputs, &f)
        ->UseManualTime()
        ->Iterations(200)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PlainEcho", BM_PlainEcho)
        ->UseManualTime()
        ->Iterations(2000)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double key = reporter.Nanoseconds("BM_KeyToChangedRectangle"),
           every = reporter.Nanoseconds("BM_KeyToBothOutputs"),
           echo = reporter.Nanoseconds("BM_PlainEcho");
    if (key > 0 && echo > 0)
        std::printf("\nkey to changed rectangle %.3f ms (target < 10 ms), %.1f x a plain echo "
                    "(%.3f ms)%s\n",
                    key / 1e6, key / echo, echo / 1e6, key / 1e6 >= 10 ? "  ABOVE TARGET" : "");
    if (every > 0 && echo > 0)
        std::printf("key to both outputs repainted %.3f ms (target < 10 ms), "
                    "%.1f x a plain echo%s\n",
                    every / 1e6, every / echo, every / 1e6 >= 10 ? "  ABOVE TARGET" : "");
    benchmark::Shutdown();
    return 0;
}
