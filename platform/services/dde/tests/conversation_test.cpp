// Conversations between real processes (the peer is tests/dde_peer) and within one.
#include "dde_env.h"
#include "services/dde/frame.h"
#include "services/dde/transport.h"
#include <w16/ddeml.h>
#include <w16testing/harness.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>

using namespace std::chrono_literals;
using w16testing::ChildProcess;
using w16testing::DdeEnvironment;

namespace {

// Answers 0 to everything; the tests using it judge by what the client calls return.
HDDEDATA CALLBACK quietClient(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// A client instance connected to one service, as the installer uses it.
struct Client {
    DWORD inst = 0;
    HCONV conv = 0;
    // The service name doubles as the topic. A failed connect leaves conv at 0 without failing the
    // test, since some tests expect just that.
    explicit Client(const char* service) {
        EXPECT_EQ(DdeInitialize(&inst, quietClient, CBF_FAIL_ALLSVRXACTIONS, 0), DMLERR_NO_ERROR);
        HSZ name = DdeCreateStringHandle(inst, service, CP_WINANSI);
        conv = DdeConnect(inst, name, name, nullptr);
        DdeFreeStringHandle(inst, name);
    }
    ~Client() { DdeUninitialize(inst); }
    // Runs an execute with the text in a data handle, as the installer does.
    HDDEDATA execute(const std::string& text, DWORD timeout = 2000) {
        // The extra byte sends the terminating zero along, which recordingServer takes off again.
        HDDEDATA data = DdeCreateDataHandle(inst, (LPBYTE)text.c_str(),
                                            static_cast<DWORD>(text.size() + 1), 0, 0, 0, 0);
        // A length of 0xFFFFFFFF says that the first argument is a data handle and not a pointer
        // to bytes, hence the cast through an integer.
        return DdeClientTransaction((LPBYTE)(std::uintptr_t)data, 0xFFFFFFFF, conv, 0, 0,
                                    XTYP_EXECUTE, timeout, nullptr);
    }
};

// A service in a process of its own. The constructor waits for the child's "ready", so a Client
// made after it does not race the child's start.
struct PeerServer {
    ChildProcess process;
    explicit PeerServer(const char* service) : process(W16_DDE_PEER, {"serve", service}) {
        EXPECT_EQ(process.readLine(5s), "ready");
    }
    std::optional<std::string> line() { return process.readLine(5s); }
};

} // namespace

TEST(Conversation, AnExecuteReachesTheServerProcessAndIsAcknowledged) {
    DdeEnvironment env;
    PeerServer server("PEER");
    Client client("PEER");
    ASSERT_TRUE(client.conv);
    EXPECT_EQ(client.execute("[CreateGroup(Quorvane, qvn)]"), static_cast<HDDEDATA>(TRUE));
    EXPECT_EQ(server.line(), "exec [CreateGroup(Quorvane, qvn)]");
    // The same with the bytes passed directly.
    const char text[] = "[ShowGroup(Quorvane, 1)]";
    DWORD result = 0;
    // sizeof counts the terminating zero, so the server gets the same form of text as from
    // Client::execute.
    EXPECT_TRUE(DdeClientTransaction((LPBYTE)text, sizeof text, client.conv, 0, 0, XTYP_EXECUTE,
                                     2000, &result));
    EXPECT_EQ(result & DDE_FACK, DDE_FACK);
    EXPECT_EQ(server.line(), std::string("exec ") + text);
}

TEST(Conversation, ARequestBringsTheServersData) {
    DdeEnvironment env;
    PeerServer server("PEER");
    Client client("PEER");
    HSZ item = DdeCreateStringHandle(client.inst, "echo", CP_WINANSI);
    HDDEDATA data =
        DdeClientTransaction(nullptr, 0, client.conv, item, CF_TEXT, XTYP_REQUEST, 2000, nullptr);
    ASSERT_TRUE(data);
    char text[64] = {};
    // Nine characters of "echo:PEER" and the terminating zero make ten.
    EXPECT_EQ(DdeGetData(data, (LPBYTE)text, sizeof text, 0), 10u);
    EXPECT_STREQ(text, "echo:PEER");
    EXPECT_TRUE(DdeFreeDataHandle(data));
    // The first free ended the handle, so a second one has to fail.
    EXPECT_FALSE(DdeFreeDataHandle(data));
}

struct Refusal {
    const char* command;
    UINT error;
};

// Runs one exchange per refusing command. The transaction returns 0 in each case, so only the
// error code tells the answers apart.
class ConversationRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConversationRefusal, FailsWithTheServersAnswer) {
    DdeEnvironment env;
    PeerServer server("PEER");
    Client client("PEER");
    EXPECT_EQ(client.execute(GetParam().command), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), GetParam().error);
    EXPECT_EQ(DdeGetLastError(client.inst), DMLERR_NO_ERROR); // reading clears it
    // The conversation goes on.
    EXPECT_TRUE(client.execute("[next]"));
}

