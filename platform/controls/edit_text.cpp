/*
 * Keeps editable text in one moveable local-heap block and turns it into lines and pixel
 * positions. Edits go through replace, which grows the block by way of reserve; the cached
 * address, size and capacity must be renewed together whenever the block changes. adopt, refresh
 * and release let outside code supply, alter or take over the block. The free functions hold no
 * state: layoutLines builds the spans that lineOfChar and charFromX then search.
 */
#include "controls/edit_text.h"

#include <w16/kernel.h>

#include <algorithm>
#include <cstring>

namespace w16 {

namespace {
// The terminating zero counts towards this limit, so replace can build at most 65534 characters.
constexpr int kMaxBlock = 65535;
}

EditText::EditText() {
    reserve(32);
}

EditText::~EditText() {
    if (m_block) LocalFree(m_block);
}

void EditText::relock() {
    m_data = static_cast<char*>(LocalLock(m_block));
    LocalUnlock(m_block); // the block stays moveable; the address holds until the next resize
}

bool EditText::reserve(int bytes) {
    if (bytes <= m_capacity) return true;
    if (bytes > kMaxBlock) return false;
    // Growing by half plus 32 keeps repeated typing from reallocating each time: a request for 33
    // bytes at capacity 32 yields 80.
    int want = std::min(kMaxBlock, std::max(bytes, m_capacity + m_capacity / 2 + 32));
    if (!m_block) {
        HLOCAL b = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<UINT>(want));
        if (!b) return false;
        m_block = b;
    } else {
        HLOCAL b = LocalReAlloc(m_block, static_cast<UINT>(want), LMEM_MOVEABLE | LMEM_ZEROINIT);
        if (!b) {
            // When the generous size is refused, the exact request may still fit. If that fails
            // too, the old block and its text stay as they were.
            b = LocalReAlloc(m_block, static_cast<UINT>(bytes), LMEM_MOVEABLE | LMEM_ZEROINIT);
            if (!b) return false;
            want = bytes;
        }
        m_block = b;
    }
    m_capacity = want;
    relock();
    if (!m_data) {
        m_capacity = 0;
        return false;
    }
    return true;
}

// Out-of-range positions and counts are clamped, and a failed reserve leaves the text unchanged.
// The source must not point into this buffer, since reserve may move it and the tail is shifted
// before the copy.
bool EditText::replace(int pos, int count, const char* s, int n) {
    pos = std::clamp(pos, 0, m_size);
    count = std::clamp(count, 0, m_size - pos);
    n = std::max(n, 0);
    int newSize = m_size - count + n;
    if (!reserve(newSize + 1)) return false;
    // The tail moves first, and the ranges may overlap. Replacing 3 characters at 1 in "hello"
    // with one moves the single "o" from index 4 to 2.
    std::memmove(m_data + pos + n, m_data + pos + count,
                 static_cast<std::size_t>(m_size - pos - count));
    if (n) std::memcpy(m_data + pos, s, static_cast<std::size_t>(n));
    m_size = newSize;
    m_data[m_size] = 0;
    return true;
}

// On success the object owns the block and its destructor frees it; the block held before is
// dropped without being freed. Failure changes nothing.
bool EditText::adopt(HLOCAL block) {
    UINT bytes = LocalSize(block);
    auto* p = static_cast<char*>(LocalLock(block));
    if (!p || bytes == 0) {
        if (p) LocalUnlock(block);
        return false;
    }
    LocalUnlock(block);
    m_block = block;
    m_data = p;
    m_capacity = static_cast<int>(bytes);
    const void* zero = std::memchr(p, 0, bytes);
    m_size = zero ? static_cast<int>(static_cast<const char*>(zero) - p) : static_cast<int>(bytes);
    if (m_size == m_capacity) {
        // No room for the terminating zero: make some.
        int size = m_size;
        if (!reserve(size + 1)) {
            // A block that cannot grow gives up its last character to the terminator.
            m_size = size - 1;
        }
        m_data[m_size] = 0;
    }
    return true;
}

