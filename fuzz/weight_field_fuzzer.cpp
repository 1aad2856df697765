// The weight fields as a clerk types them: the number rule reads any text, and the
// weight it gives is normalised and shown without trouble.
#include "engine/weight.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    // Two fields, pounds and ounces, split at the first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t zero = text.find('\0');
    std::string poundsText = text.substr(0, zero);
    std::string ouncesText = zero == std::string::npos ? std::string() : text.substr(zero + 1);
    double pounds = ParseWeightField(poundsText.c_str());
    double ounces = ParseWeightField(ouncesText.c_str());
    if (std::isnan(pounds) || std::isnan(ounces)) std::abort();
    if (!std::isfinite(pounds) || !std::isfinite(ounces)) return 0;
    NormalizeWeight(pounds, ounces);
    WeightCaption(pounds, ounces);
    TotalOunces(pounds, ounces);
    return 0;
}
