// The help viewer's window: a button bar (Contents, Search, Back, History), the topic view
// with its scroll bar, and the File and Help menus. One viewer per program run.
#pragma once

#include "services/help/viewer_request.h"

#include <w16/user.h>

namespace w16::help {

// Control and command ids of the viewer.
enum : WORD {
    IDM_OPEN = 101,
    IDM_PRINT = 102,
    IDM_EXIT = 103,
    IDM_HELPONHELP = 110,
    IDB_CONTENTS = 201,
    IDB_SEARCH = 202,
    IDB_BACK = 203,
    IDB_HISTORY = 204,
    IDC_TOPICVIEW = 300,
};

constexpr const char* kViewerClass = "MS_WINHELP";
constexpr const char* kTopicViewClass = "WinHelpTopic";

// Opens the file (a DOS path) and shows the request's topic. A file that cannot be opened
// is reported in a message box naming it; then 0 is returned and nothing stays open.
HWND createHelpViewer(HINSTANCE instance, const ViewerCommandLine& line, int cmdShow);

// Carries out a request on the open viewer (Quit closes it). FALSE when none is open.
BOOL applyViewerRequest(const ViewerRequest& request);

// The DOS path of the file shown, for the DDE service name.
std::string viewerFilePath();
// What is shown: "topic", "missing", "search" or "history", the context and the title,
// separated by tabs; empty when no viewer is open.
std::string viewerShownTopic();

} // namespace w16::help
