// The DDEML functions: argument checks and the documented results around the state,
// client and server code of this folder.
#include "services/dde/client.h"
#include "services/dde/dde_state.h"
#include "services/dde/server.h"
#include "services/dde/transport.h"

#include "kernel/instance.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace w16::dde;

namespace {

DdeInstanceState* instanceOrNull(DWORD idInst) {
    return findInstance(idInst);
}

// Accepts a null instance, so callers can pass the result of a lookup straight in.
void fail(DdeInstanceState* inst, UINT error) {
    if (inst) inst->lastError = error;
}

DdeInstanceState* ownerOf(DWORD idInst) {
    return findInstance(idInst);
}

} // namespace

UINT DdeInitialize(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD) {
    if (!pidInst || !pfnCallback || (afCmd & APPCLASS_MONITOR)) return DMLERR_INVALIDPARAMETER;
    DdeProcessState& ps = processState();
    // A nonzero id asks for a change to that existing instance, and an unknown one is an error.
    // New ids start at 1, so 0 is free to mean "none yet".
    if (*pidInst) {
        // Re-initialising an instance changes its filter flags.
        DdeInstanceState* inst = findInstance(*pidInst);
        if (!inst) return DMLERR_INVALIDPARAMETER;
        inst->flags = afCmd;
        inst->callback = pfnCallback;
        return DMLERR_NO_ERROR;
    }
    auto inst = std::make_unique<DdeInstanceState>();
    inst->id = ps.nextId++;
    inst->callback = pfnCallback;
    inst->flags = afCmd;
    *pidInst = inst->id;
    ps.instances[inst->id] = std::move(inst);
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst) {
    DdeInstanceState* inst = findInstance(idInst);
    if (!inst) return FALSE;
    // Closing may run the program's callback, which can change this list or end the instance
    // itself. So the loop takes the last entry each time instead of iterating, and looks the
    // instance up again after each close.
    while (!inst->conversations.empty()) {
        HCONV h = makePublic(Tag::Conversation, inst->conversations.back());
        // A listed handle that no longer names a conversation is just dropped; without this the
        // loop would never get past it.
        if (!findConversation(h)) {
            inst->conversations.pop_back();
            continue;
        }
        closeConversation(h, DisconnectCallback::Send);
        inst = findInstance(idInst);
        if (!inst) return TRUE;
    }
    // The same empty name that DdeNameService passes when it is given no string handle.
    unregisterService(*inst, std::string());
    // Whatever handles the instance still holds go with it.
    auto& table = w16::Instance::ensure().handles();
    for (HANDLE h : table.handles(w16::HandleKind::DdeObject)) {
        auto* object = table.find(h, w16::HandleKind::DdeObject);
        // Conversations were closed above, so only strings and data are sought here; other
        // instances' objects stay.
        auto* s = dynamic_cast<StringObject*>(object);
        auto* d = dynamic_cast<DataObject*>(object);
        if ((s && s->idInst == idInst) || (d && d->idInst == idInst))
            table.remove(h, w16::HandleKind::DdeObject);
    }
    processState().instances.erase(idInst);
    return TRUE;
}

UINT DdeGetLastError(DWORD idInst) {
    DdeInstanceState* inst = instanceOrNull(idInst);
    if (!inst) return DMLERR_DLL_NOT_INITIALIZED;
    UINT e = inst->lastError;
    // Reading the error clears it, so a second call in a row returns DMLERR_NO_ERROR.
    inst->lastError = DMLERR_NO_ERROR;
    return e;
}

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage) {
    DdeInstanceState* inst = instanceOrNull(idInst);
    if (!inst) return 0;
    if (!psz || (iCodePage != CP_WINANSI && iCodePage != 0) || std::strlen(psz) > kMaxNameLength) {
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // The same text created twice gives one handle with two uses, which then takes two calls of
    // DdeFreeStringHandle to remove.
    return internString(*inst, psz);
}

BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
    StringObject* s = FindString(hsz);
    if (!s || s->idInst != idInst) return FALSE;
    if (--s->uses <= 0)
        w16::Instance::ensure().handles().remove(static_cast<HANDLE>(hsz & 0xFFFF),
                                                 w16::HandleKind::DdeObject);
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz) {
    StringObject* s = FindString(hsz);
    if (!s || s->idInst != idInst) return FALSE;
    ++s->uses;
    return TRUE;
}

DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int) {
    StringObject* s = FindString(hsz);
    if (!s || s->idInst != idInst) return 0;
    DWORD length = static_cast<DWORD>(s->text.size());
    if (!psz) return length;
    // Handled apart because cchMax - 1 below would wrap round to a huge count.
    if (cchMax == 0) return 0;
    // The buffer size includes the closing zero, the returned length does not: "BENCH" with cchMax
    // 4 copies "BEN" and returns 3.
    DWORD n = std::min<DWORD>(length, cchMax - 1);
    std::memcpy(psz, s->text.data(), n);
    psz[n] = '\0';
    return n;
}

int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2) {
    if (hsz1 == hsz2) return 0;
    StringObject* a = FindString(hsz1);
    StringObject* b = FindString(hsz2);
    // Without two texts to compare, the handle values decide, so different handles never come out
    // equal here.
    if (!a || !b) return hsz1 < hsz2 ? -1 : 1;
    int c = ::strcasecmp(a->text.c_str(), b->text.c_str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

HDDEDATA DdeNameService(DWORD idInst, HSZ hsz1, HSZ, UINT afCmd) {
    DdeInstanceState* inst = instanceOrNull(idInst);
    if (!inst) return 0;
    // Registering is tested first and wins if both flags are set.
    if (afCmd & DNS_REGISTER) {
        StringObject* s = FindString(hsz1);
        if (!s) {
            fail(inst, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        UINT e = registerService(*inst, s->text);
        if (e != DMLERR_NO_ERROR) {
            fail(inst, e);
            return 0;
        }
        return TRUE;
    }
    if (afCmd & DNS_UNREGISTER) {
        std::string name = hsz1 ? stringText(hsz1) : std::string();
        // Only a zero handle may stand for no name. A bad handle also yields an empty text, and is
        // refused here so that it is not taken for the same request.
        if (hsz1 && name.empty()) {
            fail(inst, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        return unregisterService(*inst, name) || !hsz1 ? TRUE : 0;
    }
    // Filtering is always on: only the registered names answer.
    return (afCmd & (DNS_FILTERON | DNS_FILTEROFF)) ? TRUE : 0;
}

UINT DdeServe(DWORD idInst, DWORD dwTimeout) {
    if (!instanceOrNull(idInst)) return 0;
    // One call waits at most 60 seconds, whatever the caller asks for.
    return Serve(idInst, std::min<DWORD>(dwTimeout, 60000));
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT) {
    DdeInstanceState* inst = instanceOrNull(idInst);
    if (!inst) return 0;
    StringObject* service = FindString(hszService);
    StringObject* topic = FindString(hszTopic);
    if (!service || !topic) {
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    HCONV h = Connect(*inst, service->text, topic->text);
    // No server, or no folder to find one in (named on the error output already).
    if (!h)
        fail(ownerOf(idInst), runtimeDirectory() ? DMLERR_NO_CONV_ESTABLISHED : DMLERR_SYS_ERROR);
    return h;
}

BOOL DdeDisconnect(HCONV hConv) {
    if (!findConversation(hConv)) return FALSE;
    closeConversation(hConv, DisconnectCallback::Send);
    return TRUE;
}

HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                              UINT wType, DWORD dwTimeout, LPDWORD pdwResult) {
    // Cleared first, so each failure before an answer arrives leaves 0 there.
    if (pdwResult) *pdwResult = 0;
    Conversation* conv = findConversation(hConv);
    if (!conv) return 0;
    DdeInstanceState* inst = findInstance(conv->idInst);
    // Only the client's end may start a transaction; the server's end of a conversation is
    // refused.
    if (!inst || conv->server) {
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // The answer is always waited for in this call, so asynchronous transactions are refused.
    if (dwTimeout == TIMEOUT_ASYNC) {
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // The data: a handle (cbData -1), bytes, or nothing.
    std::vector<std::uint8_t> bytes;
    if (cbData == 0xFFFFFFFF) {
        DataObject* d = findData(static_cast<HDDEDATA>(reinterpret_cast<std::uintptr_t>(pData)));
        if (!d) {
            fail(inst, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        // The bytes are copied before the handle is freed. A handle not marked as owned by the
        // application is used up here, even if a later check or the transaction itself fails.
        bytes = d->bytes;
        if (!d->appOwned) freeData(static_cast<HDDEDATA>(reinterpret_cast<std::uintptr_t>(pData)));
    } else if (pData && cbData) {
        if (cbData > DDE_MAX_DATA) {
            fail(inst, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        bytes.assign(pData, pData + cbData);
    }
    Frame request;
    // Each type of transaction reports its own time-out code; execute keeps this one.
    UINT timeoutError = DMLERR_EXECACKTIMEOUT;
    switch (wType) {
    case XTYP_EXECUTE:
        request.type = FrameType::Execute;
        request.data = std::move(bytes);
        break;
    case XTYP_POKE:
        request.type = FrameType::Poke;
        request.flags = wFmt;
        request.name = stringText(hszItem);
        request.data = std::move(bytes);
        timeoutError = DMLERR_POKEACKTIMEOUT;
        break;
    case XTYP_REQUEST:
        request.type = FrameType::Request;
        request.flags = wFmt;
        request.name = stringText(hszItem);
        timeoutError = DMLERR_DATAACKTIMEOUT;
        break;
    default:
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // Poke and request need an item name. An invalid item handle gives an empty text, so it is
    // caught here too.
    if (wType != XTYP_EXECUTE && request.name.empty()) {
        fail(inst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // The id is saved because transact dispatches messages, and a handler may end the instance
    // before the answer comes.
    const DWORD id = inst->id;
    auto answer = transact(*inst, *conv, hConv, std::move(request), dwTimeout, timeoutError);
    inst = findInstance(id);
    if (!answer || !inst) return 0;
    // The caller gets the answer's flags even when the server was busy or refused. Busy is tested
    // before the acknowledge bit, so it wins if both are set.
    if (pdwResult) *pdwResult = answer->flags;
    if (answer->flags & DDE_FBUSY) {
        fail(inst, DMLERR_BUSY);
        return 0;
    }
    if (!(answer->flags & DDE_FACK)) {
        fail(inst, DMLERR_NOTPROCESSED);
        return 0;
    }
    if (wType == XTYP_REQUEST) return newData(*inst, std::move(answer->data), wFmt, hszItem, false);
    return TRUE;
}

HDDEDATA DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem,
                             UINT wFmt, UINT afCmd) {
    DdeInstanceState* inst = instanceOrNull(idInst);
    if (!inst) return 0;
    // The offset is tested first, so the subtraction cannot wrap and cbOff + cb stays within
    // DDE_MAX_DATA.
    if (cbOff > DDE_MAX_DATA || cb > DDE_MAX_DATA - cbOff) {
        fail(inst, DMLERR_MEMORY_ERROR);
        return 0;
    }
    // The bytes before the offset are zero: an offset of 4 and 6 bytes of source make a block of
    // 10. Without a source the whole block is zero, to be filled later by DdeAddData.
    std::vector<std::uint8_t> bytes(cbOff + cb, 0);
    if (pSrc && cb) std::memcpy(bytes.data() + cbOff, pSrc, cb);
    return newData(*inst, std::move(bytes), wFmt, hszItem, (afCmd & HDATA_APPOWNED) != 0);
}

HDDEDATA DdeAddData(HDDEDATA hData, LPBYTE pSrc, DWORD cb, DWORD cbOff) {
    DataObject* d = findData(hData);
    if (!d || cbOff > DDE_MAX_DATA || cb > DDE_MAX_DATA - cbOff) return 0;
    // The block grows when needed and never shrinks: 4 bytes at offset 8 turn 10 bytes into 12.
    // Growing may move it, so a pointer from DdeAccessData must be fetched again.
    if (d->bytes.size() < cbOff + cb) d->bytes.resize(cbOff + cb, 0);
    if (pSrc && cb) std::memcpy(d->bytes.data() + cbOff, pSrc, cb);
    return hData;
}

DWORD DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff) {
    DataObject* d = findData(hData);
    // An offset right at the end is allowed and leaves 0 bytes to copy.
    if (!d || cbOff > d->bytes.size()) return 0;
    DWORD available = static_cast<DWORD>(d->bytes.size() - cbOff);
    // Without a destination the call only tells how much lies past the offset: 6 for a block of 10
    // and an offset of 4.
    if (!pDst) return available;
    DWORD n = std::min(available, cbMax);
    if (n) std::memcpy(pDst, d->bytes.data() + cbOff, n);
    return n;
}

// Hands out the object's own storage, not a copy. The pointer holds until the block grows or its
// handle is freed, by the caller or by a transaction that uses it up.
LPBYTE DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize) {
    DataObject* d = findData(hData);
    if (!d) return nullptr;
    if (pcbDataSize) *pcbDataSize = static_cast<DWORD>(d->bytes.size());
    // An empty block still has an address the caller may look at.
    if (d->bytes.empty()) d->bytes.reserve(1);
    return d->bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA hData) {
    // Access takes no lock and keeps no count, so there is nothing to undo; the call only tells
    // whether the handle is valid.
    return findData(hData) ? TRUE : FALSE;
}

BOOL DdeFreeDataHandle(HDDEDATA hData) {
    // Checked here because freeData ignores a bad handle silently, while the caller must get
    // FALSE, for example on a second free.
    if (!findData(hData)) return FALSE;
    freeData(hData);
    return TRUE;
}
