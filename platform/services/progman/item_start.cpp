/*
 * Starts an item's command in its working directory and words the message for a failed start. A
 * document is first turned into a command line for its associated program, and the failure text
 * repeats that step to name the program that was tried. The drive and directory are changed only
 * around the start.
 */
#include "services/progman/item_start.h"

#include "kernel/command_line.h"
#include <w16/kernel.h>

#include <cctype>
#include <strings.h>

namespace w16::progman {

namespace {

std::string extensionOf(const std::string& word) {
    std::size_t dot = word.rfind('.');
    std::size_t slash = word.find_last_of("\\/:");
    // A dot before the last slash belongs to a directory: C:\QVN.1\ZEPHED has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
    std::string ext = word.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool isProgramExtension(const std::string& ext) {
    return ext.empty() || ext == "exe" || ext == "com" || ext == "bat" || ext == "pif";
}

// Splits the first word from the rest of a command line (quotes kept with the word).
std::pair<std::string, std::string> firstWord(const std::string& command) {
    std::size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    std::size_t end = start;
    bool quoted = false;
    // Spaces inside quotes do not end the word; an unclosed quote takes in the rest of the line.
    while (end < command.size() && (quoted || command[end] != ' ')) {
        if (command[end] == '"') quoted = !quoted;
        ++end;
    }
    return {command.substr(start, end - start), command.substr(end)};
}

} // namespace

std::string resolveDocument(const std::string& command) {
    auto [word, rest] = firstWord(command);
    std::string bare = word;
    if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"')
        bare = bare.substr(1, bare.size() - 2);
    std::string ext = extensionOf(bare);
    if (isProgramExtension(ext)) return command;
    char association[160] = {};
    // Help files have a default association, so they open without a profile entry. Other
    // extensions give an empty string, which leaves the command as it was.
    GetProfileString("Extensions", ext.c_str(), ext == "hlp" ? "winhelp.exe ^.hlp" : "",
                     association, sizeof association);
    std::string program = firstWord(association).first;
    if (program.empty()) return command;
    // The rest still starts with its own space: A.HLP X becomes winhelp.exe A.HLP X.
    return program + " " + word + rest;
}

UINT startCommand(const std::string& command, const std::string& workingDir, UINT cmdShow) {
    char saved[144] = {};
    bool restore = false;
    int savedDrive = _getdrive();
    // Nothing is changed unless the current directory could be saved for the way back.
    if (!workingDir.empty() && _getcwd(saved, sizeof saved)) {
        std::string dir = workingDir;
        if (dir.size() >= 2 && dir[1] == ':') {
            // _chdrive counts from A as 1, so C is 3. It is needed because _chdir does not switch
            // the current drive.
            int drive = std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1;
            _chdrive(drive);
        }
        // A working directory that is gone leaves the current one: the program may still run.
        _chdir(dir.c_str());
        restore = true;
    }
    UINT result = WinExec(resolveDocument(command).c_str(), cmdShow);
    if (restore) {
        _chdir(saved);
        _chdrive(savedDrive);
    }
    return result;
}

std::string startFailureText(const std::string& command, UINT error) {
    std::string program = firstWord(resolveDocument(command)).first;
    // These are WinExec's codes: 11 is a bad program format, 3 a path not found. Any other code
    // gets the general text.
    if (error == 11) return "Cannot run '" + program + "': it is not a program.";
    if (error == 3) return "Cannot find the directory of '" + program + "'.";
    return "Cannot find file '" + program +
           "' (or one of its components). Make sure the path and filename are correct and "
           "that all required libraries are available.";
}

} // namespace w16::progman
