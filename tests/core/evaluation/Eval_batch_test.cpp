/*
 * Checks the evaluation of several components as one batch. Pool_Ticked gathers the areas of the
 * ticked components into a Batch_Pool, and Evaluate_Batch converts each area by its own
 * component's rules, then computes mean, deviation, minimum and estimate once over all of them.
 * Run_Batch goes around this with curve files, a question to the user and messages for the ways it
 * can stop. The tests compare results with hand figures, mostly from a stepped curve that makes
 * strengths easy to predict, and check that the project itself stays unchanged.
 */
#include "Eval_test_curves.h"
#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Result_text.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Adds a component with one area per entry of strengths. Depth_Index counts half millimetres from
// 1: 1 is 0.0 mm, 2 is 0.5 mm, 5 is 2.0 mm, and 0 means no depth was entered.
R_Component& Add(Rebound_Project& p, std::initializer_list<int> strengths, bool ticked, uint8_t depth = 1) {
    R_Component& c = *p.New_Component();
    // Drops whatever areas a new component starts with, so that the count matches the list
    // exactly.
    c.Areas_Number = 0;
    for (int s : strengths) {
        c.Add_Area();
        R_Area& a = c.Area(c.Areas_Number - 1);
        // Sixteen equal readings make the area's mean equal to s, whichever of them an evaluation
        // leaves out.
        std::memset(a.Rebounds, s, 16);
        a.Depth_Index = depth;
    }
    c.Set_Checked(ticked);
    return c;
}

// The saved form of the project; comparing it before and after a run reveals a change in anything
// that Write puts out.
std::string Bytes_Of(const Rebound_Project& p) {
    std::ostringstream out;
    p.Write(out);
    return out.str();
}

struct Eval_Batch : ::testing::Test {
    Rebound_Project project;
    Strength_Curve2 curve;
    Caculate2 engine;
    void SetUp() override { Make_Stepped_Curve(curve); }
    Batch_Result Run() { return Evaluate(project, curve, engine); }
    // The pool is local here, so a test that wants the converted strength of each area has to
    // build its own pool and call Evaluate_Batch itself.
    static Batch_Result Evaluate(const Rebound_Project& p, const Strength_Curve2& curve, Caculate2& engine) {
        Batch_Pool pool;
        EXPECT_TRUE(Pool_Ticked(p, pool));
        return Evaluate_Batch(pool, curve, engine);
    }
};

// Compares the texts as displayed, and requires a finished batch first.
void Expect_Texts(const Batch_Result& r, const char* avg, const char* sd, const char* min, const char* e) {
    EXPECT_EQ(r.Outcome, Batch_Outcome::Done);
    EXPECT_EQ(r.Texts.Group_Strength_Avg, avg);
    EXPECT_EQ(r.Texts.Group_Strength_Sd, sd);
    EXPECT_EQ(r.Texts.Group_Strength_Min, min);
    EXPECT_EQ(r.Texts.Group_Strength_E, e);
}

} // namespace

TEST_F(Eval_Batch, Two_Components_Of_Five_Areas_Pool_Into_Ten) {
    Add(project, {30, 31, 32, 33, 34}, true).Strength_Grade = 2;
    Add(project, {35, 36, 37, 38, 39}, true).Strength_Grade = 5;
    std::string before = Bytes_Of(project);
    Batch_Result r = Run();
    EXPECT_EQ(r.Areas, 10u);
    // The strengths 30 to 39 have mean 34.5 and squared deviations summing to 82.5, so the
    // deviation is sqrt(82.5 / 9) = 3.028 and the estimate 34.5 - 1.645 x 3.028 = 29.52.
    EXPECT_EQ(r.Strength_Avg, 34.5f);
    EXPECT_EQ(r.Strength_Sd, 3.0276504f);
    EXPECT_EQ(r.Strength_E, 29.519516f);
    Expect_Texts(r, "34.5", "3.03", "30.0", "29.5");
    EXPECT_EQ(r.Texts.Group_Strength_Grade_Cb, "C30") << "the first ticked component's grade";
    EXPECT_EQ(Bytes_Of(project), before) << "no component changes";
}

