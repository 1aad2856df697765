// The web backend's figures, from the page's side of the WebSocket, each against a
// plain WebSocket echo over the same library on the same loopback in the same run:
//  - key to rectangle: VANT on the web backend, a key sent into its Ounces field until the
//    first changed rectangle of the repaint comes back;
//  - key to both outputs: the same key until frames have come back that cover both output
//    fields, Applied and Postage Due (the field itself is painted before them);
//  - bytes of one keystroke's repaint: every frame sent from the key until the program
//    waits again (the page's sync answer).
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <benchmark/benchmark.h>

#include "median_reporter.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Socket = websocket::stream<tcp::socket>;

std::string readMessage(Socket& ws) {
    beast::flat_buffer b;
    ws.read(b);
    return beast::buffers_to_string(b.data());
}

// A rectangle of the screen: left, top, right, bottom.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A plain echo server on its own thread: the anchor.
struct EchoServer {
    asio::io_context ioc;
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
    ~EchoServer() { thread.join(); }
};

// VANT on the web backend, its automation script a pipe for finding the field.
struct Vant {
    pid_t pid = -1;
    std::string dir;
    std::string url;
    int port = 0;
    std::string token;
    int script = -1;
    Box outputs[2] = {}; // Applied and Postage Due, screen coordinates

