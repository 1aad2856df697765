// A window: its class, styles, place in the tree and Z order, rectangles, show state and
// what is left to paint. Rectangles are kept in the parent's client coordinates, so moving
// a parent moves its children with it; the desktop's client area is the screen.
#pragma once

#include "gdi/rect.h"
#include "gdi/region.h"
#include "kernel/handle_table.h"
#include "user/window_class.h"

#include <w16/user.h>

#include <memory>
#include <string>
#include <vector>

namespace w16 {

enum class ShowState : std::uint8_t { Normal, Minimized, Maximized };

struct Window final : HandleObject {
    HWND hwnd = 0;
    std::shared_ptr<WindowClass> cls;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0; // 0 only for the desktop
    HWND owner = 0;  // top-level windows only
    WORD id = 0;     // child id, or the menu of a top-level window
    HINSTANCE instance = 0;
    WNDPROC proc = nullptr;
    Rect rect;   // window rectangle, parent client coordinates
    Rect client; // client rectangle, parent client coordinates
    std::vector<BYTE> extra;
    std::vector<HWND> children; // top of the Z order first

    // What is left to paint: the client part (client coordinates) and the frame.
    Region update;
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;
    bool redrawOff = false;  // WM_SETREDRAW FALSE
    unsigned paintCount = 0; // BeginPaint calls, so dispatching WM_PAINT knows one happened

    ShowState show = ShowState::Normal;
    Rect normalRect; // where a minimised or maximised window goes back to
    bool hasIconPos = false;
    POINT iconPos{};
    bool wasMaximized = false; // restoring an icon brings back the maximised state

    // CS_SAVEBITS: the screen under the window while it is shown.
    std::vector<std::uint32_t> savedBits;
    Rect savedRect;
    bool savedValid = false;

    bool hiddenWithOwner = false; // hidden because its owner became an icon
    bool ncActive = false;        // the frame shows the active colours (WM_NCACTIVATE)
    HWND lastFocus = 0;           // top-level windows: the focus inside when it was last taken away
    bool destroying = false;
    bool created = false; // WM_CREATE answered
};

// Flags SetWindowPos adds to the WINDOWPOS it reports when the client area kept its place
// or its size, so DefWindowProc sends WM_MOVE and WM_SIZE only for real changes.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// The live window behind a handle, or nullptr.
Window* windowFromHandle(HWND hwnd);

// Tree helpers (all take handles and tolerate stale ones).
HWND desktopHandle();
bool isTopLevel(const Window& w); // parent is the desktop
bool isChildStyle(const Window& w);
HWND topLevelOf(HWND hwnd);    // the top-level ancestor (or the window itself)
POINT clientOrigin(HWND hwnd); // screen position of the client area's (0, 0)
Rect windowRectOnScreen(HWND hwnd);
Rect clientRectOnScreen(HWND hwnd);
// Visible means WS_VISIBLE on the window and every ancestor.
bool reallyVisible(HWND hwnd);
// Enabled means not WS_DISABLED itself (parents do not matter).
bool windowEnabled(HWND hwnd);
// Children and owned windows come before their parent: the order of destruction.
void unlinkFromParent(Window& w);
void linkToParent(Window& w, HWND parent, HWND insertAfter);
// Every window of the tree below root, parents before children (root excluded).
std::vector<HWND> descendants(HWND root);
// Top-level windows in Z order from the top.
const std::vector<HWND>& topLevelWindows();

} // namespace w16
