/*
 * Finds the rate table row that covers a weight and reads back that row's step. A source of
 * another kind than domestic or foreign gets an empty step column, which both searches answer with
 * -1.
 */
#include "rate_source.h"

#include "mail_commands.h"
#include "weight.h"

namespace {

CStepColumn StepsOf(const CRateData& data, const CRateSource& source) {
    return source.m_kind == CRateSource::kDomestic  ? data.m_domestic[source.m_index].Steps()
           : source.m_kind == CRateSource::kForeign ? data.m_foreign[source.m_index].Steps()
                                                    : CStepColumn(nullptr, 0);
}

} // namespace

int FindRateRow(const CRateData& data, const CRateSource& source, double pounds, double ounces) {
    if (source.m_ounceKey) return FindRateRowByOunces(data, source, TotalOunces(pounds, ounces));
    CStepColumn steps = StepsOf(data, source);
    if (steps.Rows() == 0) return -1;
    return FindWeightStep(steps, steps.Rows(), pounds, ounces);
}

int FindRateRowByOunces(const CRateData& data, const CRateSource& source, double totalOunces) {
    CStepColumn steps = StepsOf(data, source);
    if (steps.Rows() == 0) return -1;
    // The total goes in the pounds place with 0 ounces, so nothing is carried or rounded to half a
    // pound: 2.5 ounces takes the first step of at least 2.5.
    return FindWeightStep(steps, steps.Rows(), totalOunces, 0);
}

double RateStep(const CRateData& data, const CRateSource& source, int row) {
    if (source.m_kind == CRateSource::kDomestic) return data.m_domestic[source.m_index].Step(row);
    if (source.m_kind == CRateSource::kForeign) return data.m_foreign[source.m_index].Step(row);
    return 0;
}
