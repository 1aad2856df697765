// The SZDD codec over memory: round trips, the exact declared length, damaged input.
#include "services/lz/szdd_decoder.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_expand.h"
#include "services/lz/szdd_format.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace w16;
using namespace w16::lztest;

namespace {

// Data is packed with compressSzdd or assembled by hand from header and withData, then expanded in
// memory through expandBuffer, or through SzddDecoder where read sizes and skips matter. The
// decoder works on the data alone, so those tests cut off the 14 header bytes and pass the
// expanded length separately. Compressed sizes are held against shortestPossible, a slow
// exhaustive search that shares no code with the encoder. Damaged input must give the right error
// and also the exact number of bytes produced before it. The sample generators have to be
// repeatable, because expected data is often generated a second time.
Bytes header(std::uint32_t length, std::uint8_t mode = 'A', std::uint8_t missing = 0) {
    Bytes h(szdd::kMagic.begin(), szdd::kMagic.end());
    h.push_back(mode);
    h.push_back(missing);
    for (int i = 0; i < 4; ++i)
        h.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    return h;
}

// The declared length in `head` is left as it is, so a case can promise more than it supplies.
Bytes withData(Bytes head, std::initializer_list<std::uint8_t> data) {
    head.insert(head.end(), data);
    return head;
}

class RoundTrip : public ::testing::TestWithParam<Sample> {};

TEST_P(RoundTrip, ExpandsToTheOriginal) {
    const Bytes& original = GetParam().data;
    Bytes packed = compressSzdd(original, 'T');
    Bytes back;
    ExpandResult r = expandBuffer(packed, back);
    EXPECT_EQ(r.error, LzError::None);
    EXPECT_TRUE(r.compressed);
    EXPECT_EQ(r.header.missingChar, 'T');
    EXPECT_EQ(r.header.expandedLength, original.size());
    EXPECT_EQ(back, original);
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundTrip, ::testing::ValuesIn(standardSamples()),
                         [](const auto& info) { return info.param.name; });

// 1500000 bytes make six blocks of 256 KB, the last one partial, so this covers the joins between
// blocks parsed separately. The parameterised tests register as Samples/RoundTrip, which is why a
// plain TEST may share the suite name.
TEST(RoundTrip, AcrossSeveralEncoderBlocks) {
    Bytes original = mixedBytes(1500000, 9);
    Bytes back;
    ASSERT_EQ(expandBuffer(compressSzdd(original, 0), back).error, LzError::None);
    EXPECT_EQ(back, original);
}

TEST(Compression, ShrinksWhatRepeats) {
    // The window holds no zeros at first, so one literal is followed by 3889 matches of up to 18
    // bytes: 9 + 3889 * 17 bits, about 8280 bytes with the header, against a limit of 8750.
    EXPECT_LT(compressSzdd(Bytes(70000, 0), 0).size(), 70000u / 8);
    EXPECT_LT(compressSzdd(textBytes(100000), 0).size(), 100000u / 2);
    // Random data costs one flag bit per byte and nothing more.
    EXPECT_LE(compressSzdd(randomBytes(80000), 0).size(),
              szdd::kHeaderSize + 80000u + 10000u + 16u);
}

// The fewest bytes any coder can write for `data`: every match of every distance the window
// reaches (4095 back, into the preset blanks too) tried at every position, then the
// cheapest cover by literals (9 bits) and matches (17 bits).
std::size_t shortestPossible(const Bytes& data) {
    // Putting the blanks in front of the data lets a distance that reaches before the first byte
    // find the prefill without a special case.
    Bytes window(szdd::kWindowSize, szdd::kFill);
    window.insert(window.end(), data.begin(), data.end());
    const std::size_t n = data.size();
    std::vector<unsigned> longest(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = szdd::kWindowSize + i;
        // A match may not run past the end of the data, so the limit shrinks over the last 17
        // positions.
        const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(szdd::kMaxMatch, n - i));
        // Distance 4096 is left out, and the search stops as soon as the longest allowed match is
        // found.
        for (std::size_t back = 1; back < szdd::kWindowSize && longest[i] < limit; ++back) {
            unsigned len = 0;
            // The source may run on into the bytes being matched, as it does in the decoder. With
            // distance 1, a run of equal bytes matches at full length.
            while (len < limit && window[at - back + len] == window[at + len])
                ++len;
            longest[i] = std::max(longest[i], len);
        }
    }
    std::vector<std::size_t> bits(n + 1, 0);
    // Works from the end backwards, because the cost at k depends on the costs at later positions.
    // bits[n] is 0: nothing is left to write.
    for (std::size_t k = n; k-- > 0;) {
        bits[k] = bits[k + 1] + 9;
        // Any prefix of the longest match is a match too, and a shorter one can be cheaper overall
        // when it lets a better match start sooner. Below three bytes the loop does not run and
        // the literal stands.
        for (unsigned len = szdd::kMinMatch; len <= longest[k]; ++len)
            bits[k] = std::min(bits[k], bits[k + len] + 17);
    }
    // Each item's flag bit is counted in its 9 or 17 bits, so rounding up once also covers a last
    // flag byte that is only partly used. One match is 17 bits, hence 3 bytes.
    return szdd::kHeaderSize + (bits[0] + 7) / 8;
}

