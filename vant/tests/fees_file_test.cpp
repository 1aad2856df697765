#include "data/fees_file.h"
#include "kernel/dos_paths.h"

#include <gtest/gtest.h>

namespace {
std::string Section(const std::string& file, const char* key) {
    std::unique_ptr<CRateFile> f = OpenRateBytes(file.data(), file.size());
    return ReadFeesSection(*f, key);
}
} // namespace

TEST(FeesFile, ReadsTheSectionOfAKey) {
    const std::string file = "*registered\r\nRegistered text\r\n\r\nafter a blank\r\n*insured\r\nInsured\r\n"
                             "*pobox   \r\nBoxes\r\n *certified\r\nnot a key\r\n*misc\nlast\n*endfees\nignored\n"
                             "*registered\nsecond copy\n";
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"*registered", "Registered text\r\n\r\nafter a blank\r\n"}, // first occurrence only
        {"*insured", "Insured\r\n"},
        {"*pobox", "Boxes\r\n *certified\r\nnot a key\r\n"}, // trailing blanks on the key are fine
        {"*certified", ""},                                   // a leading blank is not a key line
        {"*misc", "last\r\n"},
        {"*moneyorder", ""},
        {"*Insured", ""}, // case counts
    };
    for (const Case& c : cases) EXPECT_EQ(Section(file, c.key), c.text) << c.key;
}

TEST(FeesFile, SplitsLongLinesAndEndsAtAnyStarLine) {
    EXPECT_EQ(Section("*misc\n" + std::string(100, 'x') + "\n", "*misc"),
              std::string(79, 'x') + "\r\n" + std::string(21, 'x') + "\r\n");
    EXPECT_EQ(Section("*misc\nend of file without a marker", "*misc"), "end of file without a marker\r\n");
    EXPECT_EQ(Section("*misc\none\n*not a key either\ntwo\n", "*misc"), "one\r\n");
}

TEST(FeesFile, AHugeSectionIsCutAtALineEnd) {
    std::string file = "*misc\n";
    for (int i = 0; i < 2000; ++i) file += std::string(40, 'a') + "\n";
    std::string text = Section(file, "*misc");
    EXPECT_LE(text.size(), kFeesSectionLimit);
    EXPECT_GT(text.size(), kFeesSectionLimit - 50);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(FeesFile, AMissingFileLeavesTheTextAlone) {
    std::string text = "kept";
    EXPECT_FALSE(LoadFeesSection("Z:\\no\\such\\dir\\vantfees.dta", "*misc", text));
    EXPECT_EQ(text, "kept");
}

TEST(FeesFile, TheShippedFileHasEveryTopic) {
    std::string path = w16::HostToDosPath(std::string(W16_BUILD_DIR) + "/suite/VANTFEES.DTA");
    for (const CFeesTopic* list : {kFeesTopics, kSecondClassTopics, kThirdClassTopics}) {
        std::size_t n = list == kFeesTopics ? 18 : list == kSecondClassTopics ? 5 : 6;
        for (std::size_t i = 0; i < n; ++i) {
            std::string text;
            ASSERT_TRUE(LoadFeesSection(path.c_str(), list[i].m_key, text)) << path;
            EXPECT_FALSE(text.empty()) << list[i].m_key;
        }
    }
}
