// Weights as typed (pounds and ounces), their normal form, and the row they fall in.
#pragma once

#include "../data/rate_data.h"

#include <string>

inline constexpr int kOuncesPerPound = 16;
// Only the first 48 characters of a weight field are read.
inline constexpr int kWeightFieldChars = 48;

// The value of a weight field by the C atof rule, from its first 48 characters:
// leading white space, a sign, digits, a decimal point, an exponent; 0 without a number.
double ParseWeightField(const char* text);

// Moves whole pounds out of the ounces (more than 16 ounces, or exactly 16).
void NormalizeWeight(double& pounds, double& ounces);

// The whole part of x after rounding it to two decimals as "%.2f" does.
double WholePounds(double x);

// The weight in ounces, with a fraction of a pound that rounds up dropped.
double TotalOunces(double pounds, double ounces);

// The first row whose step covers the weight rounded up to the half pound, or -1. The column
// is laid out as the rate tables are: steps ascending from row 0, then unused rows of 0.
int FindWeightStep(const CStepColumn& steps, int rows, double pounds, double ounces);

// The compare dialogs' weight line: "2 lbs", "5 ozs" or "2 lbs 5  ozs".
std::string WeightCaption(double pounds, double ounces);
