// A parent window that records what its tool bar tells it, on a fresh headless platform.
#pragma once

#include "zephtb.h"

#include <gtest/gtest.h>
#include <w16/gdi.h>
#include <w16/modules.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16testing/harness.h>

#include <string>
#include <vector>

// One WM_COMMAND as the parent received it. For a notification, id and code are the halves of
// lParam and wParam is the bar's id; for an item's command, wParam is the item's id and the other
// two are 0.
struct Command {
    WPARAM wParam;
    WORD id;
    WORD code;
    bool operator==(const Command&) const = default;
};

// ParentProc is a plain function without access to the running test, so it reaches the test's
// vector through this pointer. While it is null, nothing is recorded.
inline std::vector<Command>*& RecordedCommands() {
    static std::vector<Command>* commands = nullptr;
    return commands;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && RecordedCommands())
        RecordedCommands()->push_back({wParam, LOWORD(lParam), HIWORD(lParam)});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline TBBUTTON Button(int glyph, int id, BYTE state = TBSTATE_ENABLED,
                       BYTE style = TBSTYLE_BUTTON) {
    return TBBUTTON{static_cast<std::int16_t>(glyph), static_cast<std::int16_t>(id), state, style};
}
// The width travels in the field that holds the glyph number for a button.
inline TBBUTTON Separator(int width = 0) {
    return TBBUTTON{static_cast<std::int16_t>(width), 0, 0, TBSTYLE_SEP};
}

class ToolbarTest : public ::testing::Test {
  protected:
    static constexpr WORD kGlyphBitmap = 100;
    static constexpr int kGlyphs = 4;

    void SetUp() override {
        // Set before the parent window exists, so that no command sent to it is missed.
        RecordedCommands() = &commands;
        std::string dll = w16testing::dosPath(std::string(W16_BUILD_DIR) + "/suite/ZEPHTB.DLL");
        library = LoadLibrary(dll.c_str());
        // LoadLibrary reports an error as a value below 32 instead of a null handle.
        ASSERT_GE(library, 32) << dll;
        WNDCLASS wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "TbTestParent";
        RegisterClass(&wc);
        parent = CreateWindow("TbTestParent", "Tool bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                              500, 200, 0, 0, GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(parent, 0);
    }
    // The vector is a member and dies with the test, so the shared pointer must not outlive it.
    void TearDown() override { RecordedCommands() = nullptr; }

    HWND MakeBar(const std::vector<TBBUTTON>& buttons, DWORD ws = WS_VISIBLE | WS_BORDER) {
        HWND bar = CREATETOOLBAR(parent, ws, 400, kGlyphs, GetModuleHandle(nullptr), kGlyphBitmap,
                                 buttons.data(), static_cast<int>(buttons.size()));
        // Lets pending messages run, so that a test starts with a settled bar.
        h.runUntilIdle();
        return bar;
    }
    // Screen point of a client point of the bar.
    POINT At(HWND bar, int x, int y) const { return h.toScreen(bar, x, y); }
    // Left edge of the n-th button of an all-button bar.
    static int ButtonX(int n) { return 8 + 23 * n; }
    LRESULT Send(HWND bar, UINT msg, WPARAM w, LPARAM l = 0) { return SendMessage(bar, msg, w, l); }

    // Declared first, so the harness is constructed before the other members and destroyed after
    // them.
    w16testing::Harness h;
    std::vector<Command> commands;
    HINSTANCE library = 0;
    HWND parent = 0;
};
