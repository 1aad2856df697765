// Test helpers: a throw-away directory, and a real child process whose output lines the
// test reads with a time-out.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace w16testing {

// A fresh directory under /tmp, removed with everything in it at the end.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string sub(const std::string& name) const; // made on first call

  private:
    std::string m_path;
};

class ChildProcess {
  public:
    // Starts program with args; env entries are set (or, with an empty value, removed).
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {});
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The next line of its standard output, nullopt after the time-out or at its end.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Waits for it to end; its exit status, or nullopt after the time-out.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void kill();

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
    std::optional<int> m_status;
};

} // namespace w16testing
