/*
 * Rounding helpers for the evaluation: a nudge away from zero and a half-up rounding.
 */
#include "evaluation/S_math.h"

#include <cmath>

namespace S_math {

double Nudge(float value) {
    return value >= 0.0f ? double(value) + double(S_Tolerance) : double(value) - double(S_Tolerance);
}

long long Half_Up(double value) {
    return static_cast<long long>(std::trunc(value + 0.5));
}

} // namespace S_math
