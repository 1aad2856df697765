#include "fixed_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

// x * 10^decimals rounded to an integer as printf rounds; false when it does not fit.
bool ScaledInteger(double x, int decimals, std::uint64_t& scaled) {
    if (x == 0) return scaled = 0, true;
    // |x| = m * 2^shift with m an integer below 2^53, straight from the bits.
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int shift = -1074; // subnormal
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        shift = biased - 1075;
    }
    if (shift > 40 - 53) return false;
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
    if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
    scaled = quotient;
    return true;
}

// "00" to "99": two digits per division halves the chain of divisions a number waits for.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of value written backwards, the last just before end; at least `minimum` of them
// (leading zeros). Returns where the first one is.
template <class Unsigned> char* WriteBackwards(char* end, Unsigned value, int minimum) {
    char* p = end;
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * pair, 2);
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * static_cast<unsigned>(value), 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    while (end - p < minimum)
        *--p = '0';
    return p;
}

// The digits of x * 10^decimals (as ScaledInteger gives it) with the point before the last
// `decimals` of them, written backwards so that the last lands just before end. Returns
// where the text starts.
template <class Unsigned> char* WriteDigits(char* end, Unsigned value, int decimals) {
    if (decimals == 0) return WriteBackwards(end, value, 1);
    const Unsigned unit = static_cast<Unsigned>(kPowersOfTen[decimals]);
    char* p = WriteBackwards(end, static_cast<Unsigned>(value % unit), decimals);
    *--p = '.';
    return WriteBackwards(p, static_cast<Unsigned>(value / unit), 1);
}

// x as "%.Nf" after prefix and before suffix, set as out's whole text; false when the C
// library must do it.
bool SetFixed(std::string& out, std::string_view prefix, double x, int decimals,
              std::string_view suffix) {
    std::uint64_t scaled;
    if (decimals < 0 || decimals > 3 || !std::isfinite(x) || !ScaledInteger(x, decimals, scaled))
        return false;
    // Prices and steps are short: the whole text is put together backwards in a buffer of
    // its own and set in one assignment, with no clearing of characters about to be written.
    // 24 is room for the most digits, the point and a sign.
    constexpr std::size_t kRoom = 64;
    if (prefix.size() + suffix.size() > kRoom - 24) return false;
    char text[kRoom];
    char* end = text + kRoom - suffix.size();
    std::copy(suffix.begin(), suffix.end(), end);
    // Prices and steps fit 32 bits, whose division is the cheaper one.
    char* p = scaled <= UINT32_MAX ? WriteDigits(end, static_cast<std::uint32_t>(scaled), decimals)
                                   : WriteDigits(end, scaled, decimals);
    if (std::signbit(x)) *--p = '-';
    p -= prefix.size();
    std::copy(prefix.begin(), prefix.end(), p);
    out.assign(p, static_cast<std::size_t>(text + kRoom - p));
    return true;
}

std::string LibraryFixed(double x, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

} // namespace

void AppendFixed(std::string& out, double x, int decimals) {
    std::string text;
    AssignFixed(text, {}, x, decimals, {});
    out += text;
}

void AssignFixed(std::string& out, std::string_view prefix, double x, int decimals,
                 std::string_view suffix) {
    if (SetFixed(out, prefix, x, decimals, suffix)) return;
    out.assign(prefix);
    out += LibraryFixed(x, decimals);
    out += suffix;
}
