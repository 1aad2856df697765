// What the window manager tells a backend about its top-level windows, and what it does
// with what the host does to them (focus, close requests, moves, sizes, states).
#pragma once

#include "backends/backend.h"

#include <vector>

namespace w16 {

// The colour the desktop window paints: its own (COLOR_BACKGROUND) on a virtual screen,
// black where the bare desktop is the host's own (windows of their own).
std::uint32_t bareDesktopColour();
// The visible top-level windows, from the top of the Z order down.
std::vector<HostWindow> visibleHostWindows();
// How a top-level window is shown on a desktop.
HostWindowKind hostKindOf(HWND top);

// Carries out one host window event (FocusIn … HostState, Wheel); false for other kinds.
bool handleHostWindowEvent(const InputEvent& e);
// The host asks every top-level window of the program to close, as the system menu's
// Close would (a signal, the one host window's close button).
void askEveryWindowToClose();

} // namespace w16
