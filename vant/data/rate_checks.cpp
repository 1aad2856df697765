#include "rate_checks.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Far above any real price or weight step; a value past it is damage, not a rate.
constexpr double kPriceCeiling = 10000.0;
constexpr double kStepCeiling = 100000.0;

bool SaneValue(double value, double ceiling) {
    return std::isfinite(value) && value >= 0 && value < ceiling;
}

// The little-endian bits of the value at p.
std::uint32_t BitsAt(const BYTE8* p) {
    std::uint32_t bits;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, p, sizeof bits);
    } else {
        bits = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    }
    return bits;
}

// Whether every single-precision value of a byte image lies in [0, ceiling). For values
// of sign 0 the order of the bit patterns is the order of the values, and infinities and
// NaNs lie above every finite value, so one compare of the bits per value does (minus
// zero passes too). Each pass runs over the whole image without a branch, so it vectorizes.
bool AllSane(const BYTE8* image, int values, float ceiling) {
    std::uint32_t limit;
    std::memcpy(&limit, &ceiling, sizeof limit);
    // First one compare per value: only minus zero and the values that are no price or step
    // lie at or above the limit's bits; the second pass tells minus zero apart.
    std::uint32_t above = 0;
    for (int i = 0; i < values; ++i)
        above |= static_cast<std::uint32_t>(BitsAt(image + 4 * i) >= limit);
    if (above == 0) return true;
    std::uint32_t insane = 0;
    for (int i = 0; i < values; ++i) {
        const std::uint32_t bits = BitsAt(image + 4 * i);
        insane |= static_cast<std::uint32_t>((bits & 0x7FFFFFFFu) != 0) &
                  static_cast<std::uint32_t>(bits >= limit);
    }
    return insane == 0;
}

// The first value of a table that is no price or no weight step, named in `problem`.
template <class Table>
bool CheckTable(const Table& table, const char* kind, int index, std::string& problem) {
    const int stepValues = Table::kRows;
    if (AllSane(table.Bytes(), stepValues, float(kStepCeiling)) &&
        AllSane(table.Bytes() + 4 * stepValues, Table::kBytes / 4 - stepValues,
                float(kPriceCeiling)))
        return true;
    for (int column = 0; column < Table::kColumns; ++column)
        for (int row = 0; row < Table::kRows; ++row) {
            const double value = table.Value(column, row);
            if (SaneValue(value, column == 0 ? kStepCeiling : kPriceCeiling)) continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "%s rate table %d holds an impossible %s (%g) in row %d", kind, index + 1,
                          column == 0 ? "weight step" : "price", value, row + 1);
            problem = text;
            return false;
        }
    return true;
}

} // namespace

bool CheckRateTables(const CRateData& data, std::string& problem) {
    for (int row = 0; row < CRateData::kPostCardRows; ++row) {
        if (AllSane(data.m_postCard[row].Bytes(), 9, float(kPriceCeiling))) continue;
        for (int k = 0; k < 9; ++k) {
            const double price = data.m_postCard[row].Price(k);
            if (SaneValue(price, kPriceCeiling)) continue;
            char text[128];
            std::snprintf(text, sizeof text, "post-card row %d holds an impossible price (%g)",
                          row + 1, price);
            problem = text;
            return false;
        }
    }
    for (int t = 0; t < CRateData::kDomesticTables; ++t)
        if (!CheckTable(data.m_domestic[t], "domestic", t, problem)) return false;
    for (int t = 0; t < CRateData::kForeignTables; ++t)
        if (!CheckTable(data.m_foreign[t], "foreign", t, problem)) return false;
    return true;
}
