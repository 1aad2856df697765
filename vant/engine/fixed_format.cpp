/*
 * Formats a double with integer arithmetic instead of a printf call. ScaledInteger turns the value
 * into a rounded whole number of its last decimal place, and AppendFixed writes that number's
 * digits with the point put in. Whatever the integer path cannot take goes to snprintf.
 */
#include "fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

// x * 10^decimals rounded to an integer as printf rounds; false when it does not fit.
bool ScaledInteger(double x, int decimals, std::uint64_t& scaled) {
    int exponent;
    double mantissa = std::frexp(std::fabs(x), &exponent); // |x| = mantissa * 2^exponent
    if (x == 0) return scaled = 0, true;
    if (exponent > 40) return false;
    // |x| = m * 2^shift with m a 53-bit integer.
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int shift = exponent - 53;
    std::uint64_t product = m * kPowersOfTen[decimals]; // < 2^53 * 2^10: no overflow
    if (shift >= 0) {
        if (shift > 10 || product > (UINT64_MAX >> shift)) return false;
        return scaled = product << shift, true;
    }
    int down = -shift;
    if (down >= 64) return scaled = 0, true; // far below half a unit
    std::uint64_t quotient = product >> down;
    std::uint64_t remainder = product & ((std::uint64_t(1) << down) - 1);
    std::uint64_t half = std::uint64_t(1) << (down - 1);
    // Ties go to the even neighbour: 0.125 with 2 decimals is 12.5 units, quotient 12 with
    // remainder equal to half, so it stays 12 and prints as 0.12.
    if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
    scaled = quotient;
    return true;
}

} // namespace

void AppendFixed(std::string& out, double x, int decimals) {
    std::uint64_t scaled;
    // The range test on decimals comes before ScaledInteger, which uses it as an index into
    // kPowersOfTen.
    if (decimals < 0 || decimals > 3 || !std::isfinite(x) || !ScaledInteger(x, decimals, scaled)) {
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, x);
        out += text;
        return;
    }
    char digits[32];
    int n = 0;
    // Digits come out last first; running until n exceeds decimals supplies the leading zeros, so
    // 5 with 2 decimals gives 0.05.
    do {
        digits[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled || n <= decimals);
    // The sign is taken from x, not the rounded digits, so -0.001 gives -0.00 as printf does.
    if (std::signbit(x)) out += '-';
    for (int i = n - 1; i >= 0; --i) {
        out += digits[i];
        if (i == decimals && decimals > 0) out += '.';
    }
}
