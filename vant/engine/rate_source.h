// Which table of the rate data prices a mail class and item kind, and how its rows are keyed.
#pragma once

#include "../data/rate_data.h"

struct CRateSource {
    enum Kind {
        kNone, // the class has no table at all
        kPostCard, // a post-card row; the weight plays no part
        kDomestic,
        kForeign,
        kNoRow, // a foreign class with an item kind that has no table
    };
    Kind m_kind = kNone;
    int m_index = 0; // post-card row, domestic or foreign table
    bool m_ounceKey = false; // rows keyed by total ounces rather than pounds
};

CRateSource SelectRateSource(int clsTyp, int itemKind);

// The row of the source's table that covers the weight, or -1 (also for post cards and
// sources without a table).
int FindRateRow(const CRateData& data, const CRateSource& source, double pounds, double ounces);

// The step of a row found by FindRateRow.
double RateStep(const CRateData& data, const CRateSource& source, int row);
