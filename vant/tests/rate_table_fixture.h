// Builds rate tables in memory for engine tests.
#pragma once

#include "data/rate_data.h"

#include <cstring>
#include <initializer_list>

inline void PutFloatLE(BYTE8* p, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE8>(bits >> (8 * i));
}

// Fills column `column` of a table from row 0 down.
template <class Table>
void SetColumn(Table& table, int column, std::initializer_list<float> values) {
    int row = 0;
    for (float v : values)
        PutFloatLE(table.Bytes() + 4 * (column * Table::kRows + row++), v);
}

inline void SetPostCard(CPostCardRates& row, int k, float price) {
    PutFloatLE(row.Bytes() + 4 * k, price);
}
