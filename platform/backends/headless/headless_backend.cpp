/*
 * Stands in for a host: injected events wait in a queue that is emptied oldest first, and
 * present() keeps a frame count and the cursor. composite() later lays that cursor over a copy of
 * the pixels it is given.
 */
#include "backends/headless/headless_backend.h"

#include "backends/common/descriptor_watch.h"

#include <cstring>
#include <thread>

namespace w16 {

void HeadlessBackend::present(const ScreenPixels&, std::span<const RECT> changed,
                              const CursorOverlay& cursor) {
    if (!changed.empty()) ++m_frames;
    m_cursor = cursor;
    // The masks are copied and the pointers redirected, so composite() does not depend on the
    // caller's buffers after present() returns.
    if (cursor.andMask && cursor.xorMask) {
        std::memcpy(m_and, cursor.andMask, sizeof m_and);
        std::memcpy(m_xor, cursor.xorMask, sizeof m_xor);
        m_cursor.andMask = m_and;
        m_cursor.xorMask = m_xor;
    }
}

bool HeadlessBackend::pollEvent(InputEvent& event) {
    if (m_events.empty()) return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

void HeadlessBackend::waitForInput(std::optional<HostTime> deadline,
                                   std::span<const int> descriptors) {
    // Input only arrives from the thread that waits here, so only the deadline or a
    // readable descriptor can end it.
    if (!m_events.empty()) return;
    waitOnDescriptors(deadline, descriptors);
}

std::vector<std::uint32_t> HeadlessBackend::composite(const ScreenPixels& s) const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s.width) * s.height);
    // Row by row, because stride may be larger than width while the result is packed.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * s.width], s.pixels + y * s.stride,
                    static_cast<std::size_t>(s.width) * 4);
    if (!m_cursor.visible || !m_cursor.andMask) return out;
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 32; ++col) {
            int x = m_cursor.x + col, y = m_cursor.y + row;
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            // Column 10 is in the row's second byte, under bit 0x20.
            int bit = 0x80 >> (col & 7);
            bool a = m_cursor.andMask[row * 4 + col / 8] & bit;
            bool xr = m_cursor.xorMask[row * 4 + col / 8] & bit;
            std::uint32_t& p = out[static_cast<std::size_t>(y) * s.width + x];
            // AND 0 blackens the pixel and XOR 1 inverts it: 0 and 1 give white, 1 and 0 keep it,
            // 1 and 1 turn 0x123456 into 0xEDCBA9.
            p = ((a ? p : 0) ^ (xr ? 0xFFFFFFu : 0)) & 0xFFFFFFu;
        }
    return out;
}

} // namespace w16
