/*
 * Maps handle 400 + i to slot i, with add moving a file in and take moving it out.
 */
#include "services/lz/lz_handles.h"

#include "kernel/instance.h"

namespace w16 {

LzFile* LzState::find(HFILE h) {
    return isLzHandle(h) ? files[static_cast<std::size_t>(h - kFirstHandle)].get() : nullptr;
}

// The lowest free slot is used first; with none free, the file is destroyed along with the
// parameter.
HFILE LzState::add(std::unique_ptr<LzFile> file) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!files[i]) {
            files[i] = std::move(file);
            return kFirstHandle + static_cast<HFILE>(i);
        }
    }
    return -1;
}

std::unique_ptr<LzFile> LzState::take(HFILE h) {
    if (!isLzHandle(h)) return nullptr;
    return std::move(files[static_cast<std::size_t>(h - kFirstHandle)]);
}

LzState& lzState() {
    return Instance::the<LzState>();
}

} // namespace w16
