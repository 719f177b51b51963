#include "curves/Strength_curve2.h"

#include <istream>
#include <ostream>

// The *.CUR layout lives here and nowhere else.

bool Strength_Curve2::Write(std::ostream&) const { return false; }

bool Strength_Curve2::Read(std::istream&) { return false; }