TEST_F(Eval_Batch, Only_Ticked_Components_Take_Part) {
    Add(project, {30, 31, 32, 33, 34}, true);
    Add(project, {35, 36, 37, 38, 39}, false);
    EXPECT_EQ(Batch_Hint_Text(project), "1/2");
    Batch_Result r = Run();
    EXPECT_EQ(r.Areas, 5u);
    // With five areas the estimate is the lowest strength, 30.0. The formula used for ten areas
    // would have given 32.0 - 1.645 x 1.58 = 29.4.
    Expect_Texts(r, "32.0", "1.58", "30.0", "30.0");
}

TEST_F(Eval_Batch, Each_Component_Converts_With_Its_Own_Depth_Style) {
    Make_Stepped_Curve(curve, 13, 100.0f); // strength = reading + 100 x column
    // "全部": each area its own depth (0.5, 1.0, 1.0 mm: columns 1, 2, 2).
    R_Component& own = Add(project, {30, 30, 30}, true, 3);
    own.Depth_Input_Style = 1;
    own.Area(0).Depth_Index = 2;
    // "平均": one area of three measured at 2.0 mm, which converts all three (column 4).
    R_Component& mean = Add(project, {30, 30, 30}, true, 0);
    mean.Depth_Input_Style = 0;
    mean.Area(1).Depth_Index = 5;
    // "全0.0mm": whatever was entered, column 0.
    Add(project, {30, 30, 30}, true, 9).Depth_Input_Style = 2;
    const std::string before = Bytes_Of(project);
    // Evaluate_Batch writes the converted strengths into this pool, not into the components, which
    // is why the test keeps hold of it.
    Batch_Pool pool;
    ASSERT_TRUE(Pool_Ticked(project, pool));
    Batch_Result r = Evaluate_Batch(pool, curve, engine);
    ASSERT_EQ(r.Outcome, Batch_Outcome::Done);
    // In the order the components were added, three areas each: 30 + 100 x 1 = 130 for the 0.5 mm
    // area, 30 + 100 x 4 = 430 for the 2.0 mm mean, and 30 in column 0.
    const float expected[] = {130, 230, 230, 430, 430, 430, 30, 30, 30};
    ASSERT_EQ(pool.Areas.size(), std::size(expected));
    for (std::size_t i = 0; i < pool.Areas.size(); ++i)
        EXPECT_EQ(pool.Areas[i].Strength_Corrected, expected[i]) << "area " << i;
    EXPECT_EQ(r.Strength_Min, 30.0f) << "the statistics run over the pooled strengths";
    EXPECT_EQ(r.Components, 3u);
    EXPECT_EQ(Bytes_Of(project), before) << "no component changes, not even a style-2 depth";
}

TEST_F(Eval_Batch, A_Component_Failing_Its_Own_Depth_Check_Stops_The_Batch_With_Its_Name) {
    struct {
        const char* name;
        int32_t style;
        std::initializer_list<uint8_t> depths;
        const char* message;
    } const cases[] = {
        {"KZ-9柱", 0, {2, 0, 0, 0}, "构件[KZ-9柱]：碳化深度录入不完整"},
        {"L-7梁", 0, {1, 6, 1, 1}, "构件[L-7梁]：碳化深度极值 > 2.0mm"},
        {"B-1板", 1, {2, 2, 0, 2}, "构件[B-1板]：碳化深度录入不完整"},
    };
    for (const auto& c : cases) {
        Rebound_Project p;
        // A sound first component: the batch settings come from it, the failure from the other.
        Add(p, {30, 30, 30, 30}, true, 2).Name = "FIRST";
        R_Component& bad = Add(p, {30, 30, 30, 30}, true);
        bad.Name = Gbk(c.name);
        bad.Depth_Input_Style = c.style;
        unsigned i = 0;
        // Overwrites the depth that Add gave to each area; each list has four entries for the four
        // areas.
        for (uint8_t d : c.depths)
            bad.Area(i++).Depth_Index = d;
        Batch_Result r = Evaluate(p, curve, engine);
        EXPECT_EQ(r.Outcome, Batch_Outcome::Stopped) << c.name;
        EXPECT_EQ(r.Message, Gbk(c.message));
    }
}

