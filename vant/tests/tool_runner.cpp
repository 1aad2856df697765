/*
 * Starts a built tool in a child process, drains its two output streams until both end, then waits
 * for it and turns the wait status into one number. Draining comes first because a child blocked
 * on a full pipe would never exit. The build directory lookup supplies the tool's path here and
 * can be overridden from the environment.
 */
#include "tool_runner.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

std::string BuildDir() {
    const char* dir = std::getenv("W16_BUILD_DIR");
    return dir ? dir : W16_BUILD_DIR;
}

std::string MakeTempDir(const std::string& tag) {
    std::string pattern = "/tmp/" + tag + "-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable, terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::string& cwd) {
    std::string path = BuildDir() + "/bin/" + tool;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ToolResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream keeps its slot while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, n);
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A tool killed by a signal has no exit code and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
