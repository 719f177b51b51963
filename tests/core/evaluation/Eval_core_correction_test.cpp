/*
 * Checks the correction of strengths by drilled cores: one amount, the mean of the cores less the
 * mean strength of the areas they came from, is added to the strengths of the whole set. The first
 * tests feed plain lists of areas to the correction. The later ones evaluate components or a
 * pooled batch first, because a core counts only on an area that already has a strength. Results
 * are compared mostly as display texts, and the stored, uncorrected results must stay as the
 * evaluation left them.
 */
#include "Eval_test_curves.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Core_correction.h"
#include "model/Rebound_project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Core_Correction::Area;

// Areas of strengths `strengths`, evaluated, with `cores` on the first ones (0: no core).
std::vector<Area> Areas(std::vector<float> strengths, std::vector<float> cores) {
    std::vector<Area> areas;
    // Areas past the end of the core list get 0.0, which stands for no core: five cores over ten
    // areas leave the last five without one. The third member marks the area as evaluated.
    for (std::size_t i = 0; i < strengths.size(); ++i)
        areas.push_back({strengths[i], i < cores.size() ? cores[i] : 0.0f, true});
    return areas;
}

std::vector<float> Range(float first, int count) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + float(i));
    return v;
}

const std::vector<float> Six_Cores{34.0f, 35.2f, 36.1f, 33.8f, 37.0f, 36.3f}; // mean 35.4

// Cores counts only the cores that were used; those on areas without a strength go to Left_Out
// instead. The figures are kept as texts, so rounding and the "-.-" and "<10.0" forms are part of
// what is checked.
struct Case {
    const char* Name;
    std::vector<Area> Set;
    std::size_t Cores, Left_Out;
    const char* Amount; // "" when not applied
    const char *Avg, *Sd, *Min, *E;
};

} // namespace

