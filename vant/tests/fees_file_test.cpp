// The fees text file as the dialogs read it: keyed sections, pieces of 79 characters, any
// line that begins with '*' ending a section, and files that are not what they should be.
#include "data/fees_file.h"
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// Each call opens the bytes afresh, so no read position carries over from one lookup to the next.
// A missing key comes back as an empty string, not as an error.
std::string Section(const std::string& file, const char* key) {
    // Pointer and size are passed together, so NUL bytes inside the file, as in the random garbage
    // below, don't shorten it.
    std::unique_ptr<CRateFile> f = OpenRateBytes(file.data(), file.size());
    return ReadFeesSection(*f, key);
}

// Builds the expected text: CR LF follows each line, the last one included, whatever line endings
// the input used. An empty string stands for a blank line and gives a bare CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

struct SectionCase {
    const char* what;
    std::string file;
    const char* key;
    std::string text;
};

// Trailing blanks and the CR are ignored when a key line is matched; a tab, a leading blank or a
// different case makes the match fail. A failed match and a section without lines both give "", so
// these cases can't tell the two apart.
TEST(FeesFile, SectionsAreFoundByTheirExactKeyLine) {
    const SectionCase cases[] = {
        {"a blank line stays in its place", "*registered\nfirst\n\nafter a blank\n*insured\n",
         "*registered", Lines({"first", "", "after a blank"})},
        {"CR LF endings", "*insured\r\nInsured\r\n\r\nmore\r\n*certified\r\n", "*insured",
         Lines({"Insured", "", "more"})},
        {"a tab is not a blank", "*pobox\t\nBoxes\n*misc\n", "*pobox", ""},
        {"trailing blanks after the key", "*pobox   \r\nBoxes\n*misc\n", "*pobox",
         Lines({"Boxes"})},
        {"a leading blank is not a key line", " *pobox\nBoxes\n*misc\n", "*pobox", ""},
        {"case counts", "*Insured\nInsured\n", "*insured", ""},
        {"the first occurrence wins", "*misc\nfirst\n*endfees\n*misc\nsecond\n", "*misc",
         Lines({"first"})},
        {"*misc ends at *endfees", "*misc\nlast\n*endfees\nignored\n", "*misc", Lines({"last"})},
        {"*misc ends at the next key", "*misc\nlast\n*registered\nother\n", "*misc",
         Lines({"last"})},
        {"*misc ends at the end of the file", "*misc\nlast\nvery last", "*misc",
         Lines({"last", "very last"})},
        {"any star line ends a section", "*misc\none\n*not a key\ntwo\n", "*misc", Lines({"one"})},
        {"a missing key is empty", "*registered\ntext\n", "*moneyorder", ""},
        {"a key at the very end without a newline", "*registered\ntext\n*misc", "*misc", ""},
        {"lines before the key are ignored", "notes\n*misc\n*pobox\nBoxes\n", "*pobox",
         Lines({"Boxes"})},
        {"sections in any order", "*pobox\nBoxes\n*insured\nInsured\n", "*insured",
         Lines({"Insured"})},
    };
    for (const SectionCase& c : cases)
        EXPECT_EQ(Section(c.file, c.key), c.text) << c.what;
}

TEST(FeesFile, LongLinesAreShownInPiecesOf79) {
    const std::string x79(79, 'x');
    // The CR counts towards a piece: 78 characters and a CR fill 79 exactly, leaving only the
    // newline. In the last case "*misc" and 74 blanks also make 79, so the second "*misc" is the
    // rest of that line and spoils the key; the later line has only blanks after its key, so the
    // section starts there.
    const SectionCase cases[] = {
        {"100 characters: 79 and 21", "*misc\n" + std::string(100, 'x') + "\n", "*misc",
         Lines({x79, std::string(21, 'x')})},
        {"exactly 79 characters: no empty line after", "*misc\n" + x79 + "\nnext\n", "*misc",
         Lines({x79, "next"})},
        {"78 characters and CR LF: one line", "*misc\r\n" + std::string(78, 'x') + "\r\nnext\r\n",
         "*misc", Lines({std::string(78, 'x'), "next"})},
        {"a rest of blanks is no line", "*misc\n" + x79 + "      \nnext\n", "*misc",
         Lines({x79, "next"})},
        {"a rest beginning with '*' does not end the section", "*misc\n" + x79 + "*starred\nnext\n",
         "*misc", Lines({x79, "*starred", "next"})},
        {"a long line is a key only when its rest is blank",
         "*misc" + std::string(74, ' ') + "*misc\nsecond\n*misc" + std::string(100, ' ') +
             "\nthird\n",
         "*misc", Lines({"third"})},
    };
    for (const SectionCase& c : cases)
        EXPECT_EQ(Section(c.file, c.key), c.text) << c.what;
}

