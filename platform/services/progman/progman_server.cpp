// Program Manager's DDE side: the service and topic "PROGMAN", its execute strings and the
// "Groups" request.
#include "kernel/instance.h"
#include "services/progman/progman_app.h"
#include <w16/user.h>

#include <strings.h>

namespace w16::progman {

namespace {

std::string queryString(HSZ hsz) {
    char text[256] = {};
    DdeQueryString(App().ddeInstance, hsz, text, sizeof text, CP_WINANSI);
    return text;
}

// Each name gets its own CR LF, the last one too, and the size counts the closing NUL: groups
// "Main" and "Games" make "Main\r\nGames\r\n", 13 characters, sent as 14 bytes. Without groups the
// answer is the NUL alone.
HDDEDATA groupList() {
    std::string text;
    for (const ProgramGroup& g : App().store.groups())
        text += g.name + "\r\n";
    return DdeCreateDataHandle(App().ddeInstance, reinterpret_cast<LPBYTE>(text.data()),
                               static_cast<DWORD>(text.size() + 1), 0, 0, CF_TEXT, 0);
}

HDDEDATA CALLBACK progmanCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, DWORD,
                                  DWORD) {
    ProgmanApp& app = App();
    switch (type) {
    case XTYP_CONNECT:
        // In a connect hsz1 is the topic; case does not matter.
        return ::strcasecmp(queryString(hsz1).c_str(), "PROGMAN") == 0;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        LPBYTE bytes = DdeAccessData(data, &size);
        if (!bytes) return DDE_FNOTPROCESSED;
        // Copied with its size before the unaccess, as the pointer holds only until then.
        std::string text(reinterpret_cast<const char*>(bytes), size);
        DdeUnaccessData(data);
        bool done = app.commands->execute(text);
        // Runs whether or not execute succeeded, and before the answer, so the client finds the
        // windows already in step.
        refreshGroupWindows();
        // The message loop ends the program once the answer went out; this wakes it for it.
        if (app.commands->exitRequested()) PostMessage(app.frame, WM_NULL, 0, 0);
        return done ? DDE_FACK : DDE_FNOTPROCESSED;
    }
    case XTYP_REQUEST:
        if (::strcasecmp(queryString(hsz2).c_str(), "Groups") == 0) return groupList();
        return 0;
    default:
        return 0;
    }
}

} // namespace

ProgmanApp& App() {
    return Instance::the<ProgmanApp>();
}

static HDDEDATA CALLBACK probeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// False also when DDE cannot start; WinMain then goes on and startProgmanServer decides.
bool progmanAnswers() {
    DWORD inst = 0;
    if (DdeInitialize(&inst, probeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
    HSZ name = DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
    HCONV conv = DdeConnect(inst, name, name, nullptr);
    // Ends the conversation and releases the string handle as well; conv is only compared with 0
    // afterwards.
    DdeUninitialize(inst);
    return conv != 0;
}

bool startProgmanServer() {
    ProgmanApp& app = App();
    if (DdeInitialize(&app.ddeInstance, progmanCallback, APPCLASS_STANDARD | CBF_FAIL_POKES, 0) !=
        DMLERR_NO_ERROR)
        return false;
    HSZ name = DdeCreateStringHandle(app.ddeInstance, "PROGMAN", CP_WINANSI);
    bool ok = DdeNameService(app.ddeInstance, name, 0, DNS_REGISTER) != 0;
    DdeFreeStringHandle(app.ddeInstance, name);
    if (!ok) {
        DdeUninitialize(app.ddeInstance);
        // Back to 0, so that no ended instance stays in the program's state.
        app.ddeInstance = 0;
    }
    return ok;
}

} // namespace w16::progman
