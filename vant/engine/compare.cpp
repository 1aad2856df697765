/*
 * Prices one weight for the cells of a Compare Rates dialog. Two constant tables, one for domestic
 * and one for foreign mail, fix the control, label, class and choice of their cells. A shared
 * helper walks the table it is given in order, gets each text from PostageDueText and returns the
 * cells by value, so no state is kept between calls.
 */
#include "compare.h"

#include "mail_commands.h"
#include "postage.h"

namespace {

struct CCellSpec {
    int m_controlId;
    const char* m_label;
    int m_clsTyp;
    int m_choice;
};

// These cells share choice 33000, which PostageDueText turns into price column 0.
constexpr CCellSpec kDomesticCells[] = {
    {113, "Express:", ID_EXPRESS, 33000},    {114, "First Class:", ID_FIRSTCLASS, 33000},
    {115, "Priority:", ID_PRIORITY, 33000},  {118, "Parcel Post:", ID_PARCELPOST, 33000},
    {120, "Book Rate:", ID_BOOKRATE, 33000},
};

// The choice picks the country group's column: 33003 - 33000 = 3 for Europe. Control ids don't
// follow row order, so they can't be worked out from a position.
constexpr CCellSpec kForeignCells[] = {
    {130, "Canada:", ID_AIRMAIL, 33000},
    {131, "Mexico", ID_AIRMAIL, 33001},
    {132, "Western Hemisphere", ID_AIRMAIL, 33002},
    {129, "Europe", ID_AIRMAIL, 33003},
    {133, "Asia", ID_AIRMAIL, 33004},
    {134, "Pacific Rim", ID_AIRMAIL, 33005},
    {120, "Canada:", ID_GROUND, 33000},
    {122, "Mexico", ID_GROUND, 33001},
    {124, "Western Hemisphere", ID_GROUND, 33002},
    {123, "Europe", ID_GROUND, 33003},
    {121, "Asia", ID_GROUND, 33004},
    {125, "Pacific Rim", ID_GROUND, 33005},
};

template <std::size_t N>
std::vector<CCompareCell> FillCells(const CCellSpec (&specs)[N], const CRateData& data,
                                    int itemKind, double pounds, double ounces) {
    std::vector<CCompareCell> cells;
    cells.reserve(N);
    for (const CCellSpec& spec : specs)
        cells.push_back(
            {spec.m_controlId, spec.m_label, spec.m_clsTyp, spec.m_choice,
             PostageDueText(data, spec.m_clsTyp, spec.m_choice, itemKind, pounds, ounces)});
    return cells;
}

} // namespace

std::vector<CCompareCell> DomesticCompareCells(const CRateData& data, int itemKind, double pounds,
                                               double ounces) {
    return FillCells(kDomesticCells, data, itemKind, pounds, ounces);
}

std::vector<CCompareCell> ForeignCompareCells(const CRateData& data, int itemKind, double pounds,
                                              double ounces) {
    return FillCells(kForeignCells, data, itemKind, pounds, ounces);
}
