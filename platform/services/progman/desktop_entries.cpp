/*
 * Writes program items into the host's applications directory as desktop entries with PNG icons,
 * and takes them away again. DesktopMirrorFromEnvironment decides whether and where this happens,
 * and the functions that write or remove files do nothing while the mirror is disabled. Files are
 * tied to items only by the stem from EntryStem, so writing, removing and syncing must all build
 * names through it. An entry's text is put together from the item, with ExecLine quoting the
 * launcher's arguments in two layers.
 */
#include "services/progman/desktop_entries.h"

#include "kernel/command_line.h"
#include "kernel/dos_paths.h"
#include "kernel/settings.h"
#include "services/progman/group_store.h"
#include "services/progman/icon_image.h"
#include "services/shell/file_icons.h"
#include "user/ansi.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <strings.h>
#include <unistd.h>

namespace w16::progman {

namespace {

namespace fs = std::filesystem;

// A separator is written only when another letter or digit follows, so runs collapse and the ends
// stay clean: "Read Me!" becomes "read-me". Bytes from 0x80 up count as separators, text with
// nothing usable becomes "item", and the result is cut to 60 characters.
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

// One argument in double quotes, with the characters the format reserves escaped.
std::string quoteArg(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The value-level escapes of a desktop entry string: backslashes doubled, field codes off.
std::string escapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '%')
            out += "%%";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Line breaks become blanks, because a break inside a name would start a new line, and so a new
// key, in the entry.
std::string plainValue(const std::string& ansi) {
    std::string utf8 = utf8FromAnsi(ansi);
    std::string out;
    for (char c : utf8)
        out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

std::string hostPath(const std::string& dir, const std::string& stem, const char* ext) {
    return dir + "/" + stem + ext;
}

// Writes beside the target and renames over it, so a reader sees the old text or the new, not half
// of one. The close is checked too, since buffered data may only reach the disk there. On failure
// the temporary file is removed and an existing target stays.
bool writeText(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

// The icon a file holds: an .ICO file's image of the index, or a program's icon group of
// the index; the first one when there is no such index.
std::optional<RgbaImage> fileIcon(const std::string& dosPath, int index) {
    auto host = ResolveDosPath(dosPath);
    if (!host) return std::nullopt;
    FileIcons file = ReadFileIcons(*host);
    if (file.icons.empty()) return std::nullopt;
    // An .ICO file is a single element whose images the index chooses among. For a program each
    // element is one icon, so the index chooses the element and its first image is decoded.
    if (file.kind == IconFileKind::IcoFile) {
        if (auto img = DecodeIcoFile(file.icons[0], index)) return img;
        return DecodeIcoFile(file.icons[0], 0);
    }
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    bool inRange = index >= 0 && static_cast<std::size_t>(index) < file.icons.size();
    return DecodeIcoFile(file.icons[inRange ? static_cast<std::size_t>(index) : 0], 0);
}

} // namespace

DesktopMirror DesktopMirrorFromEnvironment() {
    DesktopMirror m;
    const char* off = std::getenv("W16_NO_DESKTOP");
    // Unset, empty and "0" leave the mirror on; other values return the default, disabled mirror.
    if (off && *off && std::string(off) != "0") return m;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        data = std::string(home) + "/.local/share";
    if (data.empty()) return m;
    m.applicationsDir = data + "/applications";
    m.driveC = CurrentSettings().driveC;
    // The launcher is one of the platform's programs.
    std::vector<std::string> places;
    // readlink does not end the text with a zero, so the string is built from the returned length.
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        places.push_back(fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path());
    if (!CurrentSettings().programs.empty()) places.push_back(CurrentSettings().programs);
    // The first executable launcher wins, and this program's own directory is looked at before the
    // configured one.
    for (const std::string& dir : places) {
        std::string candidate = dir + "/w16-launch";
        if (::access(candidate.c_str(), X_OK) == 0) {
            m.launcher = candidate;
            break;
        }
    }
    // Entries start their items through the launcher, so without one there is no point in writing
    // them.
    m.enabled = !m.launcher.empty();
    return m;
}

// The prefix marks the files as the mirror's own: SyncEntries considers only names that begin with
// it, so the two must change together.
std::string EntryStem(const std::string& group, const std::string& item) {
    std::string stem = "w16-";
    stem += slug(group);
    stem += '-';
    stem += slug(item);
    return stem;
}

// The options for the working directory appear only when the item has one. The command, with its
// own arguments, goes in as one quoted argument after "--".
std::string ExecLine(const DesktopMirror& mirror, const ProgramItem& item) {
    std::vector<std::string> args = {mirror.launcher, "--drive-c", mirror.driveC};
    if (!item.workingDir.empty()) {
        args.emplace_back("--dir");
        args.push_back(item.workingDir);
    }
    args.emplace_back("--");
    args.push_back(item.command);
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty()) line += ' ';
        line += quoteArg(arg);
    }
    // Quoting comes first and the value escapes go over the result, since a reader undoes them in
    // the opposite order. The path C:\QVN is C:\\QVN after quoting and C:\\\\QVN in the file.
    return escapeValue(line);
}

std::string EntryText(const DesktopMirror& mirror, const ProgramGroup& group,
                      const ProgramItem& item, const std::string& iconHostPath) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    line("Name", plainValue(item.name));
    line("Comment", plainValue(group.name + " - " + item.name));
    line("Exec", ExecLine(mirror, item));
    line("Icon", iconHostPath);
    line("Terminal", "false");
    // The category is made from the slug, so a group "Main Tools" gives "X-main-tools;", while the
    // next key keeps the group's name as written.
    line("Categories", std::string("X-").append(slug(group.name)).append(";"));
    line("X-W16-Group", plainValue(group.name));
    return text;
}

