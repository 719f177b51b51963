#include "Eval_test_curves.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

R_Component& Add(Rebound_Project& p, std::initializer_list<int> strengths, bool ticked, uint8_t depth = 1) {
    R_Component& c = *p.New_Component();
    c.Areas_Number = 0;
    for (int s : strengths) {
        c.Add_Area();
        R_Area& a = c.Area(c.Areas_Number - 1);
        std::memset(a.Rebounds, s, 16);
        a.Depth_Index = depth;
    }
    c.Set_Checked(ticked);
    return c;
}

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
    Batch_Result Run() {
        std::vector<_TESTAREA> areas;
        const R_Component* first = Pool_Ticked_Areas(project, areas);
        EXPECT_NE(first, nullptr);
        return Evaluate_Batch(*first, areas, curve, engine);
    }
};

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
    Expect_Texts(r, "32.0", "1.58", "30.0", "30.0");
}

TEST_F(Eval_Batch, Always_Evaluated_With_Mean_Depth_Of_The_Pool) {
    Make_Stepped_Curve(curve, 13, 100.0f); // strength = reading + 100 x column
    R_Component& first = Add(project, {30, 30, 30}, true, 3);
    first.Depth_Input_Style = 1;
    first.Area(0).Depth_Index = 2;
    Add(project, {30, 30, 30}, true, 0);
    std::vector<_TESTAREA> areas;
    Pool_Ticked_Areas(project, areas);
    Batch_Result r = Evaluate_Batch(first, areas, curve, engine);
    ASSERT_EQ(r.Outcome, Batch_Outcome::Done);
    // Depths 0.5, 1.0, 1.0 mm: mean 0.83 rounds to 1.0 mm, column 2 for all six areas.
    for (const _TESTAREA& a : areas)
        EXPECT_EQ(a.Strength_Corrected, 230.0f);
}

TEST_F(Eval_Batch, Pooled_Depth_Coverage_Is_Checked) {
    Add(project, {30, 30}, true, 2);
    Add(project, {30, 30, 30, 30, 30}, true, 0);
    Batch_Result r = Run();
    EXPECT_EQ(r.Outcome, Batch_Outcome::Stopped);
    EXPECT_EQ(r.Message, Gbk("碳化深度录入不完整"));
}

TEST_F(Eval_Batch, Texts_At_And_Beyond_The_Limits) {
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
        std::vector<_TESTAREA> areas;
        const R_Component* first = Pool_Ticked_Areas(p, areas);
        Expect_Texts(Evaluate_Batch(*first, areas, curve, engine), c.avg, c.sd, c.min, c.e);
    }
}

TEST(Eval_Batch_Run, Messages_Question_And_The_First_Ticked_Curve) {
    fs::path dir = fs::temp_directory_path() / "qx580_batch_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Caculate2 engine;
    Strength_Curve2 curve;
    std::vector<std::string> asked;
    auto answer = [&asked](bool yes) {
        return [&asked, yes](const std::string& q) {
            asked.push_back(q);
            return yes;
        };
    };
    Rebound_Project project;
    Add(project, {30, 31, 32}, false).Curve_File = "UNTICKED.CUR";

    Batch_Result none = Run_Batch(project, dir, answer(true), engine, curve);
    EXPECT_EQ(none.Message, Gbk("没有有效的测区数据，或者测试数据少于2条！"));

    Add(project, {30, 31, 32}, true).Curve_File = "FIRST.CUR";
    Add(project, {30, 31, 32}, true).Curve_File = "SECOND.CUR";
    std::ofstream(dir / "SECOND.CUR") << "x";
    const std::string first_missing =
        Gbk("测强曲线[") + Gbk_From_Path(dir / "FIRST.CUR") + Gbk("]文件打开失败！");
    Batch_Result six = Run_Batch(project, dir, answer(false), engine, curve);
    EXPECT_EQ(six.Message, first_missing) << "the batch curve is the first ticked component's";
    EXPECT_EQ(asked.size(), 0u) << "six pooled areas ask nothing";

    project.Get_Component(2)->Set_Checked(false);
    Batch_Result declined = Run_Batch(project, dir, answer(false), engine, curve);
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
