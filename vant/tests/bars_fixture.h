// VANT started in-process for the bar tests: a scratch drive C, the shipped rate data in
// the current directory, the banner phase over before the first step.
#pragma once
#include "main_frame.h"
#include "rate_app.h"
#include "rate_program.h"

#include "kernel/module_program.h"

#include <gtest/gtest.h>
#include <w16testing/harness.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bars_test {

namespace fs = std::filesystem;

inline CMainFrame& Frame() {
    return *static_cast<CMainFrame*>(AfxGetMainWnd());
}

inline void Command(UINT id) {
    Frame().SendMessage(WM_COMMAND, id, 0);
}

// The screen point at the middle of a bar's item.
inline POINT ItemCentre(const CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(bar.m_hWnd, &p);
    return p;
}

class VantBarsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vant-bars-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "c" / "WINDOWS");
        fs::create_directories(root / "work");
        fs::copy_file(fs::path(W16_SUITE_DIR) / "VANT.DTA", root / "work" / "VANT.DTA");
        ::setenv("W16_DRIVE_C", (root / "c").c_str(), 1);
        oldDir = fs::current_path();
        fs::current_path(root / "work");
        h = std::make_unique<w16::testing::Harness>();
    }
    void TearDown() override {
        h.reset();
        fs::current_path(oldDir);
        ::unsetenv("W16_DRIVE_C");
        fs::remove_all(root);
    }

    // Runs VANT past its banner; each step runs when it waits; closed after the last.
    void Run(std::vector<std::function<void()>> steps) {
        h->onWait([this] {
            h->advanceClock(2001);
            AfxGetApp()->OnIdle(0);
        });
        for (auto& step : steps)
            h->onWait(step);
        h->onWait([] { Frame().PostMessage(WM_CLOSE); });
        EXPECT_EQ(w16::RunProgram(&WinMain, w16::ProgramStartFromProcess()), 0);
    }

    std::string IniText() const {
        std::ifstream in(root / "c" / "WINDOWS" / "VANT.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteIni(const std::string& text) {
        std::ofstream(root / "c" / "WINDOWS" / "VANT.INI", std::ios::binary) << text;
    }
    std::string Shot(const char* name) const { return (fs::path(W16_TEST_OUT) / name).string(); }

    fs::path root, oldDir;
    std::unique_ptr<w16::testing::Harness> h;
};

} // namespace bars_test