INSTANTIATE_TEST_SUITE_P(Answers, ConversationRefusal,
                         ::testing::Values(Refusal{"[fail]", DMLERR_NOTPROCESSED},
                                           Refusal{"[busy]", DMLERR_BUSY}));

TEST(Conversation, AServerThatHangsCostsOnlyTheTimeOut) {
    DdeEnvironment env;
    PeerServer server("PEER");
    Client client("PEER");
    auto start = std::chrono::steady_clock::now();
    // The limit of 200 ms lies far below the 3000 ms hang, and the 2500 ms bound lies between
    // them, so passing it shows that the client gave up by itself. The second execute gets 5000 ms
    // because it must first outlast the rest of the hang.
    EXPECT_EQ(client.execute("[hang 3000]", 200), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms); // it did not wait for the answer
    EXPECT_EQ(DdeGetLastError(client.inst), DMLERR_EXECACKTIMEOUT);
    // The late answer of the first transaction is not taken for the second's.
    EXPECT_TRUE(client.execute("[after]", 5000));
    // A time-out does not take the command back: the peer still reports both, in the order sent.
    EXPECT_EQ(server.line(), "exec [hang 3000]");
    EXPECT_EQ(server.line(), "exec [after]");
}

TEST(Conversation, NobodyServingMeansNoConversation) {
    DdeEnvironment env;
    Client client("NOBODY");
    EXPECT_EQ(client.conv, 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), DMLERR_NO_CONV_ESTABLISHED);
    // With conv at 0 the transaction has to fail by its return value.
    EXPECT_EQ(client.execute("[x]"), 0u);
}

TEST(Conversation, ADeadServerIsReported) {
    DdeEnvironment env;
    auto server = std::make_unique<PeerServer>("PEER");
    Client client("PEER");
    ASSERT_TRUE(client.execute("[quit]"));
    // The exit is awaited so that the next execute meets a process that is surely gone, not one
    // still shutting down.
    ASSERT_EQ(server->process.wait(5s), 0);
    EXPECT_EQ(client.execute("[x]"), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), DMLERR_SERVER_DIED);
}

TEST(Conversation, TwoServersCannotShareAName) {
    DdeEnvironment env;
    PeerServer first("PEER");
    // A bare ChildProcess, because PeerServer's constructor expects "ready" and would fail the
    // test before the refusal is read.
    ChildProcess second(W16_DDE_PEER, {"serve", "PEER"});
    EXPECT_EQ(second.readLine(5s), "register failed 4004");
}

// ---- a server in this process ----------------------------------------------------------

namespace {

// What recordingServer saw, with the server's instance id, which the callback needs to look up
// strings.
struct Recorder {
    DWORD inst = 0;
    int connects = 0;
    int confirms = 0;
    int disconnects = 0;
    std::vector<std::string> executes;
};

// A DDE callback is handed no pointer of the program's own, so the record is a static that both
// the callback and the tests can reach.
Recorder& recorder() {
    static Recorder r;
    return r;
}

HDDEDATA CALLBACK recordingServer(UINT type, UINT, HCONV, HSZ hsz1, HSZ, HDDEDATA data, DWORD,
                                  DWORD) {
    Recorder& r = recorder();
    switch (type) {
    case XTYP_CONNECT: {
        ++r.connects;
        char topic[64] = {};
        DdeQueryString(r.inst, hsz1, topic, sizeof topic, CP_WINANSI);
        // A nonzero result accepts the conversation; only the topic REFUSE is turned down.
        return std::strcmp(topic, "REFUSE") != 0;
    }
    case XTYP_CONNECT_CONFIRM:
        ++r.confirms;
        return 0;
    case XTYP_DISCONNECT:
        ++r.disconnects;
        return 0;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        LPBYTE bytes = DdeAccessData(data, &size);
        // The size includes the terminating zero: "[Reload]" arrives as 9 bytes and is kept as 8.
        // The test for 0 keeps the subtraction from wrapping.
        r.executes.emplace_back(reinterpret_cast<const char*>(bytes), size ? size - 1 : 0);
        DdeUnaccessData(data);
        return DDE_FACK;
    }
    }
    return 0;
}

