#include "user/host_windows.h"

#include "gdi/objects.h"
#include "kernel/cp1252.h"
#include "kernel/instance.h"
#include "user/activation.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/user_state.h"
#include "user/wheel_target.h"
#include "user/window.h"
#include "user/window_class.h"

#include <w16/gdi.h>
#include <w16/user.h>

#include <algorithm>
#include <map>
#include <strings.h>

namespace w16 {
namespace {

bool classIs(const Window& w, const char* name) {
    return w.cls && strcasecmp(w.cls->name.c_str(), name) == 0;
}

HostWindowState stateOf(const Window& w) {
    return w.show == ShowState::Minimized   ? HostWindowState::Minimized
           : w.show == ShowState::Maximized ? HostWindowState::Maximized
                                            : HostWindowState::Normal;
}

bool isOurTopLevel(HWND h) {
    Window* w = windowFromHandle(h);
    return w && h != desktopHandle() && isTopLevel(*w);
}

// The host focused a window of ours: it becomes active as if clicked, unless a modal
// pop-up disables it, which then comes forward instead.
void hostFocused(HWND h) {
    UserState& us = userState();
    if (!h) h = us.active;
    if (!isOurTopLevel(h)) return;
    // Menus, tips and tool windows never take the activation (a desktop may still give
    // them the focus, one without a window manager every window it shows): the program
    // has the focus back, with its active window, or else the tool's owner.
    if (HostWindowKind k = hostKindOf(h);
        k != HostWindowKind::Main && k != HostWindowKind::Dialog) {
        Window* w = windowFromHandle(h);
        h = isOurTopLevel(us.active) ? us.active : w->owner;
        if (!isOurTopLevel(h)) return;
    }
    WPARAM how = WA_CLICKACTIVE;
    if (!windowEnabled(h)) {
        HWND popup = GetLastActivePopup(h);
        if (!popup || popup == h || !windowEnabled(popup)) return;
        h = popup;
        how = WA_ACTIVE;
    }
    if (h == us.active && us.appActive) return;
    if (h == us.active) us.active = 0; // reactivated after the host took the focus away
    activateWindow(h, how);
}

// Another program has the focus: our active window shows its inactive colours and the
// program hears that it is no longer the active one.
void hostFocusLost() {
    UserState& us = userState();
    ReleaseCapture();
    if (!userState().backend().windowsOfTheirOwn() || !us.appActive) return;
    HWND active = windowFromHandle(us.active) ? us.active : 0;
    // A window the program made active since the host last heard is about to take the
    // focus (a dialog following the one just closed): the loss was the old window's.
    const std::vector<HostWindow>& told = messageQueue().shownWindows();
    auto toldActive =
        std::find_if(told.begin(), told.end(), [](const HostWindow& w) { return w.active; });
    if (active && (toldActive == told.end() || toldActive->hwnd != active)) return;
    if (active) {
        if (HWND f = GetFocus(); f && topLevelOf(f) == active) {
            us.focus = 0;
            SendMessage(f, WM_KILLFOCUS, 0, 0);
        }
        SendMessage(active, WM_NCACTIVATE, FALSE, 0);
        SendMessage(active, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    us.appActive = false;
    std::vector<HWND> tops = topLevelWindows();
    for (HWND h : tops)
        if (windowFromHandle(h)) SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
}

void hostClose(HWND h) {
    if (!h) {
        askEveryWindowToClose();
        return;
    }
    if (!isOurTopLevel(h)) return;
    if (!windowEnabled(h)) {
        // Under a modal pop-up the window cannot close now; the pop-up comes forward.
        hostFocused(h);
        return;
    }
    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void hostMoved(HWND h, int x, int y) {
    Window* w = windowFromHandle(h);
    if (!isOurTopLevel(h) || w->show == ShowState::Minimized) return;
    if (w->rect.left == x && w->rect.top == y) return;
    SetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void hostSized(HWND h, int cx, int cy) {
    Window* w = windowFromHandle(h);
    if (!isOurTopLevel(h) || w->show == ShowState::Minimized || cx <= 0 || cy <= 0) return;
    if (w->rect.width() == cx && w->rect.height() == cy) return;
    // The window's own limits stand; the backend is told the size it really has.
    MINMAXINFO mmi = defaultMinMaxInfo(h);
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!windowFromHandle(h)) return;
    cx = std::clamp<int>(cx, mmi.ptMinTrackSize.x,
                         std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp<int>(cy, mmi.ptMinTrackSize.y,
                         std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    SetWindowPos(h, 0, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void hostState(HWND h, HostWindowState s) {
    Window* w = windowFromHandle(h);
    if (!isOurTopLevel(h) || stateOf(*w) == s) return;
    ShowWindow(h, s == HostWindowState::Minimized   ? SW_SHOWMINNOACTIVE
                  : s == HostWindowState::Maximized ? SW_SHOWMAXIMIZED
                                                    : SW_RESTORE);
}

// Icons as the host wants them, made once per icon.
struct HostIconCache {
    std::map<HICON, std::shared_ptr<const HostIcon>> icons;
};

std::shared_ptr<const HostIcon> hostIconOf(HICON h) {
    if (!h) return nullptr;
    auto& cache = Instance::the<HostIconCache>().icons;
    if (auto it = cache.find(h); it != cache.end()) return it->second;
    IconObject* icon = findIcon(h);
    if (!icon || !icon->image || !icon->mask) return nullptr;
    auto out = std::make_shared<HostIcon>();
    const Surface& image = *icon->image;
    const Surface& mask = *icon->mask;
    out->width = image.width();
    out->height = image.height();
    out->argb.resize(static_cast<std::size_t>(out->width) * out->height);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            std::uint32_t c = image.pixel(x, y) & 0xFFFFFF;
            // A set mask bit over black shows what is behind; over a colour it inverts the
            // screen, which a host icon cannot: it shows the colour.
            bool seeThrough = mask.contains(x, y) && mask.monoBit(x, y) && c == 0;
            out->argb[static_cast<std::size_t>(y) * out->width + x] =
                seeThrough ? 0 : 0xFF000000 | c;
        }
    cache[h] = out;
    return out;
}

} // namespace

std::uint32_t bareDesktopColour() {
    if (userState().backend().windowsOfTheirOwn()) return 0;
    COLORREF c = GetSysColor(COLOR_BACKGROUND);
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

HostWindowKind hostKindOf(HWND top) {
    Window* w = windowFromHandle(top);
    if (!w) return HostWindowKind::Main;
    if (classIs(*w, "#32768") || classIs(*w, "ComboLBox")) return HostWindowKind::Menu;
    bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    bool popup = w->style & WS_POPUP;
    if (popup && !caption) return w->owner ? HostWindowKind::Utility : HostWindowKind::Tooltip;
    return w->owner ? HostWindowKind::Dialog : HostWindowKind::Main;
}

std::vector<HostWindow> visibleHostWindows() {
    std::vector<HostWindow> out;
    const UserState& us = userState();
    for (HWND h : topLevelWindows()) {
        Window* w = windowFromHandle(h);
        if (!w || h == desktopHandle() || !(w->style & WS_VISIBLE)) continue;
        HostWindow hw;
        hw.hwnd = h;
        hw.owner = windowFromHandle(w->owner) ? w->owner : 0;
        hw.rect = w->rect.toRECT();
        hw.kind = hostKindOf(h);
        hw.state = stateOf(*w);
        hw.active = us.appActive && us.active == h;
        hw.title = utf8FromCp1252(w->text, Cp1252Mode::Replacing).text;
        if (hw.kind == HostWindowKind::Main && w->cls) hw.icon = hostIconOf(w->cls->icon);
        out.push_back(std::move(hw));
    }
    return out;
}

bool handleHostWindowEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::Wheel:
        postWheelLines({e.x, e.y}, e.lines);
        return true;
    case K::FocusIn:
        hostFocused(e.window);
        return true;
    case K::FocusOut:
        hostFocusLost();
        return true;
    case K::Close:
        hostClose(e.window);
        return true;
    case K::HostMove:
        hostMoved(e.window, e.x, e.y);
        return true;
    case K::HostSize:
        hostSized(e.window, e.width, e.height);
        return true;
    case K::HostState:
        hostState(e.window, e.state);
        return true;
    default:
        return false;
    }
}

void askEveryWindowToClose() {
    // The main windows close their own pop-ups; each asks about unsaved work as it would
    // for its Close command.
    std::vector<HWND> tops = topLevelWindows();
    bool asked = false;
    for (HWND h : tops) {
        Window* w = windowFromHandle(h);
        if (!w || h == desktopHandle() || w->owner || !(w->style & WS_VISIBLE)) continue;
        if (hostKindOf(h) != HostWindowKind::Main) continue;
        hostClose(h);
        asked = true;
    }
    // A program without a window to close still hears that its session is over.
    if (!asked) endSessionRequest();
}

} // namespace w16
