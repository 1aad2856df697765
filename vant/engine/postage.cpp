#include "postage.h"

#include "fixed_format.h"
#include "mail_commands.h"
#include "rate_source.h"
#include "weight.h"

namespace {

// "$%.2f"
void SetPrice(std::string& text, double price) {
    AssignFixed(text, "$", price, 2, "");
}

// "%.1f ozs." or "%.1f lbs."
void SetStep(std::string& text, double step, bool ounces) {
    AssignFixed(text, "", step, 1, ounces ? " ozs." : " lbs.");
}

} // namespace

CQuoteTexts QuoteTexts(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                       double ounces) {
    CQuoteTexts out;
    const int k = choice - ID_CHOICE_FIRST;
    // Choices below the first select no column, yet the Applied text is still given for them.
    if (k > 8) return out;
    const bool priced = k >= 0;
    const CRateSource source = SelectRateSource(clsTyp, itemKind);
    if (source.m_kind == CRateSource::kNone) {
        out.applied = kNotAvailableText;
        if (priced) out.postageDue = kNotAvailableText;
        return out;
    }
    if (source.m_kind == CRateSource::kPostCard) {
        out.applied = kPostCardText;
        // Post-card prices are shown as they stand, 0 included.
        if (priced) SetPrice(out.postageDue, data.m_postCard[source.m_index].Price(k));
        return out;
    }

    // One row search serves both texts, and the ounces are counted once for both.
    const double totalOunces = source.m_ounceKey ? TotalOunces(pounds, ounces) : 0;
    const int row = source.m_ounceKey ? FindRateRowByOunces(data, source, totalOunces)
                                      : FindRateRow(data, source, pounds, ounces);
    const double step = row == -1 ? 0 : RateStep(data, source, row);
    // First Class is keyed by ounces (its post cards returned above).
    if (clsTyp == ID_FIRSTCLASS && totalOunces > kFirstClassLimitOunces)
        out.applied = kUsePriorityText;
    else if (row != -1 && clsTyp == ID_BOOKRATE && step == 0)
        out.applied = kUseParcelPostText;
    else if (row == -1 || step == 0)
        out.applied = kNotAvailableText;
    else
        SetStep(out.applied, step, source.m_ounceKey);

    if (!priced) return out;
    if (row == -1) {
        out.postageDue = kNotAvailableText;
    } else if (source.m_kind == CRateSource::kDomestic) {
        const double price = data.m_domestic[source.m_index].Price(row, k);
        if (price == 0)
            out.postageDue = kNotAvailableText;
        else
            SetPrice(out.postageDue, price);
    } else if (k <= 5) { // foreign tables have columns for the six country groups only
        const double price = data.m_foreign[source.m_index].Price(row, k);
        if (price != 0)
            SetPrice(out.postageDue, price);
        else
            out.postageDue = clsTyp == ID_GROUND ? kUseAirMailText : kNotAvailableText;
    }
    return out;
}

std::string PostageDueText(const CRateData& data, int clsTyp, int choice, int itemKind,
                           double pounds, double ounces) {
    return QuoteTexts(data, clsTyp, choice, itemKind, pounds, ounces).postageDue;
}

std::string AppliedText(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                        double ounces) {
    return QuoteTexts(data, clsTyp, choice, itemKind, pounds, ounces).applied;
}
