#include "services/lz/szdd_encoder.h"

#include "services/lz/match_finder.h"
#include "services/lz/szdd_format.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace w16 {

using namespace szdd;

namespace {

constexpr std::size_t kHistory = kWindowSize;
constexpr std::size_t kBlock = 256 * 1024;
// Distance 4096 would name the slot being written; keep one short of it.
constexpr unsigned kMaxDistance = kWindowSize - 1;
constexpr unsigned kChainSteps = 256;
// Only this much of the blank prefill is ever useful: a run of blanks of full length.
constexpr std::size_t kPrefillReach = kMaxMatch + 2;
constexpr std::size_t kOutFlush = 64 * 1024;

// Groups items under flag bytes and hands full stretches to the sink.
class ItemWriter {
public:
    explicit ItemWriter(ByteSink& sink) : m_sink(sink) { m_out.reserve(kOutFlush + 64); }

    void literal(std::uint8_t b) {
        beginItem();
        m_out[m_flagAt] |= static_cast<std::uint8_t>(1u << m_items);
        m_out.push_back(b);
        ++m_items;
    }
    void match(unsigned offset, unsigned length) {
        beginItem();
        m_out.push_back(static_cast<std::uint8_t>(offset & 0xFF));
        m_out.push_back(static_cast<std::uint8_t>(((offset >> 4) & 0xF0) | (length - kMinMatch)));
        ++m_items;
    }
    bool ok() const { return m_ok; }
    bool finish() {
        flush(m_out.size());
        return m_ok;
    }

private:
    void beginItem() {
        if (m_items < 8) return;
        if (m_out.size() >= kOutFlush) flush(m_out.size());
        m_flagAt = m_out.size();
        m_out.push_back(0);
        m_items = 0;
    }
    void flush(std::size_t n) {
        if (m_ok && n) m_ok = m_sink.write(std::span(m_out).first(n));
        m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(n));
        if (m_out.empty()) m_items = 8;
    }

    ByteSink& m_sink;
    std::vector<std::uint8_t> m_out;
    std::size_t m_flagAt = 0;
    unsigned m_items = 8;
    bool m_ok = true;
};

class Encoder {
public:
    Encoder(ByteSource& in, ItemWriter& writer)
        : m_in(in), m_writer(writer), m_finder(kMaxDistance, kMinMatch, kMaxMatch, kChainSteps),
          m_buf(kHistory + kBlock + kMaxMatch), m_cost(kBlock + 1), m_len(kBlock), m_dist(kBlock) {}

    // Codes the whole source; returns the number of bytes read, or -1 on a read error.
    std::int64_t run();

private:
    bool fill();
    void codeBlock(std::size_t begin, std::size_t end, std::size_t dataEnd);
    void parse(std::size_t begin, std::size_t end);
    void emit(std::size_t begin, std::size_t end);
    unsigned windowOffset(std::size_t bufIndex) const {
        return static_cast<unsigned>((kStartPosition + static_cast<std::int64_t>(bufIndex) + m_bufToStream) &
                                     kWindowMask);
    }

    ByteSource& m_in;
    ItemWriter& m_writer;
    MatchFinder m_finder;
    std::vector<std::uint8_t> m_buf;
    std::size_t m_filled = 0;
    bool m_sourceDone = false;
    bool m_readError = false;
    std::int64_t m_bufToStream = 0; // stream index = buffer index + this
    std::vector<std::uint32_t> m_cost;
    std::vector<std::uint8_t> m_len;
    std::vector<std::uint16_t> m_dist;
};

bool Encoder::fill() {
    while (!m_sourceDone && m_filled < m_buf.size()) {
        std::ptrdiff_t got = m_in.read(std::span(m_buf).subspan(m_filled));
        if (got < 0) {
            m_readError = true;
            return false;
        }
        if (got == 0) m_sourceDone = true;
        m_filled += static_cast<std::size_t>(got);
    }
    return true;
}

