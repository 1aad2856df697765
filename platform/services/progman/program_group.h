// Program groups and their items, as Program Manager keeps them.
#pragma once

#include <string>
#include <vector>

namespace w16::progman {

struct ProgramItem {
    std::string name;
    std::string command;  // a DOS command line
    std::string iconPath; // an .ICO file or a program; empty: the command's program
    int iconIndex = 0;
    int x = -1; // position in the group window; -1: laid out in order
    int y = -1;
    std::string workingDir; // DOS directory; empty: the program's directory
    int hotkey = 0;
    bool minimize = false;
};

struct ProgramGroup {
    std::string name;
    std::string file; // DOS path of the group file
    int showCmd = 1;
    std::vector<ProgramItem> items;
};

constexpr std::size_t kMaxItemsPerGroup = 512;
constexpr std::size_t kMaxGroups = 128;

} // namespace w16::progman
