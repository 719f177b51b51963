#include "evaluation/Caculate2.h"

#include "curves/Strength_curve2.h"
#include "evaluation/S_math.h"
#include "evaluation/Table_lookup.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double Depth_Coverage = 0.3;
constexpr unsigned Depth_Spread = 4;
constexpr uint8_t Last_Angle_Code = 8;
constexpr uint8_t Last_Side_Code = 2;
constexpr uint8_t Last_Depth_Code = 13;
constexpr float Lower_Limit = 10.0f;
constexpr float Upper_Limit = 60.0f;
constexpr std::size_t Estimate_Areas = 10;
constexpr double Estimate_Factor = 1.645;

// Codes beyond their tables (possible only from an imported record) count as the last code,
// the one whose label the window shows for them.
uint8_t Depth_Code(uint8_t code) {
    return std::min(code, Last_Depth_Code);
}

std::string Curve_Name(const _TESTCOMPONENT& record) {
    std::size_t n = 0;
    while (n < 15 && record.Curve_File[n] != '\0')
        ++n;
    return std::string(record.Curve_File, n);
}

float Average_Rebound(const uint8_t (&rebounds)[16]) {
    uint8_t sorted[16];
    std::memcpy(sorted, rebounds, sizeof sorted);
    std::sort(sorted, sorted + 16);
    int sum = 0;
    for (int i = 3; i < 13; ++i)
        sum += sorted[i];
    float average = float(sum * 0.1);
    return average + S_Tolerance;
}

} // namespace

float Unified_Pumped_Strength(float rebound, int column) {
    if (!(double(rebound) >= 18.6))
        rebound = 18.6f;
    else if (double(rebound) > 52.8)
        rebound = 52.8f;
    double depth = double(float(column) * 0.5f);
    return float(0.034488 * std::pow(double(rebound), double(1.94f)) *
                 std::pow(10.0, double(-0.0173f) * depth));
}

void Caculate2::Use_Record_Areas() {
    Sequence = Record.Areas;
    Count = std::min<std::size_t>(Record.Areas_Number, _TESTCOMPONENT::Max_Areas);
}

void Caculate2::Use_Areas(_TESTAREA* areas, std::size_t count) {
    Sequence = areas;
    Count = areas ? count : 0;
}

std::optional<std::string> Caculate2::Caculate_Component(const Strength_Curve2& curve) {
    Depth_Plan plan;
    if (auto message = Plan_Depths(plan))
        return message;
    if (auto message = Check_Curve(curve, plan))
        return message;
    Apply_Depths(plan);
    Caculate_Areas(curve);
    Caculate_Statistics();
    return std::nullopt;
}

std::optional<std::string> Caculate2::Plan_Depths(Depth_Plan& plan) const {
    if (Count == 0)
        return Gbk("无测区数据");
    std::size_t entered = 0;
    unsigned sum = 0;
    unsigned smallest = Last_Depth_Code;
    unsigned largest = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        unsigned code = Depth_Code(Sequence[i].Depth_Index);
        if (code == 0)
            continue;
        ++entered;
        sum += code - 1;
        smallest = std::min(smallest, code);
        largest = std::max(largest, code);
    }
    const uint8_t style = Record.Depth_Input_Style;
    if (style == 0 || style == 1) {
        if (style == 0 && double(entered) / double(Count) < Depth_Coverage)
            return Gbk("碳化深度录入不完整");
        if (style == 1 && entered != Count)
            return Gbk("碳化深度录入不完整");
        if (style == 0 && largest - smallest > Depth_Spread)
            return Gbk("碳化深度极值 > 2.0mm");
        float mean = float(double(sum) / double(entered));
        plan.Avg_Index = static_cast<uint8_t>(S_math::Half_Up(mean) + 1);
        plan.Max_Column = style == 0 ? plan.Avg_Index - 1 : int(largest) - 1;
    } else {
        plan.Avg_Index = 1;
        plan.Max_Column = 0;
    }
    return std::nullopt;
}

