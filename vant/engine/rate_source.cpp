#include "rate_source.h"

#include "mail_commands.h"
#include "weight.h"

int FindRateRow(const CRateData& data, const CRateSource& source, double pounds, double ounces) {
    CStepColumn steps = source.m_kind == CRateSource::kDomestic
                            ? data.m_domestic[source.m_index].Steps()
                        : source.m_kind == CRateSource::kForeign ? data.m_foreign[source.m_index].Steps()
                                                                 : CStepColumn(nullptr, 0);
    if (steps.Rows() == 0) return -1;
    if (source.m_ounceKey) return FindWeightStep(steps, steps.Rows(), TotalOunces(pounds, ounces), 0);
    return FindWeightStep(steps, steps.Rows(), pounds, ounces);
}

double RateStep(const CRateData& data, const CRateSource& source, int row) {
    if (source.m_kind == CRateSource::kDomestic) return data.m_domestic[source.m_index].Step(row);
    if (source.m_kind == CRateSource::kForeign) return data.m_foreign[source.m_index].Step(row);
    return 0;
}
