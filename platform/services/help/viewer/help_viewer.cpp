// The viewer's frame: loading the file, navigation, the button bar and the menus.
#include "services/help/viewer/help_viewer.h"

#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/instance.h"
#include "services/help/viewer/topic_print.h"
#include "services/help/viewer/topic_view.h"
#include "services/help/viewer/viewer_state.h"

#include <w16/automation.h>
#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/gdi.h>
#include <w16/menus.h>
#include <w16/styles.h>

namespace w16::help {

namespace {

constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 74;
constexpr int kButtonHeight = 22;

struct ButtonDef {
    WORD id;
    const char* text;
};
constexpr ButtonDef kButtons[] = {{IDB_CONTENTS, "&Contents"},
                                  {IDB_SEARCH, "&Search"},
                                  {IDB_BACK, "&Back"},
                                  {IDB_HISTORY, "His&tory"}};

// Cuts after the last backslash, slash or colon, so both "C:\HELP\APP.HLP" and "C:APP.HLP" give
// "APP.HLP". A path with none of these comes back whole.
std::string baseName(const std::string& dosPath) {
    std::size_t slash = dosPath.find_last_of("\\/:");
    return slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
}

// Needs the navigator already in its new state, since the caption and the Back button are both
// read from it. A loaded file without a title is captioned by its name, as in "Help - APP.HLP".
void updateFrame(ViewerState& s) {
    std::string caption = s.nav.current().ownHelp ? ownHelpFile().title
                          : !s.file.title.empty() ? s.file.title
                                                  : "Help - " + s.fileName;
    SetWindowText(s.frame, caption.c_str());
    EnableWindow(GetDlgItem(s.frame, IDB_BACK), s.nav.canGoBack());
}

// Callers move the navigator first; this then rebuilds the topic from the page it now holds. The
// scroll position is reset before the view is told, because the new layout clamps and displays
// whatever is in s.scroll.
void show(ViewerState& s) {
    s.shown = pageTopic(s.nav.current(), s.file, s.fileName, s.nav, ownHelpFile());
    s.scroll = 0;
    topicViewChanged(s);
    updateFrame(s);
}

// A file with no contents topic yields context 0, which is then looked up like any other number
// and shown as a missing topic if the file lacks it.
Page contentsOf(const HelpFile& file, bool own) {
    return Page{Page::Kind::Topic, own, file.contentsContext().value_or(0)};
}

// Buttons step by 78 pixels from x = 6, so they start at 6, 84, 162 and 240. The view gets
// everything below the bar; a frame lower than the bar gives it height 0 instead of a negative
// one.
void layOutFrame(ViewerState& s) {
    RECT rc;
    GetClientRect(s.frame, &rc);
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        MoveWindow(GetDlgItem(s.frame, kButtons[i].id),
                   6 + static_cast<int>(i) * (kButtonWidth + 4), 4, kButtonWidth, kButtonHeight,
                   TRUE);
    MoveWindow(s.view, 0, kBarHeight, rc.right,
               std::max(0, static_cast<int>(rc.bottom) - kBarHeight), TRUE);
}

// The popups belong to the bar once appended, and the bar belongs to the window it is given to, so
// destroying the frame frees all of them.
HMENU buildMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, IDM_OPEN, "&Open...");
    AppendMenu(file, MF_STRING, IDM_PRINT, "&Print Topic");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, IDM_EXIT, "E&xit");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, IDM_HELPONHELP, "&How to Use Help");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, help, "&Help");
    return bar;
}

