#include "services/lz/szdd_decoder.h"

#include <algorithm>

namespace w16 {

using namespace szdd;

namespace {
constexpr std::size_t kInputBuffer = 64 * 1024;
constexpr std::size_t kGroupBytes = 1 + 8 * 2; // flag byte and eight matches
constexpr std::size_t kGroupOutput = 8 * kMaxMatch;
} // namespace

SzddDecoder::SzddDecoder(ByteSource& source, std::uint32_t expandedLength)
    : m_source(source), m_length(expandedLength), m_in(kInputBuffer) {
    restart();
}

void SzddDecoder::restart() {
    m_window.fill(kFill);
    m_pos = kStartPosition;
    m_flags = 1;
    m_matchLeft = 0;
    m_produced = 0;
    m_error = LzError::None;
    m_inPos = m_inEnd = 0;
}

bool SzddDecoder::refill() {
    if (m_error != LzError::None) return false;
    std::size_t keep = m_inEnd - m_inPos;
    std::copy(m_in.begin() + static_cast<std::ptrdiff_t>(m_inPos),
              m_in.begin() + static_cast<std::ptrdiff_t>(m_inEnd), m_in.begin());
    m_inPos = 0;
    m_inEnd = keep;
    std::ptrdiff_t got = m_source.read(std::span(m_in).subspan(keep));
    if (got <= 0) return false;
    m_inEnd += static_cast<std::size_t>(got);
    return true;
}

bool SzddDecoder::nextByte(std::uint8_t& b) {
    if (m_inPos == m_inEnd && !refill()) return false;
    b = m_in[m_inPos++];
    return true;
}

void SzddDecoder::copyMatch(std::uint8_t* out, std::size_t& o, std::size_t n) {
    unsigned take = static_cast<unsigned>(std::min<std::size_t>(m_matchLeft, n - o));
    for (unsigned k = 0; k < take; ++k) {
        std::uint8_t b = m_window[(m_matchFrom + k) & kWindowMask];
        m_window[m_pos] = b;
        m_pos = (m_pos + 1) & kWindowMask;
        out[o++] = b;
    }
    m_matchFrom = (m_matchFrom + take) & kWindowMask;
    m_matchLeft -= take;
}

// Whole groups while the input holds one and the output has room for its largest form:
// no bounds checks per item here.
std::size_t SzddDecoder::decodeGroups(std::uint8_t* out, std::size_t n) {
    std::size_t o = 0;
    const std::uint8_t* in = m_in.data();
    std::size_t ip = m_inPos;
    unsigned pos = m_pos;
    std::uint8_t* win = m_window.data();
    while (m_inEnd - ip >= kGroupBytes && n - o >= kGroupOutput) {
        unsigned flags = in[ip++];
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                std::uint8_t b = in[ip++];
                win[pos] = b;
                pos = (pos + 1) & kWindowMask;
                out[o++] = b;
                continue;
            }
            unsigned b0 = in[ip];
            unsigned b1 = in[ip + 1];
            ip += 2;
            unsigned from = b0 | ((b1 & 0xF0u) << 4);
            unsigned len = (b1 & 0x0Fu) + kMinMatch;
            for (unsigned k = 0; k < len; ++k) {
                std::uint8_t b = win[(from + k) & kWindowMask];
                win[pos] = b;
                pos = (pos + 1) & kWindowMask;
                out[o++] = b;
            }
        }
    }
    m_inPos = ip;
    m_pos = pos;
    return o;
}

SzddDecoder::Result SzddDecoder::read(std::span<std::uint8_t> buf) {
    if (m_error != LzError::None) return {0, m_error};
    std::size_t n = std::min<std::size_t>(buf.size(), m_length - m_produced);
    std::uint8_t* out = buf.data();
    std::size_t o = 0;
    while (o < n) {
        if (m_matchLeft) {
            copyMatch(out, o, n);
            continue;
        }
        if (m_flags == 1) {
            o += decodeGroups(out + o, n - o);
            if (o >= n) break;
            std::uint8_t f;
            if (!nextByte(f)) break;
            m_flags = 0x100u | f;
        }
        bool literal = m_flags & 1;
        m_flags >>= 1;
        std::uint8_t b0, b1;
        if (literal) {
            if (!nextByte(b0)) break;
            m_window[m_pos] = b0;
            m_pos = (m_pos + 1) & kWindowMask;
            out[o++] = b0;
            continue;
        }
        if (!nextByte(b0) || !nextByte(b1)) break;
        m_matchFrom = b0 | ((b1 & 0xF0u) << 4);
        m_matchLeft = (b1 & 0x0Fu) + kMinMatch;
    }
    m_produced += static_cast<std::uint32_t>(o);
    if (o < n) m_error = LzError::Read; // the data ran out before the declared length
    return {o, m_error};
}

SzddDecoder::Result SzddDecoder::skip(std::uint64_t n) {
    std::array<std::uint8_t, 4096> scratch;
    Result total;
    while (n > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, scratch.size()));
        Result r = read(std::span(scratch).first(want));
        total.count += r.count;
        if (r.error != LzError::None) return {total.count, r.error};
        if (r.count == 0) break;
        n -= r.count;
        if (r.count < want) break;
    }
    return total;
}

} // namespace w16
