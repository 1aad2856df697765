/*
 * Writes windows as JSON lines, one for each window, with a top-level window ahead of its
 * descendants. The standard fields come first, then those of known control classes and the menu,
 * and last whatever the window adds when asked to describe itself. Texts and list items are
 * fetched by messages, so a window's own code runs during the dump and may destroy windows;
 * handles are therefore looked up again after such calls.
 */
#include "automation/window_dump.h"

#include "automation/describe_fields.h"
#include "automation/json_writer.h"
#include "user/window.h"

#include <w16/controls.h>
#include <w16/menus.h>
#include <w16/styles.h>
#include <w16/user.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace w16 {
namespace {

// A dump stays bounded whatever a list claims to hold.
constexpr LRESULT kMaxItems = 10000;
// Also the buffer size for an item whose length query fails.
constexpr LRESULT kMaxItemLength = 4096;

// The messages that ask for the same four things in a list box and in a combo box, so that one
// function serves both.
struct ListQueries {
    UINT count, textLength, text, selection;
};

void addItems(JsonWriter& j, HWND hwnd, const ListQueries& q) {
    // An error answer is negative and becomes 0, which gives an empty list.
    LRESULT n = std::clamp<LRESULT>(SendMessage(hwnd, q.count, 0, 0), 0, kMaxItems);
    j.beginList("items");
    std::string buf;
    for (LRESULT i = 0; i < n; ++i) {
        LRESULT len = SendMessage(hwnd, q.textLength, static_cast<WPARAM>(i), 0);
        if (len < 0 || len > kMaxItemLength) len = kMaxItemLength;
        // One byte more than the length, for the terminating null. The buffer starts zeroed, so an
        // item that writes nothing reads as empty.
        buf.assign(static_cast<std::size_t>(len) + 1, '\0');
        SendMessage(hwnd, q.text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        buf.resize(strnlen(buf.c_str(), buf.size()));
        j.add(nullptr, buf);
    }
    j.end();
    LRESULT sel = SendMessage(hwnd, q.selection, 0, 0);
    // No selection, or one outside the items listed, is written as -1.
    j.add("sel", static_cast<std::int64_t>(sel < 0 || sel >= n ? -1 : sel));
}

void addControlFields(JsonWriter& j, HWND hwnd, const std::string& cls) {
    if (strcasecmp(cls.c_str(), "Button") == 0) {
        // The low two bits hold the check state, 0 to 2; the mask drops the other state bits.
        j.add("checked", static_cast<std::int64_t>(SendMessage(hwnd, BM_GETCHECK, 0, 0) & 3));
    } else if (strcasecmp(cls.c_str(), "Edit") == 0) {
        // The answer packs the start of the selection in the low word and its end in the high
        // word.
        auto sel = static_cast<DWORD>(SendMessage(hwnd, EM_GETSEL, 0, 0));
        j.beginList("sel");
        j.add(nullptr, static_cast<std::int64_t>(LOWORD(sel)));
        j.add(nullptr, static_cast<std::int64_t>(HIWORD(sel)));
        j.end();
    } else if (strcasecmp(cls.c_str(), "ListBox") == 0) {
        addItems(j, hwnd, {LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL});
    } else if (strcasecmp(cls.c_str(), "ComboBox") == 0) {
        addItems(j, hwnd, {CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL});
    }
}

// What the window says its text is: controls keep theirs themselves.
std::string windowText(HWND hwnd) {
    // Clamped before the buffer is sized, since a window may answer with a negative or huge
    // length.
    int length = std::clamp(GetWindowTextLength(hwnd), 0, 65535);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::clamp(got, 0, length)));
    return text;
}

// The items of a menu: popups carry their own items (and id -1, as the menu calls say).
void addMenuItems(JsonWriter& j, HMENU menu, int depth) {
    int n = std::clamp(GetMenuItemCount(menu), 0, 1000);
    for (int i = 0; i < n; ++i) {
        UINT pos = static_cast<UINT>(i);
        UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
        HMENU popup = GetSubMenu(menu, i);
        char text[256]{};
        GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
        j.beginObject(nullptr);
        j.add("id", popup ? std::int64_t{-1} : static_cast<std::int64_t>(GetMenuItemID(menu, i)));
        j.add("text", std::string_view(text));
        // A failed state query returns -1, which has all bits set and would otherwise read as both
        // checked and grayed.
        j.addBool("checked", state != static_cast<UINT>(-1) && (state & MF_CHECKED));
        j.addBool("grayed", state != static_cast<UINT>(-1) && (state & MF_GRAYED));
        // Stops the recursion for deeply nested menus, or for one that contains itself. The bar is
        // depth 0; a popup found at depth 8 is listed without its items.
        if (popup && depth < 8) {
            j.beginList("items");
            addMenuItems(j, popup, depth + 1);
            j.end();
        }
        j.end();
    }
}

} // namespace

// Returns an empty string when the window does not exist or disappears while its text is fetched.
std::string dumpWindow(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return {};
    const bool top = isTopLevel(*w);
    // A copy, because the window may be gone by the time the control fields need the class name.
    std::string cls = w->cls ? w->cls->name : std::string();
    JsonWriter j;
    j.add("hwnd", hwnd);
    j.add("parent", static_cast<std::int64_t>(top ? 0 : w->parent));
    j.add("owner", static_cast<std::int64_t>(top ? w->owner : 0));
    j.add("class", cls);
    j.add("id", static_cast<std::int64_t>(isChildStyle(*w) ? w->id : 0));
    j.add("text", windowText(hwnd));
    // The window may be gone after any message it was sent.
    w = windowFromHandle(hwnd);
    if (!w) return {};
    j.add("rect", windowRectOnScreen(hwnd).toRECT());
    j.add("client", clientRectOnScreen(hwnd).toRECT());
    j.addBool("visible", IsWindowVisible(hwnd));
    j.addBool("enabled", IsWindowEnabled(hwnd));
    j.addBool("focus", GetFocus() == hwnd);
    j.addBool("active", GetActiveWindow() == hwnd);
    j.add("style", static_cast<std::int64_t>(w->style));
    addControlFields(j, hwnd, cls);
    // Only top-level windows are asked for a menu; in a child that slot holds the control id.
    if (HMENU menu = top ? GetMenu(hwnd) : 0) {
        j.beginList("menu");
        addMenuItems(j, menu, 0);
        j.end();
    }
    // The window may be gone after any message it was sent.
    if (windowFromHandle(hwnd)) describeWindow(hwnd, j);
    return j.finish();
}

// Collects the handles before dumping, because the messages sent on the way may change the window
// tree. A window that has gone by its turn gives an empty line, which is left out.
std::vector<std::string> dumpWindows() {
    std::vector<HWND> order;
    std::vector<HWND> tops = topLevelWindows();
    for (HWND t : tops) {
        order.push_back(t);
        std::vector<HWND> below = descendants(t);
        order.insert(order.end(), below.begin(), below.end());
    }
    std::vector<std::string> lines;
    lines.reserve(order.size());
    for (HWND h : order)
        if (std::string line = dumpWindow(h); !line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace w16
