#include "services/lz/szdd_encoder.h"

#include "services/lz/match_finder.h"
#include "services/lz/szdd_format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <sched.h>
#include <system_error>
#include <thread>

namespace w16 {

using namespace szdd;

namespace {

constexpr std::size_t kHistory = kWindowSize;
constexpr std::size_t kBlock = 256 * 1024;
// Nodes visited per search: the whole window, so the longest match is always found (a tree
// holds at most a window's worth of positions, and a search mostly stops far sooner).
constexpr unsigned kTreeSteps = kWindowSize;
// Only this much of the blank prefill is ever useful: a run of blanks of full length.
constexpr std::size_t kPrefillReach = kMaxMatch + 2;
constexpr std::size_t kOutFlush = 64 * 1024;
// Blocks parsed at once, each on its own thread.
constexpr std::size_t kMaxWorkers = 8;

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

// One block's worth of parsing: the match finder and the per-position tables. Blocks of a
// batch are parsed side by side; each sees the window's history before it, so the output
// does not depend on how many run at once.
struct BlockParser {
    explicit BlockParser(std::size_t blockSize)
        : finder(kWindowSize, kMinMatch, kMaxMatch, kTreeSteps), cost(blockSize + 1),
          len(blockSize), dist(blockSize) {}

    void run(std::span<const std::uint8_t> buf, std::size_t histBegin, std::size_t begin,
             std::size_t end);

    MatchFinder finder;
    std::vector<std::uint32_t> cost;
    std::vector<std::uint8_t> len;
    std::vector<std::uint16_t> dist;
    std::size_t begin = 0;
    std::size_t end = 0;

  private:
    void findMatches(std::span<const std::uint8_t> buf);
    void parse();
};

void BlockParser::run(std::span<const std::uint8_t> buf, std::size_t histBegin, std::size_t b,
                      std::size_t e) {
    begin = b;
    end = e;
    finder.reset();
    for (std::size_t i = histBegin; i < begin && i + kMinMatch <= buf.size(); ++i)
        finder.findAndInsert(
            buf, i, static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, buf.size() - i)));
    findMatches(buf);
    parse();
}

void BlockParser::findMatches(std::span<const std::uint8_t> buf) {
    // Every position is searched: the parse below is only as good as the longest match it
    // is offered at each one.
    for (std::size_t i = begin; i < end; ++i) {
        MatchFinder::Match m;
        if (i + kMinMatch <= buf.size()) {
            // The tree orders by up to kMaxMatch bytes; matches themselves stop at the block end.
            unsigned room = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, buf.size() - i));
            m = finder.findAndInsert(buf, i, room);
        }
        unsigned n = std::min<unsigned>(m.length, static_cast<unsigned>(end - i));
        std::size_t k = i - begin;
        len[k] = static_cast<std::uint8_t>(n < kMinMatch ? 0 : n);
        dist[k] = static_cast<std::uint16_t>(m.distance);
    }
}

// Cheapest cover of the block, from the end backwards. Any prefix of a match is a match
// too, so every length from the minimum to the longest found is a candidate.
void BlockParser::parse() {
    std::size_t n = end - begin;
    cost[n] = 0;
    for (std::size_t k = n; k-- > 0;) {
        std::uint32_t best = cost[k + 1] + 9;
        unsigned choice = 0;
        for (unsigned l = kMinMatch; l <= len[k]; ++l) {
            std::uint32_t c = cost[k + l] + 17;
            if (c < best) {
                best = c;
                choice = l;
            }
        }
        cost[k] = best;
        len[k] = static_cast<std::uint8_t>(choice);
    }
}

class Encoder {
  public:
    // expectedLength sizes the buffers (a small file needs small ones); it is not a limit.
    Encoder(ByteSource& in, ItemWriter& writer, std::uint64_t expectedLength, std::size_t workers);

    // Codes the whole source; returns the number of bytes read, or -1 on a read error.
    std::int64_t run();

  private:
    bool fill();
    void parseBatch(std::size_t blocks, std::size_t firstHistory);
    void emit(const BlockParser& block);
    unsigned windowOffset(std::size_t bufIndex) const {
        return static_cast<unsigned>(
            (kStartPosition + static_cast<std::int64_t>(bufIndex) + m_bufToStream) & kWindowMask);
    }

    ByteSource& m_in;
    ItemWriter& m_writer;
    std::vector<std::unique_ptr<BlockParser>> m_parsers;
    std::size_t m_blockSize;
    std::vector<std::uint8_t> m_buf;
    std::size_t m_filled = 0;
    bool m_sourceDone = false;
    std::int64_t m_bufToStream = 0; // stream index = buffer index + this
};

// The processors this process may run on (as taskset or a container limits it), at most
// kMaxWorkers.
std::size_t workerCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp<std::size_t>(static_cast<std::size_t>(allowed), 1, kMaxWorkers);
}