bool EditText::refresh() {
    UINT bytes = m_block ? LocalSize(m_block) : 0;
    auto* p = bytes ? static_cast<char*>(LocalLock(m_block)) : nullptr;
    if (!p) {
        // The handle no longer yields memory, so it is forgotten rather than freed, and an empty
        // block replaces it.
        m_block = 0;
        m_data = nullptr;
        m_capacity = 0;
        bool had = m_size != 0;
        m_size = 0;
        reserve(32);
        return had;
    }
    LocalUnlock(m_block);
    m_data = p;
    m_capacity = static_cast<int>(bytes);
    const void* zero = std::memchr(p, 0, bytes);
    int size = zero ? static_cast<int>(static_cast<const char*>(zero) - p) : m_capacity - 1;
    m_data[size] = 0;
    // Only the length is compared: an outside edit that keeps the length returns false.
    bool changed = size != m_size;
    m_size = size;
    return changed;
}

// Gives up ownership without freeing, so the destructor leaves the block alone and the next
// reserve allocates a new one.
void EditText::release() {
    m_block = 0;
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

// Gives at least one span, even for empty text. "ab\r\n" gives {0,2,4} and an empty last line
// {4,4,4}.
std::vector<LineSpan> layoutLines(const char* text, int size, int wrapWidth, const CharWidths& cw) {
    std::vector<LineSpan> lines;
    int pos = 0;
    while (true) {
        const void* hit = std::memchr(text + pos, '\n', static_cast<std::size_t>(size - pos));
        int nl = size;
        // Only CR LF breaks a line; a bare LF is shown as a character.
        while (hit) {
            int at = static_cast<int>(static_cast<const char*>(hit) - text);
            if (at > pos && text[at - 1] == '\r') {
                nl = at - 1;
                break;
            }
            hit = std::memchr(text + at + 1, '\n', static_cast<std::size_t>(size - at - 1));
        }
        int hardEnd = nl;
        int next = nl < size ? nl + 2 : size;
        if (wrapWidth > 0) {
            int start = pos;
            while (true) {
                int x = 0, i = start, lastSpace = -1;
                while (i < hardEnd) {
                    int a = cw.advance(static_cast<unsigned char>(text[i]), x);
                    // The i > start test puts at least one character on a line, so the loop
                    // advances even if the width is smaller than a character.
                    if (x + a > wrapWidth && i > start) break;
                    if (text[i] == ' ' || text[i] == '\t') lastSpace = i;
                    x += a;
                    ++i;
                }
                if (i >= hardEnd) {
                    lines.push_back({start, hardEnd, next});
                    break;
                }
                // Break after the last blank that fitted, else mid-word. With unit widths and a
                // limit of 3, "ab cd" splits at 3.
                int brk = lastSpace >= start ? lastSpace + 1 : i;
                int end = brk;
                lines.push_back({start, end, brk});
                start = brk;
            }
        } else {
            lines.push_back({pos, hardEnd, next});
        }
        if (nl >= size) break;
        pos = next;
    }
    return lines;
}

// Needs spans in ascending start order, as layoutLines yields them. Positions past the end give
// the last line, and an empty list gives 0.
int lineOfChar(const std::vector<LineSpan>& lines, int pos) {
    // The last line whose start is <= pos.
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](int p, const LineSpan& l) { return p < l.start; });
    if (it == lines.begin()) return 0;
    int i = static_cast<int>(it - lines.begin()) - 1;
    // A wrapped line's start is also the previous line's end: the position goes with the
    // line that starts there.
    return i;
}

int textWidth(const char* text, int from, int to, const CharWidths& cw) {
    int x = 0;
    for (int i = from; i < to; ++i)
        x += cw.advance(static_cast<unsigned char>(text[i]), x);
    return x;
}

int charFromX(const char* text, const LineSpan& line, int x, const CharWidths& cw) {
    int cur = 0;
    for (int i = line.start; i < line.end; ++i) {
        int a = cw.advance(static_cast<unsigned char>(text[i]), cur);
        // The caret goes to the nearer edge of a character: with widths of 8, x = 3 gives the
        // first position and x = 4 the second.
        if (x < cur + (a + 1) / 2) return i;
        cur += a;
    }
    return line.end;
}

} // namespace w16
