/*
 * Opens client conversations over a service's socket and carries each request to its matching
 * answer, all on the calling thread. Connect first enters the conversation in the handle table,
 * then trades a Connect frame for a ConnectAck; transact numbers a request, sends it and reads
 * until that number comes back. Both wait in readFrame, which can run window procedures and DDE
 * callbacks of this process between polls. Those may close the conversation or end the instance,
 * so the code after a wait looks them up again by handle or id.
 */
#include "services/dde/client.h"

#include "kernel/instance.h"
#include "services/dde/server.h"
#include "services/dde/transport.h"
#include "user/user_state.h"
#include <w16/user.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace w16::dde {

namespace {

using Clock = std::chrono::steady_clock;

// While a program with windows waits, its messages keep flowing, so it keeps painting.
void pumpMessages() {
    Instance* instance = Instance::current();
    if (!instance || !instance->find<UserState>()) return;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // The quit message has just been taken off the queue, so it is posted again for the
        // program's own loop. Returning at once matters: another round would fetch the same
        // message again without end.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Servers of this same process answer while one of its clients waits.
bool serveLocalServers() {
    // The ids are copied first because Serve can run callbacks that add or end instances, which
    // would upset a walk over the map. Each id is looked up again before use for the same reason.
    std::vector<DWORD> ids;
    for (auto& [id, inst] : processState().instances)
        if (!inst->services.empty() || !inst->conversations.empty()) ids.push_back(id);
    bool any = false;
    for (DWORD id : ids) {
        DdeInstanceState* inst = findInstance(id);
        if (!inst || inst->services.empty()) continue;
        any = true;
        Serve(id, 0);
    }
    return any;
}

enum class Wait { Frame, Timeout, Closed };

// Reads until a whole frame is there, the deadline passes or the stream ends.
Wait readFrame(HCONV hconv, Frame& out, Clock::time_point deadline, bool pump) {
    for (;;) {
        Conversation* conv = findConversation(hconv); // a message handler may have closed it
        if (!conv || !conv->fd) return Wait::Closed;
        // Buffered bytes are tried before the clock and the socket: one read may have brought
        // several frames, and a frame already here counts even if the deadline has just passed.
        FrameReader::Status st = conv->reader.next(out);
        if (st == FrameReader::Status::Ready) return Wait::Frame;
        if (st == FrameReader::Status::Broken) return Wait::Closed;
        // The cast drops fractions, so less than a whole millisecond left already counts as a
        // time-out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Wait::Timeout;
        // Short slices when there are windows or local servers to keep alive.
        bool local = serveLocalServers();
        // The callbacks run by Serve may have closed this conversation, so the pointer from above
        // cannot be used any more.
        conv = findConversation(hconv);
        if (!conv || !conv->fd) return Wait::Closed;
        // With 500 ms left the poll lasts 1 ms beside a local server, 10 ms when only messages are
        // pumped and the full 500 ms otherwise. With 5 ms left a pumping wait polls for 5.
        int slice = static_cast<int>(std::min<long long>(left.count(), local  ? 1
                                                                       : pump ? 10
                                                                              : 60000));
        pollfd p{conv->fd.get(), POLLIN, 0};
        int n = ::poll(&p, 1, slice);
        if (n > 0) {
            std::uint8_t buffer[16384];
            long got = readSome(conv->fd.get(), buffer, sizeof buffer);
            // Results of 0 and -2 end the wait as closed; other negative results go round again
            // until the deadline.
            if (got == 0 || got == -2) return Wait::Closed;
            if (got > 0) conv->reader.append({buffer, static_cast<std::size_t>(got)});
        } else if (pump) {
            pumpMessages();
        }
    }
}

// A program this process started moments ago may not have registered its services yet:
// on the 16-bit platform WinExec returned only once the new program waited for input, and
// callers rely on that ("start Program Manager, then connect at once"). So a connection
// keeps trying while a child of ours is younger than this.
constexpr double kStartGraceSeconds = 5.0;

// Looks through the calling thread's children in /proc for a live one younger than the grace time.
// Whatever cannot be read counts as no such child, so the caller stops retrying.
bool youngChildRunning() {
    std::string path = "/proc/self/task/" + std::to_string(::gettid()) + "/children";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::vector<long> pids;
    long pid;
    while (std::fscanf(f, "%ld", &pid) == 1)
        pids.push_back(pid);
    std::fclose(f);
    double uptime = 0;
    if (std::FILE* u = std::fopen("/proc/uptime", "r")) {
        if (std::fscanf(u, "%lf", &uptime) != 1) uptime = 0;
        std::fclose(u);
    }
    long ticks = ::sysconf(_SC_CLK_TCK);
    for (long child : pids) {
        std::FILE* st = std::fopen(("/proc/" + std::to_string(child) + "/stat").c_str(), "r");
        if (!st) continue;
        char buffer[1024] = {};
        std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, st);
        std::fclose(st);
        // Field 22 (start time) counts from the last ')' (the name may hold blanks).
        const char* p = std::strrchr(buffer, ')');
        if (!p || n == 0) continue;
        char state = 0;
        unsigned long long start = 0;
        // The name in brackets is field 2, so the first blank after it opens field 3, the state
        // letter.
        int field = 2;
        for (const char* q = p + 1; *q && field < 22; ++q)
            if (*q == ' ') {
                ++field;
                if (field == 3) state = q[1];
                if (field == 22) start = std::strtoull(q + 1, nullptr, 10);
            }
        // A zombie has already exited and will not register a service any more.
        if (state == 'Z' || ticks <= 0) continue;
        // Both times count from boot, the start in clock ticks. With an uptime of 1000 s, a start
        // of 99700 and 100 ticks a second, the child began at 997 s and is 3 s old, so it counts
        // as young.
        double age = uptime - static_cast<double>(start) / static_cast<double>(ticks);
        if (age >= 0 && age < kStartGraceSeconds) return true;
    }
    return false;
}

UniqueFd connectWithGrace(const std::string& path, bool pump) {
    UniqueFd fd = connectService(path);
    // Without a young child a missing service fails after the first attempt. With one, the
    // attempts repeat about every 2 ms until the service answers or the children have exited or
    // grown too old.
    while (!fd && youngChildRunning()) {
        if (pump) pumpMessages();
        ::poll(nullptr, 0, 2);
        fd = connectService(path);
    }
    return fd;
}

} // namespace

