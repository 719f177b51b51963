/*
 * Flags the areas whose readings or corrected rebound lie outside what a curve covers.
 * Flagged_Areas puts each area of a component through Outside_Curve when it has a curve and
 * through Readings_Outside when it has none. Outside applies the curve test to a single record
 * element. Both tests pass over an area whose average rebound is 0.
 */
#include "evaluation/Curve_range.h"

#include "curves/Strength_curve2.h"
#include "model/R_component.h"
#include "model/Test_component.h"
#include "util/Gbk_codec.h"

#include <algorithm>

namespace Curve_Range {
namespace {

constexpr int Lowest_Reading = 10;
constexpr int Highest_Reading = 99;

// Shared by the record element and the component's area: both carry the same fields.
template <class Area> bool Outside_Curve(const Area& a, const S_Table& conversion) {
    if (a.Rebound_Avg == 0.0f)
        return false; // never evaluated
    // A single reading of 9 or 100 flags the area, even when its average lies well within the
    // table.
    for (uint8_t r : a.Rebounds) {
        if (r < Lowest_Reading || r > Highest_Reading)
            return true;
    }
    // The engine's corrected rebound, summed the same way.
    const float rebound = float(double(a.Rebound_Avg) + double(a.Angle_Corr) + double(a.Side_Corr));
    // A NaN compares false both ways: flag it too.
    return !(rebound >= conversion.Row_Min && rebound <= conversion.Row_Max);
}

template <class Area> bool Readings_Outside(const Area& a) {
    if (a.Rebound_Avg == 0.0f)
        return false;
    return std::any_of(std::begin(a.Rebounds), std::end(a.Rebounds),
                       [](uint8_t r) { return r < Lowest_Reading || r > Highest_Reading; });
}

} // namespace

const std::string& Warning_Text() {
    static const std::string text = Gbk("有测区回弹值超出测强曲线范围");
    return text;
}

bool Outside(const _TESTAREA& area, const S_Table& conversion) {
    return Outside_Curve(area, conversion);
}

std::vector<unsigned> Flagged_Areas(const R_Component& component, const Strength_Curve2* curve) {
    std::vector<unsigned> numbers;
    // The stored count is held to Max_Areas, so no area beyond that is asked for.
    const unsigned n = std::min(component.Get_Areas_Number(), R_Component::Max_Areas);
    for (unsigned i = 0; i < n; ++i) {
        const R_Area& a = component.Area(i);
        if (curve ? Outside_Curve(a, curve->Strength_Table) : Readings_Outside(a))
            numbers.push_back(i + 1);
    }
    return numbers;
}

std::string Numbers_Text(const std::vector<unsigned>& numbers) {
    std::string text;
    // An empty list gives an empty text.
    for (unsigned n : numbers) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(n);
    }
    return text;
}

} // namespace Curve_Range
