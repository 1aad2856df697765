/*
 * Maps a mail class and item kind to a rate table, then finds the row of that table for a weight.
 * SelectRateSource comes first; its result tells FindRateRow and RateStep which table to open and
 * whether rows go by pounds or total ounces. A row from FindRateRow must be checked for -1 before
 * it is passed to RateStep.
 */
#include "rate_source.h"

#include "mail_commands.h"
#include "weight.h"

CRateSource SelectRateSource(int clsTyp, int itemKind) {
    using K = CRateSource;
    switch (clsTyp) {
    case ID_EXPRESS: return {K::kDomestic, kExpressTable, false};
    // Any kind but a post card uses the table here, whereas the foreign classes answer kNoRow for
    // a kind they don't know.
    case ID_FIRSTCLASS:
        if (itemKind == kItemPostCard) return {K::kPostCard, kFirstClassCards, false};
        return {K::kDomestic, kFirstClassTable, true};
    case ID_PRIORITY: return {K::kDomestic, kPriorityTable, false};
    case ID_BOOKRATE: return {K::kDomestic, kBookRateTable, false};
    case ID_PARCELPOST: return {K::kDomestic, kParcelPostTable, false};
    case ID_AIRMAIL:
        if (itemKind == kItemPostCard) return {K::kPostCard, kAirMailCards, true};
        if (itemKind == kItemLetter) return {K::kForeign, kAirLetterTable, true};
        if (itemKind == kItemParcel) return {K::kForeign, kAirPacketTable, true};
        return {K::kNoRow, 0, true};
    case ID_GROUND:
        if (itemKind == kItemPostCard) return {K::kPostCard, kGroundCards, true};
        if (itemKind == kItemLetter) return {K::kForeign, kGroundLetterTable, true};
        if (itemKind == kItemParcel) return {K::kForeign, kGroundPacketTable, true};
        return {K::kNoRow, 0, true};
    // The default members make this kNone, which callers tell apart from kNoRow.
    default: return {};
    }
}

int FindRateRow(const CRateData& data, const CRateSource& source, double pounds, double ounces) {
    CStepColumn steps = source.m_kind == CRateSource::kDomestic
                            ? data.m_domestic[source.m_index].Steps()
                        : source.m_kind == CRateSource::kForeign ? data.m_foreign[source.m_index].Steps()
                                                                 : CStepColumn(nullptr, 0);
    // Post cards, kNone and kNoRow arrive with the empty column, whose null pointer must not be
    // read.
    if (steps.Rows() == 0) return -1;
    // Total ounces go in the pounds argument with 0 ounces beside them, so FindWeightStep compares
    // them as they are and skips its half-pound rounding.
    if (source.m_ounceKey) return FindWeightStep(steps, steps.Rows(), TotalOunces(pounds, ounces), 0);
    return FindWeightStep(steps, steps.Rows(), pounds, ounces);
}

double RateStep(const CRateData& data, const CRateSource& source, int row) {
    if (source.m_kind == CRateSource::kDomestic) return data.m_domestic[source.m_index].Step(row);
    if (source.m_kind == CRateSource::kForeign) return data.m_foreign[source.m_index].Step(row);
    return 0;
}
