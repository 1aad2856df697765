/*
 * Compares AppendFixed and AssignFixed, character for character, with what snprintf writes for
 * "%.*f" at 0 to 3 decimals. Both tests of AppendFixed start from an empty string, one over picked
 * values and one over random ones. The AssignFixed test writes into one string again and again,
 * with and without a prefix and suffix.
 */
#include "engine/fixed_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {
std::string Printf(double x, int decimals) {
    // The longest text is 1e300 at 3 decimals: 301 digits, a point, 3 decimals and the NUL make
    // 306 bytes.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}
std::string Fixed(double x, int decimals) {
    std::string out;
    AppendFixed(out, x, decimals);
    return out;
}
} // namespace

TEST(AppendFixed, AgreesWithPrintfOnHardCases) {
    const double cases[] = {0,      -0.0,   0.125,  0.375, 2.5,   3.5,    0.005,
                            1.005,  2.675,  -0.001, -1.5,  0.32f, 0.305f, 1e12,
                            123.45, 9.995,  0.045,  1e15,  1e20,  1e-300, 2.994,
                            2.996,  -2.996, 0.05,   1e300, 0.95,  10.75f, 99.5};
    for (double x : cases)
        for (int decimals = 0; decimals <= 3; ++decimals)
            EXPECT_EQ(Fixed(x, decimals), Printf(x, decimals)) << x;
}

TEST(AppendFixed, AgreesWithPrintfOnRandomValues) {
    // The constant seed gives the same engine output on every run, so a failure can be repeated.
    std::mt19937_64 random(1995);
    std::uniform_real_distribution<double> price(-200, 200);
    std::uniform_int_distribution<int> eighths(-8000, 8000);
    for (int i = 0; i < 20000; ++i) {
        // Eighths are exact in binary and give true ties, such as 2.5 at 0 decimals or 0.125 at 2;
        // most thousandths only come close to one.
        double values[] = {price(random), static_cast<float>(price(random)), eighths(random) / 8.0,
                           eighths(random) / 1000.0};
        for (double x : values)
            for (int decimals = 0; decimals <= 3; ++decimals)
                ASSERT_EQ(Fixed(x, decimals), Printf(x, decimals)) << x << " decimals " << decimals;
    }
}

TEST(AssignFixed, ReplacesTheTextWithPrefixNumberAndSuffix) {
    const double cases[] = {0, -0.0, 0.05, 2.675, -1.5, 70, 219.35f, 9.995, 1e15, 1e20};
    std::string out = "a longer text that was there before, well past any short string";
    for (double x : cases)
        for (int decimals = 0; decimals <= 3; ++decimals) {
            AssignFixed(out, "$", x, decimals, " lbs.");
            EXPECT_EQ(out, "$" + Printf(x, decimals) + " lbs.") << x;
            AssignFixed(out, "", x, decimals, "");
            EXPECT_EQ(out, Printf(x, decimals)) << x;
        }
}
