/*
 * Turns the text of a group file into a ProgramGroup and back. The reader goes line by line,
 * remembering its section and the item being filled; the next section header or the end of the
 * text completes that item. Strings are cut and cleaned only on reading. The writer puts them out
 * as they are and relies on them holding no line breaks.
 */
#include "services/progman/group_file.h"

#include "services/progman/exec_command.h"

#include <cstring>
#include <strings.h>

namespace w16::progman {

namespace {

// Counted in bytes before cleaning, so control characters use up part of the limit.
constexpr std::size_t kMaxValue = 255;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return is left at the end when lines ending in CR LF are split at the line feed.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The lengths are compared first because the view has no terminating zero, and so that "Items"
// does not match "Item".
bool is(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && ::strncasecmp(a.data(), b, a.size()) == 0;
}

// A value without control characters, and trimmed again once they are gone, so that it
// reads back the same after being written.
std::string value(std::string_view v) {
    std::string out;
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and dropped
    // with the control characters.
    for (unsigned char c : v.substr(0, kMaxValue))
        if (c >= 0x20) out += static_cast<char>(c);
    return std::string(trim(out));
}

int number(std::string_view v, int fallback) {
    // Sixteen characters are enough for any 32-bit number, as -2147483648 has eleven.
    auto n = ParseNumber(std::string(trim(v.substr(0, 16))));
    return n ? *n : fallback;
}

void itemKey(ProgramItem& item, std::string_view key, std::string_view v) {
    if (is(key, "Name"))
        item.name = value(v);
    else if (is(key, "Command"))
        item.command = value(v);
    else if (is(key, "IconPath"))
        item.iconPath = value(v);
    else if (is(key, "IconIndex"))
        item.iconIndex = number(v, 0);
    else if (is(key, "WorkingDir"))
        item.workingDir = value(v);
    else if (is(key, "HotKey"))
        item.hotkey = number(v, 0);
    else if (is(key, "Minimize"))
        item.minimize = number(v, 0) != 0;
    else if (is(key, "Position")) {
        std::size_t comma = v.find(',');
        // Without a comma both coordinates keep the values they had.
        if (comma == std::string_view::npos) return;
        item.x = number(v.substr(0, comma), -1);
        item.y = number(v.substr(comma + 1), -1);
    }
}

// Ends the item being filled, if there is one. It is dropped when it has no command or the group
// is full, and the reset in either case keeps it from being added twice.
void keep(ProgramGroup& group, std::optional<ProgramItem>& item) {
    if (item && !item->command.empty() && group.items.size() < kMaxItemsPerGroup) {
        if (item->name.empty()) item->name = item->command;
        group.items.push_back(std::move(*item));
    }
    item.reset();
}

} // namespace

std::optional<ProgramGroup> parseGroupFile(std::string_view text) {
    text = text.substr(0, kMaxGroupFileBytes);
    ProgramGroup group;
    enum class Section { None, Group, Item } section = Section::None;
    std::optional<ProgramItem> item;
    bool sawGroup = false;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // The last line may lack a line feed. Without this case npos + 1 would wrap to 0 and the
        // same text would be read for ever.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // The previous item is complete at any header, known or not, and must be stored before
            // emplace replaces it.
            keep(group, item);
            std::size_t close = line.find(']');
            // An unclosed header gets an empty name, so the lines below it are skipped until the
            // next header.
            std::string_view name =
                close == std::string_view::npos ? "" : trim(line.substr(1, close - 1));
            if (is(name, "Group")) {
                section = Section::Group;
                sawGroup = true;
            } else if (is(name, "Item")) {
                section = Section::Item;
                item.emplace();
            } else {
                section = Section::None;
            }
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view v = trim(line.substr(eq + 1));
        if (section == Section::Group) {
            if (is(key, "Name"))
                group.name = value(v);
            else if (is(key, "ShowCmd"))
                group.showCmd = number(v, 1);
        } else if (section == Section::Item && item) {
            itemKey(*item, key, v);
        }
    }
    keep(group, item);
    if (!sawGroup || group.name.empty()) return std::nullopt;
    return group;
}

std::string formatGroupFile(const ProgramGroup& group) {
    std::string out =
        "[Group]\nName=" + group.name + "\nShowCmd=" + std::to_string(group.showCmd) + "\n";
    for (const ProgramItem& item : group.items) {
        out += "[Item]\nName=" + item.name + "\nCommand=" + item.command +
               "\nIconPath=" + item.iconPath + "\nIconIndex=" + std::to_string(item.iconIndex) +
               "\nPosition=" + std::to_string(item.x) + "," + std::to_string(item.y) +
               "\nWorkingDir=" + item.workingDir + "\nHotKey=" + std::to_string(item.hotkey) +
               "\nMinimize=" + (item.minimize ? "1" : "0") + "\n";
    }
    return out;
}

} // namespace w16::progman