// With no icon path the index applies to the program file, the first word of the command. A file
// that cannot be found or decoded leads to the default icon, so there is an image in every case.
RgbaImage ItemIcon(const ProgramItem& item) {
    std::string path = item.iconPath;
    if (path.empty()) {
        auto words = SplitCommandLine(item.command);
        if (!words.empty()) path = words[0];
    }
    if (!path.empty())
        if (auto img = fileIcon(path, item.iconIndex)) return *img;
    return DefaultItemIcon();
}

bool WriteEntry(const DesktopMirror& mirror, const ProgramGroup& group, const ProgramItem& item) {
    if (!mirror.enabled) return false;
    std::error_code ec;
    fs::create_directories(mirror.applicationsDir, ec);
    std::string stem = EntryStem(group.name, item.name);
    std::string icon = hostPath(mirror.applicationsDir, stem, ".png");
    bool ok = WritePngFile(ItemIcon(item), icon);
    // The &= still runs the write when the icon failed, so the entry is written either way and the
    // result reports both.
    ok &= writeText(hostPath(mirror.applicationsDir, stem, ".desktop"),
                    EntryText(mirror, group, item, icon));
    return ok;
}

void RemoveEntry(const DesktopMirror& mirror, const std::string& group, const std::string& item) {
    if (!mirror.enabled) return;
    std::string stem = EntryStem(group, item);
    std::remove(hostPath(mirror.applicationsDir, stem, ".desktop").c_str());
    std::remove(hostPath(mirror.applicationsDir, stem, ".png").c_str());
}

void SyncEntries(const DesktopMirror& mirror, const std::vector<ProgramGroup>& groups) {
    if (!mirror.enabled) return;
    std::set<std::string> wanted;
    for (const ProgramGroup& g : groups)
        for (const ProgramItem& item : g.items) {
            // The stem is noted whether or not the write succeeds, so a failed write does not get
            // the item's earlier files swept away below.
            wanted.insert(EntryStem(g.name, item.name));
            WriteEntry(mirror, g, item);
        }
    std::error_code ec;
    // If the directory cannot be opened, the error code form gives an empty range and nothing is
    // removed.
    for (const auto& entry : fs::directory_iterator(mirror.applicationsDir, ec)) {
        std::string name = entry.path().filename().string();
        std::string stem = entry.path().stem().string();
        std::string ext = entry.path().extension().string();
        // Only names with the prefix and one of the two extensions are candidates, so other
        // programs' entries in this shared directory stay.
        if (name.rfind("w16-", 0) != 0 || (ext != ".desktop" && ext != ".png")) continue;
        if (!wanted.count(stem)) std::remove(entry.path().c_str());
    }
}

} // namespace w16::progman