TEST_F(Eval_Batch, Depth_Coverage_Is_Checked_Per_Component) {
    // Two areas of seven hold a depth (29 %, too few for a pool), but each component is judged on
    // its own: the first is fully measured, the second not at all.
    Add(project, {30, 30}, true, 2);
    Add(project, {30, 30, 30, 30, 30}, true, 0).Name = "C2";
    Batch_Result r = Run();
    EXPECT_EQ(r.Outcome, Batch_Outcome::Stopped);
    EXPECT_EQ(r.Message, Gbk("构件[C2]：碳化深度录入不完整"));
}

TEST(Eval_Batch_Demo, Two_Components_Equal_The_Statistics_Of_Their_Grids) {
    // Evaluates two components of the sample project singly, then as a batch, and expects
    // identical strengths from both ways.
    Rebound_Project demo;
    ASSERT_TRUE(demo.Load(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "samples" / "demo.prj"));
    Strength_Curve2 curve;
    ASSERT_TRUE(Make_Builtin_Curve(curve));
    Caculate2 engine;
    // What the two grids show: each component evaluated on its own.
    std::vector<float> shown;
    for (auto& c : demo.Components) {
        const bool ticked = c->Name.str() == Gbk("KZ-1柱") || c->Name.str() == Gbk("L-2梁");
        // Set both ways, so ticks stored in the sample file cannot change which components take
        // part.
        c->Set_Checked(ticked);
        if (!ticked)
            continue;
        // Evaluate_Component_With stores its results in the component, from where the next loop
        // collects them; nullopt means there was no message.
        ASSERT_EQ(Evaluate_Component_With(*c, curve, engine), std::nullopt);
        for (unsigned i = 0; i < c->Areas_Number; ++i)
            shown.push_back(c->Area(i).Strength_Corrected);
    }
    // Guards the code below, which reads shown[0] and has 20 and 19 written in as divisors.
    ASSERT_EQ(shown.size(), 20u);
    // The statistics step by hand over those twenty strengths.
    float sum = 0, squares = 0, minimum = shown[0];
    // Adds in double but narrows to float after each step. The results are compared for exact
    // equality further down, so a sum kept in double throughout could differ in the last digits.
    for (float s : shown) {
        sum = float(double(sum) + s);
        squares = float(double(squares) + double(s) * s);
        minimum = std::min(minimum, s);
    }
    const float mean = float(double(sum) / 20.0);
    // Sample deviation from the running sums, (squares - n x mean x mean) / (n - 1), narrowed to
    // float before the root. fabs keeps a tiny negative rounding remainder from becoming NaN.
    const float sd =
        float(std::sqrt(std::fabs(double(float((double(squares) - double(mean) * mean * 20.0) / 19.0)))));
    Batch_Pool pool;
    ASSERT_TRUE(Pool_Ticked(demo, pool));
    Batch_Result r = Evaluate_Batch(pool, curve, engine);
    ASSERT_EQ(r.Outcome, Batch_Outcome::Done);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(pool.Areas[i].Strength_Corrected, shown[i]) << "area " << i;
    EXPECT_EQ(r.Strength_Avg, mean);
    EXPECT_EQ(r.Strength_Sd, sd);
    EXPECT_EQ(r.Strength_Min, minimum);
    EXPECT_EQ(r.Strength_E, float(double(mean) - 1.645 * double(sd)));
    // The estimate comes from the unrounded figures; the displayed 34.4 and 1.80 would give 31.4.
    Expect_Texts(r, "34.4", "1.80", Result_Text::Strength(minimum, true).c_str(), "31.5");
    EXPECT_FALSE(r.Checks.Individual);
    // Two components are fewer than the ten that the batch check asks for.
    EXPECT_TRUE(r.Checks.Few_Components);
    EXPECT_EQ(r.Checks.Messages, std::vector<std::string>{Batch_Checks::Few_Components_Text()});
}

