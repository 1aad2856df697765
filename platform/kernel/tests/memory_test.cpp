/*
 * Drives the global and local memory calls, then the free-resource figures, each test in a fresh
 * instance. Several tests take one handle through a chain of lock, resize, discard and free, so an
 * expectation often depends on locks taken or released lines earlier. Handles stay the same while
 * a block moves or loses its content; addresses do not.
 */
#include "kernel/free_resources.h"
#include "kernel/handle_table.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <cstring>

using w16testing::KernelTest;

namespace {

TEST_F(KernelTest, MoveableBlockCountsLocksAndKeepsItsBytes) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, 0);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[99], 0); // zero-initialised
    std::memcpy(p, "abc", 3);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_FALSE(GlobalUnlock(h)); // nothing to unlock
    EXPECT_EQ(GlobalSize(h), 100u);
    // Growing an unlocked moveable block may move it; the content comes along.
    ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_ZEROINIT), h);
    // The earlier address may be stale after the move, so the block is locked anew. This lock
    // stays held and is what makes the next resize without GMEM_MOVEABLE fail.
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
    // The last byte of the grown block: GMEM_ZEROINIT clears the added part as well.
    EXPECT_EQ(p[99999], 0);
    EXPECT_EQ(GlobalSize(h), 100000u);
    // A locked block may not move unless the caller allows it.
    EXPECT_EQ(GlobalReAlloc(h, 200000, 0), 0);
    EXPECT_EQ(GlobalSize(h), 100000u);
    EXPECT_EQ(GlobalReAlloc(h, 200000, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalFree(h), 0);
    // The address serves only as a lookup value here and is not read through.
    EXPECT_EQ(GlobalHandle(p), 0);
}

TEST_F(KernelTest, StaleAndWrongKindMemoryHandlesFail) {
    HGLOBAL g = GlobalAlloc(GMEM_FIXED, 16);
    HLOCAL l = LocalAlloc(LHND, 16);
    ASSERT_NE(g, 0);
    ASSERT_NE(l, 0);
    EXPECT_EQ(LocalLock(g), nullptr); // a global handle is no local one
    EXPECT_EQ(GlobalSize(l), 0u);
    // Freed now so that g enters the loop below as a stale handle, beside zero and a value that
    // names no block.
    EXPECT_EQ(GlobalFree(g), 0);
    for (HGLOBAL bad : {g, HGLOBAL(0), HGLOBAL(0xFFFF)}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalSize(bad), 0u);
        // Failure is reported by returning the handle itself. For the zero handle that is 0, the
        // same answer a successful free gives.
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalReAlloc(bad, 10, 0), 0);
        EXPECT_EQ(GlobalFlags(bad), GMEM_INVALID_HANDLE);
    }
    EXPECT_EQ(LocalFree(l), 0);
    EXPECT_EQ(LocalFree(l), l);
}

TEST_F(KernelTest, DiscardableBlocksAndFlags) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 64);
    EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDABLE);
    GlobalLock(h);
    EXPECT_EQ(GlobalDiscard(h), 0); // locked
    GlobalUnlock(h);
    // Discarding drops the content but keeps the handle valid, which is why a later GlobalReAlloc
    // can give it memory again.
    EXPECT_EQ(GlobalDiscard(h), h);
    EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDABLE | GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    ASSERT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE), h); // brought back
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h); // flags only: no longer discardable
    // The lock taken two calls earlier is still held and counts in the flags, so only the
    // discardable bit is compared.
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDABLE, 0u);
    EXPECT_EQ(GlobalReAlloc(h, 0, 0), 0); // size 0 without GMEM_MOVEABLE fails
    // The lock has to go first, since a locked block is not discarded.
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h); // and with it discards
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, GMEM_DISCARDED);
    // A moveable block of size 0 starts discarded.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(GlobalFlags(empty) & GMEM_DISCARDED, GMEM_DISCARDED);
}

TEST_F(KernelTest, FixedBlocksAndLocalBlocks) {
    HGLOBAL f = GlobalAlloc(GPTR, 8);
    void* p = GlobalLock(f);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(GlobalFlags(f) & GMEM_LOCKCOUNT, 0u); // fixed blocks keep no lock count
    EXPECT_FALSE(GlobalUnlock(f));
    HLOCAL l = LocalAlloc(LMEM_MOVEABLE, 1000);
    char* text = static_cast<char*>(LocalLock(l));
    std::strcpy(text, "edit text");
    LocalUnlock(l);
    ASSERT_EQ(LocalReAlloc(l, 30000, LMEM_MOVEABLE), l);
    EXPECT_STREQ(static_cast<char*>(LocalLock(l)), "edit text");
    EXPECT_EQ(LocalSize(l), 30000u);
    // The inner call is a second lock on the block; it gives the current address, which must lead
    // back to the same handle.
    EXPECT_EQ(LocalHandle(LocalLock(l)), l);
}

TEST_F(KernelTest, AllocationsAreBounded) {
    // The largest DWORD: adding even one byte to this size would wrap round to zero.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x01000000u), 0); // past the largest block
    DWORD before = GetFreeSpace(0);
    EXPECT_GT(before, 0u);
    // 0x00F00000 is 15 MiB and is accepted, while 0x01000000, 16 MiB, is refused both for a new
    // block and, below, for growing this one.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0x00F00000u);
    ASSERT_NE(h, 0);
    EXPECT_LE(GetFreeSpace(0), before);
    EXPECT_GT(GlobalCompact(0), 0u);
    EXPECT_EQ(GlobalReAlloc(h, 0x01000000u, GMEM_MOVEABLE), 0);
}

TEST_F(KernelTest, FreeResourcesFallAsHandlesAreMade) {
    int start = w16::freeResourcesPercent();
    EXPECT_GT(start, 50);
    EXPECT_LE(start, 100);
    struct Dummy : w16::HandleObject {};
    auto& handles = m_instance->handles();
    for (int i = 0; i < 200; ++i)
        handles.add(w16::HandleKind::Window, std::make_unique<Dummy>());
    int after = w16::freeResourcesPercent();
    EXPECT_LT(after, start);
    // Windows weigh on the User heap, so the overall figure matches that heap while Gdi stays
    // higher.
    EXPECT_EQ(after, w16::freeResourcesPercent(w16::ResourceHeap::User));
    EXPECT_GT(w16::freeResourcesPercent(w16::ResourceHeap::Gdi), after);
    for (int i = 0; i < 2000; ++i)
        handles.add(w16::HandleKind::Window, std::make_unique<Dummy>());
    EXPECT_EQ(w16::freeResourcesPercent(), 0); // clamped, never negative
}

} // namespace
