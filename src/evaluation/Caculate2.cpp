#include "evaluation/Caculate2.h"

#include "curves/Strength_curve2.h"
#include "evaluation/S_math.h"
#include "evaluation/Table_lookup.h"
#include "model/Labels.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

namespace {

constexpr double Depth_Coverage = 0.3;
constexpr unsigned Depth_Spread = 4;
// The last code of each label table: the one whose label the window shows for any code beyond it.
constexpr uint8_t Last_Angle_Code = Labels::Angle_Count - 1;
constexpr uint8_t Last_Side_Code = Labels::Side_Count - 1;
constexpr uint8_t Last_Depth_Code = Labels::Depth_Count - 1;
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

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)

// The sum of the three smallest of sixteen bytes: three times, take the smallest and lift its
// first copy to 255. No branch depends on the readings.
int Lowest_Three(__m128i v) {
    alignas(16) static const auto lift = [] {
        std::array<std::array<uint8_t, 16>, 16> masks{};
        for (int i = 0; i < 16; ++i)
            masks[std::size_t(i)][std::size_t(i)] = 0xff;
        return masks;
    }();
    int sum = 0;
    for (int round = 0; round < 3; ++round) {
        __m128i m = _mm_min_epu8(v, _mm_srli_si128(v, 8));
        m = _mm_min_epu8(m, _mm_srli_si128(m, 4));
        m = _mm_min_epu8(m, _mm_srli_si128(m, 2));
        m = _mm_min_epu8(m, _mm_srli_si128(m, 1));
        const int low = _mm_cvtsi128_si32(m) & 0xff;
        const __m128i same = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(low)));
        const unsigned first = std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(same)) | 0x10000u);
        sum += low;
        v = _mm_or_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lift[first & 15].data())));
    }
    return sum;
}

// The sum of the sorted readings 4 to 13: all sixteen less the three lowest and the three highest.
int Middle_Ten_Sum(const uint8_t (&rebounds)[16]) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rebounds));
    const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
    const int total = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    const __m128i inverted = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0xff)));
    return total - Lowest_Three(v) - (3 * 255 - Lowest_Three(inverted));
}

#else

int Middle_Ten_Sum(const uint8_t (&rebounds)[16]) {
    uint8_t sorted[16];
    std::memcpy(sorted, rebounds, sizeof sorted);
    std::sort(sorted, sorted + 16);
    int sum = 0;
    for (int i = 3; i < 13; ++i)
        sum += sorted[i];
    return sum;
}

#endif

float Average_Rebound(const uint8_t (&rebounds)[16]) {
    float average = float(Middle_Ten_Sum(rebounds) * 0.1);
    return average + S_Tolerance;
}

} // namespace

namespace {

// 10^(-0.0173 x d) for the depth columns 0 to 12, d = column x 0.5 mm; computed once.
double Depth_Factor(int column) {
    static const auto factors = [] {
        std::array<double, Last_Depth_Code> f{};
        for (int c = 0; c < Last_Depth_Code; ++c)
            f[std::size_t(c)] = std::pow(10.0, double(-0.0173f) * double(float(c) * 0.5f));
        return f;
    }();
    if (column >= 0 && column < Last_Depth_Code)
        return factors[std::size_t(column)];
    return std::pow(10.0, double(-0.0173f) * double(float(column) * 0.5f));
}

} // namespace

float Unified_Pumped_Strength(float rebound, int column) {
    if (!(double(rebound) >= 18.6))
        rebound = 18.6f;
    else if (double(rebound) > 52.8)
        rebound = 52.8f;
    return float(0.034488 * std::pow(double(rebound), double(1.94f)) * Depth_Factor(column));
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
    uint64_t sum = 0; // a batch has no bound on its areas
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

namespace {

// What every area of one run shares, read once: the record's fields could otherwise be fetched
// again after each area's stores, which may alias them.
struct Area_Run {
    Table_Lookup::View Angle;
    Table_Lookup::View Side;
    Table_Lookup::View Strength;
    Table_Lookup::View Pump;
    bool Formula;     // pumped, with the unified curve: the formula replaces the conversion
    bool Pump_Lookup; // pumped with another curve: the pumped table corrects the conversion
    // Checked once per run; a table that is not usable reads as zeros, as the checked lookups give.
    bool Angle_Usable;
    bool Side_Usable;
    bool Strength_Usable;
    bool Pump_Usable;
    bool Average_Depth; // every area converts at the component's mean depth
    uint8_t Avg_Index;
};

int Depth_Column(const Area_Run& run, const _TESTAREA& area) {
    int code = run.Average_Depth ? run.Avg_Index : Depth_Code(area.Depth_Index);
    return code > 0 ? code - 1 : 0;
}

void Caculate_Area(_TESTAREA& a, const Area_Run& run) {
    using namespace Table_Lookup;
    const float average = Average_Rebound(a.Rebounds);
    const float angle_corr =
        run.Angle_Usable ? Nearest_Row_Of_Usable(average, run.Angle, std::min(a.Angle_Index, Last_Angle_Code))
                         : 0.0f;
    float angled = float(double(average) + double(angle_corr));
    const float side_corr =
        run.Side_Usable ? Nearest_Row_Of_Usable(angled, run.Side, std::min(a.Side_Index, Last_Side_Code))
                        : 0.0f;
    float rebound = float(double(average) + double(angle_corr) + double(side_corr));
    const int column = Depth_Column(run, a);
    float pump_corr = 0.0f;
    float corrected;
    if (run.Formula) {
        // The formula replaces the converted value, so the conversion is not looked up.
        corrected = Unified_Pumped_Strength(rebound, column);
    } else {
        corrected = run.Strength_Usable ? Interpolated_Of_Usable(rebound, run.Strength, column) : 0.0f;
        // Beyond the pumped table's depths there is no correction.
        if (run.Pump_Lookup && column < run.Pump.Column_Count && run.Pump_Usable)
            pump_corr = Interpolated_Of_Usable(corrected, run.Pump, column);
    }
    a.Rebound_Avg = average;
    a.Angle_Corr = angle_corr;
    a.Side_Corr = side_corr;
    a.Pump_Corr = pump_corr;
    a.Strength_Corrected = pump_corr + corrected;
}

} // namespace

void Caculate2::Caculate_Areas(const Strength_Curve2& curve) {
    using Table_Lookup::Is_Usable;
    static const std::string unified_curve = Gbk("统一2011.CUR");
    const bool unified = Curve_Name(Record) == unified_curve;
    const bool pumped = Record.Pump_Tag == 1;
    const Area_Run run{Table_Lookup::View(curve.Angle_Table),
                       Table_Lookup::View(curve.Side_Table),
                       Table_Lookup::View(curve.Strength_Table),
                       Table_Lookup::View(curve.Pump_Table),
                       pumped && unified,
                       pumped && !unified,
                       Is_Usable(curve.Angle_Table),
                       Is_Usable(curve.Side_Table),
                       Is_Usable(curve.Strength_Table),
                       Is_Usable(curve.Pump_Table),
                       Record.Depth_Input_Style == 0,
                       Record.Depth_Avg_Index};
    for (std::size_t i = 0; i < Count; ++i)
        Caculate_Area(Sequence[i], run);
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
