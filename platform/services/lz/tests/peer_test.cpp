// Our codec against Debian's mscompress and msexpand, in both directions.
//
// The peer's known habits: mscompress NAME writes NAME_ with the missing-character byte 0 and
// codes inputs of 1 to 15 bytes wrongly; msexpand ignores the declared length and the mode
// byte and decodes until the data ends.
#include "host_files.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_expand.h"
#include "services/lz/szdd_format.h"

#include <gtest/gtest.h>

using namespace w16;
using namespace w16::lztest;

namespace {

std::vector<Sample> samplesWhere(bool (*keep)(std::size_t size)) {
    std::vector<Sample> out;
    for (Sample& s : standardSamples())
        if (keep(s.data.size())) out.push_back(std::move(s));
    return out;
}

// mscompress codes inputs of 1 to 15 bytes wrongly; those are left out where it writes.
bool peerCompressesRight(std::size_t size) {
    return size == 0 || size >= 16;
}
bool worthComparing(std::size_t size) {
    return size >= 16;
}
bool any(std::size_t) {
    return true;
}

class FromMscompress : public ::testing::TestWithParam<Sample> {};
class ToMsexpand : public ::testing::TestWithParam<Sample> {};
class AgainstMscompress : public ::testing::TestWithParam<Sample> {};

TEST_P(FromMscompress, ExpandsWithOursToTheOriginal) {
    const Bytes& original = GetParam().data;
    TempDir dir;
    writeHostFile(dir / "sample.txt", original);
    ASSERT_EQ(runProgram({"mscompress", "sample.txt"}, dir.path()), 0);
    Bytes packed = readHostFile(dir / "sample.txt_");
    ASSERT_GE(packed.size(), szdd::kHeaderSize);
    Bytes out;
    ExpandResult r = expandBuffer(packed, out);
    EXPECT_EQ(r.error, LzError::None);
    EXPECT_EQ(r.header.missingChar, 0);
    EXPECT_EQ(out, original);
}

TEST_P(ToMsexpand, OurFileExpandsToTheOriginal) {
    const Bytes& original = GetParam().data;
    TempDir dir;
    writeHostFile(dir / "sample.tx_", compressSzdd(original, 't'));
    ASSERT_EQ(runProgram({"msexpand"}, dir.path(), dir / "sample.tx_", dir / "out"), 0);
    EXPECT_EQ(readHostFile(dir / "out"), original);
}

TEST_P(AgainstMscompress, OurOutputIsNoLarger) {
    const Bytes& original = GetParam().data;
    TempDir dir;
    writeHostFile(dir / "sample.txt", original);
    ASSERT_EQ(runProgram({"mscompress", "sample.txt"}, dir.path()), 0);
    std::size_t theirs = readHostFile(dir / "sample.txt_").size();
    std::size_t ours = compressSzdd(original, 't').size();
    EXPECT_LE(ours, theirs);
}

auto sampleName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Samples, FromMscompress,
                         ::testing::ValuesIn(samplesWhere(peerCompressesRight)), sampleName);
INSTANTIATE_TEST_SUITE_P(Samples, ToMsexpand, ::testing::ValuesIn(samplesWhere(any)), sampleName);
INSTANTIATE_TEST_SUITE_P(Samples, AgainstMscompress,
                         ::testing::ValuesIn(samplesWhere(worthComparing)), sampleName);

TEST(PeerQuirks, MsexpandDecodesPastTheDeclaredLengthButWeDoNot) {
    // Declared 2, data for 3: the peer writes all three, we stop at two.
    Bytes file(szdd::kMagic.begin(), szdd::kMagic.end());
    file.insert(file.end(), {'A', 0, 2, 0, 0, 0, 0x07, 'a', 'b', 'c'});
    TempDir dir;
    writeHostFile(dir / "x.bi_", file);
    ASSERT_EQ(runProgram({"msexpand"}, dir.path(), dir / "x.bi_", dir / "peer"), 0);
    EXPECT_EQ(readHostFile(dir / "peer"), (Bytes{'a', 'b', 'c'}));
    Bytes ours;
    EXPECT_EQ(expandBuffer(file, ours).error, LzError::None);
    EXPECT_EQ(ours, (Bytes{'a', 'b'}));
}

} // namespace
