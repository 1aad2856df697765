// The edit control's text model and list searches without windows: line layout with and
// without wrapping, positions from pixels, the text block, sorted insertion and finding.
#include "controls/edit_text.h"
#include "controls/list_box.h"

#include <w16testing/harness.h>

#include <w16/kernel.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace w16;

namespace {

// Every character 10 pixels wide, tabs every 40.
CharWidths fixedWidths() {
    CharWidths cw;
    cw.w.fill(10);
    cw.tabWidth = 40;
    return cw;
}

// Expected layout of one text. Each span is a start and an exclusive end, and the end stops before
// a CR LF.
struct WrapCase {
    const char* name;
    const char* text;
    // In pixels; 0 means no wrapping, so only CR LF ends a line.
    int width;
    std::vector<std::pair<int, int>> lines; // start, end
};

class Layout : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Layout, BreaksAtCrLfAndAtSpacesWhenWrapping) {
    const WrapCase& c = GetParam();
    std::vector<LineSpan> lines =
        layoutLines(c.text, static_cast<int>(std::strlen(c.text)), c.width, fixedWidths());
    // An ASSERT, so the loop cannot index past the shorter list.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, c.lines[i].first) << i;
        EXPECT_EQ(lines[i].end, c.lines[i].second) << i;
    }
}

