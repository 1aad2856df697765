// The LZ* calls on DOS paths through the kernel's files: opening with the '_' fallback,
// expanding, copying plain files unchanged, seeking, names, and every error code.
#include "host_files.h"
#include "kernel/tests/kernel_test_support.h"
#include "services/lz/szdd_encoder.h"
#include "services/lz/szdd_format.h"
#include "test_data.h"

#include <w16/kernel.h>
#include <w16/lzexpand.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace w16;
using namespace w16::lztest;

namespace {

// Host-side files are written into a directory that the calls see as a DOS drive, opened by DOS
// name and then read, sought, copied or closed through the LZ calls, and the results are compared
// with the bytes that went in. LzApi carries the shared helpers, and the parameterised fixtures
// derive from it so that one test body can serve a table of names or damaged files. Packed input
// comes from compressSzdd, from the external mscompress tool, or byte by byte from szddFile where
// the header has to disagree with the data. The sample generators are called again for the
// expected bytes, so they must return the same data for the same arguments. Output files are read
// back only after their handles are closed.
std::string asString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The declared length goes into the header as given and is not checked against the data, which
// lets a case promise 50 bytes and supply three. The missing character is fixed at 0.
Bytes szddFile(std::uint32_t declared, std::initializer_list<std::uint8_t> data,
               std::uint8_t mode = 'A') {
    Bytes f(szdd::kMagic.begin(), szdd::kMagic.end());
    f.push_back(mode);
    f.push_back(0);
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        f.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    f.insert(f.end(), data);
    return f;
}

class LzApi : public w16testing::KernelTest {
  protected:
    void putBytes(const std::string& relative, const Bytes& b) { put(relative, asString(b)); }

    // Everything a handle yields through LZRead in odd-sized pieces.
    Bytes readAll(HFILE h) {
        Bytes out;
        // The odd size makes reads end at varying points inside matches and flag groups, so the
        // decoder has to resume in mid-item.
        char buf[777];
        // The loop ends on zero and on a negative error code alike, so a fault looks like the end
        // of the data here. Tests that care about the difference call LZRead once more afterwards.
        for (int n; (n = LZRead(h, buf, sizeof buf)) > 0;)
            out.insert(out.end(), buf, buf + n);
        return out;
    }

