// The page's messages: what is understood, and that anything else is refused whole.
#include "backends/web/browser_message.h"

#include <gtest/gtest.h>

namespace w16 {
namespace {

using K = BrowserMessage::Kind;

TEST(BrowserMessage, PointerMessagesCarryTheirPointAndButton) {
    // Tabs divide the fields: x, y and the button follow the letter. A point left of the screen or
    // above it is accepted with its negative coordinate.
    auto m = parseBrowserMessage("d\t10\t-3\t2");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Down);
    EXPECT_EQ(m->x, 10);
    EXPECT_EQ(m->y, -3);
    EXPECT_EQ(m->button, 2);
    m = parseBrowserMessage("m\t1023\t767");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Move);
    EXPECT_EQ(m->x, 1023);
    m = parseBrowserMessage("w\t-6");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lines, -6);
}

TEST(BrowserMessage, KeysCarryTheBrowsersNamesAndModifiers) {
    // After the letter come 1 for down or 0 for up, the code, the key and the modifier bits.
    auto m = parseBrowserMessage("k\t1\tKeyA\tA\t1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Key);
    EXPECT_TRUE(m->down);
    EXPECT_EQ(m->code, "KeyA");
    EXPECT_EQ(m->key, "A");
    EXPECT_EQ(m->modifiers, 1u);
    // The space bar's key is a space itself, so fields must not be trimmed.
    m = parseBrowserMessage("k\t0\tSpace\t \t0");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->down);
    EXPECT_EQ(m->key, " ");
}

TEST(BrowserMessage, TextsKeepTabsAndLineEnds) {
    // Only the first tab divides here; everything behind it belongs to the text, further tabs
    // included.
    auto m = parseBrowserMessage("c\tone\ttwo\r\nthree");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Clipboard);
    EXPECT_EQ(m->text, "one\ttwo\r\nthree");
    // The tab makes the difference: with it the text is empty, while a bare "c" is refused below.
    m = parseBrowserMessage("c\t");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "");
    m = parseBrowserMessage("t\t\xC3\xA9");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Text);
    EXPECT_EQ(m->text, "\xC3\xA9");
}

TEST(BrowserMessage, SyncAndBlur) {
    // The largest 32-bit number still passes; one more is among the refused cases.
    auto m = parseBrowserMessage("s\t4294967295");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Sync);
    EXPECT_EQ(m->sync, 4294967295u);
    m = parseBrowserMessage("b");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, K::Blur);
}

class MalformedMessage : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedMessage, IsRefused) {
    EXPECT_FALSE(parseBrowserMessage(GetParam()));
}

// Some cases are well formed but out of range, such as button 3, wheel 101 or modifiers 32. Others
// have a field too few or too many, or a number with a space, a fraction or a hexadecimal prefix.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedMessage,
                         ::testing::Values("", "x", "mm\t1\t2", "m", "m\t1", "m\t1\t2\t3",
                                           "m\t1\tz", "m\t 1\t2", "m\t1.5\t2", "m\t99999999\t0",
                                           "m\t0x10\t0", "d\t1\t2", "d\t1\t2\t3", "u\t1\t2\t-1",
                                           "w", "w\t101", "w\t", "k\t1\tKeyA\ta",
                                           "k\t2\tKeyA\ta\t0", "k\t1\tKeyA\ta\t32",
                                           "k\t1\tKeyA\ta\t0\t0",
                                           "k\t1\tAVeryLongCodeNameThatNoBrowserSends\ta\t0", "t",
                                           "c", "b\t", "s", "s\t-1", "s\t4294967296", "s\t1\t2"));

} // namespace
} // namespace w16
