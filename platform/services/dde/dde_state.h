// DDEML inside one process: instances, string and data handles, conversations.
//
// Every handle lives in the platform's handle table (kind DdeObject). The public 32-bit
// values carry a tag in the high word (string, data, conversation), so a handle of one
// kind passed where another is expected fails cleanly and no handle is ever TRUE.
#pragma once

#include "host_io/unique_fd.h"
#include "kernel/handle_table.h"
#include "services/dde/frame.h"
#include <w16/ddeml.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace w16::dde {

enum class Tag : DWORD { String = 0x1, Data = 0x2, Conversation = 0x3 };

DWORD makePublic(Tag tag, HANDLE h);

struct StringObject : HandleObject {
    DWORD idInst = 0;
    std::string text;
    int uses = 1;
};

struct DataObject : HandleObject {
    DWORD idInst = 0;
    std::vector<std::uint8_t> bytes;
    UINT format = 0;
    HSZ item = 0;
    bool appOwned = false;
};

struct Conversation : HandleObject {
    DWORD idInst = 0;
    bool server = false; // the server's end of a conversation with a client
    UniqueFd fd;
    FrameReader reader;
    std::string service;
    std::string topic;
    std::uint32_t nextXid = 1;
    bool connected = false; // the server accepted the topic
    bool busy = false;      // a transaction is waiting on it
    bool dead = false;
    // A server end that has not asked for its topic by then is dropped.
    std::chrono::steady_clock::time_point helloBy{};
};

struct Service {
    std::string name;
    std::string path;
    UniqueFd listener;
    // Held so that one connection can still be taken and refused when the process runs
    // out of descriptors; the listener is left alone until acceptPausedUntil then.
    UniqueFd reserve;
    std::chrono::steady_clock::time_point acceptPausedUntil{};
};

struct DdeInstanceState {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD flags = 0;
    UINT lastError = DMLERR_NO_ERROR;
    std::vector<Service> services;
    std::vector<HANDLE> conversations; // both ends
};

struct DdeProcessState {
    std::map<DWORD, std::unique_ptr<DdeInstanceState>> instances;
    DWORD nextId = 1;
    int serving = 0; // Serve calls under way: a callback's own waits do not serve again
    ~DdeProcessState();
};

DdeProcessState& processState();
DdeInstanceState* findInstance(DWORD idInst);

StringObject* FindString(HSZ hsz);
DataObject* findData(HDDEDATA h);
Conversation* findConversation(HCONV h);

// A string handle for text in the instance: the existing one gains a use.
HSZ internString(DdeInstanceState& inst, const std::string& text);
std::string stringText(HSZ hsz);
// A data handle owned by the instance.
HDDEDATA newData(DdeInstanceState& inst, std::vector<std::uint8_t> bytes, UINT format, HSZ item,
                 bool appOwned);
void freeData(HDDEDATA h);
// Adds a conversation to the instance.
HCONV addConversation(DdeInstanceState& inst, std::unique_ptr<Conversation> conv);
// Closes and forgets a conversation; the server end tells the callback first.
// Whether closing tells a server's own callback with XTYP_DISCONNECT.
enum class DisconnectCallback { Skip, Send };
void closeConversation(HCONV h, DisconnectCallback callback);

// Calls the instance's callback.
HDDEDATA callBack(DdeInstanceState& inst, UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2,
                  HDDEDATA data, DWORD d1, DWORD d2);

} // namespace w16::dde