// Nothing in the state changes until the file has been read, so a failed load leaves the open file
// and its page as they were. After a success the caller has to go to a page itself.
bool loadFile(ViewerState& s, const std::string& dosPath) {
    auto host = resolveDosPath(dosPath);
    std::optional<HelpFile> file = host ? loadHelpFile(*host) : std::nullopt;
    if (!file) {
        std::string text = "Cannot open the help file " + dosPath +
                           ".\nCheck that the file exists and that its name is spelt correctly.";
        MessageBox(s.frame, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    s.file = std::move(*file);
    s.dosPath = dosPath;
    s.fileName = upperDos(baseName(dosPath));
    // Pages hold only context numbers, not the file they came from, so the old Back and history
    // entries would resolve to unrelated topics in the new file.
    s.nav = Navigator{};
    return true;
}

// Cancelling the dialog or failing to load returns before the navigator is touched, and the page
// on screen stays.
void openOther(ViewerState& s) {
    char path[260] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = s.frame;
    // Label and pattern alternate, each ended by a zero byte. The literal's own terminator adds
    // the second zero that ends the whole list.
    ofn.lpstrFilter = "Help Files (*.HLP)\0*.hlp\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = "Open";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn)) return;
    if (!loadFile(s, path)) return;
    s.nav.go(contentsOf(s.file, false));
    show(s);
}

// Contents, Search and History stay within the help being read, be it the open file or the
// built-in one. Cases that break have moved the navigator and need the redraw below; cases that
// return have shown their own result or changed nothing.
void command(ViewerState& s, WORD id) {
    // This refers to the navigator's own current page, so its value changes as soon as go or back
    // runs. Each case reads it only to build the argument, before the move.
    const Page& now = s.nav.current();
    const HelpFile& file = now.ownHelp ? ownHelpFile() : s.file;
    switch (id) {
    case IDB_CONTENTS:
        s.nav.go(contentsOf(file, now.ownHelp));
        break;
    case IDB_SEARCH:
        s.nav.go(Page{Page::Kind::Search, now.ownHelp, 0});
        break;
    case IDB_HISTORY:
        s.nav.go(Page{Page::Kind::History, now.ownHelp, 0});
        break;
    case IDB_BACK:
        // Backspace in the topic view sends this command even while the button is disabled, so an
        // empty way back can get here.
        if (!s.nav.back()) return;
        break;
    case IDM_HELPONHELP:
        s.nav.go(contentsOf(ownHelpFile(), true));
        break;
    case IDM_OPEN:
        openOther(s);
        return;
    case IDM_PRINT:
        printTopic(s);
        return;
    case IDM_EXIT:
        DestroyWindow(s.frame);
        return;
    default:
        return;
    }
    show(s);
    SetFocus(s.view);
}

// The lookup uses the same choice of file as pageTopic, so "missing" is reported exactly when the
// "does not exist" page is shown. Search and History are sorted out first, as their context means
// nothing.
const char* pageKind(const ViewerState& s) {
    const Page& p = s.nav.current();
    return p.kind == Page::Kind::Search                            ? "search"
           : p.kind == Page::Kind::History                         ? "history"
           : isMissingTopic(p, p.ownHelp ? ownHelpFile() : s.file) ? "missing"
                                                                   : "topic";
}

void describe(const ViewerState& s, LPAUTOMATIONFIELDS f) {
    const Page& p = s.nav.current();
    const char* kind = pageKind(s);
    AutomationFieldText(f, "helpFile", s.dosPath.c_str());
    AutomationFieldText(f, "page", kind);
    AutomationFieldBool(f, "ownHelp", p.ownHelp);
    AutomationFieldInt(f, "context", static_cast<LONG>(p.context));
    AutomationFieldText(f, "topicTitle", s.shown.title.c_str());
    AutomationFieldBool(f, "canGoBack", s.nav.canGoBack());
    AutomationFieldInt(f, "scroll", s.scroll);
}

// Messages reach the frame while CreateWindow is still running and before the view exists, hence
// the tests of s.view.
LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ViewerState& s = viewer();
    switch (msg) {
    case WM_SIZE:
        if (s.view) layOutFrame(s);
        return 0;
    case WM_COMMAND:
        command(s, static_cast<WORD>(wParam));
        return 0;
    case WM_SETFOCUS:
        // The frame has no use for the keyboard itself; passing the focus on makes the reading
        // keys work after the window is activated.
        if (s.view) SetFocus(s.view);
        return 0;
    case WM_AUTOMATIONDESCRIBE:
        describe(s, reinterpret_cast<LPAUTOMATIONFIELDS>(lParam));
        return 0;
    case WM_DESTROY:
        // The cleared handles are how the request and query functions learn that no viewer is
        // open. The quit message then ends the program's message loop.
        s.frame = 0;
        s.view = 0;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Registering a class name twice in one instance fails, so an existing class counts as success.
// Both classes must be there before createHelpViewer makes its windows.
bool registerClasses(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = frameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // Window classes take a system colour as its index plus one, since 0 would mean no background
    // brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kViewerClass;
    WNDCLASS existing;
    if (!GetClassInfo(instance, kViewerClass, &existing) && !RegisterClass(&wc)) return false;
    return registerTopicViewClass(instance);
}

void bringForward(HWND frame) {
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    BringWindowToTop(frame);
    SetActiveWindow(frame);
}

} // namespace

ViewerState& viewer() {
    return Instance::the<ViewerState>();
}

// Going to the page already shown adds nothing to the way back, but the page is still rebuilt and
// scrolled to its top.
void goToPage(ViewerState& s, const Page& page) {
    s.nav.go(page);
    show(s);
}

std::string viewerFilePath() {
    return viewer().dosPath;
}

// A topic with context 12 and title "Printing" gives "topic", "12" and "Printing" with tabs
// between them.
std::string viewerShownTopic() {
    const ViewerState& s = viewer();
    if (!s.frame) return "";
    return std::string(pageKind(s)) + "\t" + std::to_string(s.nav.current().context) + "\t" +
           s.shown.title;
}

// The file is loaded before any window is made, so a bad file leaves only the message box behind.
// Returns 0 too when a viewer is already open.
HWND createHelpViewer(HINSTANCE instance, const ViewerCommandLine& line, int cmdShow) {
    ViewerState& s = viewer();
    if (s.frame || !registerClasses(instance)) return 0;
    s.instance = instance;
    bool own = line.file.empty() || line.request.kind == ViewerRequest::Kind::HelpOnHelp;
    if (!line.file.empty() && !loadFile(s, line.file)) return 0;
    s.frame = CreateWindow(kViewerClass, "Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60, 40, 560,
                           520, 0, buildMenu(), instance, nullptr);
    if (!s.frame) return 0;
    for (const ButtonDef& b : kButtons)
        CreateWindow("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, kButtonWidth,
                     kButtonHeight, s.frame, static_cast<HMENU>(b.id), instance, nullptr);
    s.view = createTopicView(s, instance);
    // Any size message sent while the frame was being created found no view and laid out nothing,
    // so the first layout is done by hand.
    layOutFrame(s);
    // Without a file the built-in help is shown whatever the request says, because a context or
    // keyword page would be looked up in an empty file.
    if (own)
        s.nav.go(contentsOf(ownHelpFile(), true));
    else
        applyViewerRequest(line.request);
    show(s);
    ShowWindow(s.frame, cmdShow);
    UpdateWindow(s.frame);
    SetFocus(s.view);
    return s.frame;
}

// Requests other than HelpOnHelp go to the open file, even if the built-in help is on screen at
// the moment.
BOOL applyViewerRequest(const ViewerRequest& request) {
    ViewerState& s = viewer();
    if (!s.frame) return FALSE;
    using K = ViewerRequest::Kind;
    switch (request.kind) {
    case K::Quit:
        // The frame's WM_DESTROY clears s.frame during this call, so the function returns at once
        // and does not reach the code that raises the window.
        DestroyWindow(s.frame);
        return TRUE;
    case K::Context:
        s.nav.go(Page{Page::Kind::Topic, false, request.context});
        break;
    case K::Contents:
        s.nav.go(contentsOf(s.file, false));
        break;
    case K::Search:
        s.nav.go(Page{Page::Kind::Search, false, 0});
        break;
    case K::HelpOnHelp:
        s.nav.go(contentsOf(ownHelpFile(), true));
        break;
    case K::Show:
        // Show only raises the window when something has been read already. With an empty history
        // and no way back there is no topic to keep, so the contents page is opened.
        if (!s.nav.history().empty() || s.nav.canGoBack()) break;
        s.nav.go(contentsOf(s.file, false));
        break;
    }
    if (s.view) show(s);
    bringForward(s.frame);
    return TRUE;
}

} // namespace w16::help
