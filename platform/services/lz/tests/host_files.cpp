/*
 * Gives the codec tests scratch directories, whole-file reads and writes, and a way to run other
 * programs. A test usually writes its input into a TempDir, runs a tool there with runProgram and
 * reads the result back before the directory is removed with its owner. Reading a file that cannot
 * be opened gives empty bytes, not an error.
 */
#include "host_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace w16::lztest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "w16lz-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the path can be taken from it only
    // after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

Bytes readHostFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeHostFile(const std::filesystem::path& p, const Bytes& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

namespace {
void redirect(const std::filesystem::path& file, int fd, int flags) {
    if (file.empty()) return;
    int f = ::open(file.c_str(), flags, 0644);
    // This runs in the forked child, where _exit ends the process without running the parent's
    // exit handlers or flushing its copied stream buffers.
    if (f < 0) _exit(126);
    ::dup2(f, fd);
    ::close(f);
}
} // namespace

int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
               const std::filesystem::path& stdinFile, const std::filesystem::path& stdoutFile,
               const std::filesystem::path& stderrFile) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) _exit(126);
        redirect(stdinFile, 0, O_RDONLY);
        redirect(stdoutFile, 1, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(stderrFile, 2, O_WRONLY | O_CREAT | O_TRUNC);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace w16::lztest
