// Programs of the suite as processes for the desktop benchmarks: starting them with an
// environment of their own, reading their output, their CPU time, and an X server of the
// benchmark's own.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace w16bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output, when captured
};

// cwd: the child's current directory (none: this process's).
inline Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   bool capture, const std::string& cwd = {}) {
    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int fds[2] = {-1, -1};
    if (capture && pipe(fds) == 0) {
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
    }
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    Child c;
    if (posix_spawn(&c.pid, a[0], &fa, nullptr, a.data(), e.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (fds[1] >= 0) close(fds[1]);
    c.out = fds[0];
    return c;
}

inline int reap(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Reads the child's output until a line equal to marker; false at its end.
inline bool readUntil(int fd, const std::string& marker) {
    std::string buf;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            buf += c;
            continue;
        }
        if (buf == marker) return true;
        buf.clear();
    }
    return false;
}

inline std::vector<std::string> baseEnv() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("W16_", 0) != 0) env.emplace_back(*e);
    return env;
}

// A scratch folder with a script that only marks the first frame.
struct Files {
    std::string dir, script;
    Files() {
        char tmpl[] = "/tmp/w16-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        script = dir + "/first-frame.w16";
        std::ofstream(script) << "echo frame\n";
    }
};

// The display to run on: the one in DISPLAY, or (none there, or a screen of a given size
// asked for) an Xvfb of the benchmark's own.
class XServer {
  public:
    explicit XServer(const char* screen = nullptr) {
        if (!screen && std::getenv("DISPLAY")) {
            m_display = std::getenv("DISPLAY");
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        Child c = spawn({"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0",
                         screen ? screen : "1280x1024x24", "-nolisten", "tcp"},
                        baseEnv(), false);
        close(fds[1]);
        if (c.pid < 0) {
            close(fds[0]);
            return;
        }
        m_pid = c.pid;
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            reap(m_pid);
        }
    }
    const std::optional<std::string>& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::optional<std::string> m_display;
};

inline long cpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    std::size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t i = close + 2;
    while (i < s.size()) {
        std::size_t j = s.find(' ', i);
        fields.push_back(s.substr(i, j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // utime and stime are the 14th and 15th fields; the list starts at the 3rd.
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace w16bench
