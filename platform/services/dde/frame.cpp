/*
 * Turns conversation frames into bytes and back. encodeFrame reserves four length bytes, has
 * writeFields add the type and its fields through a Writer, then patches the length in.
 * decodeFrameBody walks the same order through a Reader and wants every byte used up. For a
 * stream, FrameReader::append collects slices of any size and next cuts out whole bodies for
 * decodeFrameBody. Nothing in the bytes names a field, so the switches in writeFields and
 * readFields must change together.
 */
#include "services/dde/frame.h"

#include <cstring>

namespace w16::dde {

namespace {

class Writer {
  public:
    void u8(std::uint8_t v) { m_out.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    // Low half first and low byte first within it: 0x01020304 goes out as 04 03 02 01.
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // One byte holds the count, hence the bound of 255. On false the earlier fields are already
    // written, so the caller has to discard the whole Writer.
    bool name(const std::string& s) {
        if (s.size() > kMaxNameLength) return false;
        u8(static_cast<std::uint8_t>(s.size()));
        m_out.insert(m_out.end(), s.begin(), s.end());
        return true;
    }
    void bytes(const std::vector<std::uint8_t>& b) {
        u32(static_cast<std::uint32_t>(b.size()));
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    std::vector<std::uint8_t>& out() { return m_out; }

  private:
    std::vector<std::uint8_t> m_out;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : m_in(in) {}
    bool u8(std::uint8_t& v) {
        if (m_pos >= m_in.size()) return false;
        v = m_in[m_pos++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint8_t lo, hi;
        if (!u8(lo) || !u8(hi)) return false;
        v = static_cast<std::uint16_t>(lo | hi << 8);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t lo, hi;
        if (!u16(lo) || !u16(hi)) return false;
        v = lo | static_cast<std::uint32_t>(hi) << 16;
        return true;
    }
    bool name(std::string& s) {
        std::uint8_t n;
        // m_pos never passes the end, so the subtraction cannot wrap.
        if (!u8(n) || m_in.size() - m_pos < n) return false;
        s.assign(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
        m_pos += n;
        return true;
    }
    bool bytes(std::vector<std::uint8_t>& b) {
        std::uint32_t n;
        // The claimed size is held against the bytes really present before assign allocates, so a
        // count of 0xFFFFFFFF in a short body costs nothing.
        if (!u32(n) || m_in.size() - m_pos < n) return false;
        b.assign(m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                 m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
        return true;
    }
    bool atEnd() const { return m_pos == m_in.size(); }

  private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
};

bool writeFields(Writer& w, const Frame& f) {
    w.u8(static_cast<std::uint8_t>(f.type));
    switch (f.type) {
    case FrameType::Connect:
        return w.name(f.topic) && w.name(f.name);
    case FrameType::ConnectAck:
        // Flags other than zero shrink to 1, because readFields refuses a byte above 1.
        w.u8(static_cast<std::uint8_t>(f.flags ? 1 : 0));
        return true;
    case FrameType::Execute:
        w.u32(f.xid);
        w.bytes(f.data);
        return true;
    case FrameType::Ack:
        w.u32(f.xid);
        w.u16(f.flags);
        return true;
    case FrameType::Poke:
        w.u32(f.xid);
        w.u16(f.flags);
        if (!w.name(f.name)) return false;
        w.bytes(f.data);
        return true;
    case FrameType::Request:
        w.u32(f.xid);
        w.u16(f.flags);
        return w.name(f.name);
    case FrameType::Data:
        w.u32(f.xid);
        w.u16(f.flags);
        w.bytes(f.data);
        return true;
    }
    return false;
}

bool readFields(Reader& r, Frame& f) {
    std::uint8_t type;
    if (!r.u8(type)) return false;
    f.type = static_cast<FrameType>(type);
    switch (f.type) {
    case FrameType::Connect:
        return r.name(f.topic) && r.name(f.name);
    case FrameType::ConnectAck: {
        std::uint8_t ok;
        if (!r.u8(ok) || ok > 1) return false;
        f.flags = ok;
        return true;
    }
    case FrameType::Execute:
        return r.u32(f.xid) && r.bytes(f.data);
    case FrameType::Ack:
        return r.u32(f.xid) && r.u16(f.flags);
    case FrameType::Poke:
        return r.u32(f.xid) && r.u16(f.flags) && r.name(f.name) && r.bytes(f.data);
    case FrameType::Request:
        return r.u32(f.xid) && r.u16(f.flags) && r.name(f.name);
    case FrameType::Data:
        return r.u32(f.xid) && r.u16(f.flags) && r.bytes(f.data);
    }
    // A type byte outside the enumerators, such as 0 or 0xEE, matches no case and ends here.
    return false;
}

} // namespace

std::vector<std::uint8_t> encodeFrame(const Frame& frame) {
    Writer w;
    w.u32(0); // the length, filled in below
    if (!writeFields(w, frame)) return {};
    std::vector<std::uint8_t>& out = w.out();
    // The length does not count itself: an Ack has 1 + 4 + 2 = 7 bytes of body, so 11 bytes leave
    // here, starting 07 00 00 00.
    std::size_t body = out.size() - 4;
    if (body > kMaxFrameBody) return {};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(body >> (8 * i));
    // out is a reference into the Writer, so returning it without the move would copy the bytes.
    return std::move(out);
}

std::optional<Frame> decodeFrameBody(std::span<const std::uint8_t> body) {
    if (body.size() > kMaxFrameBody) return std::nullopt;
    Reader r(body);
    Frame f;
    if (!readFields(r, f) || !r.atEnd()) return std::nullopt;
    return f;
}

void FrameReader::append(std::span<const std::uint8_t> bytes) {
    if (m_broken) return;
    // Drop what was handed out before the buffer grows, so it stays one frame long at most.
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > 4096) {
        // Erasing shifts the unread tail to the front, so it waits until more than 4096 bytes are
        // used up.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

FrameReader::Status FrameReader::next(Frame& out) {
    if (m_broken) return Status::Broken;
    std::size_t have = m_buffer.size() - m_start;
    if (have < 4) return Status::NeedMore;
    const std::uint8_t* p = m_buffer.data() + m_start;
    std::uint32_t length = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    // A body needs at least its type byte. The bound is checked before the body arrives, so an
    // oversized claim fails on its first four bytes.
    if (length == 0 || length > kMaxFrameBody) {
        m_broken = true;
        return Status::Broken;
    }
    // m_start stays put, so the next call reads the same length again.
    if (have - 4 < length) return Status::NeedMore;
    auto frame = decodeFrameBody({p + 4, length});
    if (!frame) {
        m_broken = true;
        return Status::Broken;
    }
    m_start += 4 + length;
    out = std::move(*frame);
    return Status::Ready;
}

} // namespace w16::dde
