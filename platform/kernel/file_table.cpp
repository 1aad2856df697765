/*
 * Gives host descriptors small handle numbers and finds them again. addOpenFile fills the first
 * free slot of the instance's table, and openFileDescriptor turns a number back into its slot.
 * closeOpenFile empties a slot without removing it, so other handles keep their numbers; a later
 * open may reuse the closed one.
 */
#include "kernel/file_table.h"

#include "kernel/instance.h"

#include <vector>

namespace w16 {

namespace {

// Slot 0 is handle 5, so the 255 slots give handles 5 to 259.
constexpr HFILE kFirstHandle = 5; // 0..4 were the standard DOS devices
constexpr std::size_t kMaxOpenFiles = 255;

struct FileTable {
    std::vector<UniqueFd> slots;
};

} // namespace

HFILE addOpenFile(UniqueFd fd) {
    // A failed open can be passed straight in and comes out as HFILE_ERROR.
    if (!fd) return HFILE_ERROR;
    auto& table = Instance::the<FileTable>();
    for (std::size_t i = 0; i < table.slots.size(); ++i) {
        if (!table.slots[i]) {
            table.slots[i] = std::move(fd);
            return kFirstHandle + static_cast<HFILE>(i);
        }
    }
    if (table.slots.size() >= kMaxOpenFiles) return HFILE_ERROR;
    table.slots.push_back(std::move(fd));
    return kFirstHandle + static_cast<HFILE>(table.slots.size() - 1);
}

int openFileDescriptor(HFILE file) {
    Instance* instance = Instance::current();
    if (!instance || file < kFirstHandle) return -1;
    auto& table = instance->state<FileTable>();
    auto index = static_cast<std::size_t>(file - kFirstHandle);
    return index < table.slots.size() ? table.slots[index].get() : -1;
}

bool closeOpenFile(HFILE file) {
    if (openFileDescriptor(file) < 0) return false;
    auto& table = Instance::current()->state<FileTable>();
    return table.slots[static_cast<std::size_t>(file - kFirstHandle)].reset();
}

} // namespace w16
