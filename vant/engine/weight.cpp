#include "weight.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

double ParseWeightField(const char* text) {
    if (!text) return 0;
    char field[kWeightFieldChars + 1];
    std::size_t length = strnlen(text, kWeightFieldChars);
    std::memcpy(field, text, length);
    field[length] = '\0';

    // Accept only what atof's grammar takes (no hexadecimal, "inf" or "nan").
    const char* p = field;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p, digits = true;
    }
    if (!digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q)))
                ++q;
            p = q;
        }
    }
    std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

void NormalizeWeight(double& pounds, double& ounces) {
    double carry = 0;
    // Infinity is taken out first, since fmod would turn it into NaN.
    if (std::isinf(ounces) && ounces > 0) {
        carry = ounces;
        ounces = 0;
    } else if (ounces > kOuncesPerPound * 4096.0) {
        // Too many pounds to carry one by one: the same result in one step.
        double rest = std::fmod(ounces, kOuncesPerPound);
        carry = (ounces - rest) / kOuncesPerPound;
        ounces = rest;
    } else {
        while (ounces > kOuncesPerPound) {
            ounces -= kOuncesPerPound;
            carry += 1;
        }
        // The loop stops at exactly one pound of ounces, which must become a carry with 0 ounces
        // left.
        if (ounces == kOuncesPerPound) {
            ounces = 0;
            carry += 1;
        }
    }
    pounds += carry;
}

double WholePounds(double x) {
    double whole = std::trunc(x);
    double fraction = std::fabs(x - whole);
    // Only a fraction near 1 can round up to the next whole number; there the C
    // library's own "%.2f" rounding decides.
    if (!(fraction >= 0.99) || std::isinf(x)) return whole;
    // For 2.996 the text is "3.00", giving 3; for 2.992 it is "2.99", giving 2.
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", x);
    return std::trunc(std::strtod(text, nullptr));
}

double TotalOunces(double pounds, double ounces) {
    double whole = WholePounds(pounds);
    double fraction = pounds - whole;
    double total = whole * kOuncesPerPound + ounces;
    // The fraction is negative when WholePounds rounded up, as with 2.996 counted as 3; adding it
    // would undo the rounding.
    if (fraction > 0) total += kOuncesPerPound * fraction;
    return total;
}

namespace {

// First row of [lo, hi) for which `covers` holds, when it holds for every row after one
// that it holds for; hi when none.
template <class Covers> int FirstRow(int lo, int hi, Covers covers) {
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (covers(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

int FindWeightStep(const CStepColumn& steps, int rows, double pounds, double ounces) {
    NormalizeWeight(pounds, ounces);
    if (ounces >= 8)
        pounds += 1;
    else if (ounces != 0)
        pounds += 0.5;
    if (rows > steps.Rows()) rows = steps.Rows();
    if (rows <= 0) return -1;
    // Steps ascend from row 0 (itself possibly an unused 0) to the first unused row after it;
    // the unused rows after that are all 0. Taking those rows as covering every weight makes
    // the rows that cover it one run at the end, found by halving; an unused row found so
    // covers the weight only when it is at most 0, as reading row by row would find.
    const int row = FirstRow(0, rows, [&](int r) {
        const double step = steps[r];
        return step >= pounds || (r > 0 && step == 0);
    });
    return row < rows && steps[row] >= pounds ? row : -1;
}

std::string WeightCaption(double pounds, double ounces) {
    char text[720];
    if (ounces == 0)
        std::snprintf(text, sizeof text, "%.0f lbs", pounds);
    else if (pounds == 0)
        std::snprintf(text, sizeof text, "%.0f ozs", ounces);
    else
        std::snprintf(text, sizeof text, "%.0f lbs %.0f  ozs", pounds, ounces);
    return text;
}
