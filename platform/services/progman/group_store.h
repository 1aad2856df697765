// The groups on disk: PROGMAN.INI in the Windows directory lists the group files, one
// text file per group beside it. Every write replaces its file atomically.
#pragma once

#include "services/progman/program_group.h"

#include <optional>
#include <string>
#include <vector>

namespace w16::progman {

class GroupStore {
  public:
    // Reads PROGMAN.INI and the group files it names; unreadable groups are left out.
    void load();
    // Writes one group's file and the index; false when either write failed.
    bool save(const ProgramGroup& group);
    bool saveIndex();

    std::vector<ProgramGroup>& groups() { return m_groups; }
    const std::vector<ProgramGroup>& groups() const { return m_groups; }
    // The group of that name (case-insensitive), or nullptr.
    ProgramGroup* find(const std::string& name);
    // A new empty group; file is the CreateGroup file name (a plain name, ".GRP" added).
    // nullptr when there are too many groups.
    ProgramGroup* create(const std::string& name, const std::string& file);
    // Forgets the group and deletes its file; false when there is no such group.
    bool remove(const std::string& name);

    // The frame's placement ("left top right bottom"), kept in PROGMAN.INI.
    std::string windowPlacement;

  private:
    std::string uniqueFile(const std::string& wanted, const std::string& groupName) const;
    std::vector<ProgramGroup> m_groups;
};

// The DOS path of PROGMAN.INI.
std::string progmanIniPath();
// A file's bytes through the platform (at most limit bytes); nullopt when unreadable.
std::optional<std::string> readDosFile(const std::string& dosPath, std::size_t limit);
// Replaces a file atomically; false on failure (the old content stays).
bool writeDosFile(const std::string& dosPath, const std::string& bytes);

} // namespace w16::progman
