// One table for every handle the platform hands out.
//
// A handle is a 16-bit value: the low 14 bits name a slot (1..16383), the high 2 bits
// carry the slot's generation. Each slot remembers the kind of object it holds, so a
// handle of the wrong kind, a freed handle or a made-up number is recognised and the
// API call fails the documented way instead of touching the wrong object.
// Freed slots wait in a queue of at least 1024 before they are reused, oldest first;
// with the generation bits a stale handle matches again only after thousands of frees.
#pragma once

#include <w16/types.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace w16 {

enum class HandleKind : std::uint8_t {
    None = 0,
    Window,
    DC,
    Pen,
    Brush,
    Font,
    Bitmap,
    Palette,
    Region,
    Menu,
    Icon,
    Cursor,
    GlobalMemory,
    LocalMemory,
    Module,
    Resource,
    Accelerator,
    DdeObject,
    Other,
};

// Base of everything a handle can point at.
class HandleObject {
  public:
    virtual ~HandleObject() = default;
};

class HandleTable {
  public:
    static constexpr unsigned kIndexBits = 14;
    static constexpr unsigned kIndexMask = (1u << kIndexBits) - 1;
    static constexpr unsigned kMaxSlots = kIndexMask; // slot 0 is never used

    // Stores the object and returns its new handle, or 0 when the table is full.
    HANDLE add(HandleKind kind, std::unique_ptr<HandleObject> object);

    // The object behind a live handle of that kind, or nullptr.
    HandleObject* find(HANDLE h, HandleKind kind) const;

    template <class T> T* get(HANDLE h, HandleKind kind) const {
        return static_cast<T*>(find(h, kind));
    }

    // The kind of a live handle, or HandleKind::None.
    HandleKind kindOf(HANDLE h) const;

    // Frees the slot and destroys the object. False when h is not a live handle of that kind.
    bool remove(HANDLE h, HandleKind kind);

    // Takes the object out without destroying it (ownership moves to the caller).
    std::unique_ptr<HandleObject> release(HANDLE h, HandleKind kind);

    // Number of live handles, of one kind or of all kinds.
    std::size_t count(HandleKind kind) const;
    std::size_t count() const { return m_live; }

    // Every live handle of a kind, in slot order.
    std::vector<HANDLE> handles(HandleKind kind) const;

  private:
    struct Slot {
        HandleKind kind = HandleKind::None;
        std::uint8_t generation = 0;
        std::unique_ptr<HandleObject> object;
    };
    const Slot* slotOf(HANDLE h) const;
    static HANDLE makeHandle(std::size_t index, std::uint8_t generation);

    std::vector<Slot> m_slots = std::vector<Slot>(1); // slot 0 reserved
    std::deque<std::size_t> m_free;
    std::size_t m_live = 0;
};

} // namespace w16
