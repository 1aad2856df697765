/*
 * Expands LZ data by turning each match's window position into a distance back and copying from a
 * straight history buffer. read hands out bytes already expanded and calls decode only once these
 * are used up, after slide when room is short. decode can stop inside a match or a flag group;
 * m_matchLeft and m_flags carry the rest into the next call. Since m_handed equals m_end at every
 * slide, no undelivered byte is lost when the history moves.
 */
#include "services/lz/szdd_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace w16 {

using namespace szdd;

namespace {
constexpr std::size_t kInputBuffer = 64 * 1024;
constexpr std::size_t kRoom = 64 * 1024;       // bytes expanded between slides
constexpr std::size_t kGroupBytes = 1 + 8 * 2; // flag byte and eight matches
constexpr std::size_t kGroupOutput = 8 * kMaxMatch;
// A match from at least this far back cannot overlap itself and is copied whole: always
// kMaxMatch bytes, the excess landing in room not yet used.
constexpr unsigned kWholeCopy = kMaxMatch;

// Distance back of window position `from` seen from window position `at` (1 .. 4096).
unsigned distanceBack(unsigned at, unsigned from) {
    // Unsigned wrap and the mask give the distance round the ring: at 5 and from 4090 give 11.
    // Equal positions mean the byte a full window back, not yet overwritten, so 0 becomes 4096.
    unsigned d = (at - from) & kWindowMask;
    return d ? d : kWindowSize;
}
} // namespace

SzddDecoder::SzddDecoder(ByteSource& source, std::uint32_t expandedLength)
    : m_source(source), m_length(expandedLength), m_history(kWindowSize + kRoom + kMaxMatch),
      m_in(kInputBuffer) {
    restart();
}

void SzddDecoder::restart() {
    // Matches may point before the first expanded byte, so the window must hold kFill there.
    std::fill(m_history.begin(), m_history.begin() + kWindowSize, kFill);
    m_end = m_handed = kWindowSize;
    // Only the sentinel is left, so the first item starts by fetching a flag byte.
    m_flags = 1;
    m_matchLeft = 0;
    m_decoded = m_delivered = 0;
    m_error = LzError::None;
    m_inPos = m_inEnd = 0;
}

bool SzddDecoder::refill() {
    std::size_t keep = m_inEnd - m_inPos;
    std::memmove(m_in.data(), m_in.data() + m_inPos, keep);
    m_inPos = 0;
    m_inEnd = keep;
    std::ptrdiff_t got = m_source.read(std::span(m_in).subspan(keep));
    // End of data and a failed read look alike here; read() reports both as LzError::Read.
    if (got <= 0) return false;
    m_inEnd += static_cast<std::size_t>(got);
    return true;
}

bool SzddDecoder::nextByte(std::uint8_t& b) {
    if (m_inPos == m_inEnd && !refill()) return false;
    b = m_in[m_inPos++];
    return true;
}

void SzddDecoder::slide() {
    std::memmove(m_history.data(), m_history.data() + m_end - kWindowSize, kWindowSize);
    m_handed -= m_end - kWindowSize;
    m_end = kWindowSize;
}

// Expands up to limit bytes at m_end; returns how many (0 when the data has ended).
std::size_t SzddDecoder::decode(std::size_t limit) {
    std::uint8_t* h = m_history.data();
    std::size_t p = m_end;
    const std::size_t end = p + limit;
    // Wrap-around of this sum is harmless, as 2^32 is a multiple of the window size.
    unsigned at = kStartPosition + m_decoded; // window position of h[p], modulo the window
    while (p < end) {
        if (m_matchLeft) {
            unsigned n = static_cast<unsigned>(std::min<std::size_t>(m_matchLeft, end - p));
            // Byte by byte, because a match may overlap its own output: distance 1 repeats the
            // last byte n times.
            for (unsigned k = 0; k < n; ++k, ++p)
                h[p] = h[p - m_matchDistance];
            at += n;
            m_matchLeft -= n;
            continue;
        }
        if (m_flags == 1) {
            // Whole groups while the input holds one and the room its largest form: no
            // bounds checks per item here.
            const std::uint8_t* in = m_in.data();
            std::size_t ip = m_inPos;
            while (m_inEnd - ip >= kGroupBytes && end - p >= kGroupOutput) {
                unsigned flags = in[ip++];
                for (int item = 0; item < 8; ++item, flags >>= 1) {
                    if (flags & 1) {
                        h[p++] = in[ip++];
                        ++at;
                        continue;
                    }
                    unsigned from = in[ip] | ((in[ip + 1] & 0xF0u) << 4);
                    unsigned len = (in[ip + 1] & 0x0Fu) + kMinMatch;
                    ip += 2;
                    unsigned d = distanceBack(at, from);
                    if (d >= kWholeCopy) {
                        std::memcpy(h + p, h + p - d, kMaxMatch);
                    } else {
                        for (unsigned k = 0; k < len; ++k)
                            h[p + k] = h[p + k - d];
                    }
                    p += len;
                    at += len;
                }
            }
            m_inPos = ip;
            if (p >= end) break;
            std::uint8_t f;
            if (!nextByte(f)) break;
            // Bit 8 is the sentinel: eight shifts bring it down to 1, which asks for the next flag
            // byte.
            m_flags = 0x100u | f;
        }
        bool literal = m_flags & 1;
        m_flags >>= 1;
        std::uint8_t b0, b1;
        if (literal) {
            if (!nextByte(b0)) break;
            h[p++] = b0;
            ++at;
            continue;
        }
        if (!nextByte(b0) || !nextByte(b1)) break;
        m_matchDistance = distanceBack(at, b0 | ((b1 & 0xF0u) << 4));
        m_matchLeft = (b1 & 0x0Fu) + kMinMatch;
    }
    std::size_t made = p - m_end;
    m_end = p;
    m_decoded += static_cast<std::uint32_t>(made);
    return made;
}

SzddDecoder::Result SzddDecoder::read(std::span<std::uint8_t> buf) {
    if (m_error != LzError::None) return {0, m_error};
    std::size_t want = std::min<std::size_t>(buf.size(), m_length - m_delivered);
    std::size_t o = 0;
    while (o < want) {
        if (m_handed < m_end) {
            std::size_t n = std::min(want - o, m_end - m_handed);
            std::memcpy(buf.data() + o, m_history.data() + m_handed, n);
            o += n;
            m_handed += n;
            continue;
        }
        if (m_end + kGroupOutput > kWindowSize + kRoom) slide();
        // Never 0 here: everything decoded has been handed out and o < want, so declared bytes
        // remain, and the slide left room. A 0 from decode therefore means that the data ended.
        std::size_t limit =
            std::min<std::size_t>(kWindowSize + kRoom - m_end, m_length - m_decoded);
        if (decode(limit) == 0) break;
    }
    m_delivered += static_cast<std::uint32_t>(o);
    if (o < want) m_error = LzError::Read; // the data ran out before the declared length
    // The call that runs into the end still returns its o bytes along with the error.
    return {o, m_error};
}

// Drops bytes by really expanding them, since later matches may copy from them.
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
