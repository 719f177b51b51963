/*
 * Checks the evaluation of a whole component: what is written back to it, how its result texts
 * read, and how its curve is found by file name. Components are filled with uniform readings, so
 * each area's rebound is known, and are run against a curve held in memory, a curve folder or a
 * cache. A run returns nullopt when it completes and a GBK message when it stops. The stopped runs
 * compare the component's written bytes before and after, so even a partial update fails the test.
 */
#include "Eval_test_curves.h"
#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "model/R_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives the 16 readings of an area one value, so dropping the extremes leaves that value as the
// average. Zeroing the count first discards earlier areas. A reading must fit in one byte. Depth
// code 0 means not entered, while 1 means 0.0 mm.
void Fill(R_Component& c, std::initializer_list<int> readings, uint8_t depth = 0) {
    c.Areas_Number = 0;
    for (int r : readings) {
        c.Add_Area();
        std::memset(c.Area(c.Areas_Number - 1).Rebounds, r, 16);
        c.Area(c.Areas_Number - 1).Depth_Index = depth;
    }
}

std::string Bytes_Of(const R_Component& c) {
    std::ostringstream out;
    c.Write(out);
    return out.str();
}

} // namespace

TEST(Eval_Component, Results_Come_Back_And_The_Long_Texts_Are_Kept) {
    Strength_Curve2 curve;
    Make_Stepped_Curve(curve);
    // Column 0 belongs to 0.0 mm, the depth that style 2 forces on each area, so filling this
    // column alone gives all ten areas +2.0.
    for (int r = 0; r < curve.Pump_Table.Row_Count; ++r)
        curve.Pump_Table.Set_Value(r, 0, 2.0f);
    Caculate2 engine;
    R_Component c;
    Fill(c, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39}, 5);
    c.Name = "ABCDEFGHIJKL";
    c.Test_Date = "2020-01-02";
    c.Produced_Date = "2019-12-31";
    c.Device_Type = "QX580-LONG";
    c.Device_Num = "123456789";
    // The curve is passed in directly, so this name opens no file. With the pump tag set, a name
    // other than the unified formula's leads to the pumped table.
    c.Curve_File = "A_VERY_LONG_CURVE_NAME.CUR";
    c.Depth_Input_Style = 2;
    c.Pump_Tag = 1;
    c.Bak_Info = "note";
    ASSERT_EQ(Evaluate_Component_With(c, curve, engine), std::nullopt);
    EXPECT_EQ(c.Name.str(), "ABCDEFGHIJKL");
    EXPECT_EQ(c.Test_Date.str(), "2020-01-02");
    EXPECT_EQ(c.Produced_Date.str(), "2019-12-31");
    EXPECT_EQ(c.Device_Type.str(), "QX580-LONG");
    EXPECT_EQ(c.Device_Num.str(), "123456789");
    EXPECT_EQ(c.Curve_File.str(), "A_VERY_LONG_CURVE_NAME.CUR");
    EXPECT_EQ(c.Bak_Info.str(), "note");
    EXPECT_EQ(c.Areas_Number, 10u);
    EXPECT_EQ(c.Depth_Avg_Index, 1u);
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_EQ(c.Area(i).Depth_Index, 1) << "style all 0.0 sets every depth to 0.0";
        EXPECT_EQ(c.Area(i).Pump_Corr, 2.0f);
        EXPECT_EQ(c.Area(i).Strength_Corrected, float(32 + i));
        EXPECT_EQ(c.Area(i).Strength_Converted, float(30 + i));
    }
    // Converted strengths 30..39 plus 2.0 give 32..41, with mean 36.5. The estimate text further
    // down is 36.5 - 1.645 x 3.03 = 31.5.
    EXPECT_EQ(c.Strength_Avg, 36.5f);
    EXPECT_EQ(c.Strength_Sd, 3.0276504f);
    Component_Texts t = Component_Panel_Texts(c);
    EXPECT_EQ(t.Strength_Avg, "36.5");
    EXPECT_EQ(t.Strength_Sd, "3.03");
    EXPECT_EQ(t.Strength_Min, "32.0");
    EXPECT_EQ(t.Strength_E, "31.5");
    EXPECT_EQ(t.Depth_Avg, "0.0");
    EXPECT_EQ(t.Core_Strength_Corr, "1.0");
    EXPECT_EQ(t.Areas_Number, "10");
}

// Never evaluated (every result and area value 0.0): "-.-", not "<10.0", which reads as a
// failed concrete. One value computed makes the strengths shown by the strength rule again.
TEST(Eval_Component, Never_Evaluated_Strengths_Show_Not_Computed) {
    const struct {
        const char* what;
        void (*set)(R_Component&);
        const char* min_and_e;
    } cases[] = {
        {"imported, never evaluated", [](R_Component&) {}, "-.-"},
        {"an estimate below 10", [](R_Component& c) { c.Strength_E = 8.0f; }, "<10.0"},
        {"an area's average rebound", [](R_Component& c) { c.Area(2).Rebound_Avg = 20.0f; }, "<10.0"},
        {"an area's strength", [](R_Component& c) { c.Area(0).Strength_Corrected = 9.0f; }, "<10.0"},
    };
    for (const auto& k : cases) {
        // A fresh component for each case, so that one setter's value cannot carry over into the
        // next.
        R_Component c;
        Fill(c, {20, 21, 22}, 1);
        k.set(c);
        const Component_Texts t = Component_Panel_Texts(c);
        EXPECT_EQ(t.Strength_Min, k.min_and_e) << k.what;
        EXPECT_EQ(t.Strength_E, k.min_and_e) << k.what;
        EXPECT_EQ(t.Strength_Avg, "-.-") << k.what;
        // No setter touches area 1, so its text turns on whether anything else in the component
        // was computed.
        EXPECT_EQ(Strength_Text_Of(c, c.Area(1).Strength_Corrected, false), k.min_and_e) << k.what;
    }
}

