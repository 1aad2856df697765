/*
 * Carries out parsed execute commands one by one on the group store, and passes item changes on to
 * the desktop mirror. The current group is remembered by name and looked up again for each
 * command, because the store may move or drop its groups in between. Items are added, deleted and
 * replaced in that current group, so a CreateGroup or ShowGroup has to come first. ReplaceItem
 * leaves an index behind for the next AddItem to fill. Show and exit requests are only recorded
 * here until they are asked for.
 */
#include "services/progman/group_commands.h"

#include "services/progman/handle_reserve.h"

#include "kernel/command_line.h"

#include <strings.h>

namespace w16::progman {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A missing, empty or non-numeric argument gives the fallback, so callers may ask for positions
// past the arguments given.
int numberOr(const std::vector<std::string>& args, std::size_t i, int fallback) {
    if (i >= args.size() || args[i].empty()) return fallback;
    auto n = ParseNumber(args[i]);
    return n ? *n : fallback;
}

std::string argOr(const std::vector<std::string>& args, std::size_t i) {
    return i < args.size() ? args[i] : std::string();
}

// The item's title when AddItem gives none: the program's file name without extension.
std::string defaultTitle(const std::string& command) {
    auto words = splitCommandLine(command);
    std::string word = words.empty() ? command : words[0];
    std::size_t slash = word.find_last_of("\\/:");
    if (slash != std::string::npos) word = word.substr(slash + 1);
    // The cut is at the first dot, so A.B.EXE becomes A. A name that starts with a dot is left
    // whole instead of ending up empty.
    std::size_t dot = word.find('.');
    if (dot != std::string::npos && dot > 0) word.resize(dot);
    return word;
}

} // namespace

ProgramGroup* GroupCommands::current() {
    return m_current.empty() ? nullptr : m_store.find(m_current);
}

std::optional<std::pair<std::string, int>> GroupCommands::takeShowRequest() {
    auto r = m_show;
    m_show.reset();
    return r;
}

bool GroupCommands::execute(std::string_view text) {
    auto commands = parseExecuteString(text);
    if (!commands) return false;
    // Nothing is rolled back: when the third command fails, the first two stay done.
    for (const ExecCommand& cmd : *commands)
        if (!run(cmd)) return false;
    return true;
}

bool GroupCommands::run(const ExecCommand& cmd) {
    // The handlers read args[0] without a check, so every kind but Reload and ExitProgman needs at
    // least one argument.
    switch (cmd.kind) {
    case CommandKind::CreateGroup:
        return createGroup(cmd);
    case CommandKind::ShowGroup:
        return showGroup(cmd);
    case CommandKind::AddItem:
        return addItem(cmd);
    case CommandKind::DeleteItem:
        return deleteItem(cmd.args[0], false);
    case CommandKind::ReplaceItem:
        return deleteItem(cmd.args[0], true);
    case CommandKind::DeleteGroup:
        return deleteGroup(cmd.args[0]);
    case CommandKind::Reload:
        return reload();
    case CommandKind::ExitProgman:
        m_exit = true;
        return true;
    }
    return false;
}

bool GroupCommands::createGroup(const ExecCommand& cmd) {
    const std::string& name = cmd.args[0];
    if (name.empty()) return false;
    // The remembered index belongs to the group that was current; kept, it would place an item in
    // another group's list.
    m_replaceAt.reset();
    // An existing group is only made current, as when the user opens it.
    if (ProgramGroup* g = m_store.find(name)) {
        m_current = g->name;
        m_show = {{g->name, 1}};
        return true;
    }
    ProgramGroup* g = m_store.create(name, argOr(cmd.args, 1));
    if (!g) return false;
    m_current = g->name;
    m_show = {{g->name, 1}};
    return m_store.save(*g);
}

