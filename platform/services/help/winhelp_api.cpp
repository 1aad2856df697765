// WinHelp: hands a request to the viewer already showing the file, over DDE, or starts a
// viewer on it with WinExec.
#include "kernel/dos_paths.h"
#include "kernel/windows_directory.h"
#include "services/help/viewer_request.h"

#include <w16/ddeml.h>
#include <w16/kernel.h>
#include <w16/user.h>
#include <w16/winhelp.h>

#include <optional>

namespace w16::help {

namespace {

HDDEDATA CALLBACK ignoreAll(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

constexpr DWORD kViewerTimeoutMs = 5000;

std::optional<ViewerRequest> requestFor(UINT command, DWORD data) {
    using K = ViewerRequest::Kind;
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        return ViewerRequest{K::Context, data};
    case HELP_QUIT:
        return ViewerRequest{K::Quit, 0};
    case HELP_INDEX:
        return ViewerRequest{K::Contents, 0};
    case HELP_HELPONHELP:
        return ViewerRequest{K::HelpOnHelp, 0};
    case HELP_FORCEFILE:
        return ViewerRequest{K::Show, 0};
    case HELP_KEY:
    case HELP_PARTIALKEY:
        return ViewerRequest{K::Search, 0};
    default:
        return std::nullopt;
    }
}

// A bare name is the calling program's own file; other paths are as the program gave them.
std::string helpFilePath(const std::string& file) {
    if (file.find_first_of("\\/:") == std::string::npos)
        return hostToDosPath(runningProgramDirectory()) + "\\" + file;
    return file;
}

// RAII for a client-only DDE instance.
class DdeClient {
  public:
    DdeClient() {
        if (DdeInitialize(&m_id, ignoreAll, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) m_id = 0;
    }
    ~DdeClient() {
        if (m_id) DdeUninitialize(m_id);
    }
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    // True when a viewer of the service took the request.
    bool send(const std::string& service, const std::string& text) {
        if (!m_id) return false;
        HSZ hService = DdeCreateStringHandle(m_id, service.c_str(), CP_WINANSI);
        HSZ hTopic = DdeCreateStringHandle(m_id, kViewerTopic, CP_WINANSI);
        bool done = false;
        if (HCONV conv = hService && hTopic ? DdeConnect(m_id, hService, hTopic, nullptr) : 0) {
            std::string bytes = text;
            DWORD result = 0;
            done = DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()),
                                        static_cast<DWORD>(bytes.size() + 1), conv, 0, 0,
                                        XTYP_EXECUTE, kViewerTimeoutMs, &result) != 0;
            DdeDisconnect(conv);
        }
        if (hService) DdeFreeStringHandle(m_id, hService);
        if (hTopic) DdeFreeStringHandle(m_id, hTopic);
        return done;
    }

  private:
    DWORD m_id = 0;
};

std::string quoted(const std::string& word) {
    return "\"" + word + "\"";
}

bool startViewer(const ViewerRequest& request, const std::string& path) {
    std::string line = "winhelp";
    for (const std::string& arg : viewerArguments(request))
        line.append(" ").append(arg);
    line.append(" ").append(quoted(path));
    return WinExec(line.c_str(), SW_SHOWNORMAL) > 31;
}

} // namespace

} // namespace w16::help

BOOL WinHelp(HWND, LPCSTR lpHelpFile, UINT wCommand, DWORD dwData) {
    using namespace w16::help;
    if (wCommand == HELP_SETINDEX) return TRUE; // the file's own contents topic is kept
    std::optional<ViewerRequest> request = requestFor(wCommand, dwData);
    if (!request) return FALSE;
    bool quitting = request->kind == ViewerRequest::Kind::Quit;
    if (!lpHelpFile || !*lpHelpFile) return quitting ? TRUE : FALSE;
    std::string path = helpFilePath(lpHelpFile);
    if (DdeClient().send(viewerServiceName(path), formatViewerRequest(*request))) return TRUE;
    if (quitting) return TRUE; // no viewer shows the file: nothing to close
    return startViewer(*request, path) ? TRUE : FALSE;
}
