// The Postage Due text and the Applied text for a selection and a weight.
#pragma once

#include "../data/rate_data.h"

#include <string>

// "$1.24", "Not available...", "Use Air Mail..." or "" for a class, choice, item kind and
// a normalized weight.
std::string PostageDueText(const CRateData& data, int clsTyp, int choice, int itemKind,
                           double pounds, double ounces);

// The weight step charged ("2.0 lbs.", "3.0 ozs.") or advice: "Post Card...",
// "Use Priority Mail", "Use Parcel Post", "Not available..." or "".
std::string AppliedText(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                        double ounces);

// Both texts of the weight entry bar at once, from one search of the rate table.
struct CQuoteTexts {
    std::string applied;
    std::string postageDue;
};
CQuoteTexts QuoteTexts(const CRateData& data, int clsTyp, int choice, int itemKind, double pounds,
                       double ounces);

inline constexpr const char* kNotAvailableText = "Not available...";
inline constexpr const char* kUseAirMailText = "Use Air Mail...";
inline constexpr const char* kPostCardText = "Post Card...";
inline constexpr const char* kUsePriorityText = "Use Priority Mail";
inline constexpr const char* kUseParcelPostText = "Use Parcel Post";
// Heaviest First Class item, in ounces.
inline constexpr double kFirstClassLimitOunces = 11;
