// VANT started in-process with its rate data and a scratch drive C: the fixture of every
// test that runs the whole program.
#pragma once
#include "main_frame.h"
#include "rate_app.h"
#include "rate_program.h"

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

// Types into an edit control as a user would, so it reports the change.
inline void Type(HWND edit, const char* text) {
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 32767));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

inline bool Checked(HWND frame, UINT id) {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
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

class VantProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("vant-" + std::to_string(::getpid()) + "-" +
                                            test->test_suite_name() + "-" + test->name());
        fs::remove_all(root);
        fs::create_directories(root / "c" / "WINDOWS");
        fs::create_directories(root / "work");
        fs::copy_file(fs::path(W16_SUITE_DIR) / "VANT.DTA", root / "work" / "VANT.DTA");
        ::setenv("W16_DRIVE_C", (root / "c").c_str(), 1);
        oldDir = fs::current_path();
        fs::current_path(root / "work");
        h = std::make_unique<w16testing::Harness>();
    }
    void TearDown() override {
        h.reset();
        fs::current_path(oldDir);
        ::unsetenv("W16_DRIVE_C");
        fs::remove_all(root);
    }

    // Runs VANT; each step runs when it waits; the program is closed after the last. The
    // banner's time runs out first unless the caller says otherwise. The fees file is looked
    // for in the current directory, where the test puts it.
    void Run(std::vector<std::function<void()>> steps, bool waitOutBanner = true) {
        if (waitOutBanner)
            h->onWait([this] {
                IdleAfter(2001);
                RateProgram().m_szProgDir.clear();
            });
        for (auto& step : steps)
            h->onWait(step);
        h->onWait([] { Frame().PostMessage(WM_CLOSE); });
        EXPECT_EQ(w16testing::runProgram(&WinMain, w16testing::ProgramStart{}), 0);
    }

    // Steps run back to back while the program polls, so the idle pass the program would
    // make next is made here, after the clock moved on.
    BOOL IdleAfter(DWORD ms) {
        h->advanceClock(ms);
        return AfxGetApp()->OnIdle(0);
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
    // Where a test's picture goes.
    std::string Shot(const char* name) const { return (fs::path(W16_TEST_OUT) / name).string(); }

    fs::path root, oldDir;
    std::unique_ptr<w16testing::Harness> h;
};

class VantDialogTest : public VantProgramTest {};

} // namespace vanttest