TEST(FeesFile, ASectionPastTheFirstBufferIsShownWhole) {
    std::string file = "*misc\n";
    for (int i = 0; i < 300; ++i)
        file += std::string(40, 'a') + "\n"; // 12600 bytes of text
    file += "*endfees\n";
    // Lines of 40 characters are never split, and each comes back with CR LF as 42, so the exact
    // product shows that none was lost or doubled where buffers meet.
    EXPECT_EQ(Section(file, "*misc").size(), 300u * 42u);
}

TEST(FeesFile, ASectionPastWhatTheTextBoxHoldsIsCutAtALineEnd) {
    std::string file = "*misc\n";
    for (int i = 0; i < 2000; ++i)
        file += std::string(40, 'a') + "\n";
    std::string text = Section(file, "*misc");
    EXPECT_LE(text.size(), kFeesSectionLimit);
    // With 42 characters to a line, a gap of 42 or more below the limit would mean that a line
    // which still fitted was dropped.
    EXPECT_GT(text.size(), kFeesSectionLimit - 42);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(FeesFile, HostileFilesStillShowTheSectionsThatAreThere) {
    // A 10,000-character line, then 2 MB of bytes of every value, then a real section.
    std::string file = "*registered\n" + std::string(10000, 'r') + "\n*insured\n";
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(2 << 20, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random() & 0xFF);
    // The newline before the key puts it at the start of a line whatever the last random byte is.
    file += garbage + "\n*pobox\nBoxes\r\n";
    const std::string registered = Section(file, "*registered");
    // 10000 / 79 is 126 with 46 left over, so 127 pieces each add a CR LF: 10254 in all. The + 1
    // holds only because the division leaves a rest.
    EXPECT_EQ(registered.size(), 10000u + 2u * (10000u / 79u + 1u));
    EXPECT_EQ(registered.substr(0, 81), std::string(79, 'r') + "\r\n");
    EXPECT_EQ(Section(file, "*pobox"), Lines({"Boxes"}));
    // Random bytes may hold a newline followed by '*', which ends the section early, so only the
    // upper bound can be checked.
    EXPECT_LE(Section(file, "*insured").size(), kFeesSectionLimit);
}

TEST(FeesFile, AMissingFileLeavesTheTextAlone) {
    std::string text = "kept";
    EXPECT_FALSE(LoadFeesSection("Z:\\no\\such\\dir\\vantfees.dta", "*misc", text));
    EXPECT_EQ(text, "kept");
}

// Every topic of the three dialogs has a section in the shipped file, and every section
// fits the text box without a piece being cut out of a line.
TEST(FeesFile, TheShippedFileHasARealSectionForEveryTopic) {
    std::string path = w16testing::dosPath(std::string(W16_BUILD_DIR) + "/suite/VANTFEES.DTA");
    struct List {
        const CFeesTopic* topics;
        std::size_t count;
    };
    // The counts are written by hand and must follow the topic arrays: too small skips topics, too
    // large reads past the end.
    for (List list :
         {List{kFeesTopics, 18}, List{kSecondClassTopics, 5}, List{kThirdClassTopics, 6}}) {
        for (std::size_t i = 0; i < list.count; ++i) {
            std::string text;
            // A failed load ends the whole test here, while the checks below carry on to report
            // further topics.
            ASSERT_TRUE(LoadFeesSection(path.c_str(), list.topics[i].m_key, text)) << path;
            EXPECT_GT(text.size(), 80u) << list.topics[i].m_key;
            EXPECT_LT(text.size(), kFeesSectionBuffer) << list.topics[i].m_key;
            // A line longer than 79 would show up as a piece of 79 and break the limit of 72, so
            // this also proves that no shipped line gets split.
            for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
                 at = end + 2)
                EXPECT_LE(end - at, 72u)
                    << list.topics[i].m_key << ": " << text.substr(at, end - at);
        }
    }
}

} // namespace
