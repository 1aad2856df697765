// The cells of the two Compare Rates dialogs: which service each control shows.
#pragma once

#include "../data/rate_data.h"

#include <string>
#include <vector>

struct CCompareCell {
    int m_controlId;     // the dialog control the text goes into
    const char* m_label; // the label beside it ("Express:", "Canada:" ...)
    int m_clsTyp;
    int m_choice;
    std::string m_text;
};

// Control that shows the weight line in both dialogs.
inline constexpr int IDC_COMPARE_WEIGHT = 119;

// Domestic cells in fill order: Express, First Class, Priority, Parcel Post, Book Rate.
std::vector<CCompareCell> DomesticCompareCells(const CRateData& data, int itemKind, double pounds,
                                               double ounces);

// Foreign cells in fill order: the Air Mail column from Canada to Pacific Rim, then Ground.
std::vector<CCompareCell> ForeignCompareCells(const CRateData& data, int itemKind, double pounds,
                                              double ounces);
