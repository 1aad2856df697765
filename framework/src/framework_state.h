// The framework's state for one platform instance: the application object, the handle
// map of window objects, temporary objects, and the window classes it registered.
#pragma once

#include <fw/gdi_objects.h>
#include <fw/menu.h>
#include <fw/wnd.h>

#include <w16/hooks.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CWinApp;

struct FrameworkState {
    CWinApp* app = nullptr;
    std::unordered_map<HWND, CWnd*> permanent;
    // Temporary wrappers for handles without an object; freed at idle time.
    std::unordered_map<HWND, std::vector<std::unique_ptr<CWnd>>> tempWnds; // first: a plain CWnd
    std::vector<std::unique_ptr<CWnd>> retiredWnds; // temporaries whose window got an object
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> tempMenus;
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> tempGdi;
    std::vector<std::unique_ptr<CGdiObject>> retiredGdi;
    // The object whose window is being created: bound at its first message.
    CWnd* creating = nullptr;
    std::deque<std::string> classNames;
    HHOOK msgFilterHook = 0;

    ~FrameworkState();
    void freeTemporaries();
};

FrameworkState& frameworkState();