// Each sample fits in one encoder block, within which the parse is optimal; across a block border
// equality with the reference would not be assured. The small sizes also keep the exhaustive
// search affordable.
TEST(Compression, WritesTheShortestPossibleFile) {
    Bytes blanksThenText(300, ' ');
    Bytes text = textBytes(3000, 7);
    blanksThenText.insert(blanksThenText.end(), text.begin(), text.end());
    const Sample samples[] = {
        {"text", textBytes(6000)},       {"text_past_the_window", textBytes(9000, 5)},
        {"mixed", mixedBytes(12000, 4)}, {"repetitive", repetitiveBytes(5000)},
        {"random", randomBytes(3000)},   {"blanks_then_text", blanksThenText},
        {"zeros", Bytes(4000, 0)},       {"sixteen_bytes", textBytes(16)},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(compressSzdd(s.data, 0).size(), shortestPossible(s.data)) << s.name;
}

TEST(Compression, LeadingBlanksComeFromThePrefilledWindow) {
    // 18 blanks are one match into the preset window: a flag byte and two match bytes.
    EXPECT_EQ(compressSzdd(Bytes(18, ' '), 0).size(), szdd::kHeaderSize + 3);
}

TEST(Decoder, MatchesReachThePresetBlanksAndRunOverlapping) {
    // Flag 0b10: match at window position 0 (blank, 3 long), then literal 'x'...
    Bytes file = withData(header(3 + 1 + 6), {0x02, 0x00, 0x00, 'x', 0xF3, 0xF3});
    // ...then a match starting at the 'x' (position 0xFF3), 6 long: it repeats itself.
    Bytes out;
    // Output starts at window position 0xFF0, so three blanks put the 'x' at 0xFF3. F3 F3 decodes
    // to position 0x0F3 | 0xF00 = 0xFF3 and length 3 + 3 = 6. Only one of those six source bytes
    // exists when the copy begins, so it must go byte by byte.
    ASSERT_EQ(expandBuffer(file, out).error, LzError::None);
    EXPECT_EQ(std::string(out.begin(), out.end()), "   xxxxxxx");
}

TEST(Decoder, StopsAtTheDeclaredLengthAndIgnoresTheRest) {
    Bytes full = compressSzdd(textBytes(5000), 0);
    Bytes file = header(1234);
    // The real header is replaced by one declaring 1234 bytes, while the data still encodes 5000.
    // Expansion must stop at the declared length, even inside a match, and not report the surplus
    // as an error.
    file.insert(file.end(), full.begin() + szdd::kHeaderSize, full.end());
    Bytes out;
    ExpandResult r = expandBuffer(file, out);
    EXPECT_EQ(r.error, LzError::None);
    Bytes expected = textBytes(5000);
    expected.resize(1234);
    EXPECT_EQ(out, expected);
}

TEST(Decoder, SmallReadsSplitMatchesAndGiveTheSameBytes) {
    Bytes original = mixedBytes(200000, 4);
    Bytes packed = compressSzdd(original, 0);
    // One byte at a time splits every match, while 4099 is larger than the window, so a single
    // read wraps it.
    for (std::size_t chunk : {1u, 7u, 143u, 4099u}) {
        MemorySource src{std::span(packed).subspan(szdd::kHeaderSize)};
        SzddDecoder d(src, static_cast<std::uint32_t>(original.size()));
        Bytes out;
        Bytes buf(chunk);
        for (;;) {
            auto r = d.read(buf);
            ASSERT_EQ(r.error, LzError::None);
            out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(r.count));
            // A short count means the end. When the length is a multiple of the chunk, the last
            // full read is followed by one that returns 0.
            if (r.count < chunk) break;
        }
        EXPECT_EQ(out, original) << "chunk " << chunk;
        EXPECT_EQ(d.position(), original.size());
    }
}

