// Whether the rate tables hold rates: every price and weight step a finite number, not
// negative and below a ceiling far above any real one.
#pragma once

#include "rate_data.h"

#include <string>

// True when every value is sane; otherwise false, with the first faulty value named in
// `problem` ("domestic rate table 3 holds an impossible price (-1.5) in row 3").
bool CheckRateTables(const CRateData& data, std::string& problem);
