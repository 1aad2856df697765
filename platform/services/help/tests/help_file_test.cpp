// Reading help text: topics, links, keywords, and what a damaged file still gives.
#include "services/help/help_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace w16::help;

namespace {

// Joins the spans, so a test can compare words without caring where links split them.
std::string plainText(const Paragraph& p) {
    std::string out;
    for (const Span& s : p.spans)
        out += s.text;
    return out;
}

TEST(HelpFileReader, ReadsTopicsTitlesParagraphsAndTheContentsTopic) {
    // The lines end in CR LF, so a carriage return left in the text would fail the comparisons
    // below.
    HelpFile f = parseHelpText(
        ".title Rate Help\r\n.contents 2\r\n# a remark\r\n"
        ".topic 1 First\r\nOne line\r\nand its continuation.\r\n\r\nSecond.\r\n.end\r\n"
        ".topic 2 Contents\r\n- item one\r\n- item two\r\n..dotted\r\n");
    EXPECT_EQ(f.title, "Rate Help");
    ASSERT_EQ(f.topics.size(), 2u);
    EXPECT_EQ(f.topics[0].title, "First");
    ASSERT_EQ(f.topics[0].paragraphs.size(), 2u);
    EXPECT_EQ(plainText(f.topics[0].paragraphs[0]), "One line and its continuation.");
    EXPECT_EQ(plainText(f.topics[0].paragraphs[1]), "Second.");
    ASSERT_EQ(f.topics[1].paragraphs.size(), 2u);
    EXPECT_EQ(plainText(f.topics[1].paragraphs[0]), "\x95 item one");
    // No blank line stands between the last item and "..dotted", so that line continues the item,
    // with one of its dots removed.
    EXPECT_EQ(plainText(f.topics[1].paragraphs[1]), "\x95 item two .dotted");
    EXPECT_EQ(f.contentsContext(), 2u);
    EXPECT_TRUE(f.problems.empty());
}

TEST(HelpFileReader, SplitsLinksFromTextAndKeepsBadLinksAsText) {
    HelpFile f =
        parseHelpText(".topic 5 T\nSee {Compare Rates|4} or {Fees|x} and \\{braces\\} {open\n");
    ASSERT_EQ(f.topics.size(), 1u);
    const auto& spans = f.topics[0].paragraphs.at(0).spans;
    // The words of the bad link, the escaped braces and the unclosed brace all melt into the plain
    // text after the good link, which leaves three spans.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "See ");
    EXPECT_EQ(spans[1].text, "Compare Rates");
    EXPECT_EQ(spans[1].link, 4u);
    EXPECT_EQ(spans[2].text, " or Fees and {braces} {open");
    EXPECT_FALSE(spans[2].link);
}

TEST(HelpFileReader, IndexListsKeywordsSortedWithoutRegardToCase) {
    // Sorted by byte value, "Weight" would come before "apple". The semicolon at the end of the
    // first list must not add an empty keyword.
    HelpFile f =
        parseHelpText(".topic 1 A\n.keywords zone; Weight ;\n.topic 2 B\n.keywords apple\n");
    auto index = f.index();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0], (std::pair<std::string, Context>{"apple", 2}));
    EXPECT_EQ(index[1], (std::pair<std::string, Context>{"Weight", 1}));
    EXPECT_EQ(index[2], (std::pair<std::string, Context>{"zone", 1}));
}

// One damaged text with the number of topics that survive and whether the reader must have noted a
// problem.
struct Damage {
    const char* name;
    std::string text;
    std::size_t topics;
    bool problems;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ShowsWhatItCan) {
    HelpFile f = parseHelpText(GetParam().text);
    EXPECT_EQ(f.topics.size(), GetParam().topics);
    EXPECT_EQ(!f.problems.empty(), GetParam().problems);
    // These bounds hold for every case, whatever the damage. The cast matters where char is
    // signed: 0xff would otherwise compare as -1.
    for (const Topic& t : f.topics)
        for (const Paragraph& p : t.paragraphs)
            for (const Span& s : p.spans) {
                EXPECT_LE(s.text.size(), kMaxParagraphBytes);
                for (char c : s.text)
                    EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
            }
}

// A missing end directive or final newline is no problem, while a duplicate or unreadable context
// costs only its own topic. HugeLine has 1048576 bytes against a paragraph limit of 32768.
// BinaryBytes passes its length, 11 + 5 + 6 = 22, because the string would otherwise stop at the
// NUL inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"Unterminated", ".topic 1 A\ntext\n.topic 2 B\nmore", 2, false},
        Damage{"DuplicateContext", ".topic 1 A\nfirst\n.topic 1 Again\nsecond\n", 1, true},
        Damage{"NoContextNumber", ".topic x A\ntext\n.topic 3 B\n", 1, true},
        Damage{"HugeLine", ".topic 1 A\n" + std::string(1 << 20, 'w') + "\n", 1, true},
        Damage{"BinaryBytes", std::string(".topic 1 A\n\x01\x02\0\x7f\xff text\n", 22), 1, false},
        Damage{"TextBeforeAnyTopic", "stray\n.topic 1 A\n", 1, true},
        Damage{"Empty", "", 0, false}),
    [](const auto& info) { return info.param.name; });

TEST(HelpFileReader, FirstOfDuplicateContextsWinsAndContentsFallsBackToFirstTopic) {
    // Context 9 has no topic, so the contents fall back to topic 3, the first in the file. The
    // second topic 3 must not replace the title of the first.
    HelpFile f = parseHelpText(".contents 9\n.topic 3 Kept\n.topic 3 Dropped\n.topic 4 D\n");
    ASSERT_NE(f.find(3), nullptr);
    EXPECT_EQ(f.find(3)->title, "Kept");
    EXPECT_EQ(f.contentsContext(), 3u);
    EXPECT_EQ(f.find(9), nullptr);
}

TEST(HelpFileReader, MissingFileIsNoFile) {
    EXPECT_FALSE(loadHelpFile("/nonexistent/dir/VANT.HLP"));
}

} // namespace

namespace {

// A help file name that is a FIFO or a folder gives no file at once; a blocking read
// would wait for a writer that never comes.
TEST(HelpFileReader, OnlyARegularFileIsRead) {
    // mkdtemp writes the real name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/w16-help-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    ASSERT_EQ(::mkfifo((dir + "/VANT.HLP").c_str(), 0600), 0);
    // No process has the FIFO open for writing, so a reader that blocks would hang the test here.
    EXPECT_FALSE(loadHelpFile(dir + "/VANT.HLP"));
    EXPECT_FALSE(loadHelpFile(dir));
    EXPECT_FALSE(loadHelpFile(dir + "/MISSING.HLP"));
    ::unlink((dir + "/VANT.HLP").c_str());
    // The same name is now a regular file, which shows that the kind of file made the difference
    // and not its name.
    std::FILE* f = std::fopen((dir + "/VANT.HLP").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("any text\n", f);
    std::fclose(f);
    // The text holds no topic, yet a file comes back: only failing to read gives none.
    EXPECT_TRUE(loadHelpFile(dir + "/VANT.HLP"));
    ::unlink((dir + "/VANT.HLP").c_str());
    ::rmdir(pattern);
}

} // namespace
