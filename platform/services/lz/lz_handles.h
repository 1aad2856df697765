// The LZ handles of one platform instance: 16 slots, numbered from 400 so that they never
// meet a file handle, each an open compressed file with its expander.
#pragma once

#include "services/lz/hfile_stream.h"
#include "services/lz/szdd_decoder.h"
#include "services/lz/szdd_format.h"

#include <array>
#include <memory>
#include <vector>

namespace w16 {

struct LzFile {
    LzFile(HFILE file, const szdd::Header& h)
        : header(h), source(file), decoder(source, h.expandedLength) {}
    szdd::Header header;
    HfileSource source;
    SzddDecoder decoder;
};

struct LzState {
    static constexpr HFILE kFirstHandle = 400;
    static constexpr std::size_t kSlots = 16;

    std::array<std::unique_ptr<LzFile>, kSlots> files;
    std::vector<std::uint8_t> copyBuffer; // set up by LZStart for CopyLZFile

    static bool isLzHandle(HFILE h) {
        return h >= kFirstHandle && h < kFirstHandle + static_cast<HFILE>(kSlots);
    }
    // The open compressed file behind h, or nullptr.
    LzFile* find(HFILE h);
    // A new handle owning the file, or -1 when every slot is taken.
    HFILE add(std::unique_ptr<LzFile> file);
    // Gives the slot back; the file is the caller's to close.
    std::unique_ptr<LzFile> take(HFILE h);
};

// The state of the current instance.
LzState& lzState();

} // namespace w16
