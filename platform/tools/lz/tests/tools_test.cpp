// lzcompress and lzexpand as programs: outputs, names, the peer, and failures that leave
// nothing behind.
#include "host_files.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_format.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace w16;
using namespace w16::lztest;
namespace fs = std::filesystem;

namespace {

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

class LzTools : public ::testing::Test {
  protected:
    // Programs run inside dir, so the tests can pass plain relative names and find the same files
    // through dir / name.
    int run(std::vector<std::string> argv) {
        return runProgram(argv, dir.path(), {}, logs / "out.txt", logs / "err.txt");
    }
    std::string errors() { return text(readHostFile(logs / "err.txt")); }
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
    TempDir logs; // the tools' own output, kept out of the directory they work in
};

TEST_F(LzTools, CompressThenExpandGivesTheOriginal) {
    Bytes original = mixedBytes(400000);
    writeHostFile(dir / "in.bin", original);
    ASSERT_EQ(run({LZCOMPRESS, "in.bin", "in.bi_"}), 0) << errors();
    Bytes packed = readHostFile(dir / "in.bi_");
    EXPECT_LT(packed.size(), original.size());
    // Offset 9 follows the eight magic bytes and the mode byte. It holds the letter that the
    // underscore replaced: in.bin became in.bi_, so 'n' is kept there.
    EXPECT_EQ(packed[9], 'n') << "the missing character is stored";
    ASSERT_EQ(run({LZEXPAND, "in.bi_", "back.bin"}), 0) << errors();
    EXPECT_EQ(readHostFile(dir / "back.bin"), original);
}

TEST_F(LzTools, ReplaceModeWritesTheUnderscoreNameBeside) {
    fs::create_directory(dir / "sub");
    writeHostFile(dir / "sub/VANT.EXE", textBytes(1000));
    writeHostFile(dir / "sub/README", textBytes(500));
    ASSERT_EQ(run({LZCOMPRESS, "-r", "sub/VANT.EXE"}), 0) << errors();
    ASSERT_EQ(run({LZCOMPRESS, "-r", "sub/README"}), 0) << errors();
    EXPECT_EQ(readHostFile(dir / "sub/VANT.EX_")[9], 'E');
    // README has no extension, so the name gains "._" and no letter is lost; the stored character
    // is then 0.
    EXPECT_EQ(readHostFile(dir / "sub/README._")[9], 0);
    // A name that already ends in an underscore is refused in this mode.
    EXPECT_NE(run({LZCOMPRESS, "-r", "sub/VANT.EX_"}), 0);
}

TEST_F(LzTools, ExpandCopiesAPlainFile) {
    Bytes plain = randomBytes(70000);
    writeHostFile(dir / "plain.bin", plain);
    ASSERT_EQ(run({LZEXPAND, "plain.bin", "copy.bin"}), 0) << errors();
    EXPECT_EQ(readHostFile(dir / "copy.bin"), plain);
}

TEST_F(LzTools, ThePeerReadsOursAndWeReadThePeers) {
    Bytes original = textBytes(60000);
    writeHostFile(dir / "doc.txt", original);
    ASSERT_EQ(run({LZCOMPRESS, "doc.txt", "ours.tx_"}), 0);
    // msexpand is fed the packed file as its standard input and its standard output is captured,
    // unlike our tools, which take both names as arguments.
    ASSERT_EQ(runProgram({"msexpand"}, dir.path(), dir / "ours.tx_", dir / "peer.txt"), 0);
    EXPECT_EQ(readHostFile(dir / "peer.txt"), original);
    ASSERT_EQ(runProgram({"mscompress", "doc.txt"}, dir.path()), 0);
    // mscompress appends the underscore to the whole name, giving doc.txt_ instead of doc.tx_.
    ASSERT_EQ(run({LZEXPAND, "doc.txt_", "back.txt"}), 0) << errors();
    EXPECT_EQ(readHostFile(dir / "back.txt"), original);
}

// One damaged input: name becomes the test's suffix, and reason is a piece of text that the error
// output must contain.
struct Failure {
    const char* name;
    Bytes input;
    const char* reason;
};

class LzExpandFailure : public LzTools, public ::testing::WithParamInterface<Failure> {};

TEST_P(LzExpandFailure, NamesTheFileAndLeavesTheOldOutput) {
    writeHostFile(dir / "bad.bi_", GetParam().input);
    writeHostFile(dir / "out.bin", Bytes{'o', 'l', 'd'});
    // Taken after both files exist, so the later comparison shows a leftover temporary file as an
    // extra entry.
    auto before = entries();
    EXPECT_EQ(run({LZEXPAND, "bad.bi_", "out.bin"}), 2);
    EXPECT_NE(errors().find("lzexpand: bad.bi_: "), std::string::npos) << errors();
    EXPECT_NE(errors().find(GetParam().reason), std::string::npos) << errors();
    EXPECT_EQ(text(readHostFile(dir / "out.bin")), "old");
    EXPECT_EQ(entries(), before) << "no temporary file is left";
}

// Builds the 14-byte header alone, with no packed data after it. The declared size is stored low
// byte first, so 7 becomes 07 00 00 00.
Bytes header(std::uint32_t declared, std::uint8_t mode) {
    Bytes h(szdd::kMagic.begin(), szdd::kMagic.end());
    h.push_back(mode);
    h.push_back(0);
    for (int i = 0; i < 4; ++i)
        h.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    return h;
}

// Meant for keep no larger than b; a larger value would pad with zeros instead of cutting.
Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

// The cases stop at different stages: data ending early, a header of 11 bytes out of 14, a huge
// declared size with nothing behind it, and a mode byte that is not 'A'. The third also shows that
// a declared size alone does not make expansion succeed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzExpandFailure,
    ::testing::Values(Failure{"truncated_data", cut(compressSzdd(textBytes(90000), 0), 5000),
                              "truncated"},
                      Failure{"truncated_header", cut(header(7, 'A'), 11), "truncated"},
                      Failure{"four_gigabytes_declared", header(0xFFFFFFFFu, 'A'), "truncated"},
                      Failure{"unknown_mode", header(7, 'Z'), "unknown compression mode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LzTools, MissingInputAndUnwritableOutputAreNamed) {
    EXPECT_EQ(run({LZEXPAND, "nothing.bi_", "out.bin"}), 2);
    // The match stops at "No such file", which leaves the rest of the system's wording free.
    EXPECT_NE(errors().find("lzexpand: nothing.bi_: No such file"), std::string::npos) << errors();
    EXPECT_EQ(run({LZCOMPRESS, "nothing.bin", "out.bi_"}), 2);
    EXPECT_NE(errors().find("lzcompress: nothing.bin: No such file"), std::string::npos)
        << errors();
    writeHostFile(dir / "in.bin", Bytes{1, 2, 3});
    // The input is valid here, so the message has to name the output path instead.
    EXPECT_EQ(run({LZCOMPRESS, "in.bin", "no/such/dir/out.bi_"}), 2);
    EXPECT_NE(errors().find("lzcompress: no/such/dir/out.bi_: "), std::string::npos) << errors();
    EXPECT_EQ(run({LZCOMPRESS, "in.bin"}), 2);
    EXPECT_NE(errors().find("usage"), std::string::npos);
    EXPECT_EQ(run({LZEXPAND}), 2);
}

// A FIFO as input is refused at once rather than waited on; a special file as output is
// never replaced.
TEST_F(LzTools, SpecialFilesAreRefused) {
    // Nothing ever opens the other end of this pipe, so a tool that opened it in the ordinary
    // blocking way would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.bi_").c_str(), 0600), 0);
    writeHostFile(dir / "in.bin", Bytes{1, 2, 3});
    for (const char* tool : {LZEXPAND, LZCOMPRESS}) {
        EXPECT_EQ(run({tool, "pipe.bi_", "out.bin"}), 2) << tool;
        EXPECT_NE(errors().find(": pipe.bi_: not a regular file"), std::string::npos) << errors();
        EXPECT_EQ(run({tool, "in.bin", "pipe.bi_"}), 2) << tool;
        EXPECT_NE(errors().find(": pipe.bi_: not a regular file"), std::string::npos) << errors();
    }
    // The exact listing proves three things at once: out.bin was not created, no temporary file
    // stayed, and the pipe still has its name.
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin", "pipe.bi_"}));
}

} // namespace
