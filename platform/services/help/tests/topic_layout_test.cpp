// Wrapping a topic's text into lines: where words break and where the links land.
#include "services/help/topic_layout.h"

#include <gtest/gtest.h>

using namespace w16::help;

namespace {

// Every character 10 pixels wide.
int tenEach(std::string_view s) {
    return static_cast<int>(s.size()) * 10;
}

std::vector<Paragraph> one(std::vector<Span> spans) {
    return {Paragraph{std::move(spans)}};
}

TEST(TopicLayout, WrapsAtSpacesWithinTheWidth) {
    // "aaa bbb ccc" at 80 px: "aaa bbb " is 80 px, "ccc" goes to the second line.
    TopicLayout l = layOutParagraphs(one({{"aaa bbb ccc", std::nullopt}}), 80, 16, 8, tenEach);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "aaa bbb"); // the space that ends the line is not drawn
    EXPECT_EQ(l.runs[1].text, "ccc");
    EXPECT_EQ(l.runs[1].y, 16);
    EXPECT_EQ(l.height, 32 + 8);
}

TEST(TopicLayout, ALinkThatWrapsIsNotUnderlinedPastItsWordsAtTheLineEnd) {
    TopicLayout l = layOutParagraphs(one({{"ab cd", 1u}}), 30, 10, 0, tenEach);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "ab");
    EXPECT_EQ(l.runs[0].width, 20);
    EXPECT_EQ(l.linkAt(25, 5, 10), std::nullopt);
    EXPECT_EQ(l.linkAt(5, 15, 10), 1u);
}

TEST(TopicLayout, BreaksAWordWiderThanTheLine) {
    TopicLayout l =
        layOutParagraphs(one({{std::string(25, 'x'), std::nullopt}}), 100, 10, 0, tenEach);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[0].text.size(), 10u);
    EXPECT_EQ(l.runs[2].text.size(), 5u);
    EXPECT_EQ(l.runs[2].y, 20);
}

TEST(TopicLayout, LinksAreFoundWhereTheyAreDrawn) {
    TopicLayout l = layOutParagraphs(
        one({{"See ", std::nullopt}, {"Fees", 6u}, {" now", std::nullopt}}), 400, 16, 0, tenEach);
    EXPECT_EQ(l.linkAt(45, 5, 16), 6u); // inside "Fees" (40..80)
    EXPECT_EQ(l.linkAt(85, 5, 16), std::nullopt);
    EXPECT_EQ(l.linkAt(45, 20, 16), std::nullopt);
}

TEST(TopicLayout, ParagraphsStackWithTheirGap) {
    std::vector<Paragraph> ps = {Paragraph{{{"a", std::nullopt}}},
                                 Paragraph{{{"b", std::nullopt}}}};
    TopicLayout l = layOutParagraphs(ps, 100, 10, 5, tenEach);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[1].y, 15);
}

} // namespace
