// An Xvfb of the benchmark's own, reachable by no other program (no TCP), for as long as
// the object lives; display() is empty when none could be started.
#pragma once

#include <csignal>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs an Xvfb child for the object's lifetime and learns from the server itself which display it
// took. The constructor hands it the write end of a pipe and blocks until a display number or end
// of file arrives; the destructor ends the child and reaps it. Callers must test display() before
// using it, since a failed start leaves it unset.
class PrivateXServer {
  public:
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                              "1600x1200x24",  "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
        const bool started = posix_spawn(&m_pid, argv[0], &actions, nullptr,
                                         const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (!started) {
            m_pid = -1;
            ::close(fds[0]);
            return;
        }
        std::string number;
        char ch;
        // End of file is the sign of a server that died early, and it arrives only because the
        // parent's write end is closed above. A reply of "99" and a newline gives ":99".
        while (::read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        ::close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~PrivateXServer() {
        // The pid stays -1 when nothing was started, and kill(-1) would signal every process the
        // user may signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status;
            ::waitpid(m_pid, &status, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    const std::optional<std::string>& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::optional<std::string> m_display;
};
