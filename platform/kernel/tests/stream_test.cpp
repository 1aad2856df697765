/*
 * Checks the w16 stream calls from open to close, against files that the fixture puts on drive C
 * and reads back. A table takes w16_fgets through line ends, short buffers and refills; the other
 * tests follow streams through reading, seeking, writing and failing. Written output is gathered
 * aside and replaces the file only when the stream closes or its instance ends, so the tests look
 * at the file's content around that moment.
 */
#include "kernel/atomic_file.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <string>
#include <vector>

using w16testing::KernelTest;

namespace {

struct FgetsCase {
    std::string content;
    // The size passed to w16_fgets, terminator included, so a call returns at most n - 1
    // characters.
    int n;
    std::vector<std::string> lines; // what successive calls return before NULL
};

class Fgets : public KernelTest, public ::testing::WithParamInterface<FgetsCase> {};

TEST_P(Fgets, ReadsLinesAsCDoes) {
    const FgetsCase& c = GetParam();
    put("IN.TXT", c.content);
    W16FILE* f = w16_fopen("C:\\IN.TXT", "r");
    ASSERT_NE(f, nullptr);
    std::vector<std::string> got;
    // One byte longer than n. The '#' in the extra byte must survive each call.
    std::vector<char> buffer(static_cast<std::size_t>(c.n) + 1, '#');
    while (char* line = w16_fgets(buffer.data(), c.n, f)) {
        ASSERT_EQ(line, buffer.data());
        ASSERT_EQ(buffer[c.n], '#') << "wrote past n";
        got.emplace_back(line);
        // Ends the loop if NULL never comes; the longest list in the table has three lines.
        if (got.size() > 20) break;
    }
    EXPECT_EQ(got, c.lines);
    // NULL must have come from reaching the end, not from a read error.
    EXPECT_TRUE(w16_feof(f));
    EXPECT_FALSE(w16_ferror(f));
    EXPECT_EQ(w16_fclose(f), 0);
}

// In the last case 20000 characters are read 9999 at a time, which leaves 2. With n = 4, "abc\n"
// fills the first call with "abc" and leaves the line feed to a second.
INSTANTIATE_TEST_SUITE_P(
    Table, Fgets,
    ::testing::Values(FgetsCase{"ab\ncd\n", 80, {"ab\n", "cd\n"}}, // keeps the line feed
                      FgetsCase{
                          "ab\r\ncd", 80, {"ab\r\n", "cd"}}, // no translation; last line unended
                      FgetsCase{"abcdefg\n", 4, {"abc", "def", "g\n"}}, // at most n - 1 characters
                      FgetsCase{"abc\n", 4, {"abc", "\n"}}, FgetsCase{"\n\n", 80, {"\n", "\n"}},
                      FgetsCase{"", 80, {}}, // NULL at once at the end
                      FgetsCase{std::string(20000, 'x'),
                                10000, // across buffer refills
                                {std::string(9999, 'x'), std::string(9999, 'x'), "xx"}}));

TEST_F(KernelTest, StreamReadsBytesSeeksAndTells) {
    put("DATA.BIN", std::string("\x01\x02\x03\x04\x05\x06", 6));
    W16FILE* f = w16_fopen("c:\\data.bin", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char two[2];
    EXPECT_EQ(w16_fread(two, 2, 1, f), 1u);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(w16_ftell(f), 2);
    EXPECT_EQ(w16_fgetc(f), 3);
    // Origin 1 is the current position and 0 the start of the file. One back from 3 is 2, so the
    // third byte is read again.
    EXPECT_EQ(w16_fseek(f, -1, 1), 0);
    EXPECT_EQ(w16_fgetc(f), 3);
    unsigned char rest[8];
    EXPECT_EQ(w16_fread(rest, 2, 4, f), 1u); // three bytes left: one whole item
    EXPECT_TRUE(w16_feof(f));
    EXPECT_EQ(w16_fseek(f, 0, 0), 0);
    // A successful seek clears the end mark that the short read set.
    EXPECT_FALSE(w16_feof(f));
    EXPECT_EQ(w16_fgetc(f), 1);
    EXPECT_EQ(w16_fputs("no", f), -1); // opened for reading only
    EXPECT_TRUE(w16_ferror(f));
    // The refused write marked the stream, yet closing it still succeeds.
    EXPECT_EQ(w16_fclose(f), 0);
}

TEST_F(KernelTest, StreamWritesReplaceTheFileAtClose) {
    put("OUT.TXT", "old");
    W16FILE* f = w16_fopen("C:\\OUT.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w16_fprintf(f, "%s=%d\n", "Pounds", 2), 9);
    EXPECT_EQ(w16_fputc('!', f), '!');
    EXPECT_EQ(get("OUT.TXT"), "old"); // nothing replaced until the close
    EXPECT_EQ(w16_fclose(f), 0);
    EXPECT_EQ(get("OUT.TXT"), "Pounds=2\n!");

    // Buffered output survives a seek: "w+" overwrites in place, then reads back.
    f = w16_fopen("C:\\OUT.TXT", "w+");
    ASSERT_NE(f, nullptr);
    w16_fputs("abcdef", f);
    EXPECT_EQ(w16_ftell(f), 6);
    EXPECT_EQ(w16_fseek(f, 1, 0), 0);
    w16_fputs("XY", f);
    EXPECT_EQ(w16_fseek(f, 0, 0), 0);
    char back[8] = {};
    // Seven bytes are asked for and six exist. The zeros in back beyond them end the string for
    // the comparison.
    EXPECT_EQ(w16_fread(back, 1, 7, f), 6u);
    EXPECT_STREQ(back, "aXYdef");
    EXPECT_EQ(w16_fclose(f), 0);
    EXPECT_EQ(get("OUT.TXT"), "aXYdef");

    f = w16_fopen("C:\\OUT.TXT", "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w16_fwrite("xyz", 1, 3, f), 3u);
    EXPECT_EQ(w16_fclose(f), 0);
    EXPECT_EQ(get("OUT.TXT"), "aXYdefxyz");
}

TEST_F(KernelTest, FailedStreamWriteKeepsTheOldContent) {
    put("DOC.TXT", "the old text");
    W16FILE* f = w16_fopen("C:\\DOC.TXT", "wb");
    ASSERT_NE(f, nullptr);
    // The limit of 100 lies far below the 50000 bytes written, so the replacement cannot be
    // completed.
    w16::failReplacementWritesAfter(100);
    std::string big(50000, 'n');
    // The result is ignored because the failure may show here or not before the close; only the
    // close is required to report it.
    w16_fwrite(big.data(), 1, big.size(), f);
    EXPECT_NE(w16_fclose(f), 0);
    // Lifts the limit for whatever writes next. The check before it is EXPECT, not ASSERT, so that
    // this line runs even when it fails.
    w16::failReplacementWritesAfter(std::nullopt);
    EXPECT_EQ(get("DOC.TXT"), "the old text");
    std::size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(driveC()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "temporary file left behind";
}

TEST_F(KernelTest, StreamModesAndBadStreams) {
    put("X.TXT", "x");
    EXPECT_EQ(w16_fopen("C:\\NONE.TXT", "r"), nullptr);
    EXPECT_EQ(w16_fopen("C:\\X.TXT", "q"), nullptr);
    EXPECT_EQ(w16_fopen("C:\\X.TXT", "rz"), nullptr);
    EXPECT_EQ(w16_fopen("C:\\NODIR\\X.TXT", "w"), nullptr);
    EXPECT_EQ(w16_fopen("C:\\", "r"), nullptr);
    W16FILE* f = w16_fopen("C:\\X.TXT", "r+");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w16_fgetc(f), 'x');
    // Writing straight after a read, with no seek between them, must continue at the read
    // position: after the 'x', not at a buffer's end.
    EXPECT_EQ(w16_fputs("yz", f), 0);
    EXPECT_EQ(w16_fclose(f), 0);
    EXPECT_EQ(get("X.TXT"), "xyz");
    // A closed stream, a made-up pointer and NULL fail without touching memory.
    char buffer[4];
    // f was closed above, so a second close must report failure rather than close it again.
    EXPECT_EQ(w16_fclose(f), -1);
    auto* madeUp = reinterpret_cast<W16FILE*>(buffer);
    for (W16FILE* bad : {f, madeUp, static_cast<W16FILE*>(nullptr)}) {
        EXPECT_EQ(w16_fgets(buffer, sizeof buffer, bad), nullptr);
        EXPECT_EQ(w16_fgetc(bad), -1);
        EXPECT_EQ(w16_fread(buffer, 1, 1, bad), 0u);
        EXPECT_EQ(w16_ftell(bad), -1);
    }
}

TEST_F(KernelTest, StreamLeftOpenIsWrittenWhenTheInstanceEnds) {
    W16FILE* f = w16_fopen("C:\\LATE.TXT", "w");
    ASSERT_NE(f, nullptr);
    w16_fputs("kept", f);
    // Ends the instance with the stream still open. f must not be used after this.
    m_instance.reset();
    EXPECT_EQ(get("LATE.TXT"), "kept");
}

} // namespace