TEST(Eval_Batch_Checks, Thresholds_Of_The_Standard) {
    // nextafter yields the neighbouring float, so the cases sit directly on either side of each
    // limit.
    const float below_25 = std::nextafter(25.0f, 0.0f);
    const float above_45 = std::nextafter(4.5f, 9.0f);
    const float above_55 = std::nextafter(5.5f, 9.0f);
    // The deviation limit is 4.5 for means below 25.0 and 5.5 from 25.0 to 60.0, and only a
    // deviation above the limit counts. So 5.0 is a fault just below 25.0 but not at 25.0. A mean
    // or deviation of zero stands for not computed and raises nothing.
    struct {
        float mean, sd;
        std::size_t components;
        bool individual, few;
    } const cases[] = {
        {below_25, 4.5f, 10, false, false},
        {below_25, above_45, 10, true, false},
        {below_25, 5.0f, 10, true, false},
        {25.0f, 5.0f, 10, false, false}, // at 25.0 the limit is 5.5
        {25.0f, 5.5f, 10, false, false},
        {25.0f, above_55, 10, true, false},
        {60.0f, above_55, 10, true, false},
        {std::nextafter(60.0f, 99.0f), 9.0f, 10, false, false}, // above 60: no rule
        {0.0f, 7.0f, 10, false, false},                         // mean not computed
        {30.0f, 0.0f, 10, false, false},                        // deviation not computed
        {30.0f, 7.03f, 9, true, true},
        {30.0f, 2.0f, 9, false, true},
        {30.0f, 2.0f, 10, false, false},
    };
    for (const auto& c : cases) {
        const Batch_Checks k = Check_Batch(c.mean, c.sd, c.components, false);
        SCOPED_TRACE(testing::Message() << c.mean << " / " << c.sd << " / " << c.components);
        EXPECT_EQ(k.Individual, c.individual);
        EXPECT_EQ(k.Few_Components, c.few);
        // Rebuilds the expected list in the fixed order of the messages, deviation first and
        // component count second, since the vectors are compared whole.
        std::vector<std::string> texts;
        if (c.individual)
            texts.push_back(Gbk("标准差超限，该批构件应全部按单个构件推定强度"));
        if (c.few)
            texts.push_back(Gbk("按批检测的抽检构件数不宜少于10个"));
        EXPECT_EQ(k.Messages, texts);
    }
    // The last argument alone adds the message about readings outside the curve; the other figures
    // are within their limits.
    EXPECT_EQ(Check_Batch(30.0f, 2.0f, 10, true).Messages,
              std::vector<std::string>{Gbk("有测区回弹值超出测强曲线范围")});
}

TEST_F(Eval_Batch, Checks_Come_With_A_Done_Batch_And_Count_Components_That_Brought_Areas) {
    // Ten components of strengths 20 and 32: mean 26.0 and deviation 6.16 over 20 areas.
    for (int i = 0; i < 10; ++i)
        Add(project, {20, 32}, true);
    Add(project, {}, true); // ticked without areas: takes no part
    Batch_Result r = Run();
    ASSERT_EQ(r.Outcome, Batch_Outcome::Done);
    EXPECT_EQ(r.Components, 10u);
    // Each strength is 6 away from the mean, so the deviation is sqrt(720 / 19) = 6.16, above the
    // 5.5 allowed at a mean of 26.0.
    EXPECT_TRUE(r.Checks.Individual);
    // Ten components brought areas, which is just enough; the empty eleventh is not counted.
    EXPECT_FALSE(r.Checks.Few_Components);
    const Batch_Report_Texts paper = Batch_Report(r);
    EXPECT_EQ(paper.Areas, "20");
    EXPECT_EQ(paper.Components, "10");
    EXPECT_EQ(paper.Avg, "26.0");
    EXPECT_EQ(paper.Notes, Gbk("标准差超限，该批构件应全部按单个构件推定强度"));

    // Readings the curve cannot vouch for: 255 (damaged file) and a rebound past the last row.
    Rebound_Project damaged;
    Add(damaged, {30, 30, 30, 30, 255}, true);
    Strength_Curve2 short_curve;
    Make_Stepped_Curve(short_curve);
    Batch_Result d = Evaluate(damaged, short_curve, engine);
    ASSERT_EQ(d.Outcome, Batch_Outcome::Done);
    EXPECT_TRUE(d.Checks.Out_Of_Curve);
    // The single component also raises the message about too few components, which comes earlier;
    // the report joins both into one line.
    EXPECT_EQ(d.Checks.Messages.back(), Gbk("有测区回弹值超出测强曲线范围"));
    EXPECT_EQ(Batch_Report(d).Notes, Gbk("按批检测的抽检构件数不宜少于10个；有测区回弹值超出测强曲线范围"));
}

