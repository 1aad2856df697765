/*
 * Turns a selection and a weight into two texts: the postage due and the weight step it is charged
 * at. Both functions get the table from SelectRateSource and then the row from FindRateRow,
 * leaving early with a fixed text when there is nothing to show. The order of the checks decides
 * which text wins when several would apply.
 */
#include "postage.h"

#include "fixed_format.h"
#include "mail_commands.h"
#include "rate_source.h"
#include "weight.h"


namespace {

// "$%.2f"
std::string FormatPrice(double price) {
    std::string text = "$";
    AppendFixed(text, price, 2);
    return text;
}

// "%.1f ozs." or "%.1f lbs."
std::string FormatStep(double step, bool ounces) {
    std::string text;
    AppendFixed(text, step, 1);
    text += ounces ? " ozs." : " lbs.";
    return text;
}

} // namespace

std::string PostageDueText(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                           double ounces) {
    int k = choice - ID_CHOICE_FIRST;
    // Keeps k within the nine post-card prices and the nine price columns of a domestic table, as
    // Price does no range check.
    if (k > 8 || k < 0) return "";
    CRateSource source = SelectRateSource(clsTyp, itemKind);
    if (source.m_kind == CRateSource::kNone) return kNotAvailableText;
    // Post-card prices are shown as they stand, 0 included.
    if (source.m_kind == CRateSource::kPostCard) return FormatPrice(data.m_postCard[source.m_index].Price(k));

    int row = FindRateRow(data, source, pounds, ounces);
    // Also catches kNoRow, so only domestic and foreign sources get past here. Because it precedes
    // the country group test, a weight beyond a foreign table gives "Not available..." even for
    // choices 33006 to 33008.
    if (row == -1) return kNotAvailableText;
    if (source.m_kind == CRateSource::kDomestic) {
        double price = data.m_domestic[source.m_index].Price(row, k);
        return price == 0 ? kNotAvailableText : FormatPrice(price);
    }
    // Foreign tables have columns for the six country groups only.
    if (k > 5) return "";
    double price = data.m_foreign[source.m_index].Price(row, k);
    if (price == 0) return clsTyp == ID_GROUND ? kUseAirMailText : kNotAvailableText;
    return FormatPrice(price);
}

std::string AppliedText(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                        double ounces) {
    // Choices below the first are not refused here; the choice selects no column.
    if (choice - ID_CHOICE_FIRST > 8) return "";
    CRateSource source = SelectRateSource(clsTyp, itemKind);
    if (source.m_kind == CRateSource::kNone) return kNotAvailableText;
    if (source.m_kind == CRateSource::kPostCard) return kPostCardText;
    // Exactly 11 ounces still passes. The test follows the post-card return, so a card's weight is
    // not looked at.
    if (clsTyp == ID_FIRSTCLASS && TotalOunces(pounds, ounces) > kFirstClassLimitOunces)
        return kUsePriorityText;

    int row = FindRateRow(data, source, pounds, ounces);
    if (row != -1 && clsTyp == ID_BOOKRATE && RateStep(data, source, row) == 0) return kUseParcelPostText;
    if (row == -1) return kNotAvailableText;
    // The step is the row's upper limit, not the weight entered: 2.5 ounces against steps 1, 2, 3
    // shows "3.0 ozs."
    double step = RateStep(data, source, row);
    if (step == 0) return kNotAvailableText;
    return FormatStep(step, source.m_ounceKey);
}
