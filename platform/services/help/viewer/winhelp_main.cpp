// The help viewer program: `winhelp [-c N | -k | -h] [FILE]`. It serves DDE under the
// service name of its file, so that WinHelp hands later requests for the same file to it;
// the request item "Topic" tells what it shows.
#include "kernel/command_line.h"
#include "kernel/instance.h"
#include "services/help/viewer/help_viewer.h"

#include <w16/ddeml.h>
#include <w16/modules.h>
#include <w16/user.h>

#include <strings.h>

using namespace w16::help;

namespace {

struct Server {
    DWORD id = 0;
    HSZ service = 0;
    std::string servedPath;
    ~Server() {
        if (id) DdeUninitialize(id);
    }
};

Server& theServer() {
    return w16::Instance::the<Server>();
}

std::string queryString(HSZ hsz) {
    char text[256] = {};
    DdeQueryString(theServer().id, hsz, text, sizeof text, CP_WINANSI);
    return text;
}

// The answer to the request item "Topic": what the viewer shows, as "KIND\tCONTEXT\tTITLE".
HDDEDATA shownTopic() {
    std::string text = viewerShownTopic();
    return DdeCreateDataHandle(theServer().id, reinterpret_cast<LPBYTE>(text.data()),
                               static_cast<DWORD>(text.size() + 1), 0, 0, CF_TEXT, 0);
}

HDDEDATA CALLBACK serverCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, DWORD,
                                 DWORD) {
    switch (type) {
    case XTYP_REQUEST:
        return ::strcasecmp(queryString(hsz2).c_str(), "Topic") == 0 ? shownTopic() : 0;
    case XTYP_CONNECT:
        return ::strcasecmp(queryString(hsz1).c_str(), kViewerTopic) == 0;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        LPBYTE bytes = DdeAccessData(data, &size);
        if (!bytes) return DDE_FNOTPROCESSED;
        std::string text(reinterpret_cast<const char*>(bytes), size);
        DdeUnaccessData(data);
        auto request = parseViewerRequest(text);
        return request && applyViewerRequest(*request) ? DDE_FACK : DDE_FNOTPROCESSED;
    }
    default:
        return 0;
    }
}

// Serves under the name of the file shown; File > Open changes it.
void serveFile(const std::string& dosPath) {
    Server& s = theServer();
    if (!s.id || dosPath == s.servedPath) return;
    if (s.service) {
        DdeNameService(s.id, s.service, 0, DNS_UNREGISTER);
        DdeFreeStringHandle(s.id, s.service);
        s.service = 0;
    }
    s.servedPath = dosPath;
    if (dosPath.empty()) return;
    s.service = DdeCreateStringHandle(s.id, viewerServiceName(dosPath).c_str(), CP_WINANSI);
    if (s.service) DdeNameService(s.id, s.service, 0, DNS_REGISTER);
}

} // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    ViewerCommandLine line =
        parseViewerCommandLine(w16::splitCommandLine(lpCmdLine ? lpCmdLine : ""));
    if (!createHelpViewer(hInstance, line, nCmdShow)) return 1;
    Server& server = theServer();
    if (DdeInitialize(&server.id, serverCallback, APPCLASS_STANDARD | CBF_FAIL_POKES, 0) !=
        DMLERR_NO_ERROR)
        server.id = 0;
    MSG msg;
    for (;;) {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        serveFile(viewerFilePath());
        // The wait answers the service's clients too, and sleeps until one writes.
        WaitMessage();
    }
}