// A service inside the test process. It writes to the one shared recorder, so only one may live at
// a time.
struct LocalServer {
    explicit LocalServer(const char* service, DWORD flags = APPCLASS_STANDARD) {
        // Must come before DdeInitialize, which stores the new instance id in this same record.
        recorder() = Recorder{};
        EXPECT_EQ(DdeInitialize(&recorder().inst, recordingServer, flags, 0), DMLERR_NO_ERROR);
        HSZ name = DdeCreateStringHandle(recorder().inst, service, CP_WINANSI);
        ok = DdeNameService(recorder().inst, name, 0, DNS_REGISTER) != 0;
        DdeFreeStringHandle(recorder().inst, name);
    }
    ~LocalServer() { DdeUninitialize(recorder().inst); }
    // Whether the name was registered; left to the test to check, since a client-only instance is
    // expected to fail here.
    bool ok = false;
};

// A raw socket to a service, for bytes no well-behaved client would send.
w16::UniqueFd rawSocket(const std::string& path) {
    w16::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    // A connect to a listening local socket succeeds once it is queued, before the server accepts
    // it. That lets a test connect first and serve afterwards on the same thread.
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return {};
    return fd;
}

// Serves in up to 100 rounds of 10 ms, as the server runs only when this thread lets it. The first
// time fd is readable decides: end of stream is true, while a byte or an error is false.
bool closedByPeer(int fd) {
    for (int i = 0; i < 100; ++i) {
        DdeServe(recorder().inst, 10);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char c;
            return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
        }
    }
    return false;
}

} // namespace

TEST(LocalConversation, ClientAndServerInOneProcessTalk) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    ASSERT_TRUE(server.ok);
    Client client("LOCAL");
    ASSERT_TRUE(client.conv);
    // Both ends share this thread and no DdeServe has run yet, so the server has to be served from
    // within the client's own wait, through the hook set by serveWhileWaiting.
    EXPECT_TRUE(client.execute("[Reload]"));
    EXPECT_EQ(recorder().executes, std::vector<std::string>{"[Reload]"});
    EXPECT_EQ(recorder().confirms, 1);
    EXPECT_TRUE(DdeDisconnect(client.conv));
    EXPECT_FALSE(DdeDisconnect(client.conv));
    // The server learns of the disconnect only when it next reads its end and finds the stream
    // closed; without this call the count would still be 0.
    DdeServe(recorder().inst, 50);
    EXPECT_EQ(recorder().disconnects, 1);
}

TEST(LocalConversation, TheCallbackMayRefuseATopic) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    DWORD inst = 0;
    // Set up by hand because Client would use the service name as the topic too.
    DdeInitialize(&inst, quietClient, APPCMD_CLIENTONLY, 0);
    HSZ service = DdeCreateStringHandle(inst, "local", CP_WINANSI); // names ignore case
    HSZ topic = DdeCreateStringHandle(inst, "REFUSE", CP_WINANSI);
    EXPECT_EQ(DdeConnect(inst, service, topic, nullptr), 0u);
    // The callback was asked once and refused, so handleConnect never went on to the confirmation.
    EXPECT_EQ(recorder().connects, 1);
    EXPECT_EQ(recorder().confirms, 0);
    DdeUninitialize(inst);
}

TEST(LocalConversation, FilterFlagsAnswerForTheCallback) {
    DdeEnvironment env;
    // With these flags handleTransaction leaves its prepared DDE_FNOTPROCESSED answer as it is,
    // and handleConnect accepts without confirming. The callback still decides on the connect
    // itself.
    LocalServer server("LOCAL", CBF_FAIL_EXECUTES | CBF_SKIP_CONNECT_CONFIRMS);
    Client client("LOCAL");
    ASSERT_TRUE(client.conv);
    EXPECT_EQ(client.execute("[x]"), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), DMLERR_NOTPROCESSED);
    EXPECT_TRUE(recorder().executes.empty());
    EXPECT_EQ(recorder().confirms, 0);
}

TEST(LocalConversation, AClientOnlyInstanceCannotServe) {
    DdeEnvironment env;
    LocalServer server("LOCAL", APPCMD_CLIENTONLY);
    // DdeInitialize succeeds for such an instance; it is registerService that turns it away,
    // before any socket is made.
    EXPECT_FALSE(server.ok);
    EXPECT_EQ(DdeGetLastError(recorder().inst), DMLERR_DLL_USAGE);
}

