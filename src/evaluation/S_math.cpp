#include "evaluation/S_math.h"

#include <cmath>

namespace S_math {

double Nudge(float value) {
    return value >= 0.0f ? double(value) + double(S_Tolerance) : double(value) - double(S_Tolerance);
}

double Guarded_Div(float a, float b) {
    if (b > -S_Tolerance && b < S_Tolerance)
        b = b >= 0.0f ? S_Tolerance : -S_Tolerance;
    return double(a) / double(b);
}

long long Half_Up(double value) {
    return static_cast<long long>(std::trunc(value + 0.5));
}

} // namespace S_math
