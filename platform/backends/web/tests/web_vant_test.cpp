// VANT on the web backend as a clerk meets it in a browser while a script stays open on a
// named pipe beside it (the way the latency benchmark runs it): the keys the page types
// reach the Ounces field, the postage follows, and the repaint comes to the page before
// it hears that VANT waits again.
#include "web_vant.h"

#include <gtest/gtest.h>

namespace w16web {
namespace {

constexpr int kOunces = 109, kPostageDue = 110, kApplied = 111;

TEST(WebVant, KeysFromThePageReachOuncesWhileTheScriptPipeStaysOpen) {
    WebVant vant(W16_SUITE);
    std::string why;
    ASSERT_TRUE(vant.start(why) && vant.findFields(why)) << why;
    PageClient page;
    page.open(vant.port(), vant.token());
    ASSERT_TRUE(page.catchUp()) << "VANT did not answer the page";
    std::string before;
    ASSERT_TRUE(vant.dump(before));

    auto [x, y] = vant.ounces();
    page.click(x, y);
    // One ounce becomes three: a weight that still goes First Class, at another price.
    page.press("End", "End");
    page.press("Backspace", "Backspace");
    page.press("Digit3", "3");
    std::optional<std::size_t> repainted = page.catchUp();
    ASSERT_TRUE(repainted) << "VANT did not answer the page after the keys";
    EXPECT_GT(*repainted, 0u) << "no frame before the sync answer";

    std::string after;
    ASSERT_TRUE(vant.dump(after)) << "the script was not read after the keys";
    EXPECT_EQ(WebVant::TextOf(after, kOunces), "3");
    for (int output : {kApplied, kPostageDue}) {
        std::optional<std::string> text = WebVant::TextOf(after, output);
        ASSERT_TRUE(text);
        EXPECT_NE(*text, "Not available...") << output;
        EXPECT_NE(text, WebVant::TextOf(before, output)) << output;
    }
}

} // namespace
} // namespace w16web
