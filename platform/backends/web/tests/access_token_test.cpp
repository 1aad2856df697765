// The session's token and how a request target carries it.
#include "backends/web/access_token.h"

#include <gtest/gtest.h>

#include <set>

namespace w16 {
namespace {

TEST(AccessToken, IsLongRandomHex) {
    // A set drops duplicates, so fifty entries at the end mean that no two tokens were alike.
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string t = newAccessToken();
        ASSERT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(AccessToken, MatchesOnlyItself) {
    EXPECT_TRUE(tokenMatches("abc123", "abc123"));
    EXPECT_FALSE(tokenMatches("abc124", "abc123"));
    // A token that is only the beginning of the right one, or that goes on after it, must fail
    // too.
    EXPECT_FALSE(tokenMatches("abc12", "abc123"));
    EXPECT_FALSE(tokenMatches("abc1234", "abc123"));
    EXPECT_FALSE(tokenMatches("", "")) << "no token protects nothing";
}

TEST(RequestTarget, GivesPathAndQueryValues) {
    EXPECT_EQ(targetPath("/ws?t=1"), "/ws");
    EXPECT_EQ(targetPath("/#x"), "/");
    EXPECT_EQ(queryValue("/?t=abc", "t"), "abc");
    // The first of two equal names counts.
    EXPECT_EQ(queryValue("/ws?x=1&t=abc&t=def", "t"), "abc");
    // The name has to match whole, so tt is passed over. An empty value is still a value, unlike a
    // name without "=" below.
    EXPECT_EQ(queryValue("/?tt=abc&t=", "t"), "");
    EXPECT_EQ(queryValue("/?t=abc#frag", "t"), "abc");
    EXPECT_FALSE(queryValue("/", "t"));
    EXPECT_FALSE(queryValue("/?t", "t"));
    EXPECT_FALSE(queryValue("/?tt=1&xt=2", "t"));
}

} // namespace
} // namespace w16
