/*
 * Looks at the first kHeaderSize bytes to choose between expanding and copying, then moves the
 * data from source to sink in chunks of up to 64 KB. expandToSink wraps this to turn a failed
 * allocation into an error code, and expandBuffer runs it over memory streams. An empty source
 * takes the copying path.
 */
#include "services/lz/szdd_expand.h"

#include "services/lz/szdd_decoder.h"

#include <array>
#include <new>

namespace w16 {

namespace {
constexpr std::size_t kChunk = 64 * 1024;

// Reads until the buffer is full or the source ends; -1 on a read error.
std::ptrdiff_t readFull(ByteSource& in, std::span<std::uint8_t> buf) {
    std::size_t got = 0;
    while (got < buf.size()) {
        std::ptrdiff_t n = in.read(buf.subspan(got));
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(got);
}

// The head bytes have already left the source, so they must go out first.
ExpandResult copyPlain(ByteSource& in, ByteSink& out, std::span<const std::uint8_t> head) {
    ExpandResult r;
    if (!out.write(head)) return {LzError::Write, 0, false, {}};
    r.written = head.size();
    std::vector<std::uint8_t> buf(kChunk);
    for (;;) {
        std::ptrdiff_t n = in.read(buf);
        if (n < 0) return {LzError::Read, r.written, false, {}};
        if (n == 0) return r;
        if (!out.write(std::span(buf).first(static_cast<std::size_t>(n))))
            return {LzError::Write, r.written, false, {}};
        r.written += static_cast<std::size_t>(n);
    }
}

ExpandResult expandStream(ByteSource& in, ByteSink& out) {
    std::array<std::uint8_t, szdd::kHeaderSize> head{};
    // A single read may come back short, which would make a complete header look truncated.
    std::ptrdiff_t got = readFull(in, head);
    if (got < 0) return {LzError::Read, 0, false, {}};
    std::span<const std::uint8_t> seen(head.data(), static_cast<std::size_t>(got));
    if (!szdd::hasMagic(seen)) return copyPlain(in, out, seen);

    ExpandResult r;
    r.compressed = true;
    r.error = szdd::parseHeader(seen, r.header);
    if (r.error != LzError::None) return r;
    SzddDecoder decoder(in, r.header.expandedLength);
    std::vector<std::uint8_t> buf(kChunk);
    for (;;) {
        SzddDecoder::Result d = decoder.read(buf);
        // Written before the error is looked at, so bytes expanded ahead of a break still reach
        // the sink.
        if (d.count && !out.write(std::span(buf).first(d.count))) {
            r.error = LzError::Write;
            return r;
        }
        r.written += d.count;
        if (d.error != LzError::None) {
            r.error = d.error;
            return r;
        }
        // A short count marks the declared end: 100000 bytes arrive as 65536, then 34464. An exact
        // multiple of the chunk takes one more read, which gives 0.
        if (d.count < buf.size()) return r;
    }
}
} // namespace

ExpandResult expandToSink(ByteSource& in, ByteSink& out) {
    try {
        return expandStream(in, out);
    } catch (const std::bad_alloc&) {
        return {LzError::GlobalAlloc, 0, false, {}};
    }
}

ExpandResult expandBuffer(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& out) {
    MemorySource in(file);
    MemorySink sink;
    ExpandResult r = expandToSink(in, sink);
    out = std::move(sink.bytes());
    return r;
}

} // namespace w16
