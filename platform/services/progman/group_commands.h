// Carrying out execute strings on the groups: the store on disk and the desktop mirror
// change together with the groups in memory.
#pragma once

#include "services/progman/desktop_entries.h"
#include "services/progman/exec_command.h"
#include "services/progman/group_store.h"

#include <optional>
#include <string_view>
#include <utility>

namespace w16::progman {

class GroupCommands {
  public:
    GroupCommands(GroupStore& store, const DesktopMirror& mirror)
        : m_store(store), m_mirror(mirror) {}

    // Parses and runs an execute string. A malformed string changes nothing; otherwise the
    // commands run in order until one cannot be carried out (an unknown group or item, no
    // current group for AddItem). True when every command was done.
    bool execute(std::string_view text);
    bool run(const ExecCommand& cmd);

    // The group the last CreateGroup or ShowGroup named; nullptr when none (or gone).
    ProgramGroup* current();
    bool exitRequested() const { return m_exit; }
    // The group ShowGroup asked to show last, with its show command; cleared when read.
    std::optional<std::pair<std::string, int>> takeShowRequest();
    // The name of the last item not added because the handle table was nearly full;
    // cleared when read.
    std::optional<std::string> takeRefusedForHandles() {
        return std::exchange(m_refusedForHandles, {});
    }
    bool refusedForHandles() const { return m_refusedForHandles.has_value(); }

  private:
    bool createGroup(const ExecCommand& cmd);
    bool showGroup(const ExecCommand& cmd);
    bool addItem(const ExecCommand& cmd);
    bool deleteItem(const std::string& name, bool rememberPlace);
    bool deleteGroup(const std::string& name);
    bool reload();

    GroupStore& m_store;
    DesktopMirror m_mirror;
    std::string m_current;
    std::optional<std::size_t> m_replaceAt; // where ReplaceItem left a gap
    std::optional<std::pair<std::string, int>> m_show;
    bool m_exit = false;
    std::optional<std::string> m_refusedForHandles;
};

} // namespace w16::progman
