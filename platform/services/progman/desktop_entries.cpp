/*
 * Turns program items into desktop entry files and theme icons in the user's data directory, and
 * removes those no longer wanted. The environment first yields a DesktopMirror, and an enabled one
 * is then handed to the functions that write, remove or sync. One stem, built from the group and
 * item names, ties together the entry file, its Icon key and the PNG of each size. Its "w16-"
 * prefix is also how a sync tells its own files from those of other programs, so the two must
 * change together.
 */
#include "services/progman/desktop_entries.h"

#include "kernel/atomic_file.h"
#include "kernel/command_line.h"
#include "kernel/cp1252.h"
#include "kernel/dos_paths.h"
#include "kernel/settings.h"
#include "services/progman/group_store.h"
#include "services/progman/icon_image.h"
#include "services/progman/menu_categories.h"
#include "services/shell/file_icons.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <strings.h>
#include <unistd.h>

namespace w16::progman {

namespace {

namespace fs = std::filesystem;

// Runs of other characters become one '-', written only when a later letter or digit follows, so
// "Read Me!" gives "read-me" with no dash at either end. Bytes from 0x80 up count as separators.
// The cut at 60 bounds the file name, and text with nothing usable becomes "item".
std::string slug(const std::string& text) {
    std::string out;
    bool dash = false;
    for (unsigned char c : text) {
        if (std::isalnum(c) && c < 0x80) {
            if (dash && !out.empty()) out += '-';
            out += static_cast<char>(std::tolower(c));
            dash = false;
        } else {
            dash = true;
        }
    }
    return out.empty() ? "item" : out.substr(0, 60);
}

// A text the format can carry: UTF-8 from the ANSI set, control characters as blanks.
std::string utf8Text(const std::string& ansi) {
    // The blanking below can work byte by byte, because every byte of a multi-byte UTF-8 character
    // is 0x80 or above. It also removes line breaks, so a value cannot start a new line in the
    // entry.
    std::string out = utf8FromCp1252(ansi, Cp1252Mode::Replacing).text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// A string value (Name, Comment): backslashes are the format's escapes, so they are doubled.
std::string stringValue(const std::string& ansi) {
    std::string out;
    for (char c : utf8Text(ansi)) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// One Exec argument in double quotes, with the characters reserved inside quotes escaped.
std::string quoteArg(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The Exec value from its quoted arguments: the string escape doubles each backslash again,
// and a literal % is written %% so that no field code is read.
std::string execValue(const std::string& line) {
    // This runs after quoteArg, so one backslash in an argument ends as four: C:\A is first quoted
    // as "C:\\A" and then written as "C:\\\\A".
    std::string out;
    for (char c : line) {
        if (c == '\\' || c == '%') out += c;
        out += c;
    }
    return out;
}

std::string hostPath(const std::string& dir, const std::string& stem, const char* ext) {
    return dir + "/" + stem + ext;
}

std::string sizeDir(const DesktopMirror& mirror, int size) {
    return mirror.iconsDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
}

// The item's icon at one of the theme sizes: its own pixels, each one enlarged to a square.
// An icon whose size does not divide them all gives way to the default.
RgbaImage themeIcon(const RgbaImage& icon, int size) {
    // The larger sizes are multiples of 32, so dividing the first one is enough. A 16 pixel icon
    // fits and is enlarged 4 times for 64; a 48 pixel one does not fit. The width is tested first
    // to keep zero out of the remainder.
    bool fits = icon.width > 0 && icon.width == icon.height && kIconSizes[0] % icon.width == 0;
    const RgbaImage& own = fits ? icon : defaultItemIcon();
    return size == own.width ? own : enlargedImage(own, size / own.width);
}

bool isMirrorFile(const fs::path& path, const char* ext) {
    return path.filename().string().rfind("w16-", 0) == 0 && path.extension() == ext;
}

// The icon a file holds: an .ICO file's image of the index, or a program's icon group of
// the index; the first one when there is no such index.
std::optional<RgbaImage> fileIcon(const std::string& dosPath, int index) {
    auto host = resolveDosPath(dosPath);
    if (!host) return std::nullopt;
    FileIcons file = readFileIcons(*host);
    if (file.icons.empty()) return std::nullopt;
    // An .ICO file has its images inside the first entry, so the index goes to the decoder. For a
    // program the index picks the entry, and the decoder is given image 0.
    if (file.kind == IconFileKind::IcoFile) {
        if (auto img = decodeIcoFile(file.icons[0], index)) return img;
        return decodeIcoFile(file.icons[0], 0);
    }
    bool inRange = index >= 0 && static_cast<std::size_t>(index) < file.icons.size();
    return decodeIcoFile(file.icons[inRange ? static_cast<std::size_t>(index) : 0], 0);
}

} // namespace

DesktopMirror desktopMirrorFromEnvironment() {
    DesktopMirror m;
    const char* off = std::getenv("W16_NO_DESKTOP");
    // Unset, empty and "0" leave the mirror on; any other value returns the default, disabled
    // mirror.
    if (off && *off && std::string(off) != "0") return m;
    std::string data;
    // Only absolute paths are accepted: a relative XDG_DATA_HOME falls through to HOME, and with
    // neither usable the mirror stays disabled.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        data = std::string(home) + "/.local/share";
    if (data.empty()) return m;
    m.applicationsDir = data + "/applications";
    m.iconsDir = data + "/icons/hicolor";
    m.driveC = currentSettings().driveC;
    // The launcher is one of the platform's programs.
    std::vector<std::string> places;
    char self[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        places.push_back(fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path());
    if (!currentSettings().programs.empty()) places.push_back(currentSettings().programs);
    // The first executable match wins, so a launcher beside this program goes before the one in
    // the configured folder.
    for (const std::string& dir : places) {
        std::string candidate = dir + "/w16-launch";
        if (::access(candidate.c_str(), X_OK) == 0) {
            m.launcher = candidate;
            break;
        }
    }
    // Without a launcher the entries could start nothing, so the mirror stays off even though its
    // directories are filled in.
    m.enabled = !m.launcher.empty();
    return m;
}

// The slugs contain no dots, so path.stem() on a written file gives back exactly this string,
// which syncEntries relies on.
std::string entryStem(const std::string& group, const std::string& item) {
    std::string stem = "w16-";
    stem += slug(group);
    stem += '-';
    stem += slug(item);
    return stem;
}

// The launcher and drive C are host paths and go in unchanged, while the item's own texts are
// converted to UTF-8. The whole command is one argument, blanks included, so it is not split here.
std::string execLine(const DesktopMirror& mirror, const ProgramItem& item) {
    std::vector<std::string> args = {mirror.launcher, "--drive-c", mirror.driveC};
    if (!item.workingDir.empty()) {
        args.emplace_back("--dir");
        args.push_back(utf8Text(item.workingDir));
    }
    // Marks the end of the options, by the usual convention, so that a command beginning with '-'
    // is not taken for one.
    args.emplace_back("--");
    args.push_back(utf8Text(item.command));
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty()) line += ' ';
        line += quoteArg(arg);
    }
    return execValue(line);
}

std::string entryText(const DesktopMirror& mirror, const ProgramGroup& group,
                      const ProgramItem& item) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    line("Name", stringValue(item.name));
    line("Comment", stringValue(group.name + " - " + item.name));
    line("Exec", execLine(mirror, item));
    line("Icon", entryStem(group.name, item.name));
    line("Terminal", "false");
    // The group's category is appended directly, so menuCategories has to end its list with ';'
    // whenever it is not empty.
    line("Categories", menuCategories(item) + "X-" + slug(group.name) + ";");
    line("X-W16-Group", stringValue(group.name));
    return text;
}

std::string iconPath(const DesktopMirror& mirror, const std::string& stem, int size) {
    return hostPath(sizeDir(mirror, size), stem, ".png");
}

// Without an icon path the first word of the command is used, with the same icon index. Any
// failure ends in the default, so callers always get an image.
RgbaImage itemIcon(const ProgramItem& item) {
    std::string path = item.iconPath;
    if (path.empty()) {
        auto words = splitCommandLine(item.command);
        if (!words.empty()) path = words[0];
    }
    if (!path.empty())
        if (auto img = fileIcon(path, item.iconIndex)) return *img;
    return defaultItemIcon();
}

bool writeEntry(const DesktopMirror& mirror, const ProgramGroup& group, const ProgramItem& item) {
    if (!mirror.enabled) return false;
    std::string stem = entryStem(group.name, item.name);
    RgbaImage icon = itemIcon(item);
    // A failed write does not stop the others; &= only remembers it. Directory errors are not
    // looked at here, since the write that follows fails too.
    bool ok = true;
    std::error_code ec;
    for (int size : kIconSizes) {
        fs::create_directories(sizeDir(mirror, size), ec);
        ok &= writePngFile(themeIcon(icon, size), iconPath(mirror, stem, size));
    }
    // The entry comes after its icons, so a menu that notices it can already find them.
    fs::create_directories(mirror.applicationsDir, ec);
    ok &= replaceFileContents(hostPath(mirror.applicationsDir, stem, ".desktop"),
                              entryText(mirror, group, item));
    return ok;
}

// Works from names alone, so it also serves an item that no longer exists; files that are not
// there are passed over.
void removeEntry(const DesktopMirror& mirror, const std::string& group, const std::string& item) {
    if (!mirror.enabled) return;
    std::string stem = entryStem(group, item);
    std::remove(hostPath(mirror.applicationsDir, stem, ".desktop").c_str());
    std::remove(hostPath(mirror.applicationsDir, stem, ".png").c_str());
    for (int size : kIconSizes)
        std::remove(iconPath(mirror, stem, size).c_str());
}

void syncEntries(const DesktopMirror& mirror, const std::vector<ProgramGroup>& groups) {
    if (!mirror.enabled) return;
    std::set<std::string> wanted;
    for (const ProgramGroup& g : groups)
        for (const ProgramItem& item : g.items) {
            // The stem is recorded whether or not the write succeeds, so a failed update does not
            // get the item's earlier files swept away.
            wanted.insert(entryStem(g.name, item.name));
            writeEntry(mirror, g, item);
        }
    // Deletes files with the mirror's prefix and the given extension, sparing wanted stems only if
    // keepWanted is set. A directory that cannot be opened yields no files. With no groups at all,
    // every mirrored entry and icon goes.
    auto sweep = [&wanted](const std::string& dir, const char* ext, bool keepWanted) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (isMirrorFile(entry.path(), ext) &&
                !(keepWanted && wanted.count(entry.path().stem().string())))
                std::remove(entry.path().c_str());
    };
    sweep(mirror.applicationsDir, ".desktop", true);
    sweep(mirror.applicationsDir, ".png", false); // icons no longer live beside the entries
    for (int size : kIconSizes)
        sweep(sizeDir(mirror, size), ".png", true);
}

} // namespace w16::progman
