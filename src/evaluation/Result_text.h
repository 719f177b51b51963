#pragma once

#include <string>

// How strengths and statistics become text everywhere they are shown. `nudged` applies the
// display nudge (S_math) just before formatting; the "<10.0", ">60.0" and "-.-" choices always
// look at the stored value itself. A value that is not a number shows as "-.-" by every rule.
namespace Result_Text {

std::string Strength(float value, bool nudged);    // "<10.0", ">60.0" or "%.1f"
std::string Mean(float value, bool nudged);        // "-.-" for exactly 0, else "%.1f"
std::string Deviation(float value, bool nudged);   // "-.-" for exactly 0, else "%.2f"
std::string One_Decimal(float value, bool nudged); // "%.1f"
std::string Count(long value);                     // "%d"

} // namespace Result_Text
