// The Global* and Local* memory calls, and GetFreeSpace.
#include "kernel/memory_block.h"
#include <w16/kernel.h>

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using namespace w16;

// Growth in reAlloc uses this too, so GMEM_ZEROINIT there clears the bytes the block gains, not
// the ones it already holds.
NewBytes newBytesOf(UINT flags) {
    return flags & GMEM_ZEROINIT ? NewBytes::Zeroed : NewBytes::Undefined;
}

// The discard bit counts only together with GMEM_MOVEABLE: a fixed block asked for as discardable
// is made with Discarding::Never. Returns 0 when allocateBlock refuses the size or runs out of
// memory or handles.
HANDLE alloc(Heap heap, UINT flags, std::size_t bytes) {
    bool moveable = flags & GMEM_MOVEABLE;
    // The two heaps use different discard bits; the other flags are read through the GMEM_ names
    // for both.
    bool discardable =
        heap == Heap::Global ? (flags & GMEM_DISCARDABLE) : (flags & LMEM_DISCARDABLE);
    return allocateBlock(heap, bytes, moveable ? Mobility::Moveable : Mobility::Fixed,
                         moveable && discardable ? Discarding::Allowed : Discarding::Never,
                         newBytesOf(flags));
}

// TRUE means locks remain. With two locks, the first call leaves 1 and gives TRUE, the second
// leaves 0 and gives FALSE. FALSE also covers an unknown handle, a fixed block and a block that is
// not locked, so it does not by itself mean failure.
BOOL unlock(Heap heap, HANDLE h) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block || !block->moveable || block->locks == 0) return FALSE;
    return --block->locks != 0 ? TRUE : FALSE;
}

HANDLE reAlloc(Heap heap, HANDLE h, std::size_t bytes, UINT flags) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block) return 0;
    // GMEM_MODIFY changes flags alone: bytes is ignored and the contents stay where they are. A
    // fixed block can become moveable this way but not the reverse, while discardable is set
    // afresh, so leaving the bit out clears it.
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE) block->moveable = true;
        UINT discardBits = heap == Heap::Global ? GMEM_DISCARDABLE : LMEM_DISCARDABLE;
        block->discardable = block->moveable && (flags & discardBits);
        return h;
    }
    // Size 0 with GMEM_MOVEABLE discards an unlocked moveable block; without it, it fails.
    if (bytes == 0) return (flags & GMEM_MOVEABLE) && discardBlock(heap, h) ? h : 0;
    // With GMEM_MOVEABLE even a locked or fixed block may get a new address, which leaves pointers
    // from earlier locks stale.
    Relocation relocation = flags & GMEM_MOVEABLE ? Relocation::Always : Relocation::AsBlockAllows;
    return resizeBlock(heap, h, bytes, relocation, newBytesOf(flags)) ? h : 0;
}

// Packs the lock count into the low bits and the state into the bits above: a discardable block
// locked twice gives its heap's discard bit plus 2.
UINT flagsOf(Heap heap, HANDLE h) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block) return GMEM_INVALID_HANDLE;
    UINT flags = static_cast<UINT>(block->locks & GMEM_LOCKCOUNT);
    if (block->discardable) flags |= heap == Heap::Global ? GMEM_DISCARDABLE : LMEM_DISCARDABLE;
    if (block->discarded) flags |= GMEM_DISCARDED;
    return flags;
}

// Prefers the kernel's MemAvailable estimate, given in kB, and falls back to plain free RAM,
// counted in units of mem_unit bytes. When neither can be read the result is 0, and GetFreeSpace
// then reports 0 too.
std::uint64_t hostAvailableBytes() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        unsigned long long kb = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
        std::fclose(f);
        if (found) return kb * 1024;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
    return 0;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return alloc(Heap::Global, flags, bytes);
}
void* GlobalLock(HGLOBAL mem) {
    return lockBlock(Heap::Global, mem);
}
BOOL GlobalUnlock(HGLOBAL mem) {
    return unlock(Heap::Global, mem);
}
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    return reAlloc(Heap::Global, mem, bytes, flags);
}
// The result is 0 on success and the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL mem) {
    return freeBlock(Heap::Global, mem) ? 0 : mem;
}
HGLOBAL GlobalHandle(const void* address) {
    return blockAt(Heap::Global, address);
}
UINT GlobalFlags(HGLOBAL mem) {
    return flagsOf(Heap::Global, mem);
}
HGLOBAL GlobalDiscard(HGLOBAL mem) {
    return discardBlock(Heap::Global, mem) ? mem : 0;
}

// The size asked for, not the capacity kept after a shrink. A discarded block gives 0, just as an
// unknown handle does.
DWORD GlobalSize(HGLOBAL mem) {
    MemoryBlock* block = findBlock(Heap::Global, mem);
    return block ? static_cast<DWORD>(block->size) : 0;
}

// Nothing is moved and the argument is ignored; the answer is the largest block that could be
// asked for now. With 200 MiB free it is the block limit, 0x00FF0000.
DWORD GlobalCompact(DWORD) {
    return static_cast<DWORD>(std::min<std::uint64_t>(GetFreeSpace(0), maxBlockSize(Heap::Global)));
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return alloc(Heap::Local, flags, bytes);
}
void* LocalLock(HLOCAL mem) {
    return lockBlock(Heap::Local, mem);
}
BOOL LocalUnlock(HLOCAL mem) {
    return unlock(Heap::Local, mem);
}
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
    return reAlloc(Heap::Local, mem, bytes, flags);
}
HLOCAL LocalFree(HLOCAL mem) {
    return freeBlock(Heap::Local, mem) ? 0 : mem;
}
HLOCAL LocalHandle(const void* address) {
    return blockAt(Heap::Local, address);
}
UINT LocalFlags(HLOCAL mem) {
    return flagsOf(Heap::Local, mem);
}
HLOCAL LocalDiscard(HLOCAL mem) {
    return discardBlock(Heap::Local, mem) ? mem : 0;
}

UINT LocalSize(HLOCAL mem) {
    MemoryBlock* block = findBlock(Heap::Local, mem);
    return block ? static_cast<UINT>(block->size) : 0;
}

UINT LocalCompact(UINT) {
    return static_cast<UINT>(std::min(heapRoom(Heap::Local), maxBlockSize(Heap::Local)));
}

// The smaller of the host's memory and the heap's remaining budget: with 8 GiB available and 10
// MiB in use, 246 MiB. The argument is ignored.
DWORD GetFreeSpace(UINT) {
    std::uint64_t free = std::min<std::uint64_t>(hostAvailableBytes(), heapRoom(Heap::Global));
    return static_cast<DWORD>(std::min<std::uint64_t>(free, 0xFFFFFFFFu));
}