HCONV Connect(DdeInstanceState& inst, const std::string& service, const std::string& topic) {
    auto path = serviceSocketPath(service);
    if (!path) return 0;
    UniqueFd fd = connectWithGrace(*path, true);
    if (!fd) return 0;
    auto conv = std::make_unique<Conversation>();
    conv->fd = std::move(fd);
    conv->service = service;
    conv->topic = topic;
    // The handle table takes over the object in the next line; this pointer reaches it for the
    // send, before anything can close it.
    Conversation* raw = conv.get();
    HCONV h = addConversation(inst, std::move(conv));
    if (!h) return 0;
    Frame hello;
    hello.type = FrameType::Connect;
    hello.topic = topic;
    hello.name = service;
    auto bytes = encodeFrame(hello);
    // One deadline of two seconds covers both the sending and the wait for the answer.
    auto deadline = Clock::now() + std::chrono::seconds(2);
    Frame answer;
    if (bytes.empty() || !sendAll(raw->fd.get(), bytes, deadline) ||
        readFrame(h, answer, deadline, false) != Wait::Frame ||
        answer.type != FrameType::ConnectAck || !answer.flags) {
        closeConversation(h, DisconnectCallback::Skip);
        return 0;
    }
    if (Conversation* c = findConversation(h)) c->connected = true;
    return h;
}

std::optional<Frame> transact(DdeInstanceState& inst, Conversation& conv, HCONV hconv,
                              Frame request, DWORD timeoutMs, UINT timeoutError) {
    // A message handler run during a wait may try a second transaction on the same conversation.
    // It is refused, since two readers would take each other's answers.
    if (conv.busy) {
        inst.lastError = DMLERR_REENTRANCY;
        return std::nullopt;
    }
    request.xid = conv.nextXid++;
    auto bytes = encodeFrame(request);
    if (bytes.empty()) {
        inst.lastError = DMLERR_INVALIDPARAMETER;
        return std::nullopt;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // After a failed send part of the frame may be on the stream, so the conversation is marked
    // dead and later requests on it fail without sending.
    if (conv.dead || !sendAll(conv.fd.get(), bytes, deadline)) {
        conv.dead = true;
        inst.lastError = DMLERR_SERVER_DIED;
        return std::nullopt;
    }
    conv.busy = true;
    const UINT id = inst.id;
    std::optional<Frame> result;
    for (;;) {
        Frame answer;
        Wait w = readFrame(hconv, answer, deadline, true);
        // A time-out leaves the conversation usable: busy is cleared below, and an answer that
        // comes later is dropped by its number. If request 7 timed out, its answer is skipped
        // while request 8 waits.
        if (w == Wait::Timeout) {
            if (DdeInstanceState* i = findInstance(id)) i->lastError = timeoutError;
            break;
        }
        if (w == Wait::Closed) {
            if (Conversation* c = findConversation(hconv)) c->dead = true;
            if (DdeInstanceState* i = findInstance(id)) i->lastError = DMLERR_SERVER_DIED;
            return std::nullopt;
        }
        if (answer.xid != request.xid) continue; // the late answer of a timed-out transaction
        result = std::move(answer);
        break;
    }
    if (Conversation* c = findConversation(hconv)) c->busy = false;
    return result;
}

} // namespace w16::dde
