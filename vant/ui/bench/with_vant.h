// VANT running headless in a benchmark's own process, on its shipped data.
#pragma once
#include "main_frame.h"
#include "rate_app.h"

#include <w16testing/harness.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace vantbench {

namespace fs = std::filesystem;

// Runs VANT with its shipped data in a scratch directory; body runs once it is up.
inline void WithVant(const std::function<void(CMainFrame&, w16testing::Harness&)>& body) {
    const fs::path root = fs::temp_directory_path() / ("vant-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "c" / "WINDOWS");
    fs::copy_file(fs::path(W16_SUITE_DIR) / "VANT.DTA", root / "VANT.DTA",
                  fs::copy_options::overwrite_existing);
    ::setenv("W16_DRIVE_C", (root / "c").c_str(), 1);
    const fs::path oldDir = fs::current_path();
    fs::current_path(root);
    {
        w16testing::Harness h;
        h.onWait([&h] {
            h.advanceClock(2001);
            AfxGetApp()->OnIdle(0);
        });
        h.onWait([&] {
            body(*static_cast<CMainFrame*>(AfxGetMainWnd()), h);
            AfxGetMainWnd()->PostMessage(WM_CLOSE);
        });
        w16testing::runProgram(&WinMain, w16testing::ProgramStart{});
    }
    fs::current_path(oldDir);
    fs::remove_all(root);
}

} // namespace vantbench
