/*
 * Starts programs named in DOS fashion as host processes and keeps their exit statuses. WinExec
 * splits the line, findProgram turns the first word into a host file, childEnvironment prepares
 * the variables, and posix_spawn starts it in the current DOS directory. Children, reached through
 * the Instance, links the ids handed out to process ids. Its reap moves ended processes to a
 * bounded list; waitForProgram takes a status from there or blocks until the process ends.
 */
#include "kernel/winexec.h"

#include "kernel/command_line.h"
#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "kernel/windows_directory.h"
#include <w16/kernel.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace w16 {

namespace {

// WinExec returns these in place of an id, so they must stay below 32, where the ids begin.
constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kNotAProgram = 11;

// The exit statuses of ended children kept for waitForProgram, the latest ones.
constexpr std::size_t kKeptStatuses = 64;

// An id is in running until its process is collected and then in ended until its status is asked
// for or pushed out.
struct Children {
    std::unordered_map<UINT, pid_t> running;
    std::deque<std::pair<UINT, int>> ended; // id and exit status, oldest first
    UINT next = 32;
    // WNOHANG collects those that have ended without waiting for programs still running, which
    // outlive the instance.
    ~Children() {
        for (auto& [id, pid] : running)
            ::waitpid(pid, nullptr, WNOHANG);
    }
    void reap() {
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            pid_t done = ::waitpid(it->second, &status, WNOHANG);
            // waitpid gives 0 while the child runs, and it stays listed. ECHILD means there is no
            // such child left to collect, so it is recorded as ended with status -1.
            if (done != it->second && !(done < 0 && errno == ECHILD)) {
                ++it;
                continue;
            }
            ended.emplace_back(it->first,
                               done == it->second && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            // The oldest status is dropped first; asking for it later gives -1.
            if (ended.size() > kKeptStatuses) ended.pop_front();
            it = running.erase(it);
        }
    }
    // Hands a status out once: the entry is removed, which also frees its id for reuse.
    std::optional<int> endedStatus(UINT id) {
        for (auto it = ended.begin(); it != ended.end(); ++it)
            if (it->first == id) {
                int status = it->second;
                ended.erase(it);
                return status;
            }
        return std::nullopt;
    }
};

// The last dot counts only if no separator follows it: "..\WORK\PROG" has no extension.
bool hasExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos;
}

bool endsWithExe(const std::string& name) {
    // Longer than four, so that a bare ".EXE" is not cut down to an empty name.
    return name.size() > 4 && upperDos(name.substr(name.size() - 4)) == ".EXE";
}

// The spellings a program name may have on the host: as given, with ".EXE", without it.
std::vector<std::string> spellings(const std::string& name) {
    // "winprobe" gives itself and "winprobe.EXE"; "WINPROBE.EXE" gives itself and "WINPROBE";
    // "README.TXT" only itself.
    std::vector<std::string> out{name};
    if (!hasExtension(name)) out.push_back(name + ".EXE");
    if (endsWithExe(name)) out.push_back(name.substr(0, name.size() - 4));
    return out;
}

std::optional<std::string> existingFile(const std::string& dosPath) {
    auto host = resolveDosPath(dosPath);
    struct stat st;
    if (host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode)) return host;
    return std::nullopt;
}

std::string upperBaseName(const std::string& hostPath) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
    std::string base = hostPath.substr(hostPath.rfind('/') + 1);
    std::size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    return upperDos(base);
}

std::vector<std::string> childEnvironment(const std::string& program, UINT cmdShow) {
    std::vector<std::string> env;
    // The web port is the parent's own: a child serves its page on a free one.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry = *e;
        std::string_view name = entry.substr(0, entry.find('='));
        // Whole names are compared, so W16_AUTOMATION_CHILD_ variables pass through and the child
        // can use them for programs it starts in turn.
        if (name == "W16_AUTOMATION" || name == "W16_AUTOMATION_OUT" || name == "W16_CMDSHOW" ||
            name == "W16_DRIVE_C" || name == "W16_PROGRAMS" || name == "W16_WEB_PORT")
            continue;
        env.emplace_back(entry);
    }
    std::string childVar = "W16_AUTOMATION_CHILD_" + program;
    if (const char* script = std::getenv(childVar.c_str())) {
        env.push_back(std::string("W16_AUTOMATION=") + script);
        if (const char* out = std::getenv((childVar + "_OUT").c_str()))
            env.push_back(std::string("W16_AUTOMATION_OUT=") + out);
    }
    // The drive and program folder come from the settings in force, which replace whatever this
    // process had in its environment.
    const Settings& settings = currentSettings();
    env.push_back("W16_DRIVE_C=" + settings.driveC);
    if (!settings.programs.empty()) env.push_back("W16_PROGRAMS=" + settings.programs);
    env.push_back("W16_CMDSHOW=" + std::to_string(cmdShow));
    return env;
}

