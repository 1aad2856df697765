// VANT as a clerk runs it on the web backend, and a page of its own: the program started
// beside its rate data, its automation script a named pipe kept open (a live script, for
// finding the fields), and a WebSocket client that types into it and reads its frames.
// Every read has a deadline, so a program that stops answering ends the run with a reason
// instead of hanging it. Shared by the latency benchmark and the test that keys typed on
// the page are handled.
#pragma once

// Before Boost.Asio, whose awaitable.hpp uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace w16web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Socket = websocket::stream<tcp::socket>;

// How long any answer from the program may take before the run gives up on it.
inline constexpr std::chrono::seconds kAnswerDeadline{10};

// A rectangle of the screen: left, top, right, bottom.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// One message from the socket, or nothing once the deadline has passed or the socket
// failed (it is of no more use then).
inline std::optional<std::string> ReadMessage(Socket& ws, asio::io_context& ioc,
                                              std::chrono::milliseconds within = kAnswerDeadline) {
    beast::flat_buffer b;
    bool done = false;
    beast::error_code ec;
    ws.async_read(b, [&](beast::error_code e, std::size_t) {
        ec = e;
        done = true;
    });
    ioc.restart();
    ioc.run_for(within);
    if (!done) {
        beast::error_code ignored;
        ws.next_layer().cancel(ignored);
        ioc.restart();
        ioc.run();
        return std::nullopt;
    }
    if (ec) return std::nullopt;
    return beast::buffers_to_string(b.data());
}

