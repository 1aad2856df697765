/*
 * Checks the path from typed weight to rate table row: field text is parsed to a number, whole
 * pounds are carried out of the ounces, and the result is looked up in a column of weight steps.
 * The rounding helpers and the caption text are checked beside it. Most tests run a small table of
 * inputs and expected results. The last one compares the engine's row search with a plain scan
 * over many column layouts, and the tests share no state.
 */
#include "engine/weight.h"
#include "rate_table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The longest leading number counts and the rest is ignored: "1e+" gives 1 because an exponent
// without digits is dropped, and "0x1A" stops at the x and gives 0.
TEST(ParseWeightField, FollowsTheAtofRule) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},     {"abc", 0}, {"3abc", 3},  {"  \t2.5", 2.5}, {"-4", -4}, {"+1.5", 1.5},
        {".5", 0.5}, {"5.", 5},  {"1e2", 100}, {"1e", 1},        {"1e+", 1}, {"2E-1", 0.2},
        {"0x1A", 0}, {"inf", 0}, {"nan", 0},   {"- 3", 0},       {"1,5", 1}, {"12 34", 12},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseWeightField(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseWeightField, ReadsOnlyTheFirst48Characters) {
    std::string text(47, ' ');
    // The 7 is character 48 here and still read; one more space makes it character 49, and only
    // blanks remain.
    EXPECT_EQ(ParseWeightField((text + "7").c_str()), 7);
    EXPECT_EQ(ParseWeightField((text + " 7").c_str()), 0);
    EXPECT_EQ(ParseWeightField((std::string(47, '1') + "99").c_str()),
              std::stod(std::string(47, '1') + "9"));
}

// 40 oz is two pounds and 8 oz, so 1 lb becomes 3 lb. Negative ounces stay as they are; nothing is
// borrowed from the pounds.
TEST(NormalizeWeight, CarriesWholePoundsOutOfTheOunces) {
    struct Case {
        double pounds, ounces, wantPounds, wantOunces;
    } cases[] = {
        {1, 40, 3, 8},    {0, 16, 1, 0},      {0, 32, 2, 0},     {2.5, 17.5, 3.5, 1.5},
        {0, -20, 0, -20}, {0, 15.9, 0, 15.9}, {0, 16.5, 1, 0.5}, {-1, 16, 0, 0},
    };
    for (const Case& c : cases) {
        double pounds = c.pounds, ounces = c.ounces;
        NormalizeWeight(pounds, ounces);
        EXPECT_DOUBLE_EQ(pounds, c.wantPounds) << c.pounds << " lb " << c.ounces << " oz";
        EXPECT_DOUBLE_EQ(ounces, c.wantOunces) << c.pounds << " lb " << c.ounces << " oz";
    }
}

TEST(NormalizeWeight, HugeAndInfiniteOuncesFinish) {
    // Taking 16 away again and again would never end here, since 1e300 - 16 is still 1e300 in a
    // double. The carry is about 6.25e298 pounds.
    double pounds = 0, ounces = 1e300;
    NormalizeWeight(pounds, ounces);
    EXPECT_GE(ounces, 0);
    EXPECT_LT(ounces, 16);
    EXPECT_GT(pounds, 1e298);

    pounds = 0, ounces = 16.0 * 100000 + 3;
    NormalizeWeight(pounds, ounces);
    EXPECT_DOUBLE_EQ(pounds, 100000);
    EXPECT_DOUBLE_EQ(ounces, 3);

    pounds = 1, ounces = HUGE_VAL;
    NormalizeWeight(pounds, ounces);
    EXPECT_TRUE(std::isinf(pounds));
}

