/*
 * Implements the global and local heaps as host allocations, with a budget for each heap and a map
 * from block addresses back to handles. The handle table owns the blocks, while the byte counts
 * and address maps sit in a MemoryState inside the current Instance, so a new instance starts with
 * empty heaps. Code that gives a block bytes, resizes it or takes its bytes away must update the
 * count and the map together with the block. A discarded block keeps its handle but has no bytes,
 * no size and no map entry until a resize gives it new ones.
 */
#include "kernel/memory_block.h"

#include "kernel/instance.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace w16 {

namespace {

// Enhanced mode's largest block; the budgets stand for a well-equipped machine of the time.
constexpr std::size_t kMaxGlobalBlock = 0x00FF0000;
constexpr std::size_t kGlobalBudget = 256u << 20;
// One byte short of 64 KiB, so a local block's size fits in 16 bits.
constexpr std::size_t kMaxLocalBlock = 0xFFFF;
constexpr std::size_t kLocalBudget = 1u << 20;

// used adds up the sizes asked for, not the capacities, so shrinking a block gives budget back
// though its buffer stays as large. byAddress holds start addresses only.
struct HeapState {
    std::size_t used = 0;
    std::unordered_map<const void*, HANDLE> byAddress;
};

struct MemoryState {
    HeapState global, local;
    HeapState& of(Heap heap) { return heap == Heap::Global ? global : local; }
};

HandleKind kindOf(Heap heap) {
    return heap == Heap::Global ? HandleKind::GlobalMemory : HandleKind::LocalMemory;
}

std::size_t budget(Heap heap) {
    return heap == Heap::Global ? kGlobalBudget : kLocalBudget;
}

// Every block has its own address, even an empty one.
std::unique_ptr<std::byte[]> allocate(std::size_t capacity, NewBytes newBytes) {
    auto* raw = new (std::nothrow) std::byte[std::max<std::size_t>(capacity, 1)];
    if (raw && newBytes == NewBytes::Zeroed)
        std::memset(raw, 0, std::max<std::size_t>(capacity, 1));
    return std::unique_ptr<std::byte[]>(raw);
}

} // namespace

std::size_t maxBlockSize(Heap heap) {
    return heap == Heap::Global ? kMaxGlobalBlock : kMaxLocalBlock;
}

// The min keeps the unsigned subtraction from wrapping should used ever exceed the budget.
std::size_t heapRoom(Heap heap) {
    auto& state = Instance::the<MemoryState>().of(heap);
    return budget(heap) - std::min(state.used, budget(heap));
}

HANDLE allocateBlock(Heap heap, std::size_t size, Mobility mobility, Discarding discarding,
                     NewBytes newBytes) {
    if (size > maxBlockSize(heap) || size > heapRoom(heap)) return 0;
    auto block = std::make_unique<MemoryBlock>();
    block->moveable = mobility == Mobility::Moveable;
    block->discardable = discarding == Discarding::Allowed;
    // A moveable block of size 0 starts out discarded, ready for a later ReAlloc.
    block->discarded = block->moveable && size == 0;
    // A fixed block of size 0 does pass through here: it gets a one-byte buffer and so an address,
    // while its size stays 0.
    if (!block->discarded) {
        block->bytes = allocate(size, newBytes);
        if (!block->bytes) return 0;
        block->size = block->capacity = size;
    }
    // Read before the move below, which leaves block empty.
    const void* address = block->bytes.get();
    HANDLE h = Instance::ensure().handles().add(kindOf(heap), std::move(block));
    if (!h) return 0;
    // The count and map change only once the handle exists, so the failures above need no undoing.
    auto& state = Instance::the<MemoryState>().of(heap);
    state.used += size;
    if (address) state.byAddress[address] = h;
    return h;
}

// Uses current(), not ensure(), so looking up a handle does not create an instance.
MemoryBlock* findBlock(Heap heap, HANDLE h) {
    Instance* instance = Instance::current();
    return instance ? instance->handles().get<MemoryBlock>(h, kindOf(heap)) : nullptr;
}

void* lockBlock(Heap heap, HANDLE h) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block || block->discarded) return nullptr;
    // Fixed blocks keep no lock count, and the count stops at 255. lockSerial still rises for
    // both, since the caller gets a pointer it may write through.
    if (block->moveable && block->locks < 0xFF) ++block->locks;
    ++block->lockSerial;
    return block->bytes.get();
}

bool freeBlock(Heap heap, HANDLE h) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block) return false;
    auto& state = Instance::the<MemoryState>().of(heap);
    // The block's size and address are read before remove(), because the handle table owns the
    // block.
    state.used -= std::min(state.used, block->size);
    if (block->bytes) state.byAddress.erase(block->bytes.get());
    return Instance::ensure().handles().remove(h, kindOf(heap));
}

bool resizeBlock(Heap heap, HANDLE h, std::size_t size, Relocation relocation, NewBytes newBytes) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block || size > maxBlockSize(heap)) return false;
    auto& state = Instance::the<MemoryState>().of(heap);
    // Only growth is checked against the room, and only the added bytes count. Testing size >
    // block->size first keeps the subtraction from wrapping.
    if (size > block->size && size - block->size > heapRoom(heap)) return false;
    // Capacity outlives a shrink, so a block of 100 bytes cut to 40 can grow to 80 in place, even
    // when locked or fixed. Bytes 40 to 79 still hold old data, hence the clearing when Zeroed is
    // asked for.
    if (block->bytes && size <= block->capacity) {
        if (newBytes == NewBytes::Zeroed && size > block->size)
            std::memset(block->bytes.get() + block->size, 0, size - block->size);
        state.used = state.used - block->size + size;
        block->size = size;
        return true;
    }
    // A discarded block has no bytes anyone could point to, so it may get new ones whatever its
    // other flags say.
    bool canMove = block->discarded || relocation == Relocation::Always ||
                   (block->moveable && block->locks == 0);
    if (!canMove) return false;
    // The new buffer is obtained before the old one is touched, so a failed allocation leaves the
    // block as it was.
    auto bytes = allocate(size, newBytes);
    if (!bytes) return false;
    if (block->bytes) {
        // With bytes present this point is reached only when size exceeds the capacity, so the old
        // contents fit in the new buffer.
        std::memcpy(bytes.get(), block->bytes.get(), block->size);
        state.byAddress.erase(block->bytes.get());
    }
    state.used = state.used - block->size + size;
    block->bytes = std::move(bytes);
    block->size = block->capacity = size;
    block->discarded = false;
    state.byAddress[block->bytes.get()] = h;
    return true;
}

// Discarding a block that is already discarded succeeds and changes nothing.
bool discardBlock(Heap heap, HANDLE h) {
    MemoryBlock* block = findBlock(heap, h);
    if (!block || block->locks > 0 || !block->moveable) return false;
    auto& state = Instance::the<MemoryState>().of(heap);
    // Must come before the reset below, which loses the address that is the map's key.
    if (block->bytes) state.byAddress.erase(block->bytes.get());
    state.used -= std::min(state.used, block->size);
    block->bytes.reset();
    block->size = block->capacity = 0;
    block->discarded = true;
    return true;
}

// Finds a block by its exact start address, as lockBlock returns it; a pointer into the middle of
// a block gives 0.
HANDLE blockAt(Heap heap, const void* address) {
    Instance* instance = Instance::current();
    if (!instance || !address) return 0;
    auto& state = instance->state<MemoryState>().of(heap);
    auto it = state.byAddress.find(address);
    return it == state.byAddress.end() ? 0 : it->second;
}

} // namespace w16
