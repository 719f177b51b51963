#include "evaluation/S_math.h"

namespace S_math {

double Nudge(float value) {
    return value >= 0.0f ? double(value) + 0.000005 : double(value) - 0.000005;
}

} // namespace S_math
