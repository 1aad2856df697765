// Temporary directories, whole-file reads and writes, and running the peer tools, for tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_data.h"

namespace w16::lztest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

Bytes readHostFile(const std::filesystem::path& p);
void writeHostFile(const std::filesystem::path& p, const Bytes& data);

// Runs argv[0] (found on PATH) with the given working directory and, when not empty,
// standard input and output redirected to files. Returns the exit status, -1 if it did not run.
int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
               const std::filesystem::path& stdinFile = {},
               const std::filesystem::path& stdoutFile = {},
               const std::filesystem::path& stderrFile = {});

} // namespace w16::lztest
