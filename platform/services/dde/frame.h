// Conversation frames: a 32-bit little-endian length, then that many bytes (a type byte
// and its fields). Lengths are bounded, so a peer cannot make us allocate without limit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace w16::dde {

enum class FrameType : std::uint8_t {
    Connect = 1,    // topic, service
    ConnectAck = 2, // u8 accepted
    Execute = 3,    // xid, data
    Ack = 4,        // xid, u16 flags
    Poke = 5,       // xid, u16 format, item, data
    Request = 6,    // xid, u16 format, item
    Data = 7,       // xid, u16 flags, data
};

constexpr std::size_t kMaxFrameBody = 65536 + 512; // the largest data plus its fields
constexpr std::size_t kMaxNameLength = 255;

struct Frame {
    FrameType type = FrameType::Connect;
    std::uint32_t xid = 0;
    std::uint16_t flags = 0; // Ack and Data: the answer; Poke and Request: the format
    std::string topic;       // Connect
    std::string name;        // Connect: the service; Poke and Request: the item
    std::vector<std::uint8_t> data;
};

// The frame's bytes including the length; empty when a field is over its bound.
std::vector<std::uint8_t> encodeFrame(const Frame& frame);
// A frame body (after the length) taken apart; nullopt for anything malformed.
std::optional<Frame> decodeFrameBody(std::span<const std::uint8_t> body);

// Gathers bytes from a stream and hands out whole frames.
class FrameReader {
  public:
    enum class Status { NeedMore, Ready, Broken };
    void append(std::span<const std::uint8_t> bytes);
    // The next whole frame into out (Ready), NeedMore, or Broken for an oversized or
    // garbled frame, after which the stream is useless.
    Status next(Frame& out);
    std::size_t buffered() const { return m_buffer.size() - m_start; }

  private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    bool m_broken = false;
};

} // namespace w16::dde