TEST_F(Eval_Batch, Texts_At_And_Beyond_The_Limits) {
    // Strengths below 10 or above 60 are shown as bounds. With five areas or fewer the estimate is
    // the minimum, so the last two texts agree in each case.
    struct {
        std::initializer_list<int> strengths;
        const char *avg, *sd, *min, *e;
    } const cases[] = {
        {{5, 6, 7, 8, 9}, "-.-", "-.-", "<10.0", "<10.0"},
        {{61, 62, 63, 64, 65}, "-.-", "-.-", ">60.0", ">60.0"},
        // One area above 60 while the estimate (the minimum) is inside: mean and deviation
        // were never computed and must not show as 0.0 and 0.00.
        {{30, 40, 50, 65, 35}, "-.-", "-.-", "30.0", "30.0"},
        // One area: the mean shows by the mean rule.
        {{25}, "25.0", "-.-", "25.0", "25.0"},
    };
    for (const auto& c : cases) {
        Rebound_Project p;
        Add(p, c.strengths, true);
        Expect_Texts(Evaluate(p, curve, engine), c.avg, c.sd, c.min, c.e);
    }
}

TEST(Eval_Batch_Run, Messages_Question_And_The_First_Ticked_Curve) {
    fs::path dir = fs::temp_directory_path() / "qx580_batch_test";
    // Clears what an interrupted run may have left, since the test depends on FIRST.CUR not
    // existing.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Caculate2 engine;
    Strength_Curve2 curve;
    std::vector<std::string> asked;
    // Builds a callback that records the question and gives a fixed answer, so the test can check
    // both the wording and how often it was asked.
    auto answer = [&asked](bool yes) {
        return [&asked, yes](const std::string& q) {
            asked.push_back(q);
            return yes;
        };
    };
    Rebound_Project project;
    Add(project, {30, 31, 32}, false).Curve_File = "UNTICKED.CUR";

    // Only an unticked component exists so far, so the pool is empty.
    Batch_Result none = Run_Batch(project, dir, answer(true), engine, curve);
    EXPECT_EQ(none.Message, Gbk("没有有效的测区数据，或者测试数据少于2条！"));

    Add(project, {30, 31, 32}, true).Curve_File = "FIRST.CUR";
    Add(project, {30, 31, 32}, true).Curve_File = "SECOND.CUR";
    // The second ticked component's curve file does exist, so the message about FIRST.CUR shows
    // which component's curve is opened first.
    std::ofstream(dir / "SECOND.CUR") << "x";
    const std::string first_missing =
        Gbk("测强曲线[") + Gbk_From_Path(dir / "FIRST.CUR") + Gbk("]文件打开失败！");
    Batch_Result six = Run_Batch(project, dir, answer(false), engine, curve);
    EXPECT_EQ(six.Message, first_missing) << "the batch curve is the first ticked component's";
    EXPECT_EQ(asked.size(), 0u) << "six pooled areas ask nothing";

    // Indices start at 0, so this unticks the SECOND.CUR component and leaves three pooled areas,
    // few enough to raise the question.
    project.Get_Component(2)->Set_Checked(false);
    Batch_Result declined = Run_Batch(project, dir, answer(false), engine, curve);
    // The question comes before the curve is opened: a no ends the run without a message although
    // FIRST.CUR is missing, while a yes goes on to that error.
    EXPECT_EQ(declined.Outcome, Batch_Outcome::Declined);
    EXPECT_EQ(declined.Message, std::nullopt);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Gbk("测区数不足5个, 是否计算？"));
    EXPECT_EQ(Run_Batch(project, dir, answer(true), engine, curve).Message, first_missing);

    project.Get_Component(1)->Curve_File = "second.cur"; // found ignoring case, but not a curve
    Batch_Result unreadable = Run_Batch(project, dir, answer(true), engine, curve);
    EXPECT_EQ(unreadable.Message, Gbk("测强曲线读取失败！"));
    fs::remove_all(dir);
}