// VANT on the web backend, started from the suite's folder (its current directory holds
// VANT.DTA, as for a clerk) on a fresh drive C:.
class WebVant {
  public:
    explicit WebVant(std::string suite) : m_suite(std::move(suite)) {}
    ~WebVant() {
        if (m_script >= 0) close(m_script);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    WebVant(const WebVant&) = delete;
    WebVant& operator=(const WebVant&) = delete;

    bool start(std::string& why) {
        char tmpl[] = "/tmp/w16-web-vant-XXXXXX";
        if (!mkdtemp(tmpl)) return why = "no temporary directory", false;
        m_dir = tmpl;
        const std::string fifo = m_dir + "/script", err = m_dir + "/err";
        if (mkfifo(fifo.c_str(), 0600) != 0) return why = "no script pipe", false;
        if (!spawn(fifo, err)) return why = "cannot start " + exe(), false;
        if (!readAddress(err)) return why = "VANT printed no address", false;
        if (!openScript(fifo)) return why = "VANT never read its script pipe", false;
        return true;
    }

    // The last dump of the windows, once the main window shows the Ounces field with the
    // banner gone; the field's centre and the outputs' rectangles taken from it.
    bool findFields(std::string& why) {
        const std::regex ounces(field(109));
        for (int i = 0; i < 200; ++i) {
            std::string dump;
            if (!this->dump(dump)) return why = "VANT's script pipe closed", false;
            std::smatch m;
            if (std::regex_search(dump, m, ounces) &&
                dump.find(R"("text":"Postal Rate Lookup Program")") == std::string::npos) {
                const Box o = boxOf(m);
                m_ounces = {(o.left + o.right) / 2, (o.top + o.bottom) / 2};
                int at = 0;
                for (int id : {111, 110}) {
                    std::smatch out;
                    if (!std::regex_search(dump, out, std::regex(field(id))))
                        return why = "VANT shows no output field " + std::to_string(id), false;
                    m_outputs[at++] = boxOf(out);
                }
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return why = "VANT's Ounces field never showed", false;
    }

    // The windows as the script's "dump" sees them now.
    bool dump(std::string& text) {
        const std::string out = m_dir + "/out";
        std::ofstream(out, std::ios::trunc);
        const std::string cmd = "dump\necho dumped\n";
        if (write(m_script, cmd.data(), cmd.size()) != static_cast<ssize_t>(cmd.size()))
            return false;
        const auto giveUp = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (std::chrono::steady_clock::now() < giveUp) {
            text = ReadWhole(out);
            if (text.find("\ndumped\n") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The text of a control in a dump, or nothing.
    static std::optional<std::string> TextOf(const std::string& dump, int id) {
        std::smatch m;
        if (!std::regex_search(dump, m, std::regex(field(id)))) return std::nullopt;
        return m[1].str();
    }

    int port() const { return m_port; }
    const std::string& token() const { return m_token; }
    std::pair<int, int> ounces() const { return m_ounces; }
    const Box& output(int i) const { return m_outputs[i]; } // 0 Applied, 1 Postage Due

  private:
    static std::string field(int id) {
        return R"re("id":)re" + std::to_string(id) +
               R"re(,"text":"([^"]*)","rect":\[(\d+),(\d+),(\d+),(\d+)\])re";
    }
    static Box boxOf(const std::smatch& m) {
        return {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    }
    std::string exe() const { return m_suite + "/VANT.EXE"; }

    bool spawn(const std::string& fifo, const std::string& err) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "W16_", 4) && std::strncmp(*e, "DISPLAY=", 8)) env.push_back(*e);
        env.insert(env.end(),
                   {"W16_BACKEND=web", "W16_DRIVE_C=" + m_dir + "/c", "W16_AUTOMATION=" + fifo,
                    "W16_AUTOMATION_OUT=" + m_dir + "/out", "XDG_RUNTIME_DIR=" + m_dir});
        std::vector<char*> e;
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        std::string program = exe();
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&fa, m_suite.c_str());
        const int rc = posix_spawn(&m_pid, program.c_str(), &fa, nullptr, argv, e.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) m_pid = -1;
        return rc == 0;
    }

    bool readAddress(const std::string& err) {
        const std::regex address(R"(open http://127\.0\.0\.1:(\d+)/\?t=([0-9a-f]+))");
        for (int i = 0; i < 400; ++i) {
            const std::string text = ReadWhole(err);
            std::smatch m;
            if (std::regex_search(text, m, address)) {
                m_port = std::stoi(m[1]);
                m_token = m[2];
                return true;
            }
            if (!running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // The pipe's write end, once VANT has opened the other (until then there is no reader).
    bool openScript(const std::string& fifo) {
        for (int i = 0; i < 400 && running(); ++i) {
            m_script = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_script >= 0) return fcntl(m_script, F_SETFL, 0) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    bool running() {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
        return m_pid > 0;
    }

    std::string m_suite;
    std::string m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_token;
    int m_script = -1;
    std::pair<int, int> m_ounces{};
    Box m_outputs[2] = {};
};

// The browser's side: the page's messages as the page script sends them.
struct PageClient {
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
    std::optional<std::string> read() { return ReadMessage(ws, ioc); }
    // The answer the program gives to sync n once it waits again.
    static std::string IdleAnswer(unsigned n) {
        return R"(J{"t":"idle","n":)" + std::to_string(n) + "}";
    }
    // Reads until the program has caught up; the bytes of the frames on the way, or
    // nothing when it did not answer.
    std::optional<std::size_t> catchUp() {
        const std::string answer = IdleAnswer(++sync);
        send("s\t" + std::to_string(sync));
        std::size_t bytes = 0;
        for (;;) {
            std::optional<std::string> m = read();
            if (!m) return std::nullopt;
            if (m->starts_with('F')) bytes += m->size();
            if (*m == answer) return bytes;
        }
    }
    // Clicks at a point, as the page reports a press and a release of the left button.
    void click(int x, int y) {
        const std::string at = std::to_string(x) + "\t" + std::to_string(y);
        send("m\t" + at);
        send("d\t" + at + "\t0");
        send("u\t" + at + "\t0");
    }
    // A key pressed and let go: its DOM code and key.
    void press(const std::string& code, const std::string& key) {
        send("k\t1\t" + code + "\t" + key + "\t0");
        send("k\t0\t" + code + "\t" + key + "\t0");
    }
};

} // namespace w16web
