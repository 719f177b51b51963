#pragma once

// Tolerance of the evaluation's comparisons, held as a 32-bit float.
constexpr float S_Tolerance = 0.000005f;

namespace S_math {

// v + 0.000005 for v >= 0, v - 0.000005 below: shown values round as the inspector expects.
double Nudge(float value);

} // namespace S_math