TEST(LocalConversation, GarbledBytesEndThatConversationOnly) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    Client good("LOCAL");
    ASSERT_TRUE(good.conv);
    auto path = w16::dde::serviceSocketPath("LOCAL");
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case fails at another stage. The first claims 0x0FFFFFFF bytes against a bound of
    // 66048, so four bytes are enough to break the stream. The second has a true length of 5 but
    // the unknown type 0xEE. The third is a well-formed frame, refused because no Connect came
    // before it.
    std::vector<Case> cases = {
        {"oversized", {0xFF, 0xFF, 0xFF, 0x0F}},
        {"garbage", {5, 0, 0, 0, 0xEE, 1, 2, 3, 4}},
        {"execute before connect", w16::dde::encodeFrame([] {
             w16::dde::Frame f;
             f.type = w16::dde::FrameType::Execute;
             f.data = {'[', ']', 0};
             return f;
         }())},
    };
    for (const Case& c : cases) {
        w16::UniqueFd bad = rawSocket(*path);
        ASSERT_TRUE(bad) << c.what;
        ASSERT_EQ(::send(bad.get(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()));
        // The server has read all that was sent before it closes, so the end shows as a plain end
        // of stream and not as a reset.
        EXPECT_TRUE(closedByPeer(bad.get())) << c.what;
        EXPECT_TRUE(good.execute("[still here]")) << c.what;
    }
    // One entry per "[still here]", three in all; the Execute sent without a Connect must not add
    // a fourth.
    EXPECT_EQ(recorder().executes.size(), cases.size());
}

namespace {

// A client's hello on a raw socket: the topic it asks for.
bool sayHello(int fd, const char* service) {
    w16::dde::Frame f;
    f.type = w16::dde::FrameType::Connect;
    f.name = service;
    f.topic = service;
    auto bytes = w16::dde::encodeFrame(f);
    // MSG_NOSIGNAL turns a connection already closed into a failed send; otherwise SIGPIPE would
    // end the test process.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

// Serves until the server answered on fd (true) or closed it (false).
bool answeredByPeer(int fd) {
    for (int i = 0; i < 100; ++i) {
        DdeServe(recorder().inst, 10);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char c;
            // MSG_PEEK leaves the answer in the socket. Any byte counts, so this does not tell an
            // acceptance from a refusal sent as a frame.
            return ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
        }
    }
    return false;
}

// Serves until the server ended the connection on fd: closed, or reset because the hello
// it never read was still waiting.
bool refusedByPeer(int fd) {
    for (int i = 0; i < 100; ++i) {
        DdeServe(recorder().inst, 10);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char c;
            ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
            // A byte that arrives is an answer, so it counts as not refused.
            return n == 0 || (n < 0 && errno == ECONNRESET);
        }
    }
    return false;
}

// Processor time of the whole process, user and system together. Sleeping in poll adds next to
// nothing, which tells a resting server from a spinning one.
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

TEST(LocalConversation, AServerHoldsSixtyFourConversationsAndRefusesTheNextAtOnce) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    auto path = w16::dde::serviceSocketPath("LOCAL");
    std::vector<w16::UniqueFd> held;
    // 64 is kMaxConversations in server.cpp and has to follow it. Waiting for each answer makes
    // sure that the conversation holds its slot before the next one connects.
    for (int i = 0; i < 64; ++i) {
        held.push_back(rawSocket(*path));
        ASSERT_TRUE(held.back() && sayHello(held.back().get(), "LOCAL")) << i;
        ASSERT_TRUE(answeredByPeer(held.back().get())) << i;
    }
    w16::UniqueFd extra = rawSocket(*path);
    ASSERT_TRUE(extra && sayHello(extra.get(), "LOCAL"));
    // acceptClients closes the extra connection without reading its hello, so a reset has to count
    // as a refusal here.
    EXPECT_TRUE(refusedByPeer(extra.get()));
    held.pop_back(); // one conversation ends: its place is free again
    // Lets the server notice the closed socket and free the slot; a client connecting before that
    // could be refused.
    DdeServe(recorder().inst, 20);
    Client client("LOCAL");
    EXPECT_TRUE(client.conv);
}

TEST(LocalConversation, AConnectionThatNeverAsksForATopicIsDropped) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    w16::UniqueFd silent = rawSocket(*w16::dde::serviceSocketPath("LOCAL"));
    ASSERT_TRUE(silent);
    bool closed = false;
    // One closedByPeer call gives up after about a second, so it is repeated until the deadline
    // has passed. The 1000 is only a ceiling, as the loop stops at the first success.
    for (int i = 0; i < 1000 && !closed; ++i) // the deadline is 5 s
        closed = closedByPeer(silent.get());
    EXPECT_TRUE(closed);
}