TEST(Eval_Component, A_Stopped_Evaluation_Leaves_The_Component_As_It_Was) {
    Strength_Curve2 curve;
    Make_Stepped_Curve(curve);
    Caculate2 engine;
    R_Component c;
    Fill(c, {30, 31, 32}, 0);
    // Non-zero marks set before the snapshot: a run that cleared old results before checking the
    // depths would change the bytes.
    c.Strength_Avg = 12.5f;
    c.Area(1).Strength_Corrected = 44.0f;
    std::string before = Bytes_Of(c);
    EXPECT_EQ(Evaluate_Component_With(c, curve, engine), Gbk("碳化深度录入不完整"));
    EXPECT_EQ(Bytes_Of(c), before);
    c.Areas_Number = 0;
    EXPECT_EQ(Evaluate_Component_With(c, curve, engine), Gbk("无测区数据"));
}

TEST(Eval_Component, Curve_File_Must_Be_A_Plain_Name_In_The_Curve_Folder) {
    fs::path home = fs::temp_directory_path() / "qx580_component_test";
    fs::remove_all(home);
    fs::create_directories(home / "curve" / "FOLDER.CUR");
    // This file exists, so the refusal of ../OUTSIDE.CUR comes from the path in the name and not
    // from an absent file.
    std::ofstream(home / "OUTSIDE.CUR") << "not reached";
    std::ofstream(home / "curve" / "garbage.cur") << "x";
    // A whole curve but for one value that is not a number: "<10.0" at best, so refused.
    Strength_Curve2 not_a_number;
    ASSERT_TRUE(Make_Builtin_Curve(not_a_number));
    not_a_number.Strength_Table.Set_Value(50, 0, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(Save_Curve_File(home / "curve" / "NAN.CUR", not_a_number));
    struct {
        const char* curve_file;
        const char* message;
    } const cases[] = {
        {"MISSING.CUR", "测强曲线文件打开失败！"},
        {"../OUTSIDE.CUR", "测强曲线文件打开失败！"},
        {"", "测强曲线文件打开失败！"},
        {"FOLDER.CUR", "测强曲线文件打开失败！"},
        {"GARBAGE.CUR", "测强曲线读取失败！"}, // found ignoring case, then refused by the reader
        {"NAN.CUR", "测强曲线读取失败！"},
    };
    // The cache gives the same message each time a component names the curve.
    Curve_Cache curves(home / "curve");
    // Each name goes through both overloads, the one given the folder and the one given the cache.
    // Both must refuse it in the same words and leave the component untouched.
    for (const auto& k : cases) {
        Strength_Curve2 curve;
        Caculate2 engine;
        R_Component c;
        Fill(c, {30}, 1);
        c.Curve_File = k.curve_file;
        std::string before = Bytes_Of(c);
        EXPECT_EQ(Evaluate_Component(c, home / "curve", engine, curve), Gbk(k.message)) << k.curve_file;
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(Evaluate_Component(c, curves, engine), Gbk(k.message)) << k.curve_file;
        EXPECT_EQ(Bytes_Of(c), before) << k.curve_file;
    }
    fs::remove_all(home);
}

TEST(Eval_Component, The_Cache_Reads_Each_Curve_Once) {
    fs::path home = fs::temp_directory_path() / "qx580_curve_cache_test";
    fs::remove_all(home);
    fs::create_directories(home);
    Strength_Curve2 stepped;
    Make_Stepped_Curve(stepped);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache opens it. Binary mode keeps the curve's bytes from newline
    // translation.
    std::ofstream(home / "A.CUR", std::ios::binary) << [&] {
        std::ostringstream out;
        stepped.Write(out);
        return out.str();
    }();
    Curve_Cache curves(home);
    Caculate2 engine;
    R_Component first, second, direct;
    for (R_Component* c : {&first, &second, &direct}) {
        Fill(*c, {30, 34, 38}, 1);
        c->Curve_File = "A.CUR";
    }
    ASSERT_EQ(Evaluate_Component(first, curves, engine), std::nullopt);
    fs::remove(home / "A.CUR"); // no longer there to be read again
    ASSERT_EQ(Evaluate_Component(second, curves, engine), std::nullopt);
    // Evaluated with the curve still in memory, as the reference: equal bytes show that a trip
    // through the file changes no result.
    ASSERT_EQ(Evaluate_Component_With(direct, stepped, engine), std::nullopt);
    EXPECT_EQ(Bytes_Of(first), Bytes_Of(direct));
    EXPECT_EQ(Bytes_Of(second), Bytes_Of(direct));
    fs::remove_all(home);
}
