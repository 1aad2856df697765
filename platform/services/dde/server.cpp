#include "services/dde/server.h"

#include "services/dde/transport.h"
#include "user/message_queue.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>

namespace w16::dde {

namespace {

using Clock = std::chrono::steady_clock;

// How long a server keeps listening after an answer before it gives the program back its
// message queue: a client sending a series of commands gets them answered back to back.
constexpr auto kLinger = std::chrono::milliseconds(2);
// Conversations one server instance holds at once; a client beyond them is refused.
constexpr int kMaxConversations = 64;
// How long a new connection may take to ask for its topic.
constexpr auto kHelloDeadline = std::chrono::seconds(5);
// How long the listener rests after the process ran out of descriptors.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// Sizes are compared first because strncasecmp stops at a's length: "calc" would otherwise match
// "calcsheet".
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool reply(Conversation& conv, const Frame& f) {
    auto bytes = encodeFrame(f);
    return !bytes.empty() && sendAll(conv.fd.get(), bytes, Clock::now() + std::chrono::seconds(1));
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
    HSZ topic = internString(inst, f.topic);
    HSZ service = internString(inst, f.name);
    bool accepted = offered && !(inst.flags & CBF_FAIL_CONNECTIONS) &&
                    callBack(inst, XTYP_CONNECT, 0, 0, topic, service, 0, 0, 0) != 0;
    Frame answer;
    answer.type = FrameType::ConnectAck;
    answer.flags = accepted ? 1 : 0;
    bool sent = reply(conv, answer);
    if (accepted && sent) {
        conv.topic = f.topic;
        conv.service = f.name;
        conv.connected = true;
        if (!(inst.flags & CBF_SKIP_CONNECT_CONFIRMS))
            callBack(inst, XTYP_CONNECT_CONFIRM, 0, h, topic, service, 0, 0, 0);
    }
    DdeFreeStringHandle(inst.id, topic);
    DdeFreeStringHandle(inst.id, service);
    return accepted && sent;
}

Frame handleTransaction(DdeInstanceState& inst, HCONV h, const Frame& f) {
    Conversation* conv = findConversation(h);
    HSZ topic = internString(inst, conv ? conv->topic : std::string());
    Frame answer = ack(f.xid, DDE_FNOTPROCESSED);
    if (f.type == FrameType::Execute && !(inst.flags & CBF_FAIL_EXECUTES)) {
        HDDEDATA data = newData(inst, f.data, 0, 0, false);
        HDDEDATA r = callBack(inst, XTYP_EXECUTE, 0, h, topic, 0, data, 0, 0);
        answer.flags = static_cast<std::uint16_t>(flagsOf(r));
        freeData(data);
    } else if (f.type == FrameType::Poke && !(inst.flags & CBF_FAIL_POKES)) {
        HSZ item = internString(inst, f.name);
        HDDEDATA data = newData(inst, f.data, f.flags, item, false);
        HDDEDATA r = callBack(inst, XTYP_POKE, f.flags, h, topic, item, data, 0, 0);
        answer.flags = static_cast<std::uint16_t>(flagsOf(r));
        freeData(data);
        DdeFreeStringHandle(inst.id, item);
    } else if (f.type == FrameType::Request) {
        answer.type = FrameType::Data;
        if (!(inst.flags & CBF_FAIL_REQUESTS)) {
            HSZ item = internString(inst, f.name);
            HDDEDATA r = callBack(inst, XTYP_REQUEST, f.flags, h, topic, item, 0, 0, 0);
            if (DataObject* d = findData(r)) {
                answer.data = d->bytes;
                answer.flags = DDE_FACK;
                if (!d->appOwned) freeData(r);
            }
            DdeFreeStringHandle(inst.id, item);
        }
    }
    DdeFreeStringHandle(inst.id, topic);
    return answer;
}

// Reads what the client sent and answers each whole frame; false ends the conversation.
bool serveConversation(DdeInstanceState& inst, HCONV h, UINT& served) {
    Conversation* conv = findConversation(h);
    if (!conv) return false;
    std::uint8_t buffer[16384];
    long got = readSome(conv->fd.get(), buffer, sizeof buffer);
    if (got == -1) return true;
    if (got <= 0) return false;
    conv->reader.append({buffer, static_cast<std::size_t>(got)});
    for (;;) {
        conv = findConversation(h);
        if (!conv) return false;
        Frame f;
        FrameReader::Status st = conv->reader.next(f);
        if (st == FrameReader::Status::NeedMore) return true;
        if (st == FrameReader::Status::Broken) return false;
        ++served;
        bool connected = conv->connected;
        if (f.type == FrameType::Connect) {
            if (connected || !handleConnect(inst, h, *conv, f)) return false;
            continue;
        }
        if (!connected) return false;
        if (f.type != FrameType::Execute && f.type != FrameType::Poke &&
            f.type != FrameType::Request)
            return false;
        Frame answer = handleTransaction(inst, h, f);
        conv = findConversation(h); // the callback may have disconnected
        if (!conv || !reply(*conv, answer)) return false;
    }
}

int serverConversations(const DdeInstanceState& inst) {
    int n = 0;
    for (HANDLE raw : inst.conversations)
        if (Conversation* c = findConversation(makePublic(Tag::Conversation, raw)); c && c->server)
            ++n;
    return n;
}

UniqueFd openReserve() {
    return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

// Out of descriptors: the waiting client is taken with the reserve and refused, so it
// hears an answer instead of waiting; then the listener rests a while instead of being
// polled readable again and again.
void refuseForLackOfDescriptors(Service& service) {
    service.reserve.reset();
    if (UniqueFd fd = acceptPeer(service.listener.get())) fd.reset();
    service.reserve = openReserve();
    service.acceptPausedUntil = Clock::now() + kAcceptPause;
}

void acceptClients(DdeInstanceState& inst, Service& service) {
    for (;;) {
        bool exhausted = false;
        UniqueFd fd = acceptPeer(service.listener.get(), &exhausted);
        if (exhausted) {
            refuseForLackOfDescriptors(service);
            return;
        }
        if (!fd) return;
        if (serverConversations(inst) >= kMaxConversations) continue; // closing refuses it
        auto conv = std::make_unique<Conversation>();
        conv->server = true;
        conv->fd = std::move(fd);
        conv->helloBy = Clock::now() + kHelloDeadline;
        addConversation(inst, std::move(conv));
    }
}

// Connections that never asked for a topic go, so they cannot hold the slots.
void dropSilentConnections(DdeInstanceState& inst) {
    auto now = Clock::now();
    std::vector<HCONV> silent;
    for (HANDLE raw : inst.conversations) {
        HCONV h = makePublic(Tag::Conversation, raw);
        Conversation* c = findConversation(h);
        if (c && c->server && !c->connected && now >= c->helloBy) silent.push_back(h);
    }
    for (HCONV h : silent)
        closeConversation(h, DisconnectCallback::Skip);
}

void earliest(std::optional<Clock::time_point>& when, Clock::time_point t) {
    if (!when || t < *when) when = t;
}

// What an instance's server side waits on now: its listeners that do not rest and its ends
// of conversations; and when it must look again without any traffic.
struct Watched {
    std::vector<pollfd> fds;
    std::vector<HCONV> owners;      // 0 for a listener
    std::vector<std::string> names; // the listener's service
    std::optional<Clock::time_point> lookAgain;
};

Watched watchedBy(const DdeInstanceState& inst, Clock::time_point now) {
    Watched w;
    for (const Service& s : inst.services) {
        if (now < s.acceptPausedUntil) {
            earliest(w.lookAgain, s.acceptPausedUntil);
            continue;
        }
        w.fds.push_back({s.listener.get(), POLLIN, 0});
        w.owners.push_back(0);
        w.names.push_back(s.name);
    }
    for (HANDLE raw : inst.conversations) {
        HCONV h = makePublic(Tag::Conversation, raw);
        Conversation* c = findConversation(h);
        if (!c || !c->server || !c->fd) continue;
        if (!c->connected) earliest(w.lookAgain, c->helloBy);
        w.fds.push_back({c->fd.get(), POLLIN, 0});
        w.owners.push_back(h);
        w.names.emplace_back();
    }
    return w;
}

bool offersServices(const DdeInstanceState& inst) {
    return !inst.services.empty();
}

// A callback's own message loop does not serve again: it would answer out of turn.
bool servesNow() {
    return processState().serving == 0;
}

// Every instance of the process that offers a service answers what is waiting.
bool serveEveryInstance(DWORD waitMs) {
    if (!servesNow()) return false;
    std::vector<DWORD> ids;
    for (auto& [id, inst] : processState().instances)
        if (offersServices(*inst)) ids.push_back(id);
    UINT served = 0;
    for (DWORD id : ids) {
        served += Serve(id, waitMs);
        waitMs = 0;
    }
    return served > 0;
}

// What every instance that offers a service waits on, for the program's wait to sleep on.
WaitServices::Readiness everyInstanceReadiness() {
    WaitServices::Readiness ready;
    if (!servesNow()) return ready; // nothing would answer what wakes us
    auto now = Clock::now();
    for (auto& [id, inst] : processState().instances) {
        if (!offersServices(*inst)) continue;
        Watched w = watchedBy(*inst, now);
        for (const pollfd& p : w.fds)
            ready.descriptors.push_back(p.fd);
        if (w.lookAgain) {
            if (!ready.lookAgain || *w.lookAgain < *ready.lookAgain) ready.lookAgain = w.lookAgain;
        }
    }
    return ready;
}

// From the first service on, every wait of the program's message loops serves them too.
void serveWhileWaiting() {
    WaitServices& services = waitServices();
    if (services.present()) return;
    services.serve = &serveEveryInstance;
    services.readiness = &everyInstanceReadiness;
}

} // namespace

UINT registerService(DdeInstanceState& inst, const std::string& name) {
    if (inst.flags & APPCMD_CLIENTONLY) return DMLERR_DLL_USAGE;
    for (const Service& s : inst.services)
        if (sameName(s.name, name)) return DMLERR_NO_ERROR;
    auto path = serviceSocketPath(name);
    if (!path) return DMLERR_SYS_ERROR;
    Service service;
    service.name = name;
    service.path = *path;
    service.reserve = openReserve();
    switch (listenService(*path, service.listener)) {
    case ListenResult::Listening:
        inst.services.push_back(std::move(service));
        serveWhileWaiting();
        return DMLERR_NO_ERROR;
    case ListenResult::InUse:
        return DMLERR_DLL_USAGE;
    case ListenResult::Failed:
        break;
    }
    return DMLERR_SYS_ERROR;
}

bool unregisterService(DdeInstanceState& inst, const std::string& name) {
    bool found = false;
    for (auto it = inst.services.begin(); it != inst.services.end();) {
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
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(++d) {}
        ~Depth() { --n; }
    } depth(processState().serving);
    UINT served = 0;
    auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DdeInstanceState* inst = findInstance(idInst);
        if (!inst) return served;
        dropSilentConnections(*inst);
        auto now = Clock::now();
        auto until = served ? std::min(deadline, now + kLinger) : deadline;
        Watched watched = watchedBy(*inst, now);
        if (watched.lookAgain) until = std::min(until, *watched.lookAgain);
        std::vector<pollfd>& fds = watched.fds;
        const std::vector<HCONV>& owners = watched.owners;
        const std::vector<std::string>& names = watched.names;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        int n = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));
        if (n < 0) return served;
        if (n == 0) {
            if (served || Clock::now() >= deadline) return served;
            continue; // a listener's rest ended before the deadline
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            inst = findInstance(idInst); // a callback may have ended the instance
            if (!inst) return served;
            if (!owners[i]) {
                for (Service& s : inst->services)
                    if (s.name == names[i]) acceptClients(*inst, s);
            } else if (!serveConversation(*inst, owners[i], served)) {
                closeConversation(owners[i], DisconnectCallback::Send);
            }
        }
        if (Clock::now() >= deadline) return served;
    }
}

} // namespace w16::dde
