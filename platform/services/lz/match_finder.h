// Binary-tree match finder over a buffer that holds the window's history followed by the
// bytes still to code.
//
// Positions with the same three-byte hash form a binary search tree ordered by the bytes
// that follow them (up to the longest match length), rooted at the newest. Finding the
// longest match for a new position walks down that tree and, in the same pass, re-roots the
// tree at the new position, splitting the old nodes into its left and right subtrees. Nodes
// live in a cyclic array the size of the window, so positions that left the window are
// dropped as the walk meets them.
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

    // windowSize is a power of two; matches reach at most windowSize - 1 back.
    MatchFinder(unsigned windowSize, unsigned minLength, unsigned maxLength, unsigned maxSteps);

    // Forgets every position; the next buffer may be laid out afresh.
    void reset();

    // Longest match for position i among the positions inserted before it (no longer than
    // limit bytes), and inserts i. Needs three bytes at i; positions go in ascending order.
    Match findAndInsert(std::span<const std::uint8_t> buf, std::size_t i, unsigned limit);

  private:
    static unsigned hash(const std::uint8_t* p);

    unsigned m_windowMask;
    unsigned m_minLength;
    unsigned m_maxLength;
    unsigned m_maxSteps;
    std::vector<std::uint32_t> m_head;
    std::vector<std::uint32_t> m_tree; // two children per cyclic slot: smaller, larger
};

} // namespace w16