std::int64_t Encoder::run() {
    std::fill(m_buf.begin(), m_buf.begin() + kHistory, kFill);
    m_filled = kHistory;
    m_bufToStream = -static_cast<std::int64_t>(kHistory);
    std::size_t histBegin = kHistory - kPrefillReach;
    std::int64_t total = 0;
    for (;;) {
        if (!fill()) return -1;
        std::size_t avail = m_filled - kHistory;
        if (avail == 0) break;
        std::size_t blockLen = std::min(avail, kBlock);
        m_finder.reset(m_buf.size());
        for (std::size_t i = histBegin; i < kHistory; ++i) m_finder.insert(m_buf, i);
        codeBlock(kHistory, kHistory + blockLen, m_filled);
        total += static_cast<std::int64_t>(blockLen);
        // Slide: the last window's worth of coded bytes becomes the history.
        std::size_t end = kHistory + blockLen;
        std::memmove(m_buf.data(), m_buf.data() + end - kHistory, m_filled - (end - kHistory));
        m_filled -= end - kHistory;
        m_bufToStream += static_cast<std::int64_t>(end - kHistory);
        histBegin = 0;
    }
    return total;
}

void Encoder::codeBlock(std::size_t begin, std::size_t end, std::size_t dataEnd) {
    std::span<const std::uint8_t> buf(m_buf.data(), dataEnd);
    for (std::size_t i = begin; i < end; ++i) {
        unsigned limit = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, end - i));
        MatchFinder::Match m = m_finder.longest(buf, i, limit);
        m_len[i - begin] = static_cast<std::uint8_t>(m.length);
        m_dist[i - begin] = static_cast<std::uint16_t>(m.distance);
        if (i + 2 < dataEnd) m_finder.insert(buf, i);
    }
    parse(begin, end);
    emit(begin, end);
}

// Cheapest cover of the block, from the end backwards. Any prefix of a match is a match
// too, so every length from the minimum to the longest found is a candidate.
void Encoder::parse(std::size_t begin, std::size_t end) {
    std::size_t n = end - begin;
    m_cost[n] = 0;
    for (std::size_t k = n; k-- > 0;) {
        std::uint32_t best = m_cost[k + 1] + 9;
        unsigned choice = 0;
        for (unsigned len = kMinMatch; len <= m_len[k]; ++len) {
            std::uint32_t c = m_cost[k + len] + 17;
            if (c < best) {
                best = c;
                choice = len;
            }
        }
        m_cost[k] = best;
        m_len[k] = static_cast<std::uint8_t>(choice);
    }
}

void Encoder::emit(std::size_t begin, std::size_t end) {
    std::size_t n = end - begin;
    for (std::size_t k = 0; k < n;) {
        unsigned len = m_len[k];
        std::size_t i = begin + k;
        if (len == 0) {
            m_writer.literal(m_buf[i]);
            ++k;
            continue;
        }
        m_writer.match(windowOffset(i - m_dist[k]), len);
        k += len;
    }
}

} // namespace

LzError compressSzdd(ByteSource& in, std::uint32_t length, std::uint8_t missingChar, ByteSink& out) {
    auto header = makeHeader({missingChar, length});
    if (!out.write(header)) return LzError::Write;
    ItemWriter writer(out);
    Encoder encoder(in, writer);
    std::int64_t coded = encoder.run();
    if (!writer.finish()) return LzError::Write;
    if (coded != static_cast<std::int64_t>(length)) return LzError::Read;
    return LzError::None;
}

std::vector<std::uint8_t> compressSzdd(std::span<const std::uint8_t> data, std::uint8_t missingChar) {
    MemorySource in(data);
    MemorySink out;
    compressSzdd(in, static_cast<std::uint32_t>(std::min<std::size_t>(data.size(),
                                                                      std::numeric_limits<std::uint32_t>::max())),
                 missingChar, out);
    return std::move(out.bytes());
}

} // namespace w16
