/*
 * Runs a program with its standard output on a pipe, and provides scratch directories that are
 * removed with their object. The constructor spawns the child, readLine gathers its output through
 * m_buffer, and wait reaps it and keeps the exit status. The destructor kills a child that has not
 * been reaped, then closes the pipe. A failed start leaves no pid and no pipe, so the other
 * methods return at once.
 */
#include <w16testing/child_process.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace w16testing {

ScratchDir::ScratchDir(const std::string& tag) {
    std::string pattern = "/tmp/w16-" + tag + "-XXXXXX";
    // mkdtemp writes the final name into its argument, hence the mutable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) m_path = buffer.data();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string ScratchDir::sub(const std::string& name) const {
    std::string p = m_path + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // Inherited variables that env names are left out here, so a name never appears twice.
        if (!env.count(name)) envStrings.push_back(entry);
    }
    // An empty value removes a variable from the child instead of setting it to nothing.
    for (const auto& [name, value] : env)
        if (!value.empty()) envStrings.push_back(name + "=" + value);
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // The pointers are taken only once both string lists are complete, since growing a list could
    // move its strings.
    std::vector<char*> argv, envp;
    for (auto& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as descriptor
    // 1 lacks the flag and survives.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent has closed its write end by now; while it stayed open, readLine could not see the
    // end of the output.
    if (rc != 0) {
        m_pid = -1;
        ::close(pipeFds[0]);
        return;
    }
    m_out = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    kill();
    if (m_out >= 0) ::close(m_out);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines come first, so they are still returned after the pipe has closed or with
        // a timeout of 0.
        std::size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        if (m_out < 0) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{m_out, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(m_out);
            m_out = -1;
            continue;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored status.
    if (m_status) return m_status;
    if (m_pid <= 0) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // Death by a signal is reported as in a shell: signal 9 gives 137.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_status;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ChildProcess::kill() {
    // After reaping, the system may give the pid to another process, so it must not be signalled
    // again.
    if (m_pid <= 0 || m_status) return;
    ::kill(m_pid, SIGKILL);
    // SIGKILL alone would leave a zombie; this reaps it.
    wait(std::chrono::milliseconds(5000));
}

} // namespace w16testing