namespace {

// Shifts a whole table by a constant, so a strength converted through it differs from the plain
// curve by exactly that amount.
void Add_To_Every_Value(S_Table& table, float amount) {
    for (int r = 0; r < table.Row_Count; ++r)
        for (int c = 0; c < table.Column_Count; ++c)
            table.Set_Value(r, c, table.Get_Value(r, c) + amount);
}

} // namespace

// Hand figures: each component's areas convert by its own pumped tag and its own curve, and the
// statistics run once over the ten pooled strengths.
TEST(Eval_Batch_Run, Each_Component_Converts_With_Its_Own_Pumped_Tag_And_Curve) {
    fs::path dir = fs::temp_directory_path() / "qx580_batch_own_rules";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Strength_Curve2 plain, plus_ten;
    Make_Stepped_Curve(plain);
    Add_To_Every_Value(plain.Pump_Table, 5.0f); // pumped: +5.0 on the converted strength
    Make_Stepped_Curve(plus_ten);
    Add_To_Every_Value(plus_ten.Strength_Table, 10.0f);
    ASSERT_TRUE(Save_Curve_File(dir / "A.CUR", plain));
    ASSERT_TRUE(Save_Curve_File(dir / "B.CUR", plus_ten));
    // Both cases keep the first component at 30 to 34 and change only the second's rules. Pumped
    // readings of 40 to 44 become 45 to 49 through the +5.0 in A.CUR, and readings of 30 to 34
    // become 40 to 44 through the +10 in B.CUR.
    const struct {
        const char* what;
        uint8_t second_pumped;
        const char* second_curve;
        const char *avg, *sd, *e;
        std::vector<std::string> curves;
        const char* curves_text;
    } cases[] = {
        // 30..34 and 45..49: mean 39.5, s = sqrt(582.5 / 9) = 8.045, 39.5 - 1.645 s = 26.27.
        {"pumped beside not pumped", 1, "A.CUR", "39.5", "8.05", "26.3", {"A.CUR"}, "A"},
        // 30..34 and 40..44: mean 37.0, s = sqrt(270 / 9) = 5.477, 37.0 - 1.645 s = 27.99.
        {"two curves", 0, "B.CUR", "37.0", "5.48", "28.0", {"A.CUR", "B.CUR"}, "A、B"},
    };
    for (const auto& c : cases) {
        Rebound_Project project;
        R_Component& first = Add(project, {30, 31, 32, 33, 34}, true);
        first.Curve_File = "A.CUR";
        first.Strength_Grade = 3;
        R_Component& second =
            Add(project,
                {c.second_pumped ? 40 : 30, c.second_pumped ? 41 : 31, c.second_pumped ? 42 : 32,
                 c.second_pumped ? 43 : 33, c.second_pumped ? 44 : 34},
                true);
        second.Curve_File = c.second_curve;
        second.Pump_Tag = c.second_pumped;
        second.Strength_Grade = 6;
        Caculate2 engine;
        Strength_Curve2 curve;
        // No callback is needed here, as ten pooled areas raise no question.
        const Batch_Result r = Run_Batch(project, dir, nullptr, engine, curve);
        ASSERT_EQ(r.Outcome, Batch_Outcome::Done) << c.what << ": " << r.Message.value_or("");
        EXPECT_EQ(r.Areas, 10u) << c.what;
        Expect_Texts(r, c.avg, c.sd, "30.0", c.e);
        EXPECT_EQ(r.Texts.Group_Strength_Grade_Cb, "C35") << c.what << ": the first ticked component's grade";
        // A curve shared by both components is listed once, in order of first use; the displayed
        // text drops the file extension.
        EXPECT_EQ(r.Curve_Files, c.curves) << c.what;
        EXPECT_EQ(Batch_Curves_Text(r.Curve_Files), Gbk(c.curves_text)) << c.what;
    }
    fs::remove_all(dir);
}
