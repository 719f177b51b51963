#pragma once

#include <string>
#include <vector>

class R_Component;
class S_Table;
class Strength_Curve2;
struct _TESTAREA;

// Areas whose figures the curve cannot vouch for: a reading outside 10..99, or a corrected
// rebound (average + angle + face corrections) outside the conversion table's rows, where the
// lookup silently takes the first or last row. Only areas that hold a result (an average rebound
// other than 0) are looked at.
namespace Curve_Range {

// "有测区回弹值超出测强曲线范围" (GBK).
const std::string& Warning_Text();

bool Outside(const _TESTAREA& area, const S_Table& conversion);

// Area numbers (from 1) of the flagged areas of a component, in area order. Without a curve only
// the readings are looked at.
std::vector<unsigned> Flagged_Areas(const R_Component& component, const Strength_Curve2* curve);

// "1, 4, 7": the numbers as the tool tip lists them.
std::string Numbers_Text(const std::vector<unsigned>& numbers);

} // namespace Curve_Range
