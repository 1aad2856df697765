// Hash-chain match finder over a buffer that holds the window's history followed by the
// bytes still to code. Chains link earlier positions with the same three-byte hash; a search
// walks them newest first and stops at the window's reach, at a full-length match, or after
// a bounded number of steps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace w16 {

class MatchFinder {
public:
    struct Match {
        unsigned length = 0; // 0 when nothing of at least the minimum length was found
        unsigned distance = 0;
    };

    MatchFinder(unsigned maxDistance, unsigned minLength, unsigned maxLength, unsigned maxSteps);

    // Forgets every position; the next buffer may be laid out afresh.
    void reset(std::size_t bufferSize);

    // Makes position i of buf findable. Needs three bytes at i.
    void insert(std::span<const std::uint8_t> buf, std::size_t i);

    // Longest match for position i against inserted positions, no longer than limit bytes.
    Match longest(std::span<const std::uint8_t> buf, std::size_t i, unsigned limit) const;

private:
    static unsigned hash(const std::uint8_t* p);

    unsigned m_maxDistance;
    unsigned m_minLength;
    unsigned m_maxLength;
    unsigned m_maxSteps;
    std::vector<std::int32_t> m_head;
    std::vector<std::int32_t> m_prev;
};

} // namespace w16
