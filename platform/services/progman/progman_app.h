// Program Manager's program-wide state: the groups, the commands that change them, the
// DDE server that hands it execute strings, and its windows.
#pragma once

#include "services/progman/group_commands.h"
#include <w16/ddeml.h>

#include <map>
#include <memory>

namespace w16::progman {

// What a group window shows: its group's name, the icons of its items, the selection.
struct GroupView {
    std::string group;
    std::vector<HICON> icons;
    std::vector<std::string> iconSources; // what each icon was made from
    int selected = -1;
};

struct ProgmanApp {
    HINSTANCE instance = 0;
    GroupStore store;
    std::unique_ptr<GroupCommands> commands;
    DWORD ddeInstance = 0;
    HWND frame = 0;
    // What each group window shows, by window.
    std::map<HWND, GroupView> groupViews;
    bool quitting = false;
};

// The state record of this run (made in WinMain).
ProgmanApp& App();

// Registers the window classes; false on failure.
bool registerProgmanClasses(HINSTANCE instance);
// The frame with one window per group; 0 on failure.
HWND createProgmanFrame(int cmdShow);
// Makes the group windows match the groups (new, gone, changed) and shows what ShowGroup asked.
void refreshGroupWindows();
// Starts an item; a failure is shown in a message box owned by owner.
void startItem(HWND owner, const ProgramItem& item);

// True when another Program Manager answers on "PROGMAN".
bool progmanAnswers();
// Starts the DDE server of service and topic "PROGMAN"; false when another Program Manager
// serves it already or DDE cannot start.
bool startProgmanServer();

} // namespace w16::progman
