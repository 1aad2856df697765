// Program Manager's windows: the frame with its File menu, and one group window per group
// inside it, showing the items as icons with their titles beneath.
//
// Index
//   1. Item layout and icons
//   2. Group window: painting, selection, starting items, automation fields
//   3. Frame: menu commands, Run dialog, keeping group windows in step with the groups
#include "res/progman_ids.h"
#include "services/progman/handle_reserve.h"
#include "services/progman/icon_image.h"
#include "services/progman/item_start.h"
#include "services/progman/progman_app.h"
#include <w16/automation.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/menus.h>
#include <w16/resources.h>
#include <w16/user.h>
#include <w16/vkeys.h>

#include <cstdio>
#include <strings.h>

namespace w16::progman {

namespace {

constexpr const char* kFrameClass = "Progman";
constexpr const char* kGroupClass = "PMGroup";
constexpr int kCellWidth = 76;
constexpr int kCellHeight = 68;
constexpr int kMargin = 6;
// Posted to the frame when an item was not added for want of handles; the message box
// comes after the command that asked for it has been answered.
constexpr UINT kItemRefusedMessage = WM_USER + 30;

// ---- 1. Item layout and icons ------------------------------------------------------------

std::map<HWND, GroupView>& views() {
    return App().groupViews;
}

// Left and top edges belong to the rectangle, right and bottom do not, so a point on the border of
// two adjoining rectangles is in one of them only.
bool inside(const RECT& r, POINT pt) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Looks the group up by name at each call instead of keeping a pointer, since commands change the
// store's groups. Null for a window without a view and for a group that is gone; callers must
// check. The pointer is good only until the next change to the groups.
ProgramGroup* groupOf(HWND hwnd) {
    auto it = views().find(hwnd);
    return it == views().end() ? nullptr : App().store.find(it->second.group);
}

// The icon's top-left corner of item i in a window of that client width.
POINT iconPosition(const ProgramItem& item, int i, int clientWidth) {
    // An item with both coordinates set stays where it was put; the others fill rows by their
    // index. With a client width of 400 there are (400 - 6) / 76 = 5 columns, so item 7 is in
    // column 2, row 1, at x = 6 + 152 + 22 = 180, y = 6 + 68 = 74. The least of one column keeps a
    // very narrow window from dividing by zero.
    if (item.x >= 0 && item.y >= 0) return {item.x, item.y};
    int columns = std::max(1, (clientWidth - kMargin) / kCellWidth);
    int col = i % columns, row = i / columns;
    return {kMargin + col * kCellWidth + (kCellWidth - 32) / 2, kMargin + row * kCellHeight};
}

// Centred under the 32-pixel icon and 2 pixels short of the cell on each side: an icon at (28, 6)
// has its title in x 8 to 80, y 40 to 72.
RECT titleRect(POINT icon) {
    return {icon.x + 16 - kCellWidth / 2 + 2, icon.y + 34, icon.x + 16 + kCellWidth / 2 - 2,
            icon.y + kCellHeight - 2};
}

// Icon and title together, as wide as the title's space; clicks are tested against it and
// automation reports it.
RECT itemRect(POINT icon) {
    RECT t = titleRect(icon);
    return {t.left, icon.y, t.right, t.bottom};
}

int clientWidth(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.right - rc.left;
}

// Goes through the same layout as painting, so a click meets what is drawn there. Where items
// overlap the lowest index is returned; -1 for a miss or a window without a group.
int itemAt(HWND hwnd, POINT pt) {
    ProgramGroup* g = groupOf(hwnd);
    if (!g) return -1;
    int width = clientWidth(hwnd);
    for (int i = 0; i < static_cast<int>(g->items.size()); ++i) {
        RECT r = itemRect(iconPosition(g->items[static_cast<std::size_t>(i)], i, width));
        if (inside(r, pt)) return i;
    }
    return -1;
}

// What an item's icon is made from.
std::string iconSource(const ProgramItem& item) {
    // The line breaks keep the parts apart, so that path "A" with index 11 differs from path "A1"
    // with index 1. The command belongs to it because an item without an icon path takes its icon
    // from the command's program.
    return item.iconPath + '\n' + std::to_string(item.iconIndex) + '\n' + item.command;
}

// The icons follow the items; a group whose items did not change keeps its icons, so a
// command to one group does not remake the icons of all.
void reloadIcons(GroupView& view, const ProgramGroup& group) {
    std::vector<std::string> sources;
    for (const ProgramItem& item : group.items)
        sources.push_back(iconSource(item));
    // On any difference the whole set is dropped, not just the changed item's icon. The old icons
    // are destroyed before new ones are made, and the zero handles left here mark what the loop
    // below has to make.
    if (sources != view.iconSources || view.icons.size() != group.items.size()) {
        for (HICON icon : view.icons)
            DestroyIcon(icon);
        view.icons.assign(group.items.size(), HICON{});
        view.iconSources = std::move(sources);
    }
    // Past the reserve an item shows without its icon rather than take what the program
    // needs to keep working; it gets one at a later refresh when handles are free again.
    for (std::size_t i = 0; i < group.items.size(); ++i)
        if (!view.icons[i] && handlesToSpare())
            view.icons[i] = createIconFromImage(itemIcon(group.items[i]));
    // Keeps the selection inside the list: with the last of three items selected and one deleted,
    // 2 becomes 1. An emptied group ends at -1, and the next line selects the first item once
    // there is one again.
    if (view.selected >= static_cast<int>(group.items.size()))
        view.selected = static_cast<int>(group.items.size()) - 1;
    if (view.selected < 0 && !group.items.empty()) view.selected = 0;
}

// ---- 2. Group window ---------------------------------------------------------------------

void paintGroup(HWND hwnd) {
    PAINTSTRUCT ps;
    // Called even when the group is gone: without BeginPaint and EndPaint the window would stay
    // invalid and WM_PAINT would come again and again.
    HDC dc = BeginPaint(hwnd, &ps);
    ProgramGroup* g = groupOf(hwnd);
    GroupView& view = views()[hwnd];
    if (g) {
        int width = clientWidth(hwnd);
        bool focused = GetFocus() == hwnd;
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < static_cast<int>(g->items.size()); ++i) {
            const ProgramItem& item = g->items[static_cast<std::size_t>(i)];
            POINT at = iconPosition(item, i, width);
            // A zero handle is an item that got no icon; its title is still drawn, so it can be
            // seen and selected.
            if (i < static_cast<int>(view.icons.size()) && view.icons[static_cast<std::size_t>(i)])
                DrawIcon(dc, at.x, at.y, view.icons[static_cast<std::size_t>(i)]);
            RECT text = titleRect(at);
            RECT measured = text;
            // Only measures: the rectangle shrinks to the wrapped text, and the next lines centre
            // it in the title's space. A name 40 wide in 72 moves 16 to the right, and the
            // highlight then covers the text alone.
            DrawText(dc, item.name.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
            int w = measured.right - measured.left;
            measured.left = text.left + ((text.right - text.left) - w) / 2;
            measured.right = measured.left + w;
            bool selected = i == view.selected;
            // The selection shows only in the window with the focus, which is why groupProc
            // repaints on each change of focus.
            if (selected && focused) {
                HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                FillRect(dc, &measured, b);
                // A brush is made for each painting of the highlight, so it has to be deleted here
                // or every repaint would use up a handle.
                DeleteObject(b);
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            }
            DrawText(dc, item.name.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK);
        }
    }
    EndPaint(hwnd, &ps);
}

// Writes the group, its selection and one record per item for automation. The rectangles come from
// the layout functions that painting uses; each list or record begun must be closed by its own
// AutomationFieldEnd.
void describeGroup(HWND hwnd, LPAUTOMATIONFIELDS fields) {
    ProgramGroup* g = groupOf(hwnd);
    if (!g) return;
    AutomationFieldText(fields, "group", g->name.c_str());
    AutomationFieldText(fields, "file", g->file.c_str());
    AutomationFieldInt(fields, "selected", views()[hwnd].selected);
    AutomationFieldBeginList(fields, "programs");
    int width = clientWidth(hwnd);
    for (int i = 0; i < static_cast<int>(g->items.size()); ++i) {
        const ProgramItem& item = g->items[static_cast<std::size_t>(i)];
        RECT r = itemRect(iconPosition(item, i, width));
        // Takes the rectangle as two points, top left and bottom right, and turns them from client
        // into screen coordinates.
        MapWindowPoints(hwnd, 0, reinterpret_cast<POINT*>(&r), 2);
        AutomationFieldBeginRecord(fields, nullptr);
        AutomationFieldText(fields, "name", item.name.c_str());
        AutomationFieldText(fields, "command", item.command.c_str());
        AutomationFieldText(fields, "icon", item.iconPath.c_str());
        AutomationFieldText(fields, "dir", item.workingDir.c_str());
        AutomationFieldRect(fields, "rect", &r);
        AutomationFieldEnd(fields);
    }
    AutomationFieldEnd(fields);
}

void select(HWND hwnd, int index) {
    GroupView& view = views()[hwnd];
    // No repaint when nothing changes, as with an arrow key at the end of the list.
    if (view.selected == index) return;
    view.selected = index;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void startSelected(HWND hwnd) {
    ProgramGroup* g = groupOf(hwnd);
    int i = views()[hwnd].selected;
    // Return in an empty group arrives here with -1 and does nothing.
    if (!g || i < 0 || i >= static_cast<int>(g->items.size())) return;
    ProgramItem item = g->items[static_cast<std::size_t>(i)]; // the start may change the groups
    startItem(App().frame, item);
}

void moveSelection(HWND hwnd, WORD vk) {
    ProgramGroup* g = groupOf(hwnd);
    if (!g || g->items.empty()) return;
    int count = static_cast<int>(g->items.size());
    // The same column count as in iconPosition; the two must change together, or Up and Down would
    // no longer move by one row.
    int columns = std::max(1, (clientWidth(hwnd) - kMargin) / kCellWidth);
    int i = views()[hwnd].selected;
    // Without a selection any key that gets here selects the first item. Otherwise moves stop at
    // the ends: with 7 items in 5 columns, Down from item 4 gives min(6, 9) = 6 and Up from item 2
    // gives 0. Other keys leave the index as it is, and select then does nothing.
    if (i < 0)
        i = 0;
    else if (vk == VK_RIGHT)
        i = std::min(count - 1, i + 1);
    else if (vk == VK_LEFT)
        i = std::max(0, i - 1);
    else if (vk == VK_DOWN)
        i = std::min(count - 1, i + columns);
    else if (vk == VK_UP)
        i = std::max(0, i - columns);
    else if (vk == VK_HOME)
        i = 0;
    else if (vk == VK_END)
        i = count - 1;
    select(hwnd, i);
}

LRESULT CALLBACK groupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        paintGroup(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Any click in the window brings it forward with the focus, also one beside the items,
        // which leaves the selection alone.
        SetFocus(hwnd);
        BringWindowToTop(hwnd);
        // The casts keep the sign: a word of 0xFFFF is -1, not 65535.
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int i = itemAt(hwnd, pt);
        if (i >= 0) select(hwnd, i);
        if (msg == WM_LBUTTONDBLCLK && i >= 0) startSelected(hwnd);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_KEYDOWN:
        // Delete takes the way of the menu command through the frame, so the question and the
        // deletion are in one place. This window has the focus then, so activeGroupWindow finds
        // it.
        if (wParam == VK_RETURN)
            startSelected(hwnd);
        else if (wParam == VK_DELETE)
            SendMessage(App().frame, WM_COMMAND, IDM_DELETE, 0);
        else
            moveSelection(hwnd, wParam);
        return 0;
    case WM_AUTOMATIONDESCRIBE:
        describeGroup(hwnd, reinterpret_cast<LPAUTOMATIONFIELDS>(lParam));
        return 0;
    case WM_DESTROY: {
        auto it = views().find(hwnd);
        if (it != views().end()) {
            // The view owns its icons, and this is the last chance to free them. Erasing the entry
            // changes the map, so nobody may destroy a group window while walking through views().
            for (HICON icon : it->second.icons)
                DestroyIcon(icon);
            views().erase(it);
        }
        break;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Windows are staggered by 24 pixels and start over after eight: index 3 is at (80, 80), index 8
// at (8, 8) again. A client of 500 by 400 gives a window of 300 by 160; 200 by 140 is the least.
HWND createGroupWindow(const ProgramGroup& group, int index) {
    RECT client;
    GetClientRect(App().frame, &client);
    int x = 8 + (index % 8) * 24, y = 8 + (index % 8) * 24;
    int w = std::max(200, (client.right - client.left) * 3 / 5);
    int h = std::max(140, (client.bottom - client.top) * 2 / 5);
    HWND hwnd = CreateWindow(kGroupClass, group.name.c_str(),
                             WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                 WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_VISIBLE,
                             x, y, w, h, App().frame, static_cast<HMENU>(1000 + index),
                             App().instance, nullptr);
    if (!hwnd) return 0;
    // Makes the window's entry in the map; before this groupOf finds no group for it.
    GroupView& view = views()[hwnd];
    view.group = group.name;
    view.selected = group.items.empty() ? -1 : 0; // as a group opens: on its first item
    reloadIcons(view, group);
    return hwnd;
}

// ---- 3. Frame ----------------------------------------------------------------------------

HWND activeGroupWindow() {
    // The focus may be on a window that is not a group's, or nowhere, so it counts only when it
    // has a view. GetWindow then goes through the frame's children from the top down; 0 when there
    // is no group window.
    HWND focus = GetFocus();
    if (views().count(focus)) return focus;
    // The top group window otherwise.
    for (HWND child = GetWindow(App().frame, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (views().count(child)) return child;
    return 0;
}

BOOL CALLBACK runDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            char command[256] = {};
            // Read while the dialog still exists; the buffer holds at most 255 characters and the
            // closing NUL.
            GetDlgItemText(dlg, IDC_RUN_COMMAND, command, sizeof command);
            EndDialog(dlg, IDOK);
            if (*command) {
                // An item made up for this one start: its working directory is empty, so the
                // current directory is used, and it opens in a normal window. An empty command
                // just closes the dialog.
                ProgramItem item;
                item.command = command;
                startItem(App().frame, item);
            }
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void deleteSelected(HWND frame) {
    HWND hwnd = activeGroupWindow();
    ProgramGroup* g = hwnd ? groupOf(hwnd) : nullptr;
    if (!g) return;
    int i = views()[hwnd].selected;
    // Names are copied before the question is asked: the message box runs a message loop of its
    // own, in which the groups may change, so g is not used after it.
    std::string groupName = g->name;
    if (i >= 0 && i < static_cast<int>(g->items.size())) {
        std::string name = g->items[static_cast<std::size_t>(i)].name;
        std::string text = "Are you sure you want to delete the item '" + name + "'?";
        if (MessageBox(frame, text.c_str(), "Delete", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        // Deletes by the same execute strings a DDE client sends. ShowGroup comes first to name
        // the group DeleteItem works on: [ShowGroup("Games",1)][DeleteItem("Chess")].
        App().commands->execute("[ShowGroup(\"" + groupName + "\",1)][DeleteItem(\"" + name +
                                "\")]");
    } else {
        std::string text = "Are you sure you want to delete the group '" + groupName + "'?";
        if (MessageBox(frame, text.c_str(), "Delete", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        // With no item selected, as in an empty group, Delete means the group itself.
        App().commands->execute("[DeleteGroup(\"" + groupName + "\")]");
    }
    refreshGroupWindows();
}

void savePlacement(HWND frame) {
    RECT r;
    GetWindowRect(frame, &r);
    // Left, top, right and bottom separated by blanks, such as "40 30 600 430"; createProgmanFrame
    // reads this form back.
    App().store.windowPlacement = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                                  std::to_string(r.right) + " " + std::to_string(r.bottom);
    App().store.saveIndex();
}

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        switch (wParam) {
        case IDM_OPEN:
            if (HWND g = activeGroupWindow()) startSelected(g);
            return 0;
        case IDM_DELETE:
            deleteSelected(hwnd);
            return 0;
        case IDM_RUN:
            DialogBox(App().instance, MAKEINTRESOURCE(IDD_RUN), hwnd, runDialogProc);
            return 0;
        case IDM_EXIT:
            DestroyWindow(hwnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        // The frame's class has no background brush, so the workspace colour is filled in here;
        // returning 1 says that the erasing is done.
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
        FillRect(reinterpret_cast<HDC>(wParam), &rc, b);
        DeleteObject(b);
        return 1;
    }
    case WM_DESTROY:
        // The window still has its rectangle during WM_DESTROY, so the placement is saved now.
        // Exit from the menu, closing and ExitProgman all pass through here, and the quit message
        // then ends WinMain's loop.
        savePlacement(hwnd);
        PostQuitMessage(0);
        return 0;
    case kItemRefusedMessage:
        // Several of these messages may be waiting; one that finds no name left shows nothing.
        if (auto name = App().commands ? App().commands->takeRefusedForHandles() : std::nullopt) {
            std::string text = "Program Manager is out of system resources; the item '" + *name +
                               "' was not added. Delete some items or close some programs, "
                               "then try again.";
            MessageBox(hwnd, text.c_str(), "Program Manager", MB_OK | MB_ICONSTOP);
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

bool registerProgmanClasses(HINSTANCE instance) {
    WNDCLASS frame{};
    frame.lpfnWndProc = frameProc;
    frame.hInstance = instance;
    // A module without this icon is no failure; the class then just has none.
    if (auto icon = moduleIcon(instance, "PROGMAN")) frame.hIcon = createIconFromImage(*icon);
    frame.hCursor = LoadCursor(0, IDC_ARROW);
    frame.lpszMenuName = "PROGMAN";
    frame.lpszClassName = kFrameClass;
    WNDCLASS group{};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all. The redraw styles repaint the
    // whole window on resizing, since a new width can change the number of columns and move the
    // items.
    group.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    group.lpfnWndProc = groupProc;
    group.hInstance = instance;
    group.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour is given as a class brush by its index plus one.
    group.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    group.lpszClassName = kGroupClass;
    return RegisterClass(&frame) && RegisterClass(&group);
}

HWND createProgmanFrame(int cmdShow) {
    int x = 40, y = 30, w = 560, h = 400;
    int l, t, r, b;
    // A saved placement counts only when all four numbers are there and the size is at least 100
    // by 80 and at most 4096 each way; otherwise the default stays. "40 30 600 430" gives 560 by
    // 400 at (40, 30).
    if (std::sscanf(App().store.windowPlacement.c_str(), "%d %d %d %d", &l, &t, &r, &b) == 4 &&
        r - l >= 100 && b - t >= 80 && r - l <= 4096 && b - t <= 4096) {
        x = l, y = t, w = r - l, h = b - t;
    }
    HWND hwnd = CreateWindow(kFrameClass, "Program Manager", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             x, y, w, h, 0, 0, App().instance, nullptr);
    if (!hwnd) return 0;
    // Must be set before the refresh, which returns at once without a frame and makes the group
    // windows as children of it.
    App().frame = hwnd;
    refreshGroupWindows();
    // A show command of 0 would hide the window, so it becomes the normal one.
    ShowWindow(hwnd, cmdShow ? cmdShow : SW_SHOWNORMAL);
    // The top group window has the keyboard, as when the user last left it.
    if (HWND top = activeGroupWindow()) SetFocus(top);
    UpdateWindow(hwnd);
    return hwnd;
}

// Brings the windows in step in a fixed order: close those of groups that are gone, make or update
// the rest, then carry out a ShowGroup request. That request comes last so that it also finds the
// window of a group made by the same commands. Does nothing before the frame exists or after it is
// destroyed.
void refreshGroupWindows() {
    ProgmanApp& app = App();
    if (!app.frame || !IsWindow(app.frame)) return;
    // Windows of groups that are gone.
    std::vector<HWND> gone;
    for (auto& [hwnd, view] : views())
        if (!app.store.find(view.group)) gone.push_back(hwnd);
    // A second pass, because WM_DESTROY erases the window's entry from the map the loop above
    // walks through.
    for (HWND hwnd : gone)
        DestroyWindow(hwnd);
    // New groups get a window; the others their current items.
    int index = 0;
    for (const ProgramGroup& g : app.store.groups()) {
        HWND found = 0;
        // Names are compared without regard to case, so a group whose name differs from its view
        // only in case keeps its window.
        for (auto& [hwnd, view] : views())
            if (::strcasecmp(view.group.c_str(), g.name.c_str()) == 0) found = hwnd;
        if (!found)
            found = createGroupWindow(g, index);
        else
            reloadIcons(views()[found], g);
        // Repainted even when the icons were kept: names and positions are not part of iconSource
        // and may have changed.
        if (found) InvalidateRect(found, nullptr, TRUE);
        ++index;
    }
    if (app.commands && app.commands->refusedForHandles())
        PostMessage(app.frame, kItemRefusedMessage, 0, 0);
    if (auto show = app.commands ? app.commands->takeShowRequest() : std::nullopt) {
        for (auto& [hwnd, view] : views())
            if (::strcasecmp(view.group.c_str(), show->first.c_str()) == 0) {
                BringWindowToTop(hwnd);
                // A show value of 0 raises the window but leaves the keyboard where it is.
                if (show->second != 0) SetFocus(hwnd);
            }
    }
}

void startItem(HWND owner, const ProgramItem& item) {
    UINT result = startCommand(item.command, item.workingDir,
                               item.minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    // WinExec's results up to 31 are error codes, such as 2 for a file not found; they go into the
    // text of the box.
    if (result > 31) return;
    std::string text = startFailureText(item.command, result);
    MessageBox(owner, text.c_str(), "Program Manager", MB_OK | MB_ICONSTOP);
}

} // namespace w16::progman
