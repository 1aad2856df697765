/*
 * Checks the two texts shown for a mail selection, the weight applied and the postage due, and the
 * cells of the two compare lists. The fixture writes a few steps and prices into a CRateData, and
 * the tests pass it to the engine functions together with a class, choice, item kind and weight.
 * Each selection is asked for both texts, since one can be available while the other is not. A
 * second set of cases runs on a CRateData that nothing was loaded into, and the compare tests
 * check control ids, order and prices.
 */
#include "engine/compare.h"
#include "engine/mail_commands.h"
#include "engine/postage.h"
#include "rate_table_fixture.h"

#include <gtest/gtest.h>

namespace {

// A small schedule with one recognisable price per case.
class PostageTest : public ::testing::Test {
  protected:
    // Column 0 of a table holds the weight steps in rising order, and column n + 1 holds the
    // prices for choice 33000 + n, so choice 33003 reads column 4. Post-card prices have no step
    // column: index n serves choice 33000 + n directly.
    void SetUp() override {
        CDomesticTable& express = data.m_domestic[kExpressTable];
        SetColumn(express, 0, {0.5f, 2, 3});
        SetColumn(express, 1, {10.75f, 15, 17});

        // The twelfth row is needed to tell the two texts apart: 11.5 ounces goes up to the 12
        // ounce row and costs $2.85, while the weight text already says to use Priority Mail.
        CDomesticTable& first = data.m_domestic[kFirstClassTable];
        SetColumn(first, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        SetColumn(
            first, 1,
            {0.32f, 0.55f, 0.78f, 1.01f, 1.24f, 1.47f, 1.70f, 1.93f, 2.16f, 2.39f, 2.62f, 2.85f});
        // The 0 in the second row stands for no service: choice 33003 at 2 ounces still shows "2.0
        // ozs." but its postage is not available.
        SetColumn(first, 4, {0.274f, 0});

        CDomesticTable& priority = data.m_domestic[kPriorityTable];
        SetColumn(priority, 0, {2, 3});
        SetColumn(priority, 1, {3.00f, 4.00f});

        CDomesticTable& book = data.m_domestic[kBookRateTable];
        // The first row has step 0 and price 0, so a weight of 0 lands on it; 1 lb lands on the
        // second row at $1.24.
        SetColumn(book, 0, {0, 1, 2});
        SetColumn(book, 1, {0, 1.24f, 1.74f});

        CDomesticTable& parcel = data.m_domestic[kParcelPostTable];
        SetColumn(parcel, 0, {2, 3, 4});
        SetColumn(parcel, 1, {2.12f, 2.19f, 2.25f});

        CForeignTable& airLetters = data.m_foreign[kAirLetterTable];
        // The steps are ounces even above a pound: 1 lb 0 oz is looked up as 16 and costs $7.00 in
        // column 4. The price of 0 at 1.5 ounces checks a row that exists but has no service.
        SetColumn(airLetters, 0, {0.5f, 1, 1.5f, 16, 20});
        SetColumn(airLetters, 4, {0.60f, 1.00f, 0, 7.00f, 8.00f}); // Europe
        CForeignTable& groundLetters = data.m_foreign[kGroundLetterTable];
        SetColumn(groundLetters, 0, {1, 2});
        SetColumn(groundLetters, 4, {0, 0.75f}); // Europe, no surface letter at 1 oz
        CForeignTable& airPackets = data.m_foreign[kAirPacketTable];
        // Parcels by air read this table, not the letters: 3 ounces goes up to the 4 ounce row,
        // $1.35 in column 1.
        SetColumn(airPackets, 0, {2, 4});
        SetColumn(airPackets, 1, {1.00f, 1.35f});

        SetPostCard(data.m_postCard[kFirstClassCards], 0, 0.20f);
        // A price with three decimals checks the rounding: 0.179 is shown as "$0.18".
        SetPostCard(data.m_postCard[kFirstClassCards], 3, 0.179f);
        SetPostCard(data.m_postCard[kAirMailCards], 5, 0.45f);
    }
    CRateData data;
};

// One selection and its two expected texts. The weight is pounds plus ounces, so 2 and 8 mean two
// and a half pounds.
struct Case {
    int cls, choice, kind;
    double pounds, ounces;
    const char* applied;
    const char* due;
};

} // namespace

TEST_F(PostageTest, AnswersEverySelection) {
    // A weight takes the first row whose step is not below it. For Express, 5 oz is 0.3125 lb and
    // takes the 0.5 row at $10.75, while 9 oz is 0.5625 lb and takes the 2 lb row at $15.00. For
    // Parcel Post, 4 lb 1 oz is past the last step of 4, so both texts say not available.
    const Case cases[] = {
        // First Class letters by the ounce; the advice stops at 11 ounces, the price does not.
        {ID_FIRSTCLASS, 33000, kItemLetter, 0, 1.5, "2.0 ozs.", "$0.55"},
        {ID_FIRSTCLASS, 33000, kItemLetter, 0, 11, "11.0 ozs.", "$2.62"},
        {ID_FIRSTCLASS, 33000, kItemLetter, 0, 11.5, "Use Priority Mail", "$2.85"},
        {ID_FIRSTCLASS, 33000, kItemLetter, 1, 0, "Use Priority Mail", "Not available..."},
        {ID_FIRSTCLASS, 33003, kItemLetter, 0, 2, "2.0 ozs.", "Not available..."},
        {ID_FIRSTCLASS, 33000, kItemLetter, 0, 0, "1.0 ozs.", "$0.32"},
        // Post cards ignore the weight; their prices are shown even when 0.
        {ID_FIRSTCLASS, 33003, kItemPostCard, 9, 9, "Post Card...", "$0.18"},
        {ID_FIRSTCLASS, 33001, kItemPostCard, 0, 1, "Post Card...", "$0.00"},
        {ID_AIRMAIL, 33005, kItemPostCard, 0, 1, "Post Card...", "$0.45"},
        {ID_GROUND, 33000, kItemPostCard, 0, 1, "Post Card...", "$0.00"},
        // Pound-keyed classes round up to the half pound.
        {ID_EXPRESS, 33000, kItemParcel, 0, 5, "0.5 lbs.", "$10.75"},
        {ID_EXPRESS, 33000, kItemParcel, 0, 9, "2.0 lbs.", "$15.00"},
        {ID_EXPRESS, 33001, kItemParcel, 0, 9, "2.0 lbs.", "Not available..."},
        {ID_PARCELPOST, 33000, kItemParcel, 2, 8, "3.0 lbs.", "$2.19"},
        {ID_PARCELPOST, 33000, kItemParcel, 4, 1, "Not available...", "Not available..."},
        {ID_PRIORITY, 33000, kItemLetter, 0, 0, "2.0 lbs.", "$3.00"},
        // Book Rate's unused first row sends the clerk to Parcel Post; past the end it does not.
        {ID_BOOKRATE, 33000, kItemParcel, 0, 0, "Use Parcel Post", "Not available..."},
        {ID_BOOKRATE, 33000, kItemParcel, 1, 0, "1.0 lbs.", "$1.24"},
        {ID_BOOKRATE, 33000, kItemParcel, 3, 0, "Not available...", "Not available..."},
        // Foreign: a price of 0 by surface means "go by air"; by air it means no service.
        {ID_GROUND, 33003, kItemLetter, 0, 1, "1.0 ozs.", "Use Air Mail..."},
        {ID_AIRMAIL, 33003, kItemLetter, 0, 1.5, "1.5 ozs.", "Not available..."},
        {ID_AIRMAIL, 33003, kItemLetter, 1, 0, "16.0 ozs.", "$7.00"},
        {ID_AIRMAIL, 33000, kItemParcel, 0, 3, "4.0 ozs.", "$1.35"},
        {ID_AIRMAIL, 33003, 4, 0, 1, "Not available...", "Not available..."},
        // Choices: 6 to 8 name no country group; outside 0 to 8 nothing is shown.
        {ID_GROUND, 33008, kItemLetter, 0, 2, "2.0 ozs.", ""},
        {ID_GROUND, 33008, kItemLetter, 0, 9, "Not available...", "Not available..."},
        {ID_FIRSTCLASS, 33009, kItemLetter, 0, 1, "", ""},
        {ID_FIRSTCLASS, 32999, kItemLetter, 0, 1, "1.0 ozs.", ""},
        // Classes without a table.
        {ID_SECONDCLASS, 33000, kItemLetter, 0, 1, "Not available...", "Not available..."},
        {ID_THIRDCLASS, 33000, kItemParcel, 0, 1, "Not available...", "Not available..."},
        {12345, 33000, kItemParcel, 0, 1, "Not available...", "Not available..."},
    };
    for (const Case& c : cases) {
        // The trace names the selection, because a failure would otherwise show only the two texts
        // that differ.
        SCOPED_TRACE(testing::Message()
                     << "class " << c.cls << " choice " << c.choice << " kind " << c.kind
                     << " weight " << c.pounds << " lb " << c.ounces << " oz");
        EXPECT_EQ(AppliedText(data, c.cls, c.choice, c.kind, c.pounds, c.ounces), c.applied);
        EXPECT_EQ(PostageDueText(data, c.cls, c.choice, c.kind, c.pounds, c.ounces), c.due);
    }
}

TEST(PostageWithoutData, FallsBackToTheFixedTexts) {
    CRateData empty;
    // With no data, a weight of 0 and a weight of 1 ounce must differ for Book Rate: 0 gives the
    // Parcel Post advice and 1 ounce counts as past the end. Ground at weight 0 still answers with
    // the air mail advice in the postage text.
    const Case cases[] = {
        {ID_FIRSTCLASS, 33000, kItemPostCard, 0, 0, "Post Card...", "$0.00"},
        {ID_FIRSTCLASS, 33000, kItemLetter, 0, 1, "Not available...", "Not available..."},
        {ID_GROUND, 33000, kItemLetter, 0, 0, "Not available...", "Use Air Mail..."},
        {ID_AIRMAIL, 33000, kItemLetter, 0, 0, "Not available...", "Not available..."},
        {ID_BOOKRATE, 33000, kItemParcel, 0, 0, "Use Parcel Post", "Not available..."},
        {ID_BOOKRATE, 33000, kItemParcel, 0, 1, "Not available...", "Not available..."},
        {ID_EXPRESS, 33000, kItemParcel, 0, 0, "Not available...", "Not available..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "class " << c.cls << " kind " << c.kind << " oz " << c.ounces);
        EXPECT_EQ(AppliedText(empty, c.cls, c.choice, c.kind, c.pounds, c.ounces), c.applied);
        EXPECT_EQ(PostageDueText(empty, c.cls, c.choice, c.kind, c.pounds, c.ounces), c.due);
    }
}

TEST_F(PostageTest, DomesticCompareFillsFiveCellsInOrder) {
    // A weight of 0 picks the first row of each table, hence $10.75, $3.00 and $2.12. The
    // post-card kind changes only the First Class cell, which shows the card's $0.20 and not the
    // letter's $0.32.
    std::vector<CCompareCell> cells = DomesticCompareCells(data, kItemPostCard, 0, 0);
    // The size must be asserted first, because the lines below index the vector without a check.
    ASSERT_EQ(cells.size(), 5u);
    const int ids[] = {113, 114, 115, 118, 120};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cells[i].m_controlId, ids[i]);
    EXPECT_EQ(cells[0].m_text, "$10.75");
    EXPECT_EQ(cells[1].m_text, "$0.20"); // the First Class post card
    EXPECT_EQ(cells[2].m_text, "$3.00");
    EXPECT_EQ(cells[3].m_text, "$2.12");
    EXPECT_EQ(cells[4].m_text, "Not available...");
}

TEST_F(PostageTest, ForeignCompareFillsAirThenGround) {
    std::vector<CCompareCell> cells = ForeignCompareCells(data, kItemLetter, 0, 1);
    ASSERT_EQ(cells.size(), 12u);
    // The ids do not rise with the choice: the fourth cell of each half, choice 33003, goes to
    // control 129 by air and 123 by ground. Reordering the cells would put prices under the wrong
    // country group.
    const int ids[] = {130, 131, 132, 129, 133, 134, 120, 122, 124, 123, 121, 125};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(cells[i].m_controlId, ids[i]);
        EXPECT_EQ(cells[i].m_clsTyp, i < 6 ? ID_AIRMAIL : ID_GROUND);
        // Each half runs through choices 33000 to 33005, so cell 9 is choice 33003 again, this
        // time by ground.
        EXPECT_EQ(cells[i].m_choice, 33000 + i % 6);
    }
    EXPECT_EQ(cells[3].m_text, "$1.00");           // Europe by air
    EXPECT_EQ(cells[9].m_text, "Use Air Mail..."); // Europe by surface
}
