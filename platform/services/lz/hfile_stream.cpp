/*
 * Moves bytes through kernel file handles in pieces of at most 32768, never closing the handle.
 */
#include "services/lz/hfile_stream.h"

#include <w16/kernel.h>

#include <algorithm>

namespace w16 {

namespace {
// _lread and _lwrite count in 16 bits.
constexpr std::size_t kMaxTransfer = 32768;
} // namespace

std::ptrdiff_t HfileSource::read(std::span<std::uint8_t> buf) {
    // A larger request is cut down, so a short count does not mean the end; only 0 does.
    UINT want = static_cast<UINT>(std::min(buf.size(), kMaxTransfer));
    UINT got = _lread(m_file, buf.data(), want);
    if (got == static_cast<UINT>(HFILE_ERROR)) return -1;
    return got;
}

bool HfileSink::write(std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        UINT n = static_cast<UINT>(std::min(data.size(), kMaxTransfer));
        UINT put = _lwrite(m_file, data.data(), n);
        // Catches the error value and a short write alike.
        if (put != n) return false;
        data = data.subspan(n);
    }
    return true;
}

bool isOpenFile(HFILE file) {
    // Moving by 0 from the current position tests the handle without disturbing it.
    return file >= 0 && _llseek(file, 0, 1) != HFILE_ERROR;
}

} // namespace w16
