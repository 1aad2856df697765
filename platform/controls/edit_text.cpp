#include "controls/edit_text.h"

#include "kernel/memory_block.h"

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
    noteLooked();
}

void EditText::noteLooked() {
    const MemoryBlock* b = m_block ? findBlock(Heap::Local, m_block) : nullptr;
    m_lockSerial = b ? b->lockSerial : 0;
    m_blockSize = b ? b->size : 0;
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

bool EditText::replace(int pos, int count, const char* s, int n) {
    pos = std::clamp(pos, 0, m_size);
    count = std::clamp(count, 0, m_size - pos);
    n = std::max(n, 0);
    int newSize = m_size - count + n;
    if (!reserve(newSize + 1)) return false;
    if (n != count)
        std::memmove(m_data + pos + n, m_data + pos + count,
                     static_cast<std::size_t>(m_size - pos - count));
    if (n) std::memcpy(m_data + pos, s, static_cast<std::size_t>(n));
    m_size = newSize;
    m_data[m_size] = 0;
    return true;
}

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
            m_size = size - 1;
        }
        m_data[m_size] = 0;
    }
    noteLooked();
    return true;
}

bool EditText::refresh() {
    // Nobody locked the block since the last look, nor holds it locked: nobody can have
    // written into it.
    const MemoryBlock* b = m_block ? findBlock(Heap::Local, m_block) : nullptr;
    if (b && !b->discarded && b->locks == 0 && b->lockSerial == m_lockSerial &&
        b->size == m_blockSize && reinterpret_cast<const char*>(b->bytes.get()) == m_data)
        return false;
    UINT bytes = m_block ? LocalSize(m_block) : 0;
    auto* p = bytes ? static_cast<char*>(LocalLock(m_block)) : nullptr;
    if (!p) {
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
    bool changed = size != m_size;
    m_size = size;
    noteLooked();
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

namespace {

bool isHardStart(const char* text, int pos) {
    return pos == 0 || (pos >= 2 && text[pos - 2] == '\r' && text[pos - 1] == '\n');
}

// Lays out the lines from pos (a paragraph's start) on, until the first paragraph that
// ends at or after `until` has been laid out; returns where the next paragraph starts
// (size when the text ended).
int layoutFrom(std::vector<LineSpan>& lines, const char* text, int size, int pos, int until,
               int wrapWidth, const CharWidths& cw) {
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
                    if (x + a > wrapWidth && i > start) break;
                    if (text[i] == ' ' || text[i] == '\t') lastSpace = i;
                    x += a;
                    ++i;
                }
                if (i >= hardEnd) {
                    lines.push_back({start, hardEnd, next});
                    break;
                }
                int brk = lastSpace >= start ? lastSpace + 1 : i;
                int end = brk;
                lines.push_back({start, end, brk});
                start = brk;
            }
        } else {
            lines.push_back({pos, hardEnd, next});
        }
        if (nl >= size) return size;
        pos = next;
        if (nl >= until) return pos;
    }
}

} // namespace

std::vector<LineSpan> layoutLines(const char* text, int size, int wrapWidth, const CharWidths& cw) {
    std::vector<LineSpan> lines;
    layoutFrom(lines, text, size, 0, size, wrapWidth, cw);
    return lines;
}

void relayoutLines(std::vector<LineSpan>& lines, const char* text, int size, int pos, int removed,
                   int inserted, int wrapWidth, const CharWidths& cw, bool breaksTouched) {
    const int delta = inserted - removed;
    // Characters typed or replaced within one line, where no line break came or went
    // (nor was made or split where the change meets a CR on its left and a LF on its
    // right): the line only grows or shrinks, and the lines after it move.
    bool crLfAtEdges =
        pos > 0 && pos + inserted < size && text[pos - 1] == '\r' && text[pos + inserted] == '\n';
    if (wrapWidth == 0 && !breaksTouched && !crLfAtEdges && !lines.empty()) {
        auto line = static_cast<std::size_t>(lineOfChar(lines, pos));
        lines[line].end += delta;
        lines[line].next += delta;
        for (std::size_t i = line + 1; i < lines.size(); ++i) {
            lines[i].start += delta;
            lines[i].end += delta;
            lines[i].next += delta;
        }
        return;
    }
    // The text before pos is as it was: the paragraph holding pos starts where it did.
    int first = lineOfChar(lines, pos);
    while (first > 0 && !isHardStart(text, lines[static_cast<std::size_t>(first)].start))
        --first;
    int from = lines.empty() ? 0 : std::min(lines[static_cast<std::size_t>(first)].start, pos);
    std::vector<LineSpan> fresh;
    // The paragraph break that ends the new lines must lie in the unchanged text after the
    // change, where the old lines broke at it too.
    int end = layoutFrom(fresh, text, size, from, pos + inserted, wrapWidth, cw);
    auto rest = std::lower_bound(lines.begin(), lines.end(), end - delta,
                                 [](const LineSpan& l, int p) { return l.start < p; });
    if (end >= size) rest = lines.end();
    std::vector<LineSpan> out;
    out.reserve(static_cast<std::size_t>(first) + fresh.size() +
                static_cast<std::size_t>(lines.end() - rest));
    out.insert(out.end(), lines.begin(), lines.begin() + first);
    out.insert(out.end(), fresh.begin(), fresh.end());
    for (auto it = rest; it != lines.end(); ++it)
        out.push_back({it->start + delta, it->end + delta, it->next + delta});
    lines = std::move(out);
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
    return advanceFrom(text, from, to, 0, cw);
}

int advanceFrom(const char* text, int from, int to, int x, const CharWidths& cw) {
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
