#pragma once

// Tolerance of the evaluation's comparisons, held as a 32-bit float.
constexpr float S_Tolerance = 0.000005f;

namespace S_math {

// v + 0.000005 for v >= 0, v - 0.000005 below: shown values round as the inspector expects.
double Nudge(float value);

// a / b with b kept at least the tolerance away from 0, so the division never fails.
// Inline: the engine divides once per area.
inline double Guarded_Div(float a, float b) {
    if (b > -S_Tolerance && b < S_Tolerance)
        b = b >= 0.0f ? S_Tolerance : -S_Tolerance;
    return double(a) / double(b);
}

// Whole part of v + 0.5; the engine only applies it to values of 0 or more.
long long Half_Up(double value);

} // namespace S_math
