// The library's own local heap: moveable blocks by 16-bit handle, 64 KB in all.
//
// Bars keep their state here, as the library's data segment did, so a bar that keeps
// growing runs out of room and its insertions fail cleanly instead of growing without end.
#pragma once

#include <w16/types.h>

#include <cstddef>
#include <vector>

class LocalHeap {
  public:
    static constexpr std::size_t kSize = 64 * 1024;
    // Bookkeeping each block costs besides its bytes, as the platform's heap had.
    static constexpr std::size_t kBlockOverhead = 4;

    // A new zero-filled block; 0 when the heap has no room.
    WORD Alloc(std::size_t bytes);
    // Resizes a block (its address may change; new bytes are zero); false when there is no
    // room, and then the block is unchanged.
    bool ReAlloc(WORD handle, std::size_t bytes);
    void Free(WORD handle);
    // The block's bytes, or nullptr for a bad handle. Valid until the block is resized or freed.
    void* Lock(WORD handle);
    std::size_t Size(WORD handle) const;
    std::size_t Used() const { return m_used; }

  private:
    static std::size_t Cost(std::size_t bytes) {
        return (bytes + kBlockOverhead + 3) & ~std::size_t(3);
    }
    std::vector<std::vector<BYTE>> m_blocks = std::vector<std::vector<BYTE>>(1); // 0 is no handle
    std::vector<bool> m_live = std::vector<bool>(1);
    std::size_t m_used = 0;
};
