// The platform's settings: read from the environment once per instance.
//
//   W16_SCREEN=WxH           virtual screen size (default 1024x768)
//   W16_CLOCK=manual|real    tick source (default real)
//   W16_DRIVE_C=DIR          host directory of drive C: (default $XDG_DATA_HOME/w16/drive_c,
//                            else ~/.local/share/w16/drive_c)
//   W16_BACKEND=NAME         headless, sdl, web (empty: the window layer chooses)
//   W16_PROGRAMS=DIR         the platform's own program folder (default: bin/ beside lib/)
//   W16_AUTOMATION=FILE      automation script; W16_AUTOMATION_OUT=FILE its output
//   W16_SCALE=N              integer scale of a desktop backend (0: the backend chooses)
//   W16_DESKTOP=WxH          the desktop backend shows one window: a virtual desktop of
//                            that size (unset: every window a window of the host desktop)
//
// Tests replace the settings of their instance with overrideSettings() before using
// anything that reads them (a throw-away drive C, the manual clock).
#pragma once

#include <string>

namespace w16 {

enum class ClockMode { Real, Manual };

struct Settings {
    int screenWidth = 1024;
    int screenHeight = 768;
    ClockMode clock = ClockMode::Real;
    std::string driveC;        // host directory, never empty after fromEnvironment()
    std::string backend;       // as given, lower case; empty when unset
    std::string programs;      // host directory of the platform's programs
    std::string automation;    // script file, empty when not automated
    std::string automationOut; // empty: standard output
    int scale = 0;
    int desktopWidth = 0; // a virtual desktop's size; 0: none
    int desktopHeight = 0;
    bool coprocessor = true; // what GetWinFlags reports; tests may clear it

    // The settings the environment gives; malformed values fall back to the defaults.
    static Settings fromEnvironment();
};

// The settings of the current instance, read from the environment on first use.
const Settings& currentSettings();

// Replaces the settings of the current instance (tests; call before anything reads them,
// since state derived from them, such as the current directories, is not rebuilt).
void overrideSettings(Settings settings);

} // namespace w16
