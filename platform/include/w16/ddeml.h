// The dynamic data exchange management library: conversations between programs.
//
// A server registers a service name (DdeNameService); a client connects to a service and
// topic (DdeConnect) and runs transactions on the conversation (DdeClientTransaction):
// execute commands, pokes and requests. The server's callback answers them.
//
// Between processes a conversation is a Unix-domain socket in the user's runtime directory
// ($XDG_RUNTIME_DIR/w16/dde/<drive C>/, readable by the user alone; programs of another
// drive C never meet), one listening socket per registered service. A server holds at most
// 64 conversations; a connection that does not ask for its topic within 5 s is dropped.
// Both ends check that the peer runs as the same user; frames carry a length and are
// bounded in size; a garbled or oversized frame ends that conversation only.
//
// A client transaction waits at most its time-out and keeps the program's windows painted
// meanwhile (it dispatches the program's messages). A server answers in DdeServe, which its
// message loop calls when the queue is empty, and at every wait of any message loop of the
// program (modal dialogs, message boxes, menus, moving and sizing). DdeClientTransaction
// is synchronous only (TIMEOUT_ASYNC is refused). Advise loops are not offered.
//
// HSZ, HCONV and HDDEDATA are 32-bit values as on the 16-bit platform; 0 is never valid.
#pragma once

#include <w16/modules.h> // CALLBACK
#include <w16/types.h>

using HSZ = DWORD;
using HCONV = DWORD;
using HDDEDATA = DWORD;
using LPDWORD = DWORD*;

using PFNCALLBACK = HDDEDATA (*)(UINT uType, UINT uFmt, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                 HDDEDATA hData, DWORD dwData1, DWORD dwData2);

struct CONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
};
using PCONVCONTEXT = CONVCONTEXT*;

// ---- acknowledgement flags (the low byte of an execute answer is the application's) ----
constexpr UINT DDE_FACK = 0x8000;
constexpr UINT DDE_FBUSY = 0x4000;
constexpr UINT DDE_FNOTPROCESSED = 0x0000;

// ---- transaction types ----
constexpr UINT XTYPF_NOBLOCK = 0x0002;
constexpr UINT XTYPF_NODATA = 0x0004;
constexpr UINT XTYPF_ACKREQ = 0x0008;
constexpr UINT XCLASS_MASK = 0xFC00;
constexpr UINT XCLASS_BOOL = 0x1000;
constexpr UINT XCLASS_DATA = 0x2000;
constexpr UINT XCLASS_FLAGS = 0x4000;
constexpr UINT XCLASS_NOTIFICATION = 0x8000;
constexpr UINT XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_ADVDATA = 0x0010 | XCLASS_FLAGS;
constexpr UINT XTYP_ADVREQ = 0x0020 | XCLASS_DATA | XTYPF_NOBLOCK;
constexpr UINT XTYP_ADVSTART = 0x0030 | XCLASS_BOOL;
constexpr UINT XTYP_ADVSTOP = 0x0040 | XCLASS_NOTIFICATION;
constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;
constexpr UINT XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK;
constexpr UINT XTYP_CONNECT_CONFIRM = 0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_XACT_COMPLETE = 0x0080 | XCLASS_NOTIFICATION;
constexpr UINT XTYP_POKE = 0x0090 | XCLASS_FLAGS;
constexpr UINT XTYP_REGISTER = 0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_REQUEST = 0x00B0 | XCLASS_DATA;
constexpr UINT XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_UNREGISTER = 0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_WILDCONNECT = 0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK;

constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

// ---- DdeInitialize flags ----
constexpr DWORD APPCLASS_STANDARD = 0x00000000;
constexpr DWORD APPCLASS_MONITOR = 0x00000001;
constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
constexpr DWORD APPCMD_FILTERINITS = 0x00000020;
constexpr DWORD CBF_FAIL_SELFCONNECTIONS = 0x00001000;
constexpr DWORD CBF_FAIL_CONNECTIONS = 0x00002000;
constexpr DWORD CBF_FAIL_ADVISES = 0x00004000;
constexpr DWORD CBF_FAIL_EXECUTES = 0x00008000;
constexpr DWORD CBF_FAIL_POKES = 0x00010000;
constexpr DWORD CBF_FAIL_REQUESTS = 0x00020000;
constexpr DWORD CBF_FAIL_ALLSVRXACTIONS = 0x0003F000;
constexpr DWORD CBF_SKIP_CONNECT_CONFIRMS = 0x00040000;
constexpr DWORD CBF_SKIP_REGISTRATIONS = 0x00080000;
constexpr DWORD CBF_SKIP_UNREGISTRATIONS = 0x00100000;
constexpr DWORD CBF_SKIP_DISCONNECTS = 0x00200000;
constexpr DWORD CBF_SKIP_ALLNOTIFICATIONS = 0x003C0000;

// ---- DdeNameService flags ----
constexpr UINT DNS_REGISTER = 0x0001;
constexpr UINT DNS_UNREGISTER = 0x0002;
constexpr UINT DNS_FILTERON = 0x0004;
constexpr UINT DNS_FILTEROFF = 0x0008;

constexpr int CP_WINANSI = 1004;
constexpr UINT HDATA_APPOWNED = 0x0001;

