// Drives, the current drive and a current directory per drive.
//
// C: is a host directory of its own (the settings' drive_c, made on first use); Z: is the
// host root, so every host file has a DOS name. Other letters have no drive behind them.
// At start the current drive and directory are those of the host's working directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16 {

constexpr int kDriveC = 2; // drives are numbered 0 = A: .. 25 = Z:
constexpr int kDriveZ = 25;

// A DOS path taken apart: its drive and the components below the drive's root, with
// ".", "..", empty components and the current directory already applied.
struct DosPath {
    int drive = kDriveC;
    std::vector<std::string> components;
};

// Parses a DOS path against the current drive and directories; nullopt when it is empty,
// too long, names no drive or holds a character no DOS name may hold (wildcards included).
std::optional<DosPath> parseDosPath(std::string_view path);

// "C:\DIR\FILE.TXT": the DOS form, upper case.
std::string formatDosPath(const DosPath& path);

// The host directory behind a drive, nullopt for a drive that does not exist.
std::optional<std::string> driveRoot(int drive);

int currentDrive();
// False when the drive does not exist.
bool setCurrentDrive(int drive);

// The current directory of a drive (components below its root).
std::vector<std::string> currentDirectory(int drive);
// Sets the current directory of the drive the path names; the caller checks it exists.
void setCurrentDirectory(const DosPath& path);

// Upper-cases the ASCII letters, as the platform shows names.
std::string upperDos(std::string_view text);

} // namespace w16
