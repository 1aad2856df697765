/*
 * Settles on a folder by trying candidates in turn and taking the first that exists on disk at
 * that moment. Parsing is kept apart from file access: documentsDirFromUserDirs works only on the
 * text and home path it is given, so a path it returns may not exist and still has to pass
 * isFolder. When every candidate fails, the result is an empty string.
 */
#include "services/commdlg/print/documents_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace w16 {

namespace {

// A relative path is refused even if it exists, since its meaning would change with the working
// directory. stat follows symbolic links, so a link to a folder counts.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

std::optional<std::string> documentsDirFromUserDirs(std::string_view text,
                                                    const std::string& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        std::string_view value = line.substr(kKey.size());
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // Only the two forms the file may hold: "$HOME/..." and an absolute path.
        if (value.find_first_of("\"\\`") != std::string_view::npos) continue;
        std::string path;
        // $HOME must stand alone or be followed by a slash: with home /home/u, "$HOME/Docs" gives
        // /home/u/Docs, while "$HOMEX/Docs" is skipped.
        if (value == "$HOME" || value.substr(0, 6) == "$HOME/")
            path = home + std::string(value.substr(5));
        else if (!value.empty() && value.front() == '/')
            path = std::string(value);
        else
            continue;
        if (path.find('$') != std::string::npos) continue;
        found = path; // the last assignment counts, as in the shell
    }
    return found;
}

std::string hostDocumentsFolder() {
    const std::string home = env("HOME");
    if (std::string direct = env("XDG_DOCUMENTS_DIR"); isFolder(direct)) return direct;
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::ostringstream text;
        text << in.rdbuf();
        constexpr std::size_t kMaxFile = 64 * 1024;
        // A file that cannot be opened leaves the text empty, for which the parser returns
        // nullopt.
        std::string bytes = text.str().substr(0, kMaxFile);
        if (auto dir = documentsDirFromUserDirs(bytes, home); dir && isFolder(*dir)) return *dir;
    }
    return isFolder(home) ? home : std::string();
}

} // namespace w16
