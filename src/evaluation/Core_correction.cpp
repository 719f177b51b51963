/*
 * Shifts all area strengths of a component by one amount, the gap between the mean core strength
 * and the mean strength of the cored areas, and turns the outcome into GBK texts. Areas_Of copies
 * a component's stored results into plain areas, Correct works on those alone, and Texts_Of and
 * Corrected_Text format the Result it returns. Nothing here writes to the component. The factor
 * functions at the end deal with a separate multiplier that Correct does not read.
 */
#include "evaluation/Core_correction.h"

#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Result_text.h"
#include "evaluation/S_math.h"
#include "model/R_component.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace Core_Correction {

bool Is_Valid_Core(float value) {
    return std::isfinite(value) && value > 0.0f && value <= Highest_Core;
}

bool Has_Core(float stored) {
    return Is_Valid_Core(stored);
}

namespace {

// The amount to 0.1 MPa, halves away from zero; the tolerance keeps a 2.25 held as 2.2499999
// from falling to 2.2.
float Round_Amount(double amount) {
    // A negative amount is nudged downward so that both signs round alike: -1.25 becomes
    // -1.250005, then -12.50005, which rounds to -13 and gives -1.3.
    const double nudged = amount >= 0.0 ? amount + double(S_Tolerance) : amount - double(S_Tolerance);
    return float(std::round(nudged * 10.0) / 10.0);
}

} // namespace

Result Correct(const std::vector<Area>& areas) {
    Result r;
    // Both sums take in the same areas, so a strength without a core never enters the mean it is
    // compared with.
    double cores = 0.0, strengths = 0.0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        if (!Has_Core(a.Core))
            continue;
        if (!a.Evaluated || !std::isfinite(a.Strength)) {
            ++r.Left_Out;
            r.Left_Out_Areas.push_back(i);
            continue;
        }
        ++r.Cores;
        cores += double(a.Core);
        strengths += double(a.Strength);
    }
    // With fewer than six usable cores only the counts and the left-out positions are returned;
    // Corrected stays empty.
    if (r.Cores < Least_Cores || areas.empty())
        return r;
    r.Applied = true;
    r.Core_Avg = float(cores / double(r.Cores));
    r.Strength_Avg0 = float(strengths / double(r.Cores));
    // Taken from the double sums, not from the two float means above: means of 32.48 and 30.20
    // differ by 2.28, which gives 2.3.
    r.Amount = Round_Amount(cores / double(r.Cores) - strengths / double(r.Cores));
    // The statistics are the engine's own step over the corrected strengths.
    std::vector<_TESTAREA> set(areas.size());
    r.Corrected.resize(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        r.Corrected[i] = float(double(areas[i].Strength) + double(r.Amount));
        set[i].Strength_Corrected = r.Corrected[i];
    }
    auto engine = std::make_unique<Caculate2>();
    // The areas must be handed over before the statistics run, and Record is read only after that.
    engine->Use_Areas(set.data(), set.size());
    engine->Caculate_Statistics();
    r.Strength_Avg = engine->Record.Strength_Avg;
    r.Strength_Sd = engine->Record.Strength_Sd;
    r.Strength_Min = engine->Record.Strength_Min;
    r.Strength_E = engine->Record.Strength_E;
    return r;
}

std::vector<Area> Areas_Of(const R_Component& c) {
    const unsigned n = std::min(c.Areas_Number, R_Component::Max_Areas);
    // In a component never evaluated every area counts as unevaluated, so Correct leaves out all
    // its cores and no amount is applied.
    const bool never = Never_Evaluated(c);
    std::vector<Area> areas(n);
    for (unsigned i = 0; i < n; ++i) {
        // The core strength of an area is kept in its Reserved field.
        const R_Area& a = c.Area(i);
        // An area without readings averages 0: it has no strength of its own.
        areas[i] = {a.Strength_Corrected, a.Reserved, !never && a.Rebound_Avg != 0.0f};
    }
    return areas;
}

bool Has_Cores(const R_Component& c) {
    // Looks at the cores alone, so the answer can be true even when Correct would leave all of
    // them out.
    const unsigned n = std::min(c.Areas_Number, R_Component::Max_Areas);
    for (unsigned i = 0; i < n; ++i)
        if (Has_Core(c.Area(i).Reserved))
            return true;
    return false;
}

Result Of_Component(const R_Component& component) {
    return Correct(Areas_Of(component));
}

const std::string& Too_Few_Text() {
    static const std::string text = Gbk("修正用芯样不足6个，未修正");
    return text;
}

Texts Texts_Of(const Result& r, bool nudged) {
    Texts t;
    t.Cores = Result_Text::Count(long(r.Cores));
    // When the correction is not applied the figure texts stay empty; only Cores and, if a core
    // was entered, Summary are filled.
    if (r.Applied) {
        // A multiple of 0.1 needs no nudge; 0 shows unsigned, never "-0.0".
        t.Amount =
            (r.Amount > 0.0f ? "+" : "") + Result_Text::One_Decimal(r.Amount == 0.0f ? 0.0f : r.Amount, true);
        t.Strength_Avg = Result_Text::Mean(r.Strength_Avg, nudged);
        t.Strength_Sd = Result_Text::Deviation(r.Strength_Sd, nudged);
        t.Strength_Min = Result_Text::Strength(r.Strength_Min, nudged);
        t.Strength_E = Result_Text::Strength(r.Strength_E, nudged);
        t.Summary = Gbk("芯样修正量") + t.Amount + Gbk("MPa（芯样") + t.Cores + Gbk("个）");
    } else if (r.Any()) {
        t.Summary = Too_Few_Text();
    }
    if (r.Left_Out > 0)
        t.Summary += (t.Summary.empty() ? std::string() : Gbk("；")) + Result_Text::Count(long(r.Left_Out)) +
                     Gbk("个芯样所在测区无计算强度，未计入");
    return t;
}

std::string Factor_Text(float factor) {
    if (!std::isfinite(factor))
        return "-.-";
    // The largest float has 39 digits before the point, so with three decimals the text fits.
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, double(factor), std::chars_format::fixed, 3).ptr;
    std::string shown(text, std::size_t(end - text));
    // Trailing zeros go, but one digit stays behind the point: "1.050" becomes "1.05" and "1.000"
    // becomes "1.0".
    while (shown.size() >= 2 && shown.back() == '0' && shown[shown.size() - 2] != '.')
        shown.pop_back();
    return shown;
}

std::optional<double> Parse_Plain_Number(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + first;
    const char* stop = text.data() + last + 1;
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    auto [end, ec] = std::from_chars(begin, stop, value, std::chars_format::fixed);
    // The number must fill the text up to its last non-blank character, so "1.2x" gives nothing,
    // and neither does a lone "+".
    if (begin == stop || ec != std::errc() || end != stop || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> Parse_Factor(const std::string& text) {
    const std::optional<double> value = Parse_Plain_Number(text);
    if (!value)
        return std::nullopt;
    // Rounding comes before the range test, so 0.0004 becomes 0 and is refused, while 0.0006 is
    // kept as 0.001.
    const double kept = std::round(*value * 1000.0) / 1000.0;
    if (!(kept > 0.0) || kept > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(kept);
}

bool Uses_Factor(const R_Component& component) {
    return component.Core_Strength_Corr != 1.0f;
}

std::string Corrected_Text(const Result& r, std::size_t area) {
    if (!r.Applied || area >= r.Corrected.size())
        return "-.-";
    return Result_Text::Strength(r.Corrected[area], false);
}

} // namespace Core_Correction
