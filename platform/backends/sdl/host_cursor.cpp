/*
 * Turns AND/XOR pointer masks into the host's data and mask bits, eight pixels to a byte.
 */
#include "backends/sdl/host_cursor.h"

namespace w16 {

void hostCursorBits(const std::uint8_t* andMask, const std::uint8_t* xorMask, std::uint8_t* data,
                    std::uint8_t* mask) {
    for (int i = 0; i < 128; ++i) {
        mask[i] = static_cast<std::uint8_t>(~andMask[i]);
        // AND 0 with XOR 1 gives data 0 and mask 1: white.
        data[i] = static_cast<std::uint8_t>(~(andMask[i] ^ xorMask[i]));
    }
}

} // namespace w16