// The pointers lead into the strings, which must stay alive and unchanged until the spawn is done.
// The closing null ends the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

ProgramLookup findProgram(const std::string& name) {
    ProgramLookup result;
    if (name.empty()) return result;
    if (name.find_first_of("\\/:") != std::string::npos) {
        for (const std::string& spelling : spellings(name))
            if (auto host = existingFile(spelling)) return {host, 0};
        auto host = resolveDosPath(name);
        // Keeps the trailing slash. If that directory exists only the file is missing (2),
        // otherwise the path is (3).
        std::string dir = host ? host->substr(0, host->rfind('/') + 1) : std::string();
        struct stat st;
        result.error = host && ::stat(dir.c_str(), &st) == 0 ? kFileNotFound : kPathNotFound;
        return result;
    }
    std::vector<std::string> dirs;
    if (auto cwd = parseDosPath(".")) dirs.push_back(formatDosPath(*cwd));
    dirs.push_back(hostToDosPath(runningProgramDirectory()));
    if (windowsDirectoryHost()) dirs.push_back(kWindowsDirectory);
    if (!currentSettings().programs.empty())
        dirs.push_back(hostToDosPath(currentSettings().programs));
    // Directories are the outer loop, so any spelling in an earlier directory wins over the exact
    // name in a later one.
    for (const std::string& dir : dirs)
        for (const std::string& spelling : spellings(name))
            if (auto host = existingFile(dir + "\\" + spelling)) return {host, 0};
    return result;
}

int waitForProgram(UINT started) {
    auto& children = Instance::the<Children>();
    if (auto status = children.endedStatus(started)) return *status;
    auto it = children.running.find(started);
    if (it == children.running.end()) return -1;
    int status = 0;
    pid_t pid = it->second;
    // Forgotten before the wait, so the id is unknown afterwards even if waiting fails.
    children.running.erase(it);
    // A signal may interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool reapFinishedPrograms() {
    Instance* instance = Instance::current();
    // Looks for the record without creating one, so an instance that has started nothing just gets
    // false.
    Children* children = instance ? instance->find<Children>() : nullptr;
    if (!children) return false;
    children->reap();
    return !children->running.empty();
}

} // namespace w16

UINT WinExec(LPCSTR commandLine, UINT cmdShow) {
    using namespace w16;
    if (!commandLine) return kFileNotFound;
    auto& children = Instance::the<Children>();
    children.reap();
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) return kFileNotFound;
    ProgramLookup program = findProgram(words[0]);
    if (!program.path) return program.error;
    if (::access(program.path->c_str(), X_OK) != 0) return kNotAProgram;

    // The child sees the host path found as its argv[0], not the name as typed.
    words[0] = *program.path;
    std::vector<char*> argv = pointers(words);
    std::vector<std::string> envStrings = childEnvironment(upperBaseName(*program.path), cmdShow);
    std::vector<char*> envp = pointers(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::optional<std::string> cwd;
    // The child starts in the host directory behind the current DOS directory; if that cannot be
    // resolved, it inherits this process's own.
    if (auto here = parseDosPath(".")) cwd = resolveDosPath(formatDosPath(*here));
    if (cwd) posix_spawn_file_actions_addchdir_np(&actions, cwd->c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.path->c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return rc == ENOMEM ? kOutOfMemory : rc == ENOEXEC ? kNotAProgram : kFileNotFound;

    UINT id = children.next;
    // Ended children count as well, or a new program could take an id whose kept status belongs to
    // another.
    auto taken = [&](UINT candidate) {
        if (children.running.count(candidate)) return true;
        for (const auto& e : children.ended)
            if (e.first == candidate) return true;
        return false;
    };
    // Ids run from 32 to 0xFFF0 and then start over at 32, so they fit 16 bits and never look like
    // an error code.
    while (taken(id))
        id = static_cast<UINT>(id >= 0xFFF0 ? 32 : id + 1);
    children.next = static_cast<UINT>(id >= 0xFFF0 ? 32 : id + 1);
    children.running[id] = pid;
    return id;
}
