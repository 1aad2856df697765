/*
 * Keeps the process's DDE objects and turns them into public handles and back. makePublic joins a
 * tag and a table handle, and findTagged undoes this, checking the tag, the table entry and the
 * object's C++ type in turn. Strings, data and conversations live in the shared handle table and
 * carry their instance's id, while the instances sit in a map of their own. A conversation is also
 * listed by its instance, so adding and closing one must update both places.
 */
#include "services/dde/dde_state.h"

#include "kernel/instance.h"

#include <algorithm>
#include <strings.h>

namespace w16::dde {

namespace {

HandleTable& table() {
    return Instance::ensure().handles();
}

template <class T> T* findTagged(DWORD value, Tag tag) {
    // Table handle 0x0012 is public as 0x00020012 when it names data. Passed as a string its high
    // word is 2, not 1, and the lookup gives null.
    if ((value >> 16) != static_cast<DWORD>(tag)) return nullptr;
    return dynamic_cast<T*>(
        table().find(static_cast<HANDLE>(value & 0xFFFF), HandleKind::DdeObject));
}

} // namespace

DWORD makePublic(Tag tag, HANDLE h) {
    // A zero handle stays 0; with the tag added, a failed table entry would look like a valid
    // handle.
    return h ? static_cast<DWORD>(tag) << 16 | h : 0;
}

DdeProcessState::~DdeProcessState() {
    // Sockets close with their objects; the service names are taken off the disk here.
    for (auto& [id, inst] : instances)
        for (Service& s : inst->services)
            ::unlink(s.path.c_str());
}

DdeProcessState& processState() {
    return Instance::the<DdeProcessState>();
}

DdeInstanceState* findInstance(DWORD idInst) {
    auto& all = processState().instances;
    auto it = all.find(idInst);
    return it == all.end() ? nullptr : it->second.get();
}

StringObject* FindString(HSZ hsz) {
    return findTagged<StringObject>(hsz, Tag::String);
}
DataObject* findData(HDDEDATA h) {
    return findTagged<DataObject>(h, Tag::Data);
}
Conversation* findConversation(HCONV h) {
    return findTagged<Conversation>(h, Tag::Conversation);
}

HSZ internString(DdeInstanceState& inst, const std::string& text) {
    // Texts that differ only in ASCII case share one handle, and the first spelling is kept:
    // "Bench" and then "BENCH" give the same value with two uses.
    for (HANDLE h : table().handles(HandleKind::DdeObject)) {
        auto* s = dynamic_cast<StringObject*>(table().find(h, HandleKind::DdeObject));
        if (s && s->idInst == inst.id && s->text.size() == text.size() &&
            ::strncasecmp(s->text.c_str(), text.c_str(), text.size()) == 0) {
            ++s->uses;
            return makePublic(Tag::String, h);
        }
    }
    auto object = std::make_unique<StringObject>();
    object->idInst = inst.id;
    object->text = text;
    return makePublic(Tag::String, table().add(HandleKind::DdeObject, std::move(object)));
}

std::string stringText(HSZ hsz) {
    StringObject* s = FindString(hsz);
    return s ? s->text : std::string();
}

HDDEDATA newData(DdeInstanceState& inst, std::vector<std::uint8_t> bytes, UINT format, HSZ item,
                 bool appOwned) {
    auto object = std::make_unique<DataObject>();
    object->idInst = inst.id;
    object->bytes = std::move(bytes);
    object->format = format;
    object->item = item;
    object->appOwned = appOwned;
    return makePublic(Tag::Data, table().add(HandleKind::DdeObject, std::move(object)));
}

void freeData(HDDEDATA h) {
    // The lookup comes first so that a handle of another kind cannot remove an object that is not
    // data.
    if (findData(h)) table().remove(static_cast<HANDLE>(h & 0xFFFF), HandleKind::DdeObject);
}

HCONV addConversation(DdeInstanceState& inst, std::unique_ptr<Conversation> conv) {
    conv->idInst = inst.id;
    HANDLE h = table().add(HandleKind::DdeObject, std::move(conv));
    if (h) inst.conversations.push_back(h);
    return makePublic(Tag::Conversation, h);
}

void closeConversation(HCONV h, DisconnectCallback callback) {
    Conversation* conv = findConversation(h);
    if (!conv) return;
    DdeInstanceState* inst = findInstance(conv->idInst);
    conv->fd.reset();
    if (inst) {
        auto& list = inst->conversations;
        // The entry leaves the instance's list before the callback runs, but the object stays in
        // the table until after it, so the callback can still look the conversation up by its
        // handle.
        list.erase(std::remove(list.begin(), list.end(), static_cast<HANDLE>(h & 0xFFFF)),
                   list.end());
        if (callback == DisconnectCallback::Send && conv->server && conv->connected &&
            !(inst->flags & CBF_SKIP_DISCONNECTS))
            callBack(*inst, XTYP_DISCONNECT, 0, h, 0, 0, 0, 0, 0);
    }
    table().remove(static_cast<HANDLE>(h & 0xFFFF), HandleKind::DdeObject);
}

HDDEDATA callBack(DdeInstanceState& inst, UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2,
                  HDDEDATA data, DWORD d1, DWORD d2) {
    if (!inst.callback) return 0;
    return inst.callback(type, fmt, conv, hsz1, hsz2, data, d1, d2);
}

} // namespace w16::dde