    // What setup does for one file: open both, CopyLZFile, close both.
    LONG copyFile(const std::string& src, const std::string& dst) {
        OFSTRUCT ofSrc{}, ofDst{};
        HFILE in = LZOpenFile(src.c_str(), &ofSrc, OF_READ);
        // Handles are zero or above and errors are negative, so the code can go straight back to
        // the caller.
        if (in < 0) return in;
        HFILE out = LZOpenFile(dst.c_str(), &ofDst, OF_CREATE);
        if (out < 0) {
            // The source is already open at this point; without this close a failed create would
            // leave its handle in use.
            LZClose(in);
            return out;
        }
        LONG n = CopyLZFile(in, out);
        LZClose(in);
        LZClose(out);
        return n;
    }
};

// Numbers from 400 up mark LZ handles, so the check on the handle proves the file was recognised
// as compressed. The zero-byte reads touch no buffer and serve only to ask whether the handle is
// still valid: 0 while open, an error once closed.
TEST_F(LzApi, CompressedFileOpensAsAnLzHandleAndExpands) {
    Bytes original = textBytes(20000);
    putBytes("DISK/README.DO_", compressSzdd(original, 'C'));
    OFSTRUCT of{};
    HFILE h = LZOpenFile("C:\\DISK\\README.DO_", &of, OF_READ);
    ASSERT_GE(h, 400);
    EXPECT_EQ(readAll(h), original);
    EXPECT_EQ(LZRead(h, nullptr, 0), 0);
    LZClose(h);
    EXPECT_EQ(LZRead(h, nullptr, 0), LZERROR_BADINHANDLE);
}

// A file without the magic keeps its ordinary DOS handle, below 400, and the LZ calls act on it
// directly. The seek to 100 comes after readAll has reached the end, so it also shows a plain
// handle moving backwards.
TEST_F(LzApi, PlainFileHandlePassesThroughAndReadsUnchanged) {
    Bytes original = randomBytes(5000);
    putBytes("PLAIN.BIN", original);
    OFSTRUCT of{};
    HFILE h = LZOpenFile("plain.bin", &of, OF_READ);
    ASSERT_GE(h, 0);
    EXPECT_LT(h, 400);
    EXPECT_EQ(readAll(h), original);
    EXPECT_EQ(LZSeek(h, 100, 0), 100);
    char b;
    ASSERT_EQ(LZRead(h, &b, 1), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(b), original[100]);
    EXPECT_EQ(LZSeek(h, 0, 2), 5000);
    LZClose(h);
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "LZClose closes the plain file too";
}

TEST_F(LzApi, LzInitOnAnOpenFile) {
    Bytes original = repetitiveBytes(3000);
    putBytes("A.TX_", compressSzdd(original, 'T'));
    putBytes("B.TXT", original);
    HFILE packed = _lopen("A.TX_", READ);
    HFILE plain = _lopen("B.TXT", READ);
    char c;
    ASSERT_EQ(_lread(plain, &c, 1), 1u); // LZInit rewinds a plain file
    HFILE lz = LZInit(packed);
    ASSERT_GE(lz, 400);
    EXPECT_EQ(LZInit(plain), plain);
    EXPECT_EQ(readAll(lz), original);
    EXPECT_EQ(readAll(plain), original);
    LZClose(lz);
    LZClose(plain);
    // LZClose has already closed the DOS handle below the LZ one, so a second close must fail.
    EXPECT_EQ(_lclose(packed), HFILE_ERROR) << "the LZ handle owned the file";
}

struct FallbackCase {
    const char* asked;
    const char* stored;
    const char* opened; // end of the path OpenFile reports
};

class LzOpenFallback : public LzApi, public ::testing::WithParamInterface<FallbackCase> {};

// Only the compressed name exists on the disk, so success depends on the second attempt under the
// '_' name. The path in the OFSTRUCT must name the file really opened, not the one asked for; only
// its tail is compared.
TEST_P(LzOpenFallback, MissingNameOpensItsCompressedForm) {
    const FallbackCase& c = GetParam();
    Bytes original = textBytes(3000);
    putBytes(std::string("DISK/") + c.stored, compressSzdd(original, 0));
    OFSTRUCT of{};
    HFILE h = LZOpenFile((std::string("C:\\DISK\\") + c.asked).c_str(), &of, OF_READ);
    ASSERT_GE(h, 400);
    EXPECT_EQ(readAll(h), original);
    std::string path = of.szPathName;
    EXPECT_EQ(path.substr(path.size() - std::strlen(c.opened)), c.opened);
    LZClose(h);
}

// The last character of a full three-letter extension gives way to '_' (EXE to EX_), and a
// one-letter extension is replaced whole (A.C to A._). A name without an extension gains "._". The
// lower-case request checks that the reported path is in upper case.
INSTANTIATE_TEST_SUITE_P(Names, LzOpenFallback,
                         ::testing::Values(FallbackCase{"VANT.EXE", "VANT.EX_", "VANT.EX_"},
                                           FallbackCase{"vant.dta", "VANT.DT_", "VANT.DT_"},
                                           FallbackCase{"README", "README._", "README._"},
                                           FallbackCase{"A.C", "A._", "A._"}));

// The two files hold different text, so the content read tells which was opened. The last check
// covers a name for which neither form exists.
TEST_F(LzApi, ExistingNameWinsOverItsCompressedForm) {
    putBytes("VANT.HLP", Bytes{'p', 'l', 'a', 'i', 'n'});
    putBytes("VANT.HL_", compressSzdd(Bytes{'p', 'a', 'c', 'k'}, 'P'));
    OFSTRUCT of{};
    HFILE h = LZOpenFile("VANT.HLP", &of, OF_READ);
    ASSERT_GE(h, 0);
    EXPECT_EQ(asString(readAll(h)), "plain");
    LZClose(h);
    EXPECT_EQ(LZOpenFile("NONE.TXT", &of, OF_READ), LZERROR_BADINHANDLE);
}

struct CopyCase {
    const char* name;
    Bytes stored;
    Bytes expanded;
};

class LzCopyFiles : public LzApi, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(LzCopyFiles, SetupStyleCopyWritesTheExpandedForm) {
    const CopyCase& c = GetParam();
    putBytes("DISK/FILE.BI_", c.stored);
    // Creating a file does not create its directory, so DEST has to be there before the copy.
    std::filesystem::create_directories(host("DEST"));
    ASSERT_EQ(LZStart(), 1);
    // The copy returns the number of expanded bytes written, not the size of the stored file.
    EXPECT_EQ(copyFile("C:\\DISK\\FILE.BI_", "C:\\DEST\\FILE.BIN"),
              static_cast<LONG>(c.expanded.size()));
    LZDone();
    EXPECT_EQ(get("DEST/FILE.BIN"), asString(c.expanded));
}

// The tool leaves its result beside the input with '_' added to the name. It runs while the test
// parameters are being built, before any test body. If it fails, the empty result makes the
// 50000-byte copy case fail instead of passing unnoticed.
Bytes mscompressed(const Bytes& original) {
    TempDir dir;
    writeHostFile(dir / "f.bin", original);
    if (runProgram({"mscompress", "f.bin"}, dir.path()) != 0) return {};
    return readHostFile(dir / "f.bin_");
}

// 300000 bytes is more than one 256 KB encoder block, so the first case crosses a block border. An
// empty compressed file is still a 14-byte header, whereas an empty plain file has no bytes at
// all; both must copy as zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Sources, LzCopyFiles,
    ::testing::Values(CopyCase{"ours", compressSzdd(mixedBytes(300000), 'N'), mixedBytes(300000)},
                      CopyCase{"mscompress", mscompressed(textBytes(50000)), textBytes(50000)},
                      CopyCase{"plain", randomBytes(70000), randomBytes(70000)},
                      CopyCase{"empty_compressed", compressSzdd(Bytes{}, 'N'), Bytes{}},
                      CopyCase{"empty_plain", Bytes{}, Bytes{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LzApi, LzCopyWithoutLzStartAndCopyOfAPlainHandle) {
    Bytes original = textBytes(9000);
    putBytes("SRC.TX_", compressSzdd(original, 'T'));
    OFSTRUCT a{}, b{};
    HFILE in = LZOpenFile("SRC.TX_", &a, OF_READ);
    HFILE out = LZOpenFile("OUT.TXT", &b, OF_CREATE);
    ASSERT_GE(in, 400);
    ASSERT_GE(out, 0);
    EXPECT_EQ(LZCopy(in, out), 9000);
    LZClose(in);
    LZClose(out);
    EXPECT_EQ(get("OUT.TXT"), asString(original));
}

TEST_F(LzApi, SeekMovesInTheExpandedData) {
    Bytes original = mixedBytes(40000, 5);
    putBytes("S.BI_", compressSzdd(original, 'N'));
    OFSTRUCT of{};
    HFILE h = LZOpenFile("S.BI_", &of, OF_READ);
    ASSERT_GE(h, 400);
    char buf[16];
    struct Step {
        LONG offset;
        INT origin;
        LONG expected;
    };
    // Each read moves the position by 16, which the relative step counts on: 30000 + 16 - 29000 =
    // 1016. From the end, 40000 - 16 = 39984, so that read takes exactly the last 16 bytes.
    for (Step s :
         {Step{30000, 0, 30000}, Step{-29000, 1, 1016}, Step{-16, 2, 39984}, Step{5, 0, 5}}) {
        ASSERT_EQ(LZSeek(h, s.offset, s.origin), s.expected);
        ASSERT_EQ(LZRead(h, buf, 16), 16);
        EXPECT_TRUE(std::equal(buf, buf + 16, original.begin() + s.expected)) << s.expected;
    }
    // One past the end is refused, while the end itself, 40000, is a valid position from which a
    // read returns 0.
    EXPECT_EQ(LZSeek(h, 40001, 0), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(h, -1, 0), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(h, 0, 3), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(h, 0, 2), 40000);
    EXPECT_EQ(LZRead(h, buf, 16), 0);
    LZClose(h);
}

struct OpenErrorCase {
    const char* name;
    Bytes file;
    int error;
};

// Keeps the first `keep` bytes, which must not exceed the size, since resize would otherwise pad
// with zeros.
Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

class LzOpenErrors : public LzApi, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(LzOpenErrors, HeaderFaultsFailTheOpen) {
    putBytes("BAD.BI_", GetParam().file);
    OFSTRUCT of{};
    EXPECT_EQ(LZOpenFile("BAD.BI_", &of, OF_READ), GetParam().error);
}

// Once the magic matches, a bad header is an error and the file is not treated as plain. Cutting
// at 12 leaves two of the four length bytes. The unknown-mode case has well-formed data, so only
// the mode byte can cause the failure.
INSTANTIATE_TEST_SUITE_P(
    Headers, LzOpenErrors,
    ::testing::Values(
        OpenErrorCase{"magic_only", Bytes(szdd::kMagic.begin(), szdd::kMagic.end()), LZERROR_READ},
        OpenErrorCase{"cut_in_length", cut(szddFile(5, {}), 12), LZERROR_READ},
        OpenErrorCase{"unknown_mode", szddFile(3, {0x07, 'a', 'b', 'c'}, 'Q'), LZERROR_UNKNOWNALG},
        OpenErrorCase{"garbage_after_magic", szddFile(0x12345678, {1, 2, 3}, 0xEE),
                      LZERROR_UNKNOWNALG}),
    [](const auto& info) { return std::string(info.param.name); });

struct DataErrorCase {
    const char* name;
    Bytes file;
    std::size_t goodBytes; // what LZRead hands out before the fault
};

class LzDataErrors : public LzApi, public ::testing::WithParamInterface<DataErrorCase> {};

TEST_P(LzDataErrors, ReadAndCopyReportTheShortfall) {
    const DataErrorCase& c = GetParam();
    putBytes("BAD.BI_", c.file);
    OFSTRUCT of{};
    HFILE h = LZOpenFile("BAD.BI_", &of, OF_READ);
    ASSERT_GE(h, 400);
    EXPECT_EQ(readAll(h).size(), c.goodBytes);
    char b;
    // The good bytes have been handed out by now; the fault must be reported here as an error, not
    // as a 0 that would pass for the end of the file.
    EXPECT_EQ(LZRead(h, &b, 1), LZERROR_READ);
    LZClose(h);

    // The first handle has been read up to its fault, so the copy needs a fresh one that starts at
    // the beginning.
    h = LZOpenFile("BAD.BI_", &of, OF_READ);
    HFILE out = LZOpenFile("OUT.BIN", &of, OF_CREATE);
    EXPECT_EQ(LZCopy(h, out), LZERROR_READ);
    LZClose(h);
    LZClose(out);
    EXPECT_EQ(get("OUT.BIN").size(), c.goodBytes) << "never more than the data yields";
}

// In the last case flag 0x01 gives the literal 'x', then F0 0F is a match at window position 0x0F0
// with length 15 + 3 = 18, taken from the preset blanks. The lone F0 after it is half a match and
// yields nothing, so 19 bytes come out.
INSTANTIATE_TEST_SUITE_P(
    Data, LzDataErrors,
    ::testing::Values(
        DataErrorCase{"declared_longer", szddFile(50, {0x07, 'a', 'b', 'c'}), 3},
        DataErrorCase{"declared_four_gigabytes", szddFile(0xFFFFFFFFu, {0x03, 'a', 'b'}), 2},
        DataErrorCase{"match_cut_in_half", szddFile(9, {0x01, 'z', 0xF0}), 1},
        DataErrorCase{"header_only", szddFile(9, {}), 0},
        DataErrorCase{"cut_after_a_match", szddFile(100, {0x01, 'x', 0xF0, 0x0F, 0xF0}), 1 + 18}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LzApi, BadHandlesAndValues) {
    putBytes("P.TXT", Bytes{'x'});
    putBytes("C.TX_", compressSzdd(Bytes{'y'}, 'T'));
    OFSTRUCT of{};
    HFILE plain = LZOpenFile("P.TXT", &of, OF_READ);
    HFILE packed = LZOpenFile("C.TX_", &of, OF_READ);
    char buf[4];
    EXPECT_EQ(LZRead(999, buf, 4), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZRead(415, buf, 4), LZERROR_BADINHANDLE); // an LZ number not in use
    EXPECT_EQ(LZRead(packed, buf, -1), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(999, 0, 0), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZInit(999), LZERROR_BADINHANDLE);
    // An LZ handle cannot be wrapped a second time; LZInit takes DOS handles.
    EXPECT_EQ(LZInit(packed), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZCopy(999, plain), LZERROR_BADINHANDLE);
    // The source is valid in this call and the next, so the error must name the output side. An LZ
    // handle is for reading only and cannot be a destination.
    EXPECT_EQ(LZCopy(plain, packed), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZCopy(plain, 999), LZERROR_BADOUTHANDLE);
    // A destination opened for reading only refuses the bytes.
    EXPECT_EQ(LZCopy(packed, plain), LZERROR_WRITE);
    LZClose(plain);
    LZClose(packed);
    LZClose(999); // ignored
}

TEST_F(LzApi, SixteenLzHandlesAtMost) {
    putBytes("C.TX_", compressSzdd(Bytes{'y'}, 'T'));
    std::vector<HFILE> open;
    OFSTRUCT of{};
    for (int i = 0; i < 16; ++i) {
        open.push_back(LZOpenFile("C.TX_", &of, OF_READ));
        ASSERT_GE(open.back(), 400);
    }
    // The seventeenth open fails with the code for exhausted memory, although the file itself is
    // fine.
    EXPECT_EQ(LZOpenFile("C.TX_", &of, OF_READ), LZERROR_GLOBALLOC);
    LZClose(open.back());
    HFILE again = LZOpenFile("C.TX_", &of, OF_READ);
    // The other fifteen handles are still open, so the freed number is the only one the table can
    // give out.
    EXPECT_EQ(again, open.back());
    open.back() = again;
    for (HFILE h : open)
        LZClose(h);
}

struct NameCase {
    const char* stored;
    Bytes file;
    const char* expanded;
};

class LzExpandedName : public LzApi, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LzExpandedName, GivesTheOriginalName) {
    const NameCase& c = GetParam();
    putBytes(std::string("DISK/") + c.stored, c.file);
    std::string source = std::string("C:\\DISK\\") + c.stored;
    char buffer[OFS_MAXPATHNAME];
    ASSERT_EQ(GetExpandedName(source.c_str(), buffer), TRUE);
    EXPECT_EQ(std::string(buffer), std::string("C:\\DISK\\") + c.expanded);
}

// The missing character from the header replaces the '_', and with 0 the "._" is dropped
// altogether. PLAIN.TX_ has no magic and RENAMED.BIN does not end in '_', so both names come back
// unchanged, the latter in spite of the 'X' in its header.
INSTANTIATE_TEST_SUITE_P(
    Names, LzExpandedName,
    ::testing::Values(NameCase{"VANT.EX_", compressSzdd(Bytes{1}, 'E'), "VANT.EXE"},
                      NameCase{"readme.txt_", mscompressed(textBytes(100)), "readme.txt"},
                      NameCase{"README._", compressSzdd(Bytes{1}, 0), "README"},
                      NameCase{"PLAIN.TX_", Bytes{'n', 'o', 't'}, "PLAIN.TX_"},
                      NameCase{"RENAMED.BIN", compressSzdd(Bytes{1}, 'X'), "RENAMED.BIN"}));

// A missing file is reported as a bad handle, but a null or 200-letter name as a bad value.
TEST_F(LzApi, ExpandedNameOfNothing) {
    char buffer[OFS_MAXPATHNAME];
    EXPECT_EQ(GetExpandedName("NONE.EX_", buffer), LZERROR_BADINHANDLE);
    EXPECT_EQ(GetExpandedName(nullptr, buffer), LZERROR_BADVALUE);
    std::string tooLong(200, 'A');
    EXPECT_EQ(GetExpandedName(tooLong.c_str(), buffer), LZERROR_BADVALUE);
}

} // namespace