// ---- errors (DdeGetLastError) ----
constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_ADVACKTIMEOUT = 0x4000;
constexpr UINT DMLERR_BUSY = 0x4001;
constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_LOW_MEMORY = 0x4007;
constexpr UINT DMLERR_MEMORY_ERROR = 0x4008;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
constexpr UINT DMLERR_POSTMSG_FAILED = 0x400C;
constexpr UINT DMLERR_REENTRANCY = 0x400D;
constexpr UINT DMLERR_SERVER_DIED = 0x400E;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;
constexpr UINT DMLERR_UNADVACKTIMEOUT = 0x4010;
constexpr UINT DMLERR_UNFOUND_QUEUE_ID = 0x4011;

// The largest data a transaction carries.
constexpr DWORD DDE_MAX_DATA = 65536;

// ---- instances ----
// Starts using DDEML: *pidInst 0 makes a new instance (its id stored there); the callback
// receives the server transactions the filter flags let through. DMLERR_NO_ERROR, or
// DMLERR_INVALIDPARAMETER (no callback, a nonzero unknown id, a monitor) / DMLERR_SYS_ERROR.
UINT DdeInitialize(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
// Ends the instance: its conversations close, its services and handles go. FALSE for a
// bad id.
BOOL DdeUninitialize(DWORD idInst);
// The instance's last error, which is cleared; DMLERR_DLL_NOT_INITIALIZED for a bad id.
UINT DdeGetLastError(DWORD idInst);

// ---- string handles (case-insensitive; the same text gives the same handle) ----
// A handle for at most 255 characters; 0 on failure (bad id, bad code page, too long).
HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage);
// Drops one use of the handle; FALSE for a bad one.
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);
// Adds one use of the handle; FALSE for a bad one.
BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz);
// Copies the text (at most cchMax - 1 characters and a zero); with psz NULL, returns the
// length only. The length of the text, 0 for a bad handle.
DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage);
// 0 when the handles name the same text (or both are 0), -1 or 1 otherwise.
int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

// ---- name service ----
// DNS_REGISTER makes hsz1 a service of this instance, DNS_UNREGISTER (hsz1 0: all of them)
// withdraws it. Nonzero on success; 0 when the service is served elsewhere, the instance
// is client-only (DMLERR_DLL_USAGE) or the socket cannot be made (DMLERR_SYS_ERROR).
HDDEDATA DdeNameService(DWORD idInst, HSZ hsz1, HSZ hszRes, UINT afCmd);
// Serves the instance's conversations: waits at most dwTimeout ms for traffic and answers
// what comes, returning soon after the traffic stops. The number of transactions and
// connections served; 0 for a bad id.
UINT DdeServe(DWORD idInst, DWORD dwTimeout);

// ---- conversations ----
// Connects to a server of that service and topic; 0 when none accepts
// (DMLERR_NO_CONV_ESTABLISHED) or the runtime folder cannot be used (DMLERR_SYS_ERROR).
// pCC may be NULL.
HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
// Ends the conversation; FALSE for a bad handle.
BOOL DdeDisconnect(HCONV hConv);

// Runs a transaction and waits at most dwTimeout ms for the answer, dispatching the
// program's messages meanwhile. XTYP_EXECUTE (pData a data handle when cbData is
// 0xFFFFFFFF, else cbData bytes), XTYP_POKE (data to hszItem) and XTYP_REQUEST (hszItem's
// data in wFmt). Returns a data handle for a request, TRUE for an acknowledged execute or
// poke, 0 on failure (DdeGetLastError: DMLERR_NOTPROCESSED, DMLERR_BUSY, the time-out of
// the type, DMLERR_SERVER_DIED, DMLERR_REENTRANCY, DMLERR_INVALIDPARAMETER). *pdwResult, when
// given, receives the answer's flags (DDE_FACK ...).
HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                              UINT wType, DWORD dwTimeout, LPDWORD pdwResult);

// ---- data handles ----
// A data handle holding cb bytes of pSrc placed at offset cbOff (pSrc NULL: zeros);
// HDATA_APPOWNED keeps it alive across transactions. 0 on failure (over DDE_MAX_DATA).
HDDEDATA DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem,
                             UINT wFmt, UINT afCmd);
// Appends cb bytes at cbOff (growing the data); the handle, or 0 on failure.
HDDEDATA DdeAddData(HDDEDATA hData, LPBYTE pSrc, DWORD cb, DWORD cbOff);
// Copies at most cbMax bytes from cbOff; pDst NULL gives the data's size. The number of
// bytes (that would be) copied, 0 for a bad handle or offset.
DWORD DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff);
// The data's bytes and (when pcbDataSize is given) its size; NULL for a bad handle.
LPBYTE DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize);
// Ends an access; FALSE for a bad handle.
BOOL DdeUnaccessData(HDDEDATA hData);
// Frees the data; FALSE for a bad handle.
BOOL DdeFreeDataHandle(HDDEDATA hData);

// Procedure instances mean nothing here: MakeProcInstance gives the procedure back.
template <class Proc> inline Proc MakeProcInstance(Proc proc, HINSTANCE) {
    return proc;
}
template <class Proc> inline void FreeProcInstance(Proc) {}