// 2.994 becomes 2.99 and then 2, while 2.996 becomes 3.00 and stays 3. Negative values are cut
// toward zero.
TEST(WholePounds, RoundsToTwoDecimalsThenTruncates) {
    struct Case {
        double x, want;
    } cases[] = {{2.994, 2},
                 {2.996, 3},
                 {-1.5, -1},
                 {-2.996, -3},
                 {0, 0},
                 {7.99, 7},
                 {1e12 + 0.999, 1e12 + 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WholePounds(c.x), c.want) << c.x;
}

// 1.5 lb is 16 oz plus 8 oz, but 2.996 lb counts as 3 whole pounds, 48 oz, with no fraction added.
TEST(TotalOunces, DropsAFractionThatRoundsUp) {
    struct Case {
        double pounds, ounces, want;
    } cases[] = {{2, 3, 35}, {1.5, 0, 24}, {2.996, 0, 48}, {0, 5.5, 5.5}, {-1.5, 0, -16}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TotalOunces(c.pounds, c.ounces), c.want) << c.pounds;
}

// 1 lb 3 oz is looked up as 1.5 and lands on the 2 lb step, row 1; 4 lb 1 oz becomes 4.5, past the
// last step, and gives -1.
TEST(FindWeightStep, RoundsUpToTheHalfPoundOnAPoundColumn) {
    CDomesticTable table;
    SetColumn(table, 0, {0.5f, 2, 3, 4});
    struct Case {
        double pounds, ounces;
        int row;
    } cases[] = {{0, 0, 0},   {0, 5, 0},  {1, 3, 1},  {1, 8, 1},
                 {2, 0.1, 2}, {4, 1, -1}, {0, -3, 0}, {3, 16, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(FindWeightStep(table.Steps(), 4, c.pounds, c.ounces), c.row)
            << c.pounds << " lb " << c.ounces;
}

TEST(FindWeightStep, OunceKeyIsExact) {
    CForeignTable table;
    SetColumn(table, 0, {1, 2, 3});
    EXPECT_EQ(FindWeightStep(table.Steps(), 3, 2, 0), 1);
    EXPECT_EQ(FindWeightStep(table.Steps(), 3, 2.01, 0), 2);
    EXPECT_EQ(FindWeightStep(table.Steps(), 3, 3.5, 0), -1);
    // Only the rows asked for are scanned.
    EXPECT_EQ(FindWeightStep(table.Steps(), 2, 3, 0), -1);
}

TEST(FindWeightStep, UnusedRowZeroCoversAZeroWeight) {
    CDomesticTable table;
    EXPECT_EQ(FindWeightStep(table.Steps(), 71, 0, 0), 0);
    EXPECT_EQ(FindWeightStep(table.Steps(), 71, 0, 1), -1);
}

TEST(WeightCaption, ShowsPoundsOuncesOrBoth) {
    struct Case {
        double pounds, ounces;
        const char* want;
    } cases[] = {{0, 0, "0 lbs"},
                 {0, 5, "5 ozs"},
                 {2, 5, "2 lbs 5  ozs"},
                 {3, 0, "3 lbs"},
                 {0, 1.6, "2 ozs"}};
    for (const Case& c : cases)
        EXPECT_EQ(WeightCaption(c.pounds, c.ounces), c.want);
}

// The row search halves the column; it must find what reading it row by row finds.
TEST(FindWeightStep, FindsTheFirstCoveringRowOfEveryLayout) {
    // The plain scan that serves as the reference. Weights come in by value because
    // NormalizeWeight changes its arguments.
    auto rowByRow = [](const CStepColumn& steps, int rows, double pounds, double ounces) {
        NormalizeWeight(pounds, ounces);
        if (ounces >= 8)
            pounds += 1;
        else if (ounces != 0)
            pounds += 0.5;
        for (int row = 0; row < std::min(rows, steps.Rows()); ++row)
            if (steps[row] >= pounds) return row;
        return -1;
    };
    std::vector<float> full;
    for (int i = 1; i <= 71; ++i)
        full.push_back(0.5f * static_cast<float>(i));
    const std::vector<std::vector<float>> layouts = {
        {},                          // no row in use
        {0.5f},                      // one row
        {0, 1, 2},                   // an unused row 0, as Book Rate has
        {1, 2, 2, 3, 5, 8, 13, 21},  // equal neighbours
        {0.5f, 1, 1.5f, 2, 3, 4, 5}, // half pounds, then whole ones
        full,                        // every row in use
    };
    for (const std::vector<float>& layout : layouts) {
        CDomesticTable table;
        for (std::size_t row = 0; row < layout.size(); ++row)
            PutFloatLE(table.Bytes() + 4 * row, layout[row]);
        for (int rows : {0, 1, 2, 5, 70, 71, 200}) {
            // Steps of 0.125 are exact in binary, so the weights hit the column's steps exactly as
            // well as falling between them.
            for (double w = -1.5; w <= 37; w += 0.125)
                for (double ounces : {0.0, 1.0, 8.0, -3.0}) {
                    ASSERT_EQ(FindWeightStep(table.Steps(), rows, w, ounces),
                              rowByRow(table.Steps(), rows, w, ounces))
                        << layout.size() << " steps, " << rows << " rows, " << w << " lb "
                        << ounces;
                }
            // No step is >= NaN or infinity, so the scan gives -1 for both; minus infinity is
            // covered by row 0 if any row is asked for. The halving search must agree.
            for (double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL})
                EXPECT_EQ(FindWeightStep(table.Steps(), rows, odd, 0),
                          rowByRow(table.Steps(), rows, odd, 0));
        }
    }
}
