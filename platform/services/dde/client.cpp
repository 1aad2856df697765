#include "services/dde/client.h"

#include "kernel/instance.h"
#include "services/dde/server.h"
#include "services/dde/transport.h"
#include "user/user_state.h"
#include <w16/user.h>

#include <poll.h>

namespace w16::dde {

namespace {

using Clock = std::chrono::steady_clock;

// While a program with windows waits, its messages keep flowing, so it keeps painting.
void pumpMessages() {
    Instance* instance = Instance::current();
    if (!instance || !instance->find<UserState>()) return;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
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
    std::vector<DWORD> ids;
    for (auto& [id, inst] : ProcessState().instances)
        if (!inst->services.empty() || !inst->conversations.empty()) ids.push_back(id);
    bool any = false;
    for (DWORD id : ids) {
        DdeInstanceState* inst = FindInstance(id);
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
        Conversation* conv = FindConversation(hconv); // a message handler may have closed it
        if (!conv || !conv->fd) return Wait::Closed;
        FrameReader::Status st = conv->reader.next(out);
        if (st == FrameReader::Status::Ready) return Wait::Frame;
        if (st == FrameReader::Status::Broken) return Wait::Closed;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Wait::Timeout;
        // Short slices when there are windows or local servers to keep alive.
        bool local = serveLocalServers();
        conv = FindConversation(hconv);
        if (!conv || !conv->fd) return Wait::Closed;
        int slice = static_cast<int>(
            std::min<long long>(left.count(), local ? 1 : pump ? 10 : 60000));
        pollfd p{conv->fd.get(), POLLIN, 0};
        int n = ::poll(&p, 1, slice);
        if (n > 0) {
            std::uint8_t buffer[16384];
            long got = ReadSome(conv->fd.get(), buffer, sizeof buffer);
            if (got == 0 || got == -2) return Wait::Closed;
            if (got > 0) conv->reader.append({buffer, static_cast<std::size_t>(got)});
        } else if (pump) {
            pumpMessages();
        }
    }
}

} // namespace

HCONV Connect(DdeInstanceState& inst, const std::string& service, const std::string& topic) {
    auto path = ServiceSocketPath(service);
    if (!path) return 0;
    UniqueFd fd = ConnectService(*path);
    if (!fd) return 0;
    auto conv = std::make_unique<Conversation>();
    conv->fd = std::move(fd);
    conv->service = service;
    conv->topic = topic;
    Conversation* raw = conv.get();
    HCONV h = AddConversation(inst, std::move(conv));
    if (!h) return 0;
    Frame hello;
    hello.type = FrameType::Connect;
    hello.topic = topic;
    hello.name = service;
    auto bytes = EncodeFrame(hello);
    auto deadline = Clock::now() + std::chrono::seconds(2);
    Frame answer;
    if (bytes.empty() || !SendAll(raw->fd.get(), bytes, deadline) ||
        readFrame(h, answer, deadline, false) != Wait::Frame ||
        answer.type != FrameType::ConnectAck || !answer.flags) {
        CloseConversation(h, false);
        return 0;
    }
    if (Conversation* c = FindConversation(h)) c->connected = true;
    return h;
}

std::optional<Frame> Transact(DdeInstanceState& inst, Conversation& conv, HCONV hconv,
                              Frame request, DWORD timeoutMs, UINT timeoutError) {
    if (conv.busy) {
        inst.lastError = DMLERR_REENTRANCY;
        return std::nullopt;
    }
    request.xid = conv.nextXid++;
    auto bytes = EncodeFrame(request);
    if (bytes.empty()) {
        inst.lastError = DMLERR_INVALIDPARAMETER;
        return std::nullopt;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (conv.dead || !SendAll(conv.fd.get(), bytes, deadline)) {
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
        if (w == Wait::Timeout) {
            if (DdeInstanceState* i = FindInstance(id)) i->lastError = timeoutError;
            break;
        }
        if (w == Wait::Closed) {
            if (Conversation* c = FindConversation(hconv)) c->dead = true;
            if (DdeInstanceState* i = FindInstance(id)) i->lastError = DMLERR_SERVER_DIED;
            return std::nullopt;
        }
        if (answer.xid != request.xid) continue; // the late answer of a timed-out transaction
        result = std::move(answer);
        break;
    }
    if (Conversation* c = FindConversation(hconv)) c->busy = false;
    return result;
}

} // namespace w16::dde
