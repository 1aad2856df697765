// JSON lines: escaping of 8-bit text and the nesting rules fields must follow.
#include "automation/json_writer.h"

#include <gtest/gtest.h>

namespace w16 {
namespace {

TEST(JsonQuoted, EscapesWhatJsonRequiresAndWritesUtf8) {
    EXPECT_EQ(jsonQuoted("plain"), "\"plain\"");
    EXPECT_EQ(jsonQuoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(jsonQuoted("line\r\nnext\ttab"), "\"line\\r\\nnext\\ttab\"");
    EXPECT_EQ(jsonQuoted(std::string_view("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    // é is 0xE9 and € is 0x80 in the 8-bit set.
    EXPECT_EQ(jsonQuoted("caf\xE9 \x80"), "\"caf\xC3\xA9 \xE2\x82\xAC\"");
}

// Inside a list the key is null. The two ends close the record first and then the list; finish
// closes the outer object.
TEST(JsonWriter, BuildsNestedValuesInOrder) {
    JsonWriter j;
    EXPECT_TRUE(j.add("n", std::int64_t{-3}));
    EXPECT_TRUE(j.addBool("b", true));
    EXPECT_TRUE(j.add("r", RECT{1, 2, 3, 4}));
    EXPECT_TRUE(j.beginList("l"));
    EXPECT_TRUE(j.add(nullptr, std::string_view("x")));
    EXPECT_TRUE(j.beginObject(nullptr));
    EXPECT_TRUE(j.add("id", std::int64_t{7}));
    EXPECT_TRUE(j.end());
    EXPECT_TRUE(j.end());
    EXPECT_EQ(j.finish(), R"({"n":-3,"b":true,"r":[1,2,3,4],"l":["x",{"id":7}]})");
}

TEST(JsonWriter, RefusesKeysInListsAndValuesWithoutKeysInObjects) {
    JsonWriter j;
    EXPECT_FALSE(j.add(nullptr, std::int64_t{1}));
    EXPECT_TRUE(j.beginList("l"));
    EXPECT_FALSE(j.add("k", std::int64_t{1}));
    EXPECT_TRUE(j.end());
    EXPECT_FALSE(j.end()); // the line's own object stays open until finish
    EXPECT_EQ(j.finish(), R"({"l":[]})");
    // Once finish has returned the line, the writer takes no more values.
    EXPECT_FALSE(j.add("late", std::int64_t{1}));
}

// The first list sits in the line's object and needs a key; the others are list elements and must
// have none. The loop ends when beginList refuses at the depth limit, and finish must then supply
// one bracket for each list opened.
TEST(JsonWriter, ClosesWhatIsLeftOpenAndStopsAtItsDepth) {
    JsonWriter j;
    int opened = 0;
    while (j.beginList(opened == 0 ? "deep" : nullptr))
        ++opened;
    EXPECT_EQ(j.depth(), JsonWriter::kMaxDepth);
    std::string line = j.finish();
    EXPECT_EQ(std::count(line.begin(), line.end(), '['), opened);
    EXPECT_EQ(std::count(line.begin(), line.end(), ']'), opened);
}

} // namespace
} // namespace w16
