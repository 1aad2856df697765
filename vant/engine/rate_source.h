// Which table of the rate data prices a mail class and item kind, and how its rows are keyed.
#pragma once

#include "../data/rate_data.h"
#include "mail_commands.h"

struct CRateSource {
    enum Kind {
        kNone,     // the class has no table at all
        kPostCard, // a post-card row; the weight plays no part
        kDomestic,
        kForeign,
        kNoRow, // a foreign class with an item kind that has no table
    };
    Kind m_kind = kNone;
    int m_index = 0;         // post-card row, domestic or foreign table
    bool m_ounceKey = false; // rows keyed by total ounces rather than pounds
};

// Inline: a quote asks once, and a call returning the record costs more than the choice.
inline CRateSource SelectRateSource(int clsTyp, int itemKind) {
    using K = CRateSource;
    switch (clsTyp) {
    case ID_EXPRESS:
        return {K::kDomestic, kExpressTable, false};
    case ID_FIRSTCLASS:
        if (itemKind == kItemPostCard) return {K::kPostCard, kFirstClassCards, false};
        return {K::kDomestic, kFirstClassTable, true};
    case ID_PRIORITY:
        return {K::kDomestic, kPriorityTable, false};
    case ID_BOOKRATE:
        return {K::kDomestic, kBookRateTable, false};
    case ID_PARCELPOST:
        return {K::kDomestic, kParcelPostTable, false};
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
    default:
        return {};
    }
}

// The row of the source's table that covers the weight, or -1 (also for post cards and
// sources without a table).
int FindRateRow(const CRateData& data, const CRateSource& source, double pounds, double ounces);

// The same for a source keyed by ounces, from the weight's total as TotalOunces gives it.
int FindRateRowByOunces(const CRateData& data, const CRateSource& source, double totalOunces);

// The step of a row found by FindRateRow.
double RateStep(const CRateData& data, const CRateSource& source, int row);
