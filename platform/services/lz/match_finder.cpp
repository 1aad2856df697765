#include "services/lz/match_finder.h"

#include <algorithm>

namespace w16 {

namespace {
constexpr unsigned kHashBits = 15;
} // namespace

MatchFinder::MatchFinder(unsigned maxDistance, unsigned minLength, unsigned maxLength,
                         unsigned maxSteps)
    : m_maxDistance(maxDistance), m_minLength(minLength), m_maxLength(maxLength),
      m_maxSteps(maxSteps), m_head(1u << kHashBits, -1) {}

unsigned MatchFinder::hash(const std::uint8_t* p) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                      static_cast<std::uint32_t>(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::reset(std::size_t bufferSize) {
    std::fill(m_head.begin(), m_head.end(), -1);
    m_prev.assign(bufferSize, -1);
}

void MatchFinder::insert(std::span<const std::uint8_t> buf, std::size_t i) {
    unsigned h = hash(buf.data() + i);
    m_prev[i] = m_head[h];
    m_head[h] = static_cast<std::int32_t>(i);
}

MatchFinder::Match MatchFinder::longest(std::span<const std::uint8_t> buf, std::size_t i,
                                        unsigned limit) const {
    Match best;
    limit = std::min(limit, m_maxLength);
    if (limit < m_minLength) return best;
    const std::uint8_t* cur = buf.data() + i;
    unsigned bestLen = m_minLength - 1;
    std::int32_t cand = m_head[hash(cur)];
    for (unsigned steps = m_maxSteps; cand >= 0 && steps; --steps) {
        std::size_t c = static_cast<std::size_t>(cand);
        if (i - c > m_maxDistance) break;
        const std::uint8_t* p = buf.data() + c;
        if (p[bestLen] == cur[bestLen]) {
            unsigned len = 0;
            while (len < limit && p[len] == cur[len]) ++len;
            if (len > bestLen) {
                bestLen = len;
                best = {len, static_cast<unsigned>(i - c)};
                if (len == limit) break;
            }
        }
        cand = m_prev[c];
    }
    return best;
}

} // namespace w16