    bool start(std::string& why) {
        char tmpl[] = "/tmp/w16-web-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return why = "no temporary directory", false;
        dir = tmpl;
        std::string fifo = dir + "/script", err = dir + "/err", out = dir + "/out";
        mkfifo(fifo.c_str(), 0600);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "W16_", 4) && std::strncmp(*e, "DISPLAY=", 8)) env.push_back(*e);
        env.insert(env.end(),
                   {"W16_BACKEND=web", "W16_DRIVE_C=" + dir + "/c", "W16_AUTOMATION=" + fifo,
                    "W16_AUTOMATION_OUT=" + out, "XDG_RUNTIME_DIR=" + dir});
        std::vector<char*> e;
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        std::string exe = std::string(W16_SUITE) + "/VANT.EXE";
        char* argv[] = {exe.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, e.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return why = "cannot start " + exe, false;
        std::regex address(R"(open (http://127\.0\.0\.1:(\d+)/\?t=([0-9a-f]+)))");
        for (int i = 0; i < 400 && url.empty(); ++i) {
            std::ifstream f(err);
            std::string text((std::istreambuf_iterator<char>(f)), {});
            std::smatch m;
            if (std::regex_search(text, m, address)) {
                url = m[1];
                port = std::stoi(m[2]);
                token = m[3];
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
        if (url.empty()) return why = "VANT printed no address", false;
        script = open(fifo.c_str(), O_WRONLY);
        return script >= 0 || (why = "no script pipe", false);
    }
    // The Ounces field's centre from a dump, once the main window shows it.
    bool ouncesField(int& x, int& y) {
        std::regex field(R"re("id":109,"text":"[^"]*","rect":\[(\d+),(\d+),(\d+),(\d+)\])re");
        for (int i = 0; i < 200; ++i) {
            std::string cmd = "dump\n";
            if (write(script, cmd.data(), cmd.size()) < 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream f(dir + "/out");
            std::string text((std::istreambuf_iterator<char>(f)), {});
            std::smatch m;
            if (std::regex_search(text, m, field) &&
                text.find(R"("text":"Postal Rate Lookup Program")") == std::string::npos) {
                x = (std::stoi(m[1]) + std::stoi(m[3])) / 2;
                y = (std::stoi(m[2]) + std::stoi(m[4])) / 2;
                int i = 0;
                for (const char* id : {"111", "110"}) {
                    std::regex output(std::string(R"re("id":)re") + id +
                                      R"re(,"text":"[^"]*","rect":\[(\d+),(\d+),(\d+),(\d+)\])re");
                    std::smatch o;
                    if (!std::regex_search(text, o, output)) return false;
                    outputs[i++] = {std::stoi(o[1]), std::stoi(o[2]), std::stoi(o[3]), std::stoi(o[4])};
                }
                return true;
            }
            std::ofstream(dir + "/out", std::ios::trunc);
        }
        return false;
    }
    ~Vant() {
        if (script >= 0) close(script);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

struct Page {
    asio::io_context ioc;
    Socket ws{ioc};
    unsigned sync = 0;
    void open(int port, const std::string& token) {
        ws.next_layer().connect(
            {asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)});
        ws.handshake("127.0.0.1:" + std::to_string(port), "/ws?t=" + token);
        ws.text(true);
        ws.next_layer().set_option(tcp::no_delay(true));
    }
    void send(const std::string& m) { ws.write(asio::buffer(m)); }
    // Reads until the program has caught up; the bytes of the frames on the way.
    std::size_t catchUp() {
        std::string answer = R"(J{"t":"idle","n":)" + std::to_string(++sync) + "}";
        send("s\t" + std::to_string(sync));
        std::size_t bytes = 0;
        for (;;) {
            std::string m = readMessage(ws);
            if (m[0] == 'F') bytes += m.size();
            if (m == answer) return bytes;
        }
    }
};

struct Figures {
    std::string why;
    Vant vant;
    Page page;
    bool ready = false;
};

void BM_KeyToChangedRectangle(benchmark::State& state, Figures* f) {
    if (!f->ready) {
        state.SkipWithError(f->why.c_str());
        return;
    }
    std::size_t bytes = 0, keys = 0;
    bool digit = true;
    for (auto _ : state) {
        // A digit typed, then taken back: the field and the postage it decides repaint.
        std::string down = digit ? "k\t1\tDigit3\t3\t0" : "k\t1\tBackspace\tBackspace\t0";
        std::string up = digit ? "k\t0\tDigit3\t3\t0" : "k\t0\tBackspace\tBackspace\t0";
        digit = !digit;
        auto start = Clock::now();
        f->page.send(down);
        std::string m;
        std::size_t first = 0;
        do {
            m = readMessage(f->page.ws);
        } while (m[0] != 'F');
        first = m.size();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        f->page.send(up);
        bytes += first + f->page.catchUp();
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
    if (!f->ready) {
        state.SkipWithError(f->why.c_str());
        return;
    }
    bool digit = true;
    for (auto _ : state) {
        std::string down = digit ? "k\t1\tDigit3\t3\t0" : "k\t1\tBackspace\tBackspace\t0";
        std::string up = digit ? "k\t0\tDigit3\t3\t0" : "k\t0\tBackspace\tBackspace\t0";
        digit = !digit;
        auto start = Clock::now();
        f->page.send(down);
        // The sync asked for at once ends the wait should the outputs never repaint.
        const std::string answer = R"(J{"t":"idle","n":)" + std::to_string(++f->page.sync) + "}";
        f->page.send("s\t" + std::to_string(f->page.sync));
        bool seen[2] = {false, false}, timed = false;
        for (std::string m; (m = readMessage(f->page.ws)) != answer;) {
            for (const Box& r : frameRects(m))
                for (int i = 0; i < 2; ++i)
                    seen[i] = seen[i] || overlaps(r, f->vant.outputs[i]);
            if (seen[0] && seen[1] && !timed) {
                state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                timed = true;
            }
        }
        if (!timed) {
            state.SkipWithError("a keystroke did not repaint both outputs");
            return;
        }
        f->page.send(up);
        f->page.catchUp();
    }
}

void BM_PlainEcho(benchmark::State& state) {
    EchoServer server;
    Page page;
    page.ws.next_layer().connect(server.acceptor.local_endpoint());
    page.ws.handshake("127.0.0.1", "/");
    page.ws.text(true);
    page.ws.next_layer().set_option(tcp::no_delay(true));
    for (auto _ : state) {
        auto start = Clock::now();
        page.send("k\t1\tDigit3\t3\t0");
        readMessage(page.ws);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    page.ws.close(websocket::close_code::normal);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Figures f;
    int x = 0, y = 0;
    if (f.vant.start(f.why) && f.vant.ouncesField(x, y)) {
        f.page.open(f.vant.port, f.vant.token);
        f.page.catchUp();
        f.page.send("m\t" + std::to_string(x) + "\t" + std::to_string(y));
        f.page.send("d\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t0");
        f.page.send("u\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t0");
        f.page.send("k\t1\tEnd\tEnd\t0");
        f.page.send("k\t0\tEnd\tEnd\t0");
        f.page.catchUp();
        f.ready = true;
    } else if (f.why.empty()) {
        f.why = "VANT's Ounces field never showed";
    }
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