Encoder::Encoder(ByteSource& in, ItemWriter& writer, std::uint64_t expectedLength,
                 std::size_t workers)
    : m_in(in), m_writer(writer),
      m_blockSize(static_cast<std::size_t>(std::clamp<std::uint64_t>(expectedLength, 1, kBlock))),
      m_buf(kHistory + (m_blockSize < kBlock ? m_blockSize : kBlock * workers) + kMaxMatch) {}

bool Encoder::fill() {
    while (!m_sourceDone && m_filled < m_buf.size()) {
        std::ptrdiff_t got = m_in.read(std::span(m_buf).subspan(m_filled));
        if (got < 0) return false;
        if (got == 0) m_sourceDone = true;
        m_filled += static_cast<std::size_t>(got);
    }
    return true;
}

void Encoder::parseBatch(std::size_t blocks, std::size_t firstHistory) {
    std::span<const std::uint8_t> buf(m_buf.data(), m_filled);
    std::size_t dataEnd = m_sourceDone ? m_filled : m_filled - kMaxMatch;
    while (m_parsers.size() < blocks)
        m_parsers.push_back(std::make_unique<BlockParser>(m_blockSize));
    auto job = [&](std::size_t b) {
        std::size_t begin = kHistory + b * m_blockSize;
        std::size_t end = std::min(begin + m_blockSize, dataEnd);
        m_parsers[b]->run(buf, b == 0 ? firstHistory : begin - kHistory, begin, end);
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t b = 1; b < blocks; ++b)
            helpers.emplace_back(job, b);
    } catch (const std::system_error&) {
        // No more threads to be had: the blocks not started run here.
    }
    for (std::size_t b = helpers.size() + 1; b < blocks; ++b)
        job(b);
    job(0);
    for (auto& t : helpers)
        t.join();
}

std::int64_t Encoder::run() {
    std::fill(m_buf.begin(), m_buf.begin() + kHistory, kFill);
    m_filled = kHistory;
    m_bufToStream = -static_cast<std::int64_t>(kHistory);
    std::size_t firstHistory = kHistory - kPrefillReach;
    std::int64_t total = 0;
    for (;;) {
        if (!fill()) return -1;
        std::size_t dataEnd = m_sourceDone ? m_filled : m_filled - kMaxMatch;
        std::size_t avail = dataEnd - kHistory;
        if (avail == 0) break;
        std::size_t blocks = (avail + m_blockSize - 1) / m_blockSize;
        parseBatch(blocks, firstHistory);
        for (std::size_t b = 0; b < blocks; ++b)
            emit(*m_parsers[b]);
        total += static_cast<std::int64_t>(avail);
        // Slide: the last window's worth of coded bytes becomes the history.
        std::memmove(m_buf.data(), m_buf.data() + avail, m_filled - avail);
        m_filled -= avail;
        m_bufToStream += static_cast<std::int64_t>(avail);
        firstHistory = 0;
    }
    return total;
}

void Encoder::emit(const BlockParser& block) {
    std::size_t n = block.end - block.begin;
    for (std::size_t k = 0; k < n;) {
        unsigned len = block.len[k];
        std::size_t i = block.begin + k;
        // A match is checked against the bytes themselves before it is trusted.
        if (len && std::memcmp(&m_buf[i], &m_buf[i - block.dist[k]], len) != 0) len = 0;
        if (len == 0) {
            m_writer.literal(m_buf[i]);
            ++k;
            continue;
        }
        m_writer.match(windowOffset(i - block.dist[k]), len);
        k += len;
    }
}

} // namespace

LzError compressSzdd(ByteSource& in, std::uint32_t length, std::uint8_t missingChar, ByteSink& out,
                     unsigned threads) {
    try {
        auto header = makeHeader({missingChar, length});
        if (!out.write(header)) return LzError::Write;
        ItemWriter writer(out);
        Encoder encoder(in, writer, length,
                        threads ? std::min<std::size_t>(threads, kMaxWorkers) : workerCount());
        std::int64_t coded = encoder.run();
        if (!writer.finish()) return LzError::Write;
        if (coded != static_cast<std::int64_t>(length)) return LzError::Read;
        return LzError::None;
    } catch (const std::bad_alloc&) {
        return LzError::GlobalAlloc;
    }
}

std::vector<std::uint8_t> compressSzdd(std::span<const std::uint8_t> data, std::uint8_t missingChar,
                                       unsigned threads) {
    MemorySource in(data);
    MemorySink out;
    compressSzdd(in,
                 static_cast<std::uint32_t>(
                     std::min<std::size_t>(data.size(), std::numeric_limits<std::uint32_t>::max())),
                 missingChar, out, threads);
    return std::move(out.bytes());
}

} // namespace w16
