// String and data handles, instances, and what bad handles get.
#include "dde_env.h"
#include <w16/ddeml.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <cstring>

using w16testing::DdeEnvironment;

namespace {

// These tests hold no conversation, so the callback only has to exist: DdeInitialize refuses a
// null one.
HDDEDATA CALLBACK nothing(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

// Ties a client-only DDEML instance to a scope. Declare it after the DdeEnvironment, so that
// DdeUninitialize runs while the platform instance is still there.
struct Inst {
    DWORD id = 0;
    Inst() { EXPECT_EQ(DdeInitialize(&id, nothing, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR); }
    ~Inst() { DdeUninitialize(id); }
};

} // namespace

TEST(DdeInitialize, RefusesWhatItCannotDo) {
    DdeEnvironment env;
    DWORD id = 0;
    EXPECT_EQ(DdeInitialize(&id, nullptr, 0, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(DdeInitialize(nullptr, nothing, 0, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(DdeInitialize(&id, nothing, APPCLASS_MONITOR, 0), DMLERR_INVALIDPARAMETER);
    // A nonzero id on entry asks to change an existing instance. 12345 was never handed out, so it
    // must be refused, not taken as a fresh start.
    id = 12345;
    EXPECT_EQ(DdeInitialize(&id, nothing, 0, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(DdeGetLastError(12345), DMLERR_DLL_NOT_INITIALIZED);
    EXPECT_FALSE(DdeUninitialize(12345));
}

TEST(StringHandles, TheSameTextInAnyCaseIsOneHandleCountedPerUse) {
    DdeEnvironment env;
    Inst inst;
    HSZ a = DdeCreateStringHandle(inst.id, "Progman", CP_WINANSI);
    HSZ b = DdeCreateStringHandle(inst.id, "PROGMAN", CP_WINANSI);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
    // Two creations gave one handle with two uses, so the first free leaves it valid and the
    // second ends it. A third free must fail.
    EXPECT_TRUE(DdeFreeStringHandle(inst.id, a));
    char text[8];
    EXPECT_EQ(DdeQueryString(inst.id, b, text, sizeof text, CP_WINANSI), 7u); // still one use
    // The spelling of the first creation is kept, although the second one used capitals.
    EXPECT_STREQ(text, "Progman");
    EXPECT_TRUE(DdeFreeStringHandle(inst.id, b));
    EXPECT_EQ(DdeQueryString(inst.id, b, nullptr, 0, CP_WINANSI), 0u); // gone
    EXPECT_FALSE(DdeFreeStringHandle(inst.id, b));
}

TEST(StringHandles, QueryCutsToTheBufferAndReportsTheLength) {
    DdeEnvironment env;
    Inst inst;
    HSZ h = DdeCreateStringHandle(inst.id, "Quorvane", CP_WINANSI);
    char small[5] = "xxxx";
    // Five bytes hold four characters and the terminator. The result is the number of characters
    // copied, 4, whereas a null buffer asks for the full length, 8.
    EXPECT_EQ(DdeQueryString(inst.id, h, small, sizeof small, CP_WINANSI), 4u);
    EXPECT_STREQ(small, "Quor");
    EXPECT_EQ(DdeQueryString(inst.id, h, nullptr, 0, CP_WINANSI), 8u);
    // A string of 256 characters is refused, and so is a code page other than the one used
    // elsewhere here.
    EXPECT_EQ(DdeCreateStringHandle(inst.id, std::string(256, 'x').c_str(), CP_WINANSI), 0u);
    EXPECT_EQ(DdeCreateStringHandle(inst.id, "x", 437), 0u);
    EXPECT_EQ(DdeGetLastError(inst.id), DMLERR_INVALIDPARAMETER);
}

TEST(DataHandles, HoldBytesAtTheirOffsetWithinTheBound) {
    DdeEnvironment env;
    Inst inst;
    BYTE text[] = "[Reload]";
    // The text is 9 bytes with its terminator and starts at offset 4, so the object is 13 bytes
    // long and the first four read as zero.
    HDDEDATA h = DdeCreateDataHandle(inst.id, text, sizeof text, 4, 0, CF_TEXT, 0);
    ASSERT_TRUE(h);
    DWORD size = 0;
    LPBYTE bytes = DdeAccessData(h, &size);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(size, 4 + sizeof text);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0[Reload]", size), 0);
    EXPECT_TRUE(DdeUnaccessData(h));
    BYTE out[4];
    // Offset 5 skips the four zero bytes and the bracket, so the copy starts at "R".
    EXPECT_EQ(DdeGetData(h, out, sizeof out, 5), 4u);
    EXPECT_EQ(std::memcmp(out, "Relo", 4), 0);
    EXPECT_EQ(DdeGetData(h, nullptr, 0, 0), 4 + sizeof text);
    EXPECT_EQ(DdeGetData(h, out, sizeof out, 100), 0u);
    // Writing 2 bytes at offset 20 grows the object from 13 to 22 bytes and keeps the same handle.
    EXPECT_EQ(DdeAddData(h, text, 2, 20), h);
    EXPECT_EQ(DdeGetData(h, nullptr, 0, 0), 22u);
    // The limit applies to offset plus length: two bytes starting at DDE_MAX_DATA end beyond it,
    // although the write itself is tiny.
    EXPECT_EQ(DdeAddData(h, text, 2, DDE_MAX_DATA), 0u);
    EXPECT_EQ(DdeCreateDataHandle(inst.id, nullptr, DDE_MAX_DATA, 1, 0, 0, 0), 0u);
    EXPECT_TRUE(DdeFreeDataHandle(h));
}

TEST(BadHandles, FailTheDocumentedWay) {
    DdeEnvironment env;
    Inst inst;
    HSZ s = DdeCreateStringHandle(inst.id, "X", CP_WINANSI);
    HDDEDATA d = DdeCreateDataHandle(inst.id, nullptr, 4, 0, 0, 0, 0);
    // Zero, a string where data is wanted and the other way round, a made-up value.
    for (DWORD bad : {DWORD(0), DWORD(s), DWORD(0x2FFFF), DWORD(1)}) {
        EXPECT_FALSE(DdeFreeDataHandle(bad));
        EXPECT_EQ(DdeAccessData(bad, nullptr), nullptr);
        EXPECT_EQ(DdeGetData(bad, nullptr, 0, 0), 0u);
        EXPECT_FALSE(DdeDisconnect(bad));
        // The same values also fail as conversation handles, so a string handle cannot pass for a
        // conversation.
        EXPECT_EQ(DdeClientTransaction(nullptr, 0, bad, 0, 0, XTYP_EXECUTE, 100, nullptr), 0u);
    }
    // The reverse check: a live data handle must not be accepted where a string is wanted.
    for (DWORD bad : {DWORD(0), DWORD(d), DWORD(0x1FFFF)}) {
        EXPECT_FALSE(DdeFreeStringHandle(inst.id, bad));
        EXPECT_EQ(DdeQueryString(inst.id, bad, nullptr, 0, CP_WINANSI), 0u);
        EXPECT_EQ(DdeConnect(inst.id, bad, bad, nullptr), 0u);
    }
    // Another instance's string is not ours to free.
    Inst other;
    EXPECT_FALSE(DdeFreeStringHandle(other.id, s));
}

TEST(DdeUninitialize, TakesTheInstancesHandlesWithIt) {
    DdeEnvironment env;
    DWORD id = 0;
    DdeInitialize(&id, nothing, 0, 0);
    HSZ s = DdeCreateStringHandle(id, "Gone", CP_WINANSI);
    // HDATA_APPOWNED leaves freeing to the application, yet even such a handle must end with its
    // instance.
    HDDEDATA d = DdeCreateDataHandle(id, nullptr, 4, 0, 0, 0, HDATA_APPOWNED);
    EXPECT_TRUE(DdeUninitialize(id));
    EXPECT_EQ(DdeQueryString(id, s, nullptr, 0, CP_WINANSI), 0u);
    EXPECT_FALSE(DdeFreeDataHandle(d));
}