// Figures worked by hand: amount = mean of cores - mean of their areas' strengths, to 0.1.
TEST(Eval_Core_Correction, Hand_Computed_Cases) {
    // Area 9 has a core of 50.0 but no strength, so that core must not count. If it did, the
    // amount would be 262.4 / 7 - 195 / 7 = +9.6 instead of +2.9. Its zero strength still holds
    // back the mean and the deviation of the set.
    std::vector<Area> unevaluated = Areas(Range(30, 10), Six_Cores);
    unevaluated[9] = {0.0f, 50.0f, false};
    // Halves are exact in binary floating point, so the amount is exactly 2.25 and the case tests
    // the rounding rule, not float error. The mean then shows 32.5 + 2.3 = 34.8.
    std::vector<Area> halves = Areas(Range(30, 6), {34.5f, 35.0f, 34.5f, 35.0f, 34.5f, 35.0f});
    const Case cases[] = {
        // strengths 30..35 (mean 32.5) under the cores: +2.9; 37.4, sd of 30..39, 37.4 - 1.645 x 3.03
        {"six cores", Areas(Range(30, 10), Six_Cores), 6, 0, "+2.9", "37.4", "3.03", "32.9", "32.4"},
        {"five cores", Areas(Range(30, 10), {34.0f, 35.2f, 36.1f, 33.8f, 37.0f}), 5, 0, "", "", "", "", ""},
        {"core on an area without strength", unevaluated, 6, 1, "+2.9", "-.-", "-.-", "<10.0", "<10.0"},
        // cores 27..32 (29.5) over 30..35 (32.5): -3.0; 31.5 - 4.98
        {"negative amount", Areas(Range(30, 10), {27, 28, 29, 30, 31, 32}), 6, 0, "-3.0", "31.5", "3.03", "27.0",
         "26.5"},
        // 10.5 - 1.0 falls below 10.0: mean and deviation are not computed
        {"below 10.0", Areas({10.5f, 11, 12, 13, 14, 15}, {9.5f, 10, 11, 12, 13, 14}), 6, 0, "-1.0", "-.-", "-.-",
         "<10.0", "<10.0"},
        // 59.5 + 1.0 passes 60.0 (59.0 + 1.0 is 60.0 itself); fewer than 10 areas: estimate = minimum
        {"above 60.0", Areas({55, 56, 57, 58, 59, 59.5f}, {56, 57, 58, 59, 60, 60.5f}), 6, 0, "+1.0", "-.-", "-.-",
         "56.0", "56.0"},
        // 34.75 - 32.5 = 2.25 exactly: halves go away from zero; sd of 30..35 is 1.87
        {"half rounds up", halves, 6, 0, "+2.3", "34.8", "1.87", "32.3", "32.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Core_Correction::Result r = Core_Correction::Correct(c.Set);
        const Core_Correction::Texts t = Core_Correction::Texts_Of(r, true);
        EXPECT_EQ(r.Cores, c.Cores);
        EXPECT_EQ(r.Left_Out, c.Left_Out);
        EXPECT_EQ(r.Applied, *c.Amount != '\0');
        EXPECT_EQ(t.Amount, c.Amount);
        EXPECT_EQ(t.Strength_Avg, c.Avg);
        EXPECT_EQ(t.Strength_Sd, c.Sd);
        EXPECT_EQ(t.Strength_Min, c.Min);
        EXPECT_EQ(t.Strength_E, c.E);
        // With some cores but fewer than six, the summary has to say why nothing was corrected;
        // five cores take this path.
        if (!r.Applied)
            EXPECT_EQ(t.Summary, Core_Correction::Too_Few_Text());
        if (c.Left_Out)
            EXPECT_NE(t.Summary.find(Gbk("1个芯样所在测区无计算强度，未计入")), std::string::npos) << t.Summary;
    }
    EXPECT_EQ(Core_Correction::Texts_Of(Core_Correction::Correct(Areas(Range(30, 10), {})), true).Summary, "")
        << "without cores nothing is said";
}

TEST(Eval_Core_Correction, Core_Entry_Bounds) {
    for (float v : {0.1f, 25.0f, 150.0f})
        EXPECT_TRUE(Core_Correction::Is_Valid_Core(v)) << v;
    // 0.0 is refused because it already stands for no core. NaN compares false with both bounds,
    // so a check written as "reject if too low or too high" would let it through.
    for (float v : {0.0f, -3.0f, 150.1f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(Core_Correction::Is_Valid_Core(v)) << v;
}

namespace {

// Adds a component whose area i reads first_reading + i at 0.0 mm, which the stepped curve turns
// into the same strength. Callers keep the returned reference while adding more components, so the
// project must not move the ones it already holds.
R_Component& Add(Rebound_Project& p, int first_reading, int areas, std::vector<float> cores, bool ticked) {
    R_Component& c = *p.New_Component();
    c.Areas_Number = 0;
    for (int i = 0; i < areas; ++i) {
        c.Add_Area();
        R_Area& a = c.Area(c.Areas_Number - 1);
        std::memset(a.Rebounds, first_reading + i, 16);
        a.Depth_Index = 1;
        // Reserved is where an area carries its core strength, with 0.0 for none.
        a.Reserved = std::size_t(i) < cores.size() ? cores[std::size_t(i)] : 0.0f;
    }
    c.Set_Checked(ticked);
    return c;
}

} // namespace

// The pumped correction comes before the cores: both components end at the same figures.
TEST(Eval_Core_Correction, Component_Pumped_Or_Not_And_The_Old_Factor) {
    Strength_Curve2 curve;
    Make_Stepped_Curve(curve);
    // Raises the pumped component from 30..39 to 32..41. The plain one does not use this table, as
    // its mean of 34.5 below confirms.
    for (int r = 0; r < curve.Pump_Table.Row_Count; ++r)
        curve.Pump_Table.Set_Value(r, 0, 2.0f);
    Caculate2 engine;
    Rebound_Project p;
    R_Component& plain = Add(p, 30, 10, Six_Cores, false);
    R_Component& pumped = Add(p, 30, 10, Six_Cores, false);
    pumped.Pump_Tag = 1;
    ASSERT_EQ(Evaluate_Component_With(plain, curve, engine), std::nullopt);
    ASSERT_EQ(Evaluate_Component_With(pumped, curve, engine), std::nullopt);
    EXPECT_EQ(plain.Strength_Avg, 34.5f) << "the stored results stay uncorrected";
    EXPECT_EQ(pumped.Strength_Avg, 36.5f);
    EXPECT_EQ(plain.Area(0).Reserved, 34.0f) << "an evaluation keeps the cores";
    const auto a = Core_Correction::Texts_Of(Core_Correction::Of_Component(plain), true);
    const auto b = Core_Correction::Texts_Of(Core_Correction::Of_Component(pumped), true);
    EXPECT_EQ(a.Amount, "+2.9");
    EXPECT_EQ(b.Amount, "+0.9"); // 35.4 - (32 .. 37 = 34.5)
    // 34.5 + 2.9 and 36.5 + 0.9 both come to 37.4, so the pumped offset cancels out. The deviation
    // is the same 3.03 for both, which brings the estimates together too.
    for (const auto* t : {&a, &b}) {
        EXPECT_EQ(t->Strength_Avg, "37.4");
        EXPECT_EQ(t->Strength_E, "32.4");
        EXPECT_EQ(t->Strength_Min, "32.9");
    }
    // Index 9 is the area of strength 39.0. It has no core of its own but is shifted by the same
    // +2.9.
    EXPECT_EQ(Core_Correction::Corrected_Text(Core_Correction::Of_Component(plain), 9), "41.9");
    // The factor only ever scaled a display column: it changes nothing of the correction.
    plain.Core_Strength_Corr = 1.3f;
    EXPECT_EQ(Core_Correction::Texts_Of(Core_Correction::Of_Component(plain), true).Strength_E, "32.4");
    // Never evaluated: every core is left out, nothing corrected.
    R_Component& fresh = Add(p, 30, 10, Six_Cores, false);
    const auto none = Core_Correction::Of_Component(fresh);
    EXPECT_FALSE(none.Applied);
    EXPECT_EQ(none.Left_Out, 6u);
}

// Six cores over three ticked components apply to all twelve pooled areas; an unticked
// component's cores take no part.
TEST(Eval_Core_Correction, Batch_Pools_The_Cores_Of_Ticked_Components) {
    Strength_Curve2 curve;
    Make_Stepped_Curve(curve);
    Caculate2 engine;
    Rebound_Project p;
    Add(p, 30, 4, {28.0f, 29.0f}, true);
    Add(p, 34, 4, {32.0f, 33.0f}, true);
    Add(p, 38, 4, {36.0f, 37.5f}, true);
    // If the tick were ignored, this component would raise the pool to eighteen areas and twelve
    // cores.
    Add(p, 20, 6, Six_Cores, false);
    Batch_Pool pool;
    ASSERT_TRUE(Pool_Ticked(p, pool));
    const Batch_Result r = Evaluate_Batch(pool, curve, engine);
    ASSERT_EQ(r.Outcome, Batch_Outcome::Done);
    EXPECT_EQ(r.Texts.Group_Strength_Avg, "35.5") << "the batch's own figures stay";
    // cores 195.5 / 6 = 32.58 over 30, 31, 34, 35, 38, 39 (34.5): -1.9; 35.5 - 1.9, sd sqrt(13),
    // 33.6 - 1.645 x 3.61
    EXPECT_EQ(r.Cores.Cores, 6u);
    const Batch_Report_Texts t = Batch_Report(r);
    EXPECT_EQ(t.Cores.Amount, "-1.9");
    EXPECT_EQ(t.Cores.Strength_Avg, "33.6");
    EXPECT_EQ(t.Cores.Strength_Sd, "3.61");
    EXPECT_EQ(t.Cores.Strength_Min, "28.1");
    EXPECT_EQ(t.Cores.Strength_E, "27.7");
    ASSERT_EQ(r.Cores.Corrected.size(), 12u);
    // Areas are pooled in component order, so index 11 is the third component's last: 41.0 - 1.9 =
    // 39.1.
    EXPECT_EQ(Core_Correction::Corrected_Text(r.Cores, 11), "39.1");
    // Without the third component only four cores remain.
    p.Get_Component(2)->Set_Checked(false);
    // Ticks are read when a pool is built, so the change above needs a new pool; the first one
    // still holds three components.
    Batch_Pool fewer;
    ASSERT_TRUE(Pool_Ticked(p, fewer));
    const Batch_Result f = Evaluate_Batch(fewer, curve, engine);
    EXPECT_FALSE(f.Cores.Applied);
    EXPECT_EQ(Batch_Report(f).Cores.Summary, Core_Correction::Too_Few_Text());
}
