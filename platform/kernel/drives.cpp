/*
 * Keeps the current drive and a current directory for each drive, and turns DOS path text into a
 * drive number with components and back. parseDosPath picks the drive, starts from its stored
 * directory when the path is relative, and lets applyComponents add the rest; formatDosPath writes
 * the result out. The state is one DriveState per Instance, filled from the host's working
 * directory on the first call of driveState. driveRoot uses the same state without that step and
 * makes drive C's directory when it is first needed.
 */
#include "kernel/drives.h"

#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/settings.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace w16 {

namespace {

constexpr std::size_t kMaxDosPath = 4096;

// Directories are kept as components, so an empty list is the drive's root; that is where a drive
// stands until something sets it.
struct DriveState {
    bool initialised = false;
    int current = kDriveC;
    std::array<std::vector<std::string>, 26> directories;
    std::string driveCMade;   // the drive C directory known to exist
    std::string driveCWarned; // the drive C directory the user was told about
};

// A drive C: that cannot be made or written loses every setting and installation without
// a word from the programs, so the user hears once per instance what to do.
void warnAboutDriveC(DriveState& state, const std::string& root, const char* problem) {
    // The path itself is remembered, so a changed drive C setting can warn again, while a second
    // problem with the same path stays quiet.
    if (state.driveCWarned == root) return;
    state.driveCWarned = root;
    std::fprintf(stderr,
                 "w16: drive C: (%s) %s; settings and installed programs cannot be kept. "
                 "Make it writable, or set W16_DRIVE_C to a writable directory.\n",
                 root.c_str(), problem);
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Applies one path's components on top of a starting list.
void applyComponents(std::vector<std::string>& out, std::string_view rest) {
    // Starting from {A}, the text "\B\..\.\C." adds B, drops it again, skips the dot and ends as
    // {A, C}. Repeated and leading separators give empty parts, which are skipped.
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t j = i;
        while (j < rest.size() && !isSeparator(rest[j]))
            ++j;
        std::string_view part = rest.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!out.empty()) out.pop_back(); // the root's parent is the root
            continue;
        }
        // DOS ignores trailing dots of a name ("README." is "README").
        while (!part.empty() && part.back() == '.')
            part.remove_suffix(1);
        if (part.empty()) continue; // "..." names nothing

        out.emplace_back(part);
    }
}

DriveState& driveState() {
    auto& state = Instance::the<DriveState>();
    if (!state.initialised) {
        // Set before the work, so the host is asked once. If getcwd fails, C: stays current and
        // every directory stays at its root.
        state.initialised = true;
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) {
            std::string dos = hostToDosPath(buffer);
            DosPath where;
            where.drive = dos[0] - 'A';
            applyComponents(where.components, std::string_view(dos).substr(2));
            state.current = where.drive;
            state.directories[where.drive] = std::move(where.components);
        }
    }
    return state;
}

} // namespace

std::string upperDos(std::string_view text) {
    // Bytes outside a to z pass unchanged, accented letters included, and the locale plays no
    // part.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::optional<DosPath> parseDosPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxDosPath) return std::nullopt;
    for (char c : path)
        if (c == '\0' || c == '<' || c == '>' || c == '|' || c == '"' || c == '*' || c == '?')
            return std::nullopt;
    DosPath out;
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        char letter = path[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') return std::nullopt;
        out.drive = letter - 'A';
        rest = path.substr(2);
    } else {
        out.drive = currentDrive();
    }
    // A colon is accepted only right after the drive letter.
    if (rest.find(':') != std::string_view::npos) return std::nullopt;
    if (!driveRoot(out.drive)) return std::nullopt;
    // A path without a leading separator starts from its own drive's directory: with C: at \WORK,
    // "C:a.txt" gives {WORK, a.txt} even while Z: is current, and "C:" alone gives {WORK}.
    if (rest.empty() || !isSeparator(rest[0])) out.components = currentDirectory(out.drive);
    applyComponents(out.components, rest);
    return out;
}

std::string formatDosPath(const DosPath& path) {
    std::string out;
    out += static_cast<char>('A' + path.drive);
    out += ":\\";
    for (std::size_t i = 0; i < path.components.size(); ++i) {
        // Separators go between components, so a path ends in a backslash only at the root, as in
        // "C:\".
        if (i) out += '\\';
        out += upperDos(path.components[i]);
    }
    return out;
}

std::optional<std::string> driveRoot(int drive) {
    if (drive == kDriveZ) return std::string("/");
    if (drive != kDriveC) return std::nullopt;
    const std::string& root = currentSettings().driveC;
    auto& state = Instance::the<DriveState>();
    // Once the directory is known to exist, later calls skip the disk until the setting changes. A
    // failure is not remembered, so the next call tries again.
    if (state.driveCMade != root) {
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        if (!std::filesystem::is_directory(root, ec)) {
            warnAboutDriveC(state, root, "cannot be made");
            return std::nullopt;
        }
        // A directory that cannot be written still serves as the drive, so its files can be read;
        // the user is only warned.
        if (::access(root.c_str(), W_OK) != 0) warnAboutDriveC(state, root, "is not writable");
        state.driveCMade = root;
    }
    return root;
}

int currentDrive() {
    return driveState().current;
}

bool setCurrentDrive(int drive) {
    if (drive < 0 || drive >= 26 || !driveRoot(drive)) return false;
    driveState().current = drive;
    return true;
}

std::vector<std::string> currentDirectory(int drive) {
    // An unknown drive gives the same empty list as a root, so callers that must tell them apart
    // check driveRoot.
    if (drive < 0 || drive >= 26) return {};
    return driveState().directories[drive];
}

void setCurrentDirectory(const DosPath& path) {
    if (path.drive < 0 || path.drive >= 26) return;
    std::vector<std::string> upper;
    for (const auto& c : path.components)
        upper.push_back(upperDos(c));
    driveState().directories[path.drive] = std::move(upper);
}

} // namespace w16
