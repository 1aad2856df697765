#include "fixed_format.h"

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

// The digits of x * 10^decimals (as ScaledInteger gives it) with the point before the last
// `decimals` of them, written backwards so that the last lands just before end.
template <class Unsigned> void WriteDigits(char* end, Unsigned value, int decimals) {
    int written = 0;
    do {
        if (written == decimals && decimals > 0) *--end = '.';
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
        ++written;
    } while (value || written <= decimals);
}

// How many characters the digits and the point of a scaled value take.
int DigitsLength(std::uint64_t scaled, int decimals) {
    int digits = 1;
    for (std::uint64_t limit = 10; digits < 20 && scaled >= limit; limit *= 10)
        ++digits;
    if (digits <= decimals) digits = decimals + 1; // "0.05"
    return digits + (decimals > 0 ? 1 : 0);
}

// x as "%.Nf" after prefix and before suffix, written straight into out; false when the
// C library must do it.
bool WriteFixed(std::string& out, std::string_view prefix, double x, int decimals,
                std::string_view suffix) {
    std::uint64_t scaled;
    if (decimals < 0 || decimals > 3 || !std::isfinite(x) || !ScaledInteger(x, decimals, scaled))
        return false;
    const bool minus = std::signbit(x);
    const std::size_t number = static_cast<std::size_t>(DigitsLength(scaled, decimals)) + minus;
    const std::size_t at = out.size();
    out.resize(at + prefix.size() + number + suffix.size());
    // Written a character at a time in place: a block copy of characters just written one by
    // one would have to wait for them to reach memory.
    char* p = out.data() + at;
    for (char c : prefix) *p++ = c;
    if (minus) *p = '-';
    p += number;
    // Prices and steps fit 32 bits, whose division by ten is the cheaper one.
    if (scaled <= UINT32_MAX) WriteDigits(p, static_cast<std::uint32_t>(scaled), decimals);
    else WriteDigits(p, scaled, decimals);
    for (char c : suffix) *p++ = c;
    return true;
}

std::string LibraryFixed(double x, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

} // namespace

void AppendFixed(std::string& out, double x, int decimals) {
    if (!WriteFixed(out, {}, x, decimals, {})) out += LibraryFixed(x, decimals);
}

void AssignFixed(std::string& out, std::string_view prefix, double x, int decimals,
                 std::string_view suffix) {
    out.clear();
    if (WriteFixed(out, prefix, x, decimals, suffix)) return;
    out.assign(prefix);
    out += LibraryFixed(x, decimals);
    out += suffix;
}
