// Streaming expander for the data part of an SZDD file.
//
// It produces exactly the declared number of bytes: anything after them is ignored, and
// data that ends (or fails to read) before them is an error. Memory is fixed (a history run
// of 68 KB and a 64 KB input buffer), whatever the declared length says.
#pragma once

#include "services/lz/byte_stream.h"
#include "services/lz/lz_error.h"
#include "services/lz/szdd_format.h"

#include <cstdint>
#include <span>
#include <vector>

namespace w16 {

class SzddDecoder {
  public:
    struct Result {
        std::size_t count = 0; // bytes placed in the caller's buffer
        LzError error = LzError::None;
    };

    // The source must be positioned at the first data byte (just after the header).
    SzddDecoder(ByteSource& source, std::uint32_t expandedLength);

    // Up to out.size() bytes. A count short of out.size() without error means the declared
    // end was reached. Errors stick: later calls report them again with count 0.
    Result read(std::span<std::uint8_t> out);

    // Expands and drops n bytes (a forward seek).
    Result skip(std::uint64_t n);

    // Back to the first expanded byte; the caller has put the source back at the data start.
    void restart();

    std::uint32_t position() const { return m_delivered; }
    std::uint32_t length() const { return m_length; }

  private:
    bool refill();
    bool nextByte(std::uint8_t& b);
    std::size_t decode(std::size_t limit);
    void slide();

    ByteSource& m_source;
    std::uint32_t m_length;
    std::uint32_t m_decoded = 0;   // bytes expanded so far
    std::uint32_t m_delivered = 0; // of those, bytes handed to the caller
    LzError m_error = LzError::None;

    // The window as a straight run of history: the bytes expanded last, preceded by the blank
    // prefill at the start. A match copies from a fixed distance back, and the last window's
    // worth moves to the front when the run is full.
    std::vector<std::uint8_t> m_history;
    std::size_t m_end = 0;    // where the next expanded byte goes
    std::size_t m_handed = 0; // bytes before this have been handed out
    unsigned m_flags = 1;     // flag bits still to use, above a sentinel 1
    unsigned m_matchDistance = 0;
    unsigned m_matchLeft = 0;

    std::vector<std::uint8_t> m_in;
    std::size_t m_inPos = 0;
    std::size_t m_inEnd = 0;
};

} // namespace w16
