#include "evaluation/Result_text.h"

#include "evaluation/S_math.h"

#include <cmath>
#include <cstdio>

namespace Result_Text {
namespace {

// A stored value that is not a number (a damaged file) was never a result: "-.-", as for
// a figure not computed, never printf's "nan" or "-nan".
std::string Format(const char* format, float value, bool nudged) {
    if (std::isnan(value))
        return "-.-";
    char text[64];
    std::snprintf(text, sizeof text, format, nudged ? S_math::Nudge(value) : double(value));
    return text;
}

} // namespace

std::string Strength(float value, bool nudged) {
    if (std::isnan(value))
        return "-.-";
    if (!(value >= 10.0f))
        return "<10.0";
    if (value > 60.0f)
        return ">60.0";
    return Format("%.1f", value, nudged);
}

std::string Mean(float value, bool nudged) {
    return value == 0.0f ? "-.-" : Format("%.1f", value, nudged);
}

std::string Deviation(float value, bool nudged) {
    return value == 0.0f ? "-.-" : Format("%.2f", value, nudged);
}

std::string One_Decimal(float value, bool nudged) {
    return Format("%.1f", value, nudged);
}

std::string Count(long value) {
    return std::to_string(value);
}

} // namespace Result_Text