std::optional<std::string> Caculate2::Check_Curve(const Strength_Curve2& curve,
                                                  const Depth_Plan& plan) const {
    // Only table curves have an evaluation; another kind would leave strengths of an earlier run.
    if (curve.Kind != 0)
        return Gbk("测强曲线类型不支持");
    using Table_Lookup::Is_Usable;
    if (!Is_Usable(curve.Angle_Table) || curve.Angle_Table.Column_Count <= Last_Angle_Code ||
        !Is_Usable(curve.Side_Table) || curve.Side_Table.Column_Count <= Last_Side_Code ||
        !Is_Usable(curve.Strength_Table))
        return Gbk("测强曲线读取失败！");
    // Converting at a smaller depth than measured would overstate the strength.
    if (curve.Strength_Table.Column_Count <= plan.Max_Column)
        return Gbk("测强曲线强度换算表的碳化深度列数不足");
    return std::nullopt;
}

void Caculate2::Apply_Depths(const Depth_Plan& plan) {
    Record.Depth_Avg_Index = plan.Avg_Index;
    if (Record.Depth_Input_Style >= 2) {
        for (std::size_t i = 0; i < Count; ++i)
            Sequence[i].Depth_Index = 1;
    }
}

int Caculate2::Depth_Column(const _TESTAREA& area) const {
    int code = Record.Depth_Input_Style == 0 ? Record.Depth_Avg_Index : Depth_Code(area.Depth_Index);
    return code > 0 ? code - 1 : 0;
}

void Caculate2::Caculate_Areas(const Strength_Curve2& curve) {
    static const std::string unified_curve = Gbk("统一2011.CUR");
    const bool unified = Curve_Name(Record) == unified_curve;
    for (std::size_t i = 0; i < Count; ++i)
        Caculate_Area(Sequence[i], curve, unified);
}

void Caculate2::Caculate_Area(_TESTAREA& a, const Strength_Curve2& curve, bool unified) const {
    a.Rebound_Avg = Average_Rebound(a.Rebounds);
    a.Angle_Corr =
        Table_Lookup::Nearest_Row(a.Rebound_Avg, curve.Angle_Table, std::min(a.Angle_Index, Last_Angle_Code));
    float angled = float(double(a.Rebound_Avg) + double(a.Angle_Corr));
    a.Side_Corr = Table_Lookup::Nearest_Row(angled, curve.Side_Table, std::min(a.Side_Index, Last_Side_Code));
    float rebound = float(double(a.Rebound_Avg) + double(a.Angle_Corr) + double(a.Side_Corr));
    const int column = Depth_Column(a);
    a.Strength_Corrected = Table_Lookup::Interpolated(rebound, curve.Strength_Table, column);
    a.Pump_Corr = 0.0f;
    if (Record.Pump_Tag == 1) {
        if (unified) {
            a.Strength_Corrected = Unified_Pumped_Strength(rebound, column);
        } else if (column < curve.Pump_Table.Column_Count) {
            // Beyond the pumped table's depths there is no correction.
            a.Pump_Corr = Table_Lookup::Interpolated(a.Strength_Corrected, curve.Pump_Table, column);
        }
    }
    a.Strength_Corrected = a.Pump_Corr + a.Strength_Corrected;
}

void Caculate2::Caculate_Statistics() {
    const std::size_t n = Count;
    float minimum = Sequence[0].Strength_Corrected;
    float sum = 0.0f;
    float squares = 0.0f;
    bool out_of_range = false;
    for (std::size_t i = 0; i < n; ++i) {
        const float s = Sequence[i].Strength_Corrected;
        if (s < minimum)
            minimum = s;
        sum = float(double(sum) + double(s));
        squares = float(double(squares) + double(s) * double(s));
        if (!(s >= Lower_Limit) || s > Upper_Limit)
            out_of_range = true;
    }
    Record.Strength_Min = minimum;
    if (out_of_range) {
        Record.Strength_Avg = 0.0f;
        Record.Strength_Sd = 0.0f;
        Record.Strength_E = minimum;
        return;
    }
    const float mean = float(double(sum) / double(n));
    float deviation = 0.0f;
    if (n >= 2) {
        float variance = float((double(squares) - double(mean) * double(mean) * double(n)) / double(n - 1));
        deviation = float(std::sqrt(std::fabs(double(variance))));
    }
    Record.Strength_Avg = mean;
    Record.Strength_Sd = deviation;
    Record.Strength_E =
        n < Estimate_Areas ? minimum : float(double(mean) - Estimate_Factor * double(deviation));
}

Caculate2& Engine() {
    static Caculate2 engine;
    return engine;
}
