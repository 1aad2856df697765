// The help files that ship with the suite: every context the programs open has a topic,
// every link leads somewhere, and the reader has nothing to complain about.
#include "services/help/help_file.h"

#include <gtest/gtest.h>

using namespace w16::help;

namespace {

struct Shipped {
    const char* name;
    std::vector<Context> opened;
};

class ShippedHelpFile : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedHelpFile, IsCompleteAndClean) {
    auto file = loadHelpFile(std::string(W16_HELP_SOURCE_DIR) + "/" + GetParam().name);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->problems.empty()) << file->problems.front();
    for (Context c : GetParam().opened)
        EXPECT_NE(file->find(c), nullptr) << "context " << c;
    for (const Topic& t : file->topics) {
        EXPECT_FALSE(t.keywords.empty()) << t.title;
        EXPECT_FALSE(t.paragraphs.empty()) << t.title;
        for (const Paragraph& p : t.paragraphs)
            for (const Span& s : p.spans) {
                if (s.link) {
                    EXPECT_NE(file->find(*s.link), nullptr) << t.title << ": " << s.text;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedHelpFile,
    ::testing::Values(Shipped{"VANT.HLP", {1, 2, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
                      Shipped{"ZEPHED.HLP", {101}}),
    [](const auto& info) { return std::string(info.param.name).substr(0, 4); });

} // namespace
