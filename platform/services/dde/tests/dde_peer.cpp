// The other process of the conversation tests.
//
//   dde_peer serve SERVICE [quiet] registers SERVICE, prints "ready", then answers: an
//                                  execute is printed as "exec <text>" and acknowledged,
//                                  except "[fail]" (not processed), "[busy]", "[hang N]"
//                                  (answers after N ms) and "[quit]" (answers, then ends).
//                                  A request for item "echo" answers "echo:<topic>".
//   dde_peer execute SERVICE TEXT TIMEOUT
//                                  connects and runs one execute; prints "ok", "nack" or
//                                  "error <hex>".
//   dde_peer raw-connect PATH UID  as user UID, connects to the socket at PATH, says hello
//                                  and prints "answered" or "closed".
// It never runs longer than 30 seconds.
#include "services/dde/frame.h"
#include "services/dde/transport.h"
#include <w16/ddeml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

DWORD g_inst = 0; // the callback has no context argument
bool g_quit = false;
bool g_quiet = false; // "serve SERVICE quiet": no output per execute (benchmarks)

HDDEDATA CALLBACK serverCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ, HDDEDATA data, DWORD,
                                 DWORD) {
    switch (type) {
    case XTYP_CONNECT:
        return TRUE;
    case XTYP_EXECUTE: {
        char text[1024] = {};
        DdeGetData(data, reinterpret_cast<LPBYTE>(text), sizeof text - 1, 0);
        if (!g_quiet) {
            std::printf("exec %s\n", text);
            std::fflush(stdout);
        }
        if (std::strcmp(text, "[fail]") == 0) return DDE_FNOTPROCESSED;
        if (std::strcmp(text, "[busy]") == 0) return DDE_FBUSY;
        if (std::strncmp(text, "[hang ", 6) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(text + 6)));
        if (std::strcmp(text, "[quit]") == 0) g_quit = true;
        return DDE_FACK;
    }
    case XTYP_REQUEST: {
        char topic[256] = {};
        DdeQueryString(g_inst, hsz1, topic, sizeof topic, CP_WINANSI);
        std::string answer = std::string("echo:") + topic;
        return DdeCreateDataHandle(g_inst, reinterpret_cast<LPBYTE>(answer.data()),
                                   static_cast<DWORD>(answer.size() + 1), 0, 0, 1, 0);
    }
    case XTYP_DISCONNECT:
        std::printf("disconnect\n");
        std::fflush(stdout);
        return 0;
    default:
        return 0;
    }
}

HDDEDATA CALLBACK clientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

int serve(const char* service) {
    if (DdeInitialize(&g_inst, serverCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 2;
    HSZ name = DdeCreateStringHandle(g_inst, service, CP_WINANSI);
    if (!DdeNameService(g_inst, name, 0, DNS_REGISTER)) {
        std::printf("register failed %x\n", DdeGetLastError(g_inst));
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!g_quit && std::chrono::steady_clock::now() < end)
        DdeServe(g_inst, 50);
    DdeUninitialize(g_inst);
    return 0;
}

int execute(const char* service, const char* text, DWORD timeout) {
    DWORD inst = 0;
    if (DdeInitialize(&inst, clientCallback, CBF_FAIL_ALLSVRXACTIONS, 0) != DMLERR_NO_ERROR)
        return 2;
    HSZ name = DdeCreateStringHandle(inst, service, CP_WINANSI);
    HCONV conv = DdeConnect(inst, name, name, nullptr);
    DdeFreeStringHandle(inst, name);
    if (!conv) {
        std::printf("error %x\n", DdeGetLastError(inst));
        return 0;
    }
    DWORD result = 0;
    HDDEDATA r = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(text)),
                                      static_cast<DWORD>(std::strlen(text) + 1), conv, 0, 0,
                                      XTYP_EXECUTE, timeout, &result);
    UINT error = DdeGetLastError(inst);
    if (r)
        std::printf("ok\n");
    else if (error == DMLERR_NOTPROCESSED)
        std::printf("nack\n");
    else
        std::printf("error %x\n", error);
    DdeDisconnect(conv);
    DdeUninitialize(inst);
    return 0;
}

int rawConnect(const char* path, uid_t uid) {
    if (::setuid(uid) != 0) {
        std::printf("setuid failed\n");
        return 2;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::printf("connect failed\n");
        return 0;
    }
    w16::dde::Frame hello;
    hello.type = w16::dde::FrameType::Connect;
    hello.topic = "PEERTEST";
    hello.name = "PEERTEST";
    auto bytes = w16::dde::encodeFrame(hello);
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    pollfd p{fd, POLLIN, 0};
    std::uint8_t buffer[64];
    bool answered = ::poll(&p, 1, 5000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0;
    std::printf(answered ? "answered\n" : "closed\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    alarm(30);
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "quiet") == 0))) {
        g_quiet = argc == 4;
        return serve(argv[2]);
    }
    if (mode == "execute" && argc == 5)
        return execute(argv[2], argv[3], static_cast<DWORD>(std::atol(argv[4])));
    if (mode == "raw-connect" && argc == 4)
        return rawConnect(argv[2], static_cast<uid_t>(std::atol(argv[3])));
    std::fprintf(stderr, "usage: dde_peer serve|execute|raw-connect ...\n");
    return 1;
}