TEST(LocalConversation, OutOfDescriptorsTheWaitingClientIsRefusedAndTheServerRests) {
    DdeEnvironment env;
    LocalServer server("LOCAL");
    // Connected before descriptors run out and left unaccepted, since nothing serves until
    // refusedByPeer below.
    w16::UniqueFd waiting = rawSocket(*w16::dde::serviceSocketPath("LOCAL"));
    ASSERT_TRUE(waiting && sayHello(waiting.get(), "LOCAL"));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. A small limit also
    // keeps the filling loop short.
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<w16::UniqueFd> filler;
    // Takes every descriptor left under the limit. The service's reserve was opened at
    // registration, so it is the one thing the server can still give up to accept a client.
    for (;;) {
        int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) break;
        filler.emplace_back(fd);
    }
    double before = cpuSeconds();
    bool refused = refusedByPeer(waiting.get()); // the reserve takes it and closes it
    DdeServe(recorder().inst, 500);              // listener readable, accept failing: rest
    double used = cpuSeconds() - before;
    // Descriptors come back before the checks, as the new client at the end needs some.
    filler.clear();
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_TRUE(refused);
    // A server polling without rest would burn close to the full 500 ms of the call above.
    EXPECT_LT(used, 0.3) << "the server spun while out of descriptors";
    Client client("LOCAL"); // and it serves again once descriptors are back
    EXPECT_TRUE(client.conv);
}

TEST(LocalConversation, APeerOfAnotherUserIsRefused) {
    DdeEnvironment env;
    if (::getuid() != 0) GTEST_SKIP() << "running a peer as another user needs root";
    LocalServer server("PEERTEST");
    ASSERT_TRUE(server.ok);
    auto path = w16::dde::serviceSocketPath("PEERTEST");
    // Open the way to the socket so that only the peer check stands between.
    ::chmod(env.scratch().path().c_str(), 0755);
    ::chmod((env.scratch().path() + "/run").c_str(), 0755);
    ::chmod((env.scratch().path() + "/run/w16").c_str(), 0755);
    ::chmod((env.scratch().path() + "/run/w16/dde").c_str(), 0755);
    ::chmod(env.runtimeDir().c_str(), 0755);
    ::chmod(path->c_str(), 0666);
    auto attempt = [&](const char* uid) {
        ChildProcess peer(W16_DDE_PEER, {"raw-connect", *path, uid});
        // The child can be answered only while this process serves, so short waits for its exit
        // alternate with DdeServe, for at most 500 rounds.
        for (int i = 0; i < 500 && !peer.wait(1ms); ++i)
            DdeServe(recorder().inst, 10);
        return peer.readLine(5s);
    };
    EXPECT_EQ(attempt("65534"), "closed");
    // The other user's connection was closed before any Connect reached the callback.
    EXPECT_EQ(recorder().connects, 0);
    EXPECT_EQ(attempt("0"), "answered"); // the same peer as our user is heard
    EXPECT_EQ(recorder().connects, 1);
}

// ---- waiting keeps the program alive ----------------------------------------------------

namespace {

// Counts the probe messages that reached the window; static for the same reason as the recorder,
// as probeProc gets no pointer to the test's data.
struct Painted {
    int messages = 0;
};

Painted& painted() {
    static Painted p;
    return p;
}

// A private message, so what the system sends the window by itself is not counted.
constexpr UINT kProbe = WM_USER + 7;

LRESULT CALLBACK probeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kProbe) ++painted().messages;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

TEST(ClientWait, DispatchesTheProgramsMessagesWhileTheServerWorks) {
    // The runtime directory has to be set before the peer starts, because the child inherits the
    // environment and both ends must look for the socket in the same place.
    w16testing::ScratchDir scratch("ddewait");
    ::setenv("XDG_RUNTIME_DIR", scratch.sub("run").c_str(), 1);
    w16testing::Harness harness;
    WNDCLASS wc{};
    wc.lpfnWndProc = probeProc;
    wc.lpszClassName = "DdeProbe";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd =
        CreateWindow("DdeProbe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    PeerServer server("PEER");
    Client client("PEER");
    painted() = Painted{};
    // Posting only queues the message. Nothing but the wait inside execute can dispatch it before
    // the count is checked, so a count of 1 shows that the wait runs the program's messages.
    PostMessage(hwnd, kProbe, 0, 0);
    EXPECT_TRUE(client.execute("[hang 300]", 5000));
    EXPECT_EQ(painted().messages, 1);
    ::unsetenv("XDG_RUNTIME_DIR");
}
