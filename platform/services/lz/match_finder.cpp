#include "services/lz/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace w16 {

namespace {
constexpr unsigned kHashBits = 15;
constexpr std::uint32_t kNone = 0xFFFFFFFFu; // never a position: buffers stay far below 4 GB

// Length of the common run of a and b from `from` up to limit, eight bytes at a time.
unsigned commonLength(const std::uint8_t* a, const std::uint8_t* b, unsigned from, unsigned limit) {
    unsigned len = from;
    while (len + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (std::uint64_t d = x ^ y) return len + static_cast<unsigned>(std::countr_zero(d)) / 8;
        len += 8;
    }
    while (len < limit && a[len] == b[len])
        ++len;
    return len;
}
} // namespace

MatchFinder::MatchFinder(unsigned windowSize, unsigned minLength, unsigned maxLength,
                         unsigned maxSteps)
    : m_windowMask(windowSize - 1), m_minLength(minLength), m_maxLength(maxLength),
      m_maxSteps(maxSteps), m_head(1u << kHashBits, kNone),
      m_tree(2 * std::size_t{windowSize}, kNone) {}

unsigned MatchFinder::hash(const std::uint8_t* p) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                      static_cast<std::uint32_t>(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::reset() {
    std::fill(m_head.begin(), m_head.end(), kNone);
    std::fill(m_tree.begin(), m_tree.end(), kNone);
}

MatchFinder::Match MatchFinder::findAndInsert(std::span<const std::uint8_t> buf, std::size_t i,
                                              unsigned limit) {
    limit = std::min(limit, m_maxLength);
    const std::uint8_t* cur = buf.data() + i;
    const auto pos = static_cast<std::uint32_t>(i);
    unsigned h = hash(cur);
    std::uint32_t cand = m_head[h];
    m_head[h] = pos;

    // side[1]: where the next node smaller than cur is to be linked, side[0]: larger; known[]
    // the bytes known equal to cur along each side.
    std::uint32_t* side[2] = {&m_tree[2 * (i & m_windowMask)] + 1, &m_tree[2 * (i & m_windowMask)]};
    unsigned known[2] = {0, 0};
    Match best;
    unsigned bestLen = m_minLength - 1;
    for (unsigned steps = m_maxSteps;; --steps) {
        if (cand == kNone || pos - cand > m_windowMask || steps == 0) {
            *side[0] = *side[1] = kNone;
            break;
        }
        const std::uint8_t* p = buf.data() + cand;
        std::uint32_t* node = &m_tree[2 * (cand & m_windowMask)];
        unsigned len = commonLength(p, cur, std::min(known[0], known[1]), limit);
        if (len > bestLen) {
            bestLen = len;
            best = {len, pos - cand};
        }
        if (len == limit) {
            // cur equals this node as far as the tree orders: cur takes its place.
            *side[1] = node[0];
            *side[0] = node[1];
            break;
        }
        if (p[len] < cur[len]) {
            *side[1] = cand;
            side[1] = node + 1;
            cand = node[1];
            known[1] = len;
        } else {
            *side[0] = cand;
            side[0] = node;
            cand = node[0];
            known[0] = len;
        }
    }
    return best;
}

} // namespace w16
