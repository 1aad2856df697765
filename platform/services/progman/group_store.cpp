/*
 * Holds the groups in one vector and writes them to a file each, with an index that lists those
 * files. Loading replaces the whole vector from disk; saving a group writes its file and then the
 * index. Pointers from find and create lead into the vector, so a later load, create or remove can
 * invalidate them. Creating does not look for an existing group of the same name, so callers use
 * find first.
 */
#include "services/progman/group_store.h"

#include "services/progman/group_file.h"
#include <w16/kernel.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace w16::progman {

namespace {

std::string windowsDirectory() {
    char dir[144] = {};
    GetWindowsDirectory(dir, sizeof dir);
    return dir;
}

bool sameName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Up to eight letters and digits of a text, upper case: a DOS base name.
std::string baseName(const std::string& text) {
    std::string out;
    // Underscores and hyphens pass too, and skipped characters do not count towards the eight:
    // "Read Me 2" gives README2. The unsigned type keeps the arguments of isalnum and toupper in
    // their valid range.
    for (unsigned char c : text) {
        if (out.size() == 8) break;
        if (std::isalnum(c) || c == '_' || c == '-') out += static_cast<char>(std::toupper(c));
    }
    return out;
}

} // namespace

std::string progmanIniPath() {
    return windowsDirectory() + "\\PROGMAN.INI";
}

std::optional<std::string> readDosFile(const std::string& dosPath, std::size_t limit) {
    W16FILE* f = w16_fopen(dosPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[8192];
    size_t n;
    // The last chunk is clipped to the limit: with a limit of 10000, the first read adds 8192
    // bytes and the second at most 1808.
    while (out.size() < limit && (n = w16_fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, std::min(n, limit - out.size()));
    w16_fclose(f);
    return out;
}

bool writeDosFile(const std::string& dosPath, const std::string& bytes) {
    W16FILE* f = w16_fopen(dosPath.c_str(), "wb");
    if (!f) return false;
    bool ok = w16_fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A write can still fail at the close, so its result counts as well.
    if (w16_fclose(f) != 0) ok = false;
    return ok;
}

void GroupStore::load() {
    m_groups.clear();
    std::string ini = progmanIniPath();
    char placement[128] = {};
    GetPrivateProfileString("Settings", "Window", "", placement, sizeof placement, ini.c_str());
    windowPlacement = placement;
    std::vector<char> keys(16384);
    // With a null key the call returns the names of all keys in the section, each ended by a zero
    // byte, which is why the loop steps by the length plus one.
    int n = GetPrivateProfileString("Groups", nullptr, "", keys.data(),
                                    static_cast<int>(keys.size()), ini.c_str());
    for (const char* key = keys.data(); key < keys.data() + n && *key;
         key += std::strlen(key) + 1) {
        if (m_groups.size() >= kMaxGroups) break;
        char file[256] = {};
        GetPrivateProfileString("Groups", key, "", file, sizeof file, ini.c_str());
        if (!*file) continue;
        auto text = readDosFile(file, kMaxGroupFileBytes);
        if (!text) continue;
        auto group = parseGroupFile(*text);
        // When two files hold the same group name, the one listed first wins.
        if (!group || find(group->name)) continue;
        // The path is not part of the file's text, and save needs it to know where to write.
        group->file = file;
        m_groups.push_back(std::move(*group));
    }
}

// The index is built anew from memory, so anything else it should hold has to be added here. Keys
// are numbered by position, which closes the gap a removed group leaves.
bool GroupStore::saveIndex() {
    std::string text = "[Settings]\n";
    if (!windowPlacement.empty()) text += "Window=" + windowPlacement + "\n";
    text += "[Groups]\n";
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        text += "Group" + std::to_string(i + 1) + "=" + m_groups[i].file + "\n";
    return writeDosFile(progmanIniPath(), text);
}

bool GroupStore::save(const ProgramGroup& group) {
    bool ok = writeDosFile(group.file, formatGroupFile(group));
    // saveIndex stands first so that the index is written even when the group's file failed.
    return saveIndex() && ok;
}

ProgramGroup* GroupStore::find(const std::string& name) {
    for (ProgramGroup& g : m_groups)
        if (sameName(g.name, name)) return &g;
    return nullptr;
}

std::string GroupStore::uniqueFile(const std::string& wanted, const std::string& groupName) const {
    // Only a plain base name is taken from the caller: group files stay in the Windows
    // directory whatever the command says.
    std::string base = baseName(wanted);
    if (base.empty()) base = baseName(groupName);
    if (base.empty()) base = "GROUP";
    std::string dir = windowsDirectory();
    for (int i = 0; i < 1000; ++i) {
        std::string candidate = base;
        if (i > 0) {
            std::string suffix = std::to_string(i);
            // The base gives way to the number to stay within eight characters: QUORVANE with 12
            // becomes QUORVA12.
            candidate = base.substr(0, 8 - suffix.size()) + suffix;
        }
        std::string path = dir + "\\" + candidate + ".GRP";
        bool taken = false;
        for (const ProgramGroup& g : m_groups)
            taken |= sameName(g.file, path);
        if (!taken) return path;
    }
    return dir + "\\" + base + ".GRP";
}

ProgramGroup* GroupStore::create(const std::string& name, const std::string& file) {
    if (m_groups.size() >= kMaxGroups) return nullptr;
    std::string wanted = file;
    // The directory and extension are cut off first, or their letters would end up in the base
    // name: QVN\TOOLS.GRP has to give TOOLS.
    std::size_t slash = wanted.find_last_of("\\/:");
    if (slash != std::string::npos) wanted = wanted.substr(slash + 1);
    std::size_t dot = wanted.find('.');
    if (dot != std::string::npos) wanted.resize(dot);
    ProgramGroup group;
    group.name = name;
    group.file = uniqueFile(wanted, name);
    m_groups.push_back(std::move(group));
    return &m_groups.back();
}

bool GroupStore::remove(const std::string& name) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (!sameName(it->name, name)) continue;
        // The file is deleted before the erase because its path is stored in the element.
        w16_remove(it->file.c_str());
        m_groups.erase(it);
        saveIndex();
        return true;
    }
    return false;
}

} // namespace w16::progman
