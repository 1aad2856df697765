/*
 * Runs the server's end of conversations: registered names become listening sockets, and Serve
 * polls these and the accepted connections. A new connection must send a Connect frame first;
 * after it is accepted, execute, poke and request frames go through the program's callback and are
 * answered in order. Callbacks may close conversations or end the instance, so Serve and
 * serveConversation find both again by handle or id. A false result from serveConversation makes
 * Serve close that conversation.
 */
#include "services/dde/server.h"

#include "services/dde/transport.h"

#include <poll.h>
#include <strings.h>

namespace w16::dde {

namespace {

using Clock = std::chrono::steady_clock;

// How long a server keeps listening after an answer before it gives the program back its
// message queue: a client sending a series of commands gets them answered back to back.
constexpr auto kLinger = std::chrono::milliseconds(2);

// Sizes are compared first because strncasecmp stops at a's length: "calc" would otherwise match
// "calcsheet".
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool reply(Conversation& conv, const Frame& f) {
    auto bytes = EncodeFrame(f);
    // The deadline of one second bounds how long a client that does not read can hold up the
    // server. A frame that cannot be encoded counts as a failed send.
    return !bytes.empty() && SendAll(conv.fd.get(), bytes, Clock::now() + std::chrono::seconds(1));
}

Frame ack(std::uint32_t xid, UINT flags) {
    Frame f;
    f.type = FrameType::Ack;
    f.xid = xid;
    f.flags = static_cast<std::uint16_t>(flags);
    return f;
}

// The answer flags of an execute or poke callback result.
UINT flagsOf(HDDEDATA result) {
    // A result of 0 leaves neither ack nor busy set, which the client reports as not processed.
    return result & (DDE_FACK | DDE_FBUSY | 0xFF);
}

// A connection's first frame: the topic it asks for; false refuses it.
bool handleConnect(DdeInstanceState& inst, HCONV h, Conversation& conv, const Frame& f) {
    bool offered = false;
    for (const Service& s : inst.services)
        offered |= sameName(s.name, f.name);
    // Both strings are interned before the decision because they are freed below on either
    // outcome.
    HSZ topic = InternString(inst, f.topic);
    HSZ service = InternString(inst, f.name);
    // The callback is asked only when the name is registered in this instance and connections are
    // not filtered out. It gets no conversation handle, since none is established yet.
    bool accepted = offered && !(inst.flags & CBF_FAIL_CONNECTIONS) &&
                    CallBack(inst, XTYP_CONNECT, 0, 0, topic, service, 0, 0, 0) != 0;
    Frame answer;
    answer.type = FrameType::ConnectAck;
    answer.flags = accepted ? 1 : 0;
    bool sent = reply(conv, answer);
    if (accepted && sent) {
        conv.topic = f.topic;
        conv.service = f.name;
        // Set before the confirm callback, so a disconnect made from inside it is treated as the
        // end of an accepted conversation.
        conv.connected = true;
        if (!(inst.flags & CBF_SKIP_CONNECT_CONFIRMS))
            CallBack(inst, XTYP_CONNECT_CONFIRM, 0, h, topic, service, 0, 0, 0);
    }
    DdeFreeStringHandle(inst.id, topic);
    DdeFreeStringHandle(inst.id, service);
    return accepted && sent;
}

Frame handleTransaction(DdeInstanceState& inst, HCONV h, const Frame& f) {
    Conversation* conv = FindConversation(h);
    HSZ topic = InternString(inst, conv ? conv->topic : std::string());
    // This answer stands when a filter flag keeps the callback from being called.
    Frame answer = ack(f.xid, DDE_FNOTPROCESSED);
    if (f.type == FrameType::Execute && !(inst.flags & CBF_FAIL_EXECUTES)) {
        // The handle lives for the length of the callback; a program that wants the bytes later
        // has to copy them.
        HDDEDATA data = NewData(inst, f.data, 0, 0, false);
        HDDEDATA r = CallBack(inst, XTYP_EXECUTE, 0, h, topic, 0, data, 0, 0);
        answer.flags = static_cast<std::uint16_t>(flagsOf(r));
        FreeData(data);
    } else if (f.type == FrameType::Poke && !(inst.flags & CBF_FAIL_POKES)) {
        HSZ item = InternString(inst, f.name);
        HDDEDATA data = NewData(inst, f.data, f.flags, item, false);
        HDDEDATA r = CallBack(inst, XTYP_POKE, f.flags, h, topic, item, data, 0, 0);
        answer.flags = static_cast<std::uint16_t>(flagsOf(r));
        FreeData(data);
        DdeFreeStringHandle(inst.id, item);
    } else if (f.type == FrameType::Request) {
        // A request is answered with a Data frame even on refusal; the flags, not the type, tell
        // the client whether the data counts.
        answer.type = FrameType::Data;
        if (!(inst.flags & CBF_FAIL_REQUESTS)) {
            HSZ item = InternString(inst, f.name);
            HDDEDATA r = CallBack(inst, XTYP_REQUEST, f.flags, h, topic, item, 0, 0, 0);
            if (DataObject* d = FindData(r)) {
                answer.data = d->bytes;
                answer.flags = DDE_FACK;
                // An app-owned handle stays with the program, which may return it again for later
                // requests.
                if (!d->appOwned) FreeData(r);
            }
            DdeFreeStringHandle(inst.id, item);
        }
    }
    DdeFreeStringHandle(inst.id, topic);
    return answer;
}

// Reads what the client sent and answers each whole frame; false ends the conversation.
bool serveConversation(DdeInstanceState& inst, HCONV h, UINT& served) {
    Conversation* conv = FindConversation(h);
    if (!conv) return false;
    std::uint8_t buffer[16384];
    long got = ReadSome(conv->fd.get(), buffer, sizeof buffer);
    // -1 means nothing to read for now and keeps the conversation; the other results without data
    // end it.
    if (got == -1) return true;
    if (got <= 0) return false;
    conv->reader.append({buffer, static_cast<std::size_t>(got)});
    // One read may bring several frames, and all must be answered now: poll does not report bytes
    // that already sit in the reader.
    for (;;) {
        conv = FindConversation(h);
        if (!conv) return false;
        Frame f;
        FrameReader::Status st = conv->reader.next(f);
        if (st == FrameReader::Status::NeedMore) return true;
        if (st == FrameReader::Status::Broken) return false;
        ++served;
        bool connected = conv->connected;
        if (f.type == FrameType::Connect) {
            // Connect is valid once, as the first frame. A second one, or a refusal, ends the
            // conversation.
            if (connected || !handleConnect(inst, h, *conv, f)) return false;
            continue;
        }
        if (!connected) return false;
        // The remaining types are ones a server sends, so receiving one ends the conversation.
        if (f.type != FrameType::Execute && f.type != FrameType::Poke &&
            f.type != FrameType::Request)
            return false;
        Frame answer = handleTransaction(inst, h, f);
        conv = FindConversation(h); // the callback may have disconnected
        if (!conv || !reply(*conv, answer)) return false;
    }
}

// Takes in clients until none is waiting. They start unconnected and cannot run transactions until
// their Connect frame is accepted.
void acceptClients(DdeInstanceState& inst, int listener) {
    for (;;) {
        UniqueFd fd = AcceptPeer(listener);
        if (!fd) return;
        auto conv = std::make_unique<Conversation>();
        conv->server = true;
        conv->fd = std::move(fd);
        AddConversation(inst, std::move(conv));
    }
}

} // namespace

UINT RegisterService(DdeInstanceState& inst, const std::string& name) {
    if (inst.flags & APPCMD_CLIENTONLY) return DMLERR_DLL_USAGE;
    // Registering a name again succeeds without a second listener.
    for (const Service& s : inst.services)
        if (sameName(s.name, name)) return DMLERR_NO_ERROR;
    auto path = ServiceSocketPath(name);
    if (!path) return DMLERR_SYS_ERROR;
    Service service;
    service.name = name;
    service.path = *path;
    switch (ListenService(*path, service.listener)) {
    case ListenResult::Listening:
        // The service is stored only once it listens; on the other paths the local object is
        // dropped.
        inst.services.push_back(std::move(service));
        return DMLERR_NO_ERROR;
    case ListenResult::InUse:
        return DMLERR_DLL_USAGE;
    case ListenResult::Failed:
        break;
    }
    return DMLERR_SYS_ERROR;
}

bool UnregisterService(DdeInstanceState& inst, const std::string& name) {
    bool found = false;
    for (auto it = inst.services.begin(); it != inst.services.end();) {
        // The socket file is unlinked before the erase, which destroys the path.
        if (name.empty() || sameName(it->name, name)) {
            ::unlink(it->path.c_str());
            it = inst.services.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found;
}

UINT Serve(DWORD idInst, DWORD timeoutMs) {
    UINT served = 0;
    auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DdeInstanceState* inst = FindInstance(idInst);
        if (!inst) return served;
        // Rebuilt on every pass because callbacks and new clients change both lists. The two
        // vectors run in parallel, so entry i of one belongs to entry i of the other.
        std::vector<pollfd> fds;
        std::vector<HCONV> owners; // 0 for a listener
        for (const Service& s : inst->services) {
            fds.push_back({s.listener.get(), POLLIN, 0});
            owners.push_back(0);
        }
        for (HANDLE raw : inst->conversations) {
            HCONV h = MakePublic(Tag::Conversation, raw);
            Conversation* c = FindConversation(h);
            // Client ends are left out: their answers are awaited by Transact.
            if (!c || !c->server || !c->fd) continue;
            fds.push_back({c->fd.get(), POLLIN, 0});
            owners.push_back(h);
        }
        auto now = Clock::now();
        // With a timeout of 500 ms the first wait may last all of it; once a frame has been
        // served, each wait is at most 2 ms.
        auto until = served ? std::min(deadline, now + kLinger) : deadline;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        // Clamped at zero because poll takes a negative timeout as endless. A timeout of 0 still
        // polls once.
        int n = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));
        if (n <= 0) return served;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Hang-ups and errors count as well as input; the read that follows finds out what
            // happened.
            if (!fds[i].revents) continue;
            inst = FindInstance(idInst); // a callback may have ended the instance
            if (!inst) return served;
            if (!owners[i]) {
                acceptClients(*inst, fds[i].fd);
            } else if (!serveConversation(*inst, owners[i], served)) {
                // If a callback has already closed this conversation, the handle no longer
                // resolves and the call does nothing.
                CloseConversation(owners[i], true);
            }
        }
        // Keeps a steady stream of requests from holding the program past its timeout.
        if (Clock::now() >= deadline) return served;
    }
}

} // namespace w16::dde
