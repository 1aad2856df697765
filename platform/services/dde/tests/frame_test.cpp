/*
 * Checks the DDE wire format without any socket: frames are encoded to bytes and turned back into
 * frames in memory. One path strips the length prefix and hands the body to decodeFrameBody; the
 * other feeds raw bytes to a FrameReader, which finds the frame borders itself. sample() supplies
 * the valid frames, and the hand-written byte strings supply the invalid ones. Encoder bounds are
 * checked last, where an empty result means refusal.
 */
#include "services/dde/frame.h"

#include <gtest/gtest.h>

using namespace w16::dde;

namespace {

Frame sample(FrameType type) {
    Frame f;
    f.type = type;
    // Four different bytes, so one that gets lost or moved shows up in the comparison.
    f.xid = 0x01020304;
    f.flags = type == FrameType::ConnectAck ? 1 : 0x8001;
    if (type == FrameType::Connect) {
        f.topic = "PROGMAN";
        f.name = "Progman";
    }
    if (type == FrameType::Poke || type == FrameType::Request) f.name = "Item";
    // The data ends in a zero byte, which has to survive: the payload is counted bytes, not a C
    // string.
    if (type == FrameType::Execute || type == FrameType::Poke || type == FrameType::Data)
        f.data = {'[', 'x', ']', 0};
    return f;
}

std::vector<std::uint8_t> body(const std::vector<std::uint8_t>& frame) {
    // Drops the 4-byte length prefix, which decodeFrameBody does not expect. The frame must hold
    // at least 4 bytes, so the caller asserts its size first.
    return {frame.begin() + 4, frame.end()};
}

} // namespace

class FrameRoundTrip : public ::testing::TestWithParam<FrameType> {};

TEST_P(FrameRoundTrip, DecodesWhatWasEncoded) {
    Frame in = sample(GetParam());
    auto bytes = encodeFrame(in);
    ASSERT_GT(bytes.size(), 4u);
    auto out = decodeFrameBody(body(bytes));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->type, in.type);
    EXPECT_EQ(out->topic, in.topic);
    EXPECT_EQ(out->name, in.name);
    EXPECT_EQ(out->data, in.data);
    // sample() sets xid and flags on every type, but the connect pair is not held to bringing xid
    // back, and Connect and Execute are not held to bringing flags back.
    if (in.type != FrameType::Connect && in.type != FrameType::ConnectAck) {
        EXPECT_EQ(out->xid, in.xid);
    }
    if (in.type != FrameType::Connect && in.type != FrameType::Execute) {
        EXPECT_EQ(out->flags, in.flags);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, FrameRoundTrip,
                         ::testing::Values(FrameType::Connect, FrameType::ConnectAck,
                                           FrameType::Execute, FrameType::Ack, FrameType::Poke,
                                           FrameType::Request, FrameType::Data));

TEST(FrameReader, AssemblesFramesFedOneByteAtATime) {
    auto a = encodeFrame(sample(FrameType::Execute));
    auto b = encodeFrame(sample(FrameType::Ack));
    std::vector<std::uint8_t> stream = a;
    stream.insert(stream.end(), b.begin(), b.end());
    FrameReader reader;
    std::vector<FrameType> seen;
    for (std::uint8_t byte : stream) {
        // After each single byte the reader is drained until it stops saying Ready, so a partial
        // frame must not be reported. Both frames have to come out in order, with nothing left in
        // the buffer.
        reader.append({&byte, 1});
        Frame f;
        while (reader.next(f) == FrameReader::Status::Ready)
            seen.push_back(f.type);
    }
    EXPECT_EQ(seen, (std::vector<FrameType>{FrameType::Execute, FrameType::Ack}));
    EXPECT_EQ(reader.buffered(), 0u);
}

// One invalid input; the label is printed when the reader fails to refuse it.
struct BadStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

class FrameReaderRefuses : public ::testing::TestWithParam<BadStream> {};

TEST_P(FrameReaderRefuses, AndStaysBroken) {
    FrameReader reader;
    reader.append(GetParam().bytes);
    Frame f;
    EXPECT_EQ(reader.next(f), FrameReader::Status::Broken) << GetParam().what;
    auto good = encodeFrame(sample(FrameType::Ack));
    reader.append(good);
    // A valid frame after the bad one must not revive the reader: once the stream is out of step,
    // there is no telling where the next frame starts.
    EXPECT_EQ(reader.next(f), FrameReader::Status::Broken);
}

// Each entry breaks one rule. In the name case the prefix promises a body of 3 bytes, so a name
// length of 200 cannot fit in the single byte that remains.
INSTANTIATE_TEST_SUITE_P(
    Garbage, FrameReaderRefuses,
    ::testing::Values(BadStream{"zero length", {0, 0, 0, 0}},
                      BadStream{"oversized length", {0xFF, 0xFF, 0xFF, 0x7F}},
                      BadStream{"just over the bound", {0x01, 0x02, 0x01, 0x00}},
                      BadStream{"unknown type", {1, 0, 0, 0, 99}},
                      BadStream{"name longer than the body", {3, 0, 0, 0, 1, 200, 'a'}},
                      BadStream{"trailing bytes", {8, 0, 0, 0, 4, 1, 0, 0, 0, 0, 0x80, 0xEE}},
                      BadStream{"data longer than the body",
                                {9, 0, 0, 0, 3, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0}}));

TEST(FrameEncoder, RefusesNamesAndDataOverTheirBounds) {
    Frame f = sample(FrameType::Connect);
    // One character past the limit. The encoder must return nothing at all rather than a shortened
    // name.
    f.topic.assign(kMaxNameLength + 1, 'x');
    EXPECT_TRUE(encodeFrame(f).empty());
    Frame big = sample(FrameType::Execute);
    // The data alone is as large as a whole body may be, which leaves no room for the type byte.
    big.data.assign(kMaxFrameBody, 'x');
    EXPECT_TRUE(encodeFrame(big).empty());
}
