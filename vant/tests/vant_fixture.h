// VANT started in-process with its rate data and a scratch drive C, for the dialog tests.
#pragma once
#include "main_frame.h"
#include "rate_app.h"
#include "rate_program.h"

#include "kernel/module_program.h"

#include <w16/kernel.h>

#include <gtest/gtest.h>
#include <w16testing/harness.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vanttest {

namespace fs = std::filesystem;

inline std::string Text(HWND hwnd) {
    char text[32768] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

inline std::string ItemText(HWND parent, int id) {
    return Text(GetDlgItem(parent, id));
}

inline CMainFrame& Frame() {
    return *static_cast<CMainFrame*>(AfxGetMainWnd());
}

inline void Command(UINT id) {
    Frame().SendMessage(WM_COMMAND, id, 0);
}

inline std::vector<std::string> MenuBarTexts(HWND frame) {
    std::vector<std::string> texts;
    HMENU menu = GetMenu(frame);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

class VantDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vant-dlg-" + std::to_string(::getpid()) + "-" +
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

    // Runs VANT past its banner; each step runs when it waits; the program is closed after
    // the last. The fees file is looked for in the current directory, where the test puts it.
    void Run(std::vector<std::function<void()>> steps) {
        h->onWait([this] {
            h->advanceClock(2001);
            AfxGetApp()->OnIdle(0);
            RateProgram().m_szProgDir.clear();
        });
        for (auto& step : steps)
            h->onWait(step);
        h->onWait([] { Frame().PostMessage(WM_CLOSE); });
        EXPECT_EQ(w16::RunProgram(&WinMain, w16::ProgramStartFromProcess()), 0);
    }

    void ShipFeesFile(const std::string& name = "VANTFEES.DTA") {
        fs::copy_file(fs::path(W16_SUITE_DIR) / "VANTFEES.DTA", root / "work" / name);
    }
    void WriteFeesFile(const std::string& text) {
        std::ofstream(root / "work" / "vantfees.dta", std::ios::binary) << text;
    }

    fs::path IniPath() const {
        for (const auto& entry : fs::recursive_directory_iterator(root / "c")) {
            std::string name = entry.path().filename().string();
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (name == "VANT.INI") return entry.path();
        }
        return {};
    }
    std::string IniText() const {
        fs::path path = IniPath();
        if (path.empty()) return {};
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteIni(const std::string& text) {
        std::ofstream(root / "c" / "WINDOWS" / "VANT.INI", std::ios::binary) << text;
    }
    void Screenshot(const std::string& name) {
        h->runUntilIdle();
        h->saveScreenshot((fs::path(W16_TEST_OUT) / name).string());
    }

    fs::path root, oldDir;
    std::unique_ptr<w16::testing::Harness> h;
};

} // namespace vanttest