// WrapAtSpace has room for six characters in 65 pixels, and "aaa bbb" needs seven, so the line
// breaks after the space, which stays on the first line: 0 to 4. LongWordIsCut has no space to
// break at, so 45 pixels take four characters at a time. In WrapThenBreak the second line ends at
// 7 and the next starts at 9, past the CR LF.
INSTANTIATE_TEST_SUITE_P(
    Texts, Layout,
    ::testing::Values(WrapCase{"Empty", "", 0, {{0, 0}}},
                      WrapCase{"FinalBreak", "ab\r\n", 0, {{0, 2}, {4, 4}}},
                      WrapCase{"LoneCrStays", "a\rb", 0, {{0, 3}}},
                      WrapCase{"WrapAtSpace", "aaa bbb ccc", 65, {{0, 4}, {4, 8}, {8, 11}}},
                      WrapCase{"LongWordIsCut", "abcdefghij", 45, {{0, 4}, {4, 8}, {8, 10}}},
                      WrapCase{"WrapThenBreak", "aaa bbb\r\nc", 55, {{0, 4}, {4, 7}, {9, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Laying out again only the lines a change touched gives the lines of laying out all.
TEST(Layout, RelayoutAfterAChangeMatchesAFullLayout) {
    struct Change {
        const char* text;
        int pos, removed;
        const char* inserted;
    } changes[] = {
        {"one\r\ntwo\r\nthree", 5, 0, "x"},      // inside a middle line
        {"one\r\ntwo\r\nthree", 3, 2, ""},       // a line break taken out
        {"one\r\ntwo\r\nthree", 4, 1, ""},       // the LF alone: the CR stays a character
        {"one\r\ntwo\r\nthree", 6, 0, "a\r\nb"}, // a line break put in
        {"one\r\ntwo", 3, 0, "\r"},              // a CR before the LF of a break
        {"a\rb\r\nc", 2, 0, "\n"},               // a LF after a lone CR makes a break
        {"one\r\ntwo\r\n", 10, 0, "end"},        // at the very end
        {"one\r\ntwo", 0, 10, ""},               // everything
        {"", 0, 0, "new\r\ntext"},               // into nothing
        {"aaa bbb ccc\r\nddd eee", 4, 4, "b"},   // a wrapped paragraph rewraps
        {"aaa bbb ccc\r\nddd eee", 9, 0, " xxxx yyy"},
        {"one\r\ntwo\r\nthree", 7, 1, "WIDE"}, // within a line: the later lines move
        {"a\rX\nb\r\nc", 2, 1, ""},            // taking X out joins a CR and a LF
        {"ab", 1, 0, "\r\n"},
        {"ab\r\ncd", 3, 0, "X"}, // between the CR and the LF: no break
    };
    for (int width : {0, 65}) {
        for (const Change& c : changes) {
            std::string text = c.text;
            std::vector<LineSpan> lines =
                layoutLines(text.data(), static_cast<int>(text.size()), width, fixedWidths());
            text.replace(static_cast<std::size_t>(c.pos), static_cast<std::size_t>(c.removed),
                         c.inserted);
            int inserted = static_cast<int>(std::strlen(c.inserted));
            std::string removed = std::string(c.text).substr(static_cast<std::size_t>(c.pos),
                                                             static_cast<std::size_t>(c.removed));
            bool breaks = (removed + c.inserted).find_first_of("\r\n") != std::string::npos;
            relayoutLines(lines, text.data(), static_cast<int>(text.size()), c.pos, c.removed,
                          inserted, width, fixedWidths(), breaks);
            std::vector<LineSpan> all =
                layoutLines(text.data(), static_cast<int>(text.size()), width, fixedWidths());
            ASSERT_EQ(lines.size(), all.size()) << c.text << " width " << width;
            for (std::size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(lines[i].start, all[i].start) << c.text << " line " << i;
                EXPECT_EQ(lines[i].end, all[i].end) << c.text << " line " << i;
                EXPECT_EQ(lines[i].next, all[i].next) << c.text << " line " << i;
            }
        }
    }
}

TEST(Layout, PositionsAndPixelsAgreeWithTabs) {
    CharWidths cw = fixedWidths();
    const char* t = "a\tbc";
    LineSpan line{0, 4, 4};
    // The "a" ends at 10 pixels, the tab runs on to 40, and "b" and "c" end at 50 and 60.
    EXPECT_EQ(textWidth(t, 0, 2, cw), 40) << "the tab runs to the next stop";
    EXPECT_EQ(textWidth(t, 0, 4, cw), 60);
    // A pixel goes to the nearer character edge: 4 is closer to 0 and 6 closer to 10, while 44 is
    // closer to 40 than to 50. Past the end of the line the answer is its end.
    EXPECT_EQ(charFromX(t, line, 4, cw), 0);
    EXPECT_EQ(charFromX(t, line, 6, cw), 1);
    EXPECT_EQ(charFromX(t, line, 44, cw), 2);
    EXPECT_EQ(charFromX(t, line, 500, cw), 4);
    std::vector<LineSpan> lines = layoutLines("ab\r\ncd\r\nef", 10, 0, cw);
    EXPECT_EQ(lineOfChar(lines, 0), 0);
    EXPECT_EQ(lineOfChar(lines, 2), 0) << "the end of a line is on it";
    EXPECT_EQ(lineOfChar(lines, 4), 1);
    EXPECT_EQ(lineOfChar(lines, 10), 2);
}

TEST(TextBlock, GrowsInAMoveableLocalBlockAndRefusesPast64K) {
    w16testing::Harness h;
    EditText t;
    HLOCAL block = t.handle();
    ASSERT_NE(block, 0);
    std::string big(40000, 'x');
    EXPECT_TRUE(t.replace(0, 0, big.data(), static_cast<int>(big.size())));
    EXPECT_TRUE(t.replace(5, 2, "abc", 3));
    EXPECT_EQ(t.size(), 40001);
    auto* p = static_cast<const char*>(LocalLock(t.handle()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p + 4, 5), "xabcx");
    EXPECT_EQ(p[t.size()], 0);
    LocalUnlock(t.handle());
    EXPECT_FALSE(t.replace(0, 0, big.data(), static_cast<int>(big.size())))
        << "past the 64 KB of a local block";
    EXPECT_EQ(t.size(), 40001) << "unchanged";
}

// Sorting ignores case, and an equal item goes after those already there, so "Alpha", "alpha" and
// "ALPHA" keep the order in which they were added.
TEST(ListItems, SortedInsertAndSearches) {
    std::vector<ListItem> items;
    for (const char* s : {"beta", "Alpha", "alpha", "gamma", "ALPHA"}) {
        int at = sortedInsertPos(items, s);
        items.insert(items.begin() + at, ListItem{s, 0});
    }
    std::vector<std::string> order;
    for (const ListItem& i : items)
        order.push_back(i.text);
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "gamma"}));
    // The search starts after the given index, so -1 begins at the top. Without the exact flag a
    // prefix is enough.
    EXPECT_EQ(findItem(items, -1, "AL", false), 0);
    EXPECT_EQ(findItem(items, 0, "al", false), 1);
    // Items 3 and 4 don't match, so the search goes on from the top and finds item 0.
    EXPECT_EQ(findItem(items, 2, "al", false), 0) << "wraps";
    // With the exact flag the whole text has to match, still ignoring case: "BET" fails where
    // "BETA" finds "beta".
    EXPECT_EQ(findItem(items, -1, "BET", true), -1);
    EXPECT_EQ(findItem(items, -1, "BETA", true), 3);
    EXPECT_EQ(findItem(items, -1, nullptr, false), -1);
}

} // namespace
