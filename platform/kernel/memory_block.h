// Global and local memory blocks behind HGLOBAL and HLOCAL handles.
//
// A block keeps its bytes, flags and lock count. Moveable blocks may move when they grow
// while unlocked; a locked or fixed block moves only when the caller allows it. Each heap
// has a budget, so a program cannot make the platform allocate without bound.
#pragma once

#include "kernel/handle_table.h"

#include <w16/types.h>

#include <cstddef>
#include <memory>

namespace w16 {

enum class Heap { Global, Local };

class MemoryBlock final : public HandleObject {
  public:
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;     // as asked for
    std::size_t capacity = 0; // as allocated
    bool moveable = false;
    bool discardable = false;
    bool discarded = false;
    unsigned locks = 0;
    // Counts every lock, so an owner that hands the handle out can tell whether anyone
    // may have written into the bytes since it last looked.
    unsigned long long lockSerial = 0;
};

// Whether the heap may give a block a new address when it grows unlocked.
enum class Mobility { Fixed, Moveable };
// Whether an unlocked block may lose its bytes to discardBlock's caller.
enum class Discarding { Never, Allowed };
// What the bytes a block gains hold.
enum class NewBytes { Undefined, Zeroed };
// Whether a resize may move a locked or fixed block too (an unlocked moveable one may always).
enum class Relocation { AsBlockAllows, Always };

// The heap's operations; the API functions translate flags and results.
HANDLE allocateBlock(Heap heap, std::size_t size, Mobility mobility, Discarding discarding,
                     NewBytes newBytes);
MemoryBlock* findBlock(Heap heap, HANDLE h);
void* lockBlock(Heap heap, HANDLE h);
// False when h is not a live block of the heap.
bool freeBlock(Heap heap, HANDLE h);
// Resizes; false (block unchanged) when it cannot.
bool resizeBlock(Heap heap, HANDLE h, std::size_t size, Relocation relocation, NewBytes newBytes);
// Drops the bytes of an unlocked block; the handle stays valid.
bool discardBlock(Heap heap, HANDLE h);
HANDLE blockAt(Heap heap, const void* address);

// Bytes still allowed on the heap by its budget.
std::size_t heapRoom(Heap heap);
// The largest single block of the heap.
std::size_t maxBlockSize(Heap heap);

} // namespace w16
