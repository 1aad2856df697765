// The host's printing system.
#include "services/commdlg/print/host_printers.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace w16 {

namespace {

// The territory of a locale name such as "de_DE.UTF-8": "DE"; empty for "C" or "POSIX".
std::string territory(std::string_view locale) {
    // For "sr_RS@latin" the part after the underscore is "RS@latin", cut at the '@' to "RS".
    // Without a '.' or '@' the search gives npos and substr keeps the whole rest.
    auto under = locale.find('_');
    if (under == std::string_view::npos) return {};
    auto rest = locale.substr(under + 1);
    auto end = rest.find_first_of(".@");
    return std::string(rest.substr(0, end));
}

// A variable set to an empty string counts as unset, so the next one in the list decides.
std::string localeName() {
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return {};
}

struct SpawnResult {
    bool started = false;
    int status = -1; // exit status when it exited normally, else -1
    std::string output;
};

// Runs argv[0] found on PATH with standard output captured (when wanted) and waits.
SpawnResult run(const std::vector<std::string>& args, bool captureOutput) {
    // The result starts as a failure: early returns leave started false, or status at -1 when the
    // program ran but its exit status is not known.
    SpawnResult result;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn call
    // is done. The closing null ends the list for the child.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
    if (captureOutput) {
        // The actions run in the child in the order added, so the write end has to become standard
        // output before both pipe descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the read loop below would never see end of
    // file after the child exits.
    if (captureOutput) close(pipeFds[1]);
    if (rc != 0) {
        if (captureOutput) close(pipeFds[0]);
        return result;
    }
    result.started = true;
    if (captureOutput) {
        constexpr std::size_t kMaxOutput = 1 << 20; // a queue list, not a flood
        std::array<char, 4096> buf;
        for (;;) {
            ssize_t n = read(pipeFds[0], buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Reading goes on past the limit and the bytes are dropped, because a child writing to
            // a full pipe would block and the wait below would not end. The size is tested before
            // appending, so output may exceed the limit by up to one buffer.
            if (result.output.size() < kMaxOutput)
                result.output.append(buf.data(), static_cast<std::size_t>(n));
        }
        close(pipeFds[0]);
    }
    int status = 0;
    // Waiting also reaps the child, so no zombie stays behind; a signal that interrupts the wait
    // only repeats it.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    // posix_spawnp reports a missing program as exit status 127 of the child.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

} // namespace

Paper hostPaper() {
    static constexpr std::string_view kLetterCountries[] = {
        "US", "CA", "MX", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "SV", "DO", "PR", "NI", "BZ"};
    std::string t = territory(localeName());
    // "C", "POSIX" and a bare "de" have no territory and give Letter; "de_DE.UTF-8" gives "DE",
    // which is not in the list, and so A4.
    if (t.empty()) return Paper::Letter;
    for (std::string_view c : kLetterCountries)
        if (t == c) return Paper::Letter;
    return Paper::A4;
}

PaperSize paperSizeOf(Paper paper) {
    // Pixels are at 300 dpi and points at 72 per inch: 210 / 25.4 * 300 is about 2480, and 210 /
    // 25.4 * 72 is about 595.28.
    if (paper == Paper::A4) return {2480, 3508, 595.28, 841.89}; // 210 x 297 mm
    return {2550, 3300, 612.0, 792.0};                           // 8.5 x 11 in
}

std::vector<std::string> parseQueueList(std::string_view output) {
    std::vector<std::string> queues;
    constexpr std::size_t kMaxQueues = 64;
    std::size_t start = 0;
    // The limit counts accepted names only, so skipped lines do not use it up. A last line without
    // a newline is still read.
    while (start < output.size() && queues.size() < kMaxQueues) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        std::string_view name = output.substr(start, end - start);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
            name.remove_suffix(1);
        // Queue names are short printable words; anything else is not a queue line.
        const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
            // The cast makes bytes from 0x80 up compare as 128 to 255 whether or not char is
            // signed, so names with non-ASCII bytes are skipped.
            return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7F;
        });
        if (!name.empty() && name.size() <= 127 && printable) queues.emplace_back(name);
        start = end + 1;
    }
    return queues;
}

std::vector<std::string> hostPrinterQueues() {
    SpawnResult r = run({"lpstat", "-e"}, true);
    if (!r.started || r.status != 0) return {};
    return parseQueueList(r.output);
}

bool submitToHostPrinter(const std::string& queue, const std::string& hostFile,
                         const std::string& title, std::string* error) {
    // Each value is an argument of its own, so spaces and quotes in the queue, title or path need
    // no escaping.
    SpawnResult r =
        run({"lp", "-d", queue, "-t", title.empty() ? "Untitled" : title, hostFile}, false);
    if (r.started && r.status == 0) return true;
    if (error) {
        // Both ways a missing program can show are covered: a failed spawn call, and a child that
        // exits with 127.
        if (!r.started || r.status == 127)
            *error = "The print command (lp) could not be started.\nIs CUPS installed?";
        else
            *error = "The printer " + queue + " refused the document (lp exit status " +
                     std::to_string(r.status) + ").";
    }
    return false;
}

} // namespace w16