bool GroupCommands::showGroup(const ExecCommand& cmd) {
    ProgramGroup* g = m_store.find(cmd.args[0]);
    if (!g) return false;
    m_current = g->name;
    m_replaceAt.reset();
    m_show = {{g->name, numberOr(cmd.args, 1, 1)}};
    return true;
}

bool GroupCommands::addItem(const ExecCommand& cmd) {
    ProgramGroup* g = current();
    if (!g || cmd.args[0].empty() || g->items.size() >= kMaxItemsPerGroup) return false;
    ProgramItem item;
    item.command = cmd.args[0];
    item.name = argOr(cmd.args, 1);
    if (item.name.empty()) item.name = defaultTitle(item.command);
    item.iconPath = argOr(cmd.args, 2);
    item.iconIndex = numberOr(cmd.args, 3, 0);
    item.x = numberOr(cmd.args, 4, -1);
    item.y = numberOr(cmd.args, 5, -1);
    item.workingDir = argOr(cmd.args, 6);
    item.hotkey = numberOr(cmd.args, 7, 0);
    item.minimize = numberOr(cmd.args, 8, 0) != 0;
    // Without a working directory the item runs where its program is, as users expect of
    // an installed program ("C:\QVN\ZEPHED.EXE README.DOC" finds README.DOC in C:\QVN).
    if (item.workingDir.empty()) {
        auto words = splitCommandLine(item.command);
        if (!words.empty()) {
            std::size_t slash = words[0].find_last_of("\\/");
            if (slash != std::string::npos)
                item.workingDir = words[0].substr(0, slash == 2 ? 3 : slash);
        }
    }
    // Tested before anything changes, so a refused item leaves the group, the mirror and the
    // remembered gap as they were.
    if (!handlesToSpare()) {
        m_refusedForHandles = item.name;
        return false;
    }
    // The index may equal the size: replacing the last of three items leaves index 2 in a list of
    // two. A larger one falls back to appending.
    std::size_t at =
        m_replaceAt && *m_replaceAt <= g->items.size() ? *m_replaceAt : g->items.size();
    m_replaceAt.reset();
    g->items.insert(g->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    writeEntry(m_mirror, *g, item);
    return m_store.save(*g);
}

bool GroupCommands::deleteItem(const std::string& name, bool rememberPlace) {
    ProgramGroup* g = current();
    if (!g) return false;
    // Only the first item of that name goes. The function returns from inside the loop because the
    // erase makes the iterator invalid.
    for (auto it = g->items.begin(); it != g->items.end(); ++it) {
        if (!sameName(it->name, name)) continue;
        if (rememberPlace) m_replaceAt = static_cast<std::size_t>(it - g->items.begin());
        // Copied because the erase destroys the item while its name is still needed for the
        // mirror.
        std::string itemName = it->name;
        g->items.erase(it);
        // Another item of the same name keeps the entry.
        bool stillThere = false;
        for (const ProgramItem& other : g->items)
            stillThere |= sameName(other.name, itemName);
        if (!stillThere)
            removeEntry(m_mirror, g->name, itemName);
        else
            for (const ProgramItem& other : g->items)
                if (sameName(other.name, itemName)) writeEntry(m_mirror, *g, other);
        return m_store.save(*g);
    }
    return false;
}

bool GroupCommands::deleteGroup(const std::string& name) {
    ProgramGroup* g = m_store.find(name);
    if (!g) return false;
    // The entries go first, while the group can still be read; after the store removes it, g no
    // longer points to it.
    for (const ProgramItem& item : g->items)
        removeEntry(m_mirror, g->name, item.name);
    if (sameName(m_current, g->name)) m_current.clear();
    m_replaceAt.reset();
    return m_store.remove(name);
}

bool GroupCommands::reload() {
    // Loading rebuilds the list of groups, so any pointer to a group taken earlier is invalid
    // afterwards.
    m_store.load();
    syncEntries(m_mirror, m_store.groups());
    return true;
}

} // namespace w16::progman