TEST(Decoder, SkipThenReadAndRestart) {
    Bytes original = textBytes(30000);
    Bytes packed = compressSzdd(original, 0);
    std::span<const std::uint8_t> data = std::span(packed).subspan(szdd::kHeaderSize);
    MemorySource src(data);
    SzddDecoder d(src, static_cast<std::uint32_t>(original.size()));
    EXPECT_EQ(d.skip(12345).count, 12345u);
    Bytes buf(100);
    ASSERT_EQ(d.read(buf).count, 100u);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), original.begin() + 12345));
    // Skipping 12345 and reading 100 leaves the position at 12445, so a skip beyond the end covers
    // just the remaining 17555 bytes and returns that count.
    EXPECT_EQ(d.skip(1000000).count, original.size() - 12445);

    // The first source has been consumed, so starting over takes a new source and a new decoder on
    // the same data.
    MemorySource again(data);
    SzddDecoder fresh(again, static_cast<std::uint32_t>(original.size()));
    ASSERT_EQ(fresh.read(buf).count, 100u);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), original.begin()));
}

TEST(PlainInput, IsCopiedUnchanged) {
    // Seven of the eight magic bytes are not enough: such a file is plain, and the bytes already
    // examined must still reach the output.
    for (Bytes plain : {Bytes{}, Bytes{'S', 'Z', 'D'}, Bytes{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27},
                        textBytes(100000)}) {
        Bytes out;
        ExpandResult r = expandBuffer(plain, out);
        EXPECT_EQ(r.error, LzError::None);
        EXPECT_FALSE(r.compressed);
        EXPECT_EQ(out, plain);
    }
}

struct BadCase {
    const char* name;
    Bytes file;
    LzError error;
    std::size_t written; // bytes that come out before the fault shows
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, FailsWithItsCodeAndNeverWritesPastTheDeclaredLength) {
    const BadCase& c = GetParam();
    Bytes out;
    ExpandResult r = expandBuffer(c.file, out);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(out.size(), c.written);
    // For plain input this compares the size with itself; the bound matters only when the source
    // was compressed.
    EXPECT_LE(out.size(), r.compressed ? r.header.expandedLength : out.size());
}

Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

Bytes truncatedText(std::size_t keep) {
    Bytes f = compressSzdd(textBytes(3000), 0);
    f.resize(keep);
    return f;
}

// The garbage case adds six bytes to the magic, exactly a full 14-byte header, so the mode byte
// 0x13 is what fails and not the length. With the four-gigabyte length, flag 0xFF yields eight
// literals and the next flag byte is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"header_cut_after_magic", Bytes(szdd::kMagic.begin(), szdd::kMagic.end()),
                LzError::Read, 0},
        BadCase{"header_cut_in_length", cut(header(5), 12), LzError::Read, 0},
        BadCase{"unknown_mode", withData(header(3, 'B'), {0xFF, 'a', 'b', 'c'}),
                LzError::UnknownAlg, 0},
        BadCase{"garbage_after_magic",
                withData(Bytes(szdd::kMagic.begin(), szdd::kMagic.end()),
                         {0x13, 0x37, 0xFE, 0xED, 0xFA, 0xCE}),
                LzError::UnknownAlg, 0},
        BadCase{"no_data_at_all", header(10), LzError::Read, 0},
        BadCase{"match_cut_in_half", withData(header(10), {0x01, 'a', 0xF0}), LzError::Read, 1},
        BadCase{"literal_missing", withData(header(10), {0x03, 'a'}), LzError::Read, 1},
        BadCase{"declared_longer_than_data", withData(header(100), {0x07, 'a', 'b', 'c'}),
                LzError::Read, 3},
        BadCase{"declared_four_gigabytes",
                withData(header(0xFFFFFFFFu), {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}), LzError::Read, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInput, TruncatedRealDataYieldsAPrefixOfTheOriginal) {
    Bytes original = textBytes(3000);
    Bytes out;
    // 400 bytes leave the header whole and cut the data partway, so expansion starts normally and
    // then runs dry. What came out before that must be correct, not merely present.
    ExpandResult r = expandBuffer(truncatedText(400), out);
    EXPECT_EQ(r.error, LzError::Read);
    EXPECT_GT(out.size(), 0u);
    EXPECT_LT(out.size(), original.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), original.begin()));
}

} // namespace
