#include "evaluation/Result_text.h"

#include "evaluation/S_math.h"

#include <charconv>
#include <cmath>

namespace Result_Text {
namespace {

// A stored value that is not a number (a damaged file) was never a result: "-.-", as for
// a figure not computed, never printf's "nan" or "-nan".
// Fixed notation with `decimals` places, as printf's "%.1f" in the C locale gives it whatever the
// system's locale, and without printf's cost (a large project formats five per component).
std::string Format(int decimals, float value, bool nudged) {
    if (std::isnan(value))
        return "-.-";
    char text[64];
    const double shown = nudged ? S_math::Nudge(value) : double(value);
    return std::string(
        text, std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, decimals).ptr);
}

} // namespace

std::string Strength(float value, bool nudged) {
    if (std::isnan(value))
        return "-.-";
    if (!(value >= 10.0f))
        return "<10.0";
    if (value > 60.0f)
        return ">60.0";
    return Format(1, value, nudged);
}

std::string Mean(float value, bool nudged) {
    return value == 0.0f ? "-.-" : Format(1, value, nudged);
}

std::string Deviation(float value, bool nudged) {
    return value == 0.0f ? "-.-" : Format(2, value, nudged);
}

std::string One_Decimal(float value, bool nudged) {
    return Format(1, value, nudged);
}

std::string Count(long value) {
    return std::to_string(value);
}

} // namespace Result_Text
