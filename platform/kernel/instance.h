// The platform instance: all state of the platform for one program run.
//
// A program (or a test) creates one Instance; every API function reaches the platform
// state through Instance::current(). Subsystems keep their own state record inside the
// instance, created on first use with state<T>() and destroyed, last-created first, with
// the instance. So a test can run two instances one after the other, and no subsystem
// needs a global of its own.
#pragma once

#include "kernel/handle_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace w16 {

class Instance {
  public:
    Instance();
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The instance in use, or nullptr before one is made. Made lazily by ensure().
    static Instance* current();
    // The instance in use, creating a default one (settings from the environment) if none.
    static Instance& ensure();

    HandleTable& handles() { return m_handles; }

    // The state record of a subsystem, default-constructed on first use.
    template <class T> T& state() {
        // Hot: every API call reaches its state through here. The last answer is kept per
        // type, tagged with the instance's serial number, so the search runs once per instance.
        static Cache<T> cache;
        if (cache.serial == m_serial) return *cache.state;
        T* raw = find<T>();
        if (!raw) {
            auto object = std::make_unique<Holder<T>>();
            raw = &object->value;
            m_states.push_back({std::type_index(typeid(T)), std::move(object), raw});
        }
        cache = {m_serial, raw};
        return *raw;
    }

    // The state record of a subsystem if it was made, else nullptr.
    template <class T> T* find() {
        for (auto& slot : m_states)
            if (slot.type == std::type_index(typeid(T))) return static_cast<T*>(slot.raw);
        return nullptr;
    }

    // Shorthand for the current (or a new default) instance's subsystem state.
    template <class T> static T& the() { return ensure().state<T>(); }

    // A record a program or library keeps through the public API (w16_instance_record):
    // found by key, made with create on first use, destroyed with destroy in turn with the
    // subsystems' states.
    void* record(const void* key, void* (*create)(), void (*destroy)(void*));

  private:
    template <class T> struct Cache {
        std::uint64_t serial = 0;
        T* state = nullptr;
    };
    static std::uint64_t nextSerial();

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T> struct Holder final : HolderBase { T value; };
    struct RecordHolder final : HolderBase {
        RecordHolder(const void* k, void* r, void (*d)(void*)) : key(k), record(r), destroy(d) {}
        ~RecordHolder() override { destroy(record); }
        const void* key;
        void* record;
        void (*destroy)(void*);
    };
    struct StateSlot {
        std::type_index type;
        std::unique_ptr<HolderBase> object;
        void* raw;
        void* get() const { return raw; }
    };

    HandleTable m_handles;
    std::vector<StateSlot> m_states;
    // The public records by key, for their lookup (hot: a program reaches its record on
    // every message); they are owned and destroyed through m_states.
    struct RecordEntry {
        const void* key;
        void* record;
    };
    std::vector<RecordEntry> m_records;
    std::uint64_t m_serial = nextSerial(); // never 0, never reused
    Instance* m_previous = nullptr;
};

} // namespace w16
