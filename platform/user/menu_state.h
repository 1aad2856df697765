// What the menu code keeps for one platform instance: the system menu copies of windows,
// the menu loop in progress and the accelerator tables loaded.
#pragma once

#include <w16/menus.h>
#include <w16/user.h>

#include <map>
#include <string>
#include <utility>

namespace w16 {

class MenuTracker;

struct MenuState {
    std::map<HWND, HMENU> systemMenus;
    MenuTracker* tracker = nullptr; // the menu loop running now, if any
    std::map<std::pair<HINSTANCE, std::string>, HACCEL> accelerators;
    bool hooksInstalled = false;
    bool popupClass = false;
    bool boxClass = false;
};

MenuState& menuState();
// Makes the window manager call the menu code for the bar (done on first use of menus).
void installMenuHooks();

} // namespace w16
