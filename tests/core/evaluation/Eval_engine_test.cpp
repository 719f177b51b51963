/*
 * Checks the calculation engine step by step: average rebound, depth checks, angle and face
 * corrections, conversion to strength, pumped correction and the statistics of a set. Most tests
 * load areas into the engine's record, point the engine at them, run it on a curve and read the
 * results back from the same areas. The stepped curve turns a rebound into the strength of the
 * same whole number, so expected values can be read off the input. Tests overwrite single tables
 * of that curve to make one step visible at a time. Stopped runs must leave the encoded record as
 * it was.
 */
#include "Eval_test_curves.h"
#include "evaluation/Caculate2.h"
#include "evaluation/S_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace {

// One engine run on the record's own areas.
struct Engine_Run {
    // The engine owns the record, which carries both the inputs and the results, so a test reads
    // its outcome from here after Run.
    Caculate2 engine;
    Strength_Curve2 curve;

    Engine_Run() { Make_Stepped_Curve(curve); }

    // Style 2 is the default because it treats each depth as 0.0 mm: strengths then come from
    // column 0 and depend on the rebound alone. The count is stored in one byte and the areas are
    // copied into the record's own array, so the list must fit there. Pointing the engine at the
    // record comes last, once count and areas are in place.
    void Set_Areas(const std::vector<_TESTAREA>& areas, uint8_t style = 2) {
        engine.Record.Depth_Input_Style = style;
        engine.Record.Areas_Number = static_cast<uint8_t>(areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i)
            engine.Record.Areas[i] = areas[i];
        engine.Use_Record_Areas();
    }
    std::optional<std::string> Run() { return engine.Caculate_Component(curve); }
    const _TESTAREA& Area(int i) const { return engine.Record.Areas[i]; }
    // Encodes the whole record, so comparing two results catches a change in any encoded field,
    // not just the ones a test thinks to look at.
    Test_Component_Bytes Bytes() const {
        Test_Component_Bytes b{};
        Encode_Test_Component(engine.Record, b);
        return b;
    }
};

std::vector<_TESTAREA> Areas_Of(std::initializer_list<int> readings) {
    std::vector<_TESTAREA> areas;
    for (int r : readings)
        areas.push_back(Area_Of(r));
    return areas;
}

} // namespace

TEST(Eval_Average_Rebound, Drops_Three_Lowest_And_Highest_And_Adds_The_Tolerance) {
    Engine_Run run;
    _TESTAREA shuffled = Area_Of(0);
    // The values 20..35 once each, out of order. Without the three lowest and three highest,
    // 23..32 remain: sum 275, average 27.5.
    const int readings[16] = {35, 20, 27, 22, 33, 21, 30, 24, 34, 26, 23, 29, 31, 25, 28, 32};
    for (int i = 0; i < 16; ++i)
        shuffled.Rebounds[i] = static_cast<uint8_t>(readings[i]);
    // Three 30s in front and three 40s at the end are dropped, which leaves five 35s and five 36s:
    // sum 355, average 35.5.
    _TESTAREA sum_355 = Area_Of(35);
    for (int i = 0; i < 3; ++i)
        sum_355.Rebounds[i] = 30, sum_355.Rebounds[15 - i] = 40;
    for (int i = 8; i < 13; ++i)
        sum_355.Rebounds[i] = 36;
    // The area of zeros shows the tolerance by itself, and the one of 255s the top of the byte
    // range.
    run.Set_Areas({shuffled, Area_Of(35), Area_Of(0), sum_355, Area_Of(255)});
    ASSERT_EQ(run.Run(), std::nullopt);
    // The engine adds 0.000005, and the sum lands on the nearest float. Near 27.5 floats are about
    // 0.0000019 apart, which gives 27.500006; near 35 they are twice as far apart, which gives
    // 35.000004.
    EXPECT_EQ(run.Area(0).Rebound_Avg, 27.500006f);
    EXPECT_EQ(run.Area(0).Rebounds[0], 35) << "the area's own readings keep their order";
    EXPECT_EQ(run.Area(1).Rebound_Avg, 35.000004f);
    EXPECT_EQ(run.Area(2).Rebound_Avg, 0.000005f);
    EXPECT_EQ(run.Area(3).Rebound_Avg, 35.500004f);
    EXPECT_EQ(run.Area(4).Rebound_Avg, 255.000000f + 0.0f) << "255.000005 is not a float: 255 is nearest";
}

TEST(Eval_Average_Rebound, Matches_The_Sorted_Middle_Ten_For_Any_Readings) {
    std::mt19937 random(7);
    // The narrow range has only five values for 16 readings, so the cut after the third lowest or
    // highest often falls inside a run of equal readings. That is where dropping by value instead
    // of by position would go wrong.
    std::uniform_int_distribution<int> reading(0, 255), narrow(18, 22);
    for (int round = 0; round < 200; ++round) {
        Engine_Run run;
        std::vector<_TESTAREA> areas(50);
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (uint8_t& r : areas[i].Rebounds)
                r = static_cast<uint8_t>(i % 2 ? reading(random) : narrow(random)); // many ties too
        run.Set_Areas(areas);
        ASSERT_EQ(run.Run(), std::nullopt);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            // Sorts a copy as an independent reference: positions 3 to 12 are the ten readings
            // that count.
            uint8_t sorted[16];
            std::copy(areas[i].Rebounds, areas[i].Rebounds + 16, sorted);
            std::sort(sorted, sorted + 16);
            int sum = std::accumulate(sorted + 3, sorted + 13, 0);
            // The comparison is exact, so the order of rounding matters: the product is formed in
            // double, narrowed to float, and only then is the tolerance added.
            ASSERT_EQ(run.Area(int(i)).Rebound_Avg, float(sum * 0.1) + S_Tolerance) << "round " << round;
        }
    }
}

// Depth codes run from 1 for 0.0 mm in steps of 0.5 mm to 13 for 6.0 mm, and 0 means not entered.
// A code reads table column code - 1. Style 0 applies the mean depth to each area, 1 uses each
// area's own depth, and 2 sets them to 0.0. The columns list holds the column expected for each
// area and stays empty when the run is to stop.
struct Depth_Case {
    const char* what;
    uint8_t style;
    std::vector<uint8_t> depths;
    const char* message; // UTF-8, or null when the run completes
    uint8_t avg_index;
    std::vector<int> columns;
};

class Eval_Depth : public ::testing::TestWithParam<Depth_Case> {};

// Columns lie 100 apart in strength, so the result tells which one was read: reading 30 with code
// 3 uses column 2 and gives 230. The readings are equal, so a difference between areas can only
// come from the depth.
TEST_P(Eval_Depth, Checks_And_Columns) {
    const Depth_Case& c = GetParam();
    Engine_Run run;
    Make_Stepped_Curve(run.curve, 13, 100.0f); // strength 30 + 100 x column
    std::vector<_TESTAREA> areas;
    for (uint8_t d : c.depths)
        areas.push_back(Area_Of(30, d));
    run.Set_Areas(areas, c.style);
    // A mark that no case expects as its mean depth. A completed run must replace it, and a
    // stopped run must keep it, which the byte comparison covers.
    run.engine.Record.Depth_Avg_Index = 9;
    Test_Component_Bytes before = run.Bytes();
    auto message = run.Run();
    if (c.message) {
        EXPECT_EQ(message, Gbk(c.message));
        EXPECT_EQ(run.Bytes(), before) << "a stopped run changes nothing";
        return;
    }
    ASSERT_EQ(message, std::nullopt);
    EXPECT_EQ(run.engine.Record.Depth_Avg_Index, c.avg_index);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
        EXPECT_EQ(run.Area(int(i)).Strength_Corrected, 30.0f + 100.0f * float(c.columns[i])) << "area " << i;
        // Style 2 also rewrites the stored code to 1, so the original depths are gone after the
        // run.
        if (c.style == 2) {
            EXPECT_EQ(run.Area(int(i)).Depth_Index, 1);
        }
    }
}

// Worked cases: with codes 2, 0, 3 the mean is taken over the two entered depths, 0.5 and 1.0 mm,
// and 0.75 rounds up to 1.0 mm, code 3. Codes 2 and 5 with style 1 average 1.25 mm, stored as code
// 4 (1.5 mm), yet each area still reads its own column. Code 200 is held to 13 before the spread
// is taken, so against code 9 the spread is 6.0 - 4.0 = 2.0 mm and passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Eval_Depth,
    ::testing::Values(
        Depth_Case{"empty set", 0, {}, "无测区数据", 0, {}},
        Depth_Case{"empty set, style all", 1, {}, "无测区数据", 0, {}},
        Depth_Case{"30 percent passes",
                   0,
                   {3, 0, 0, 3, 0, 0, 3, 0, 0, 0},
                   nullptr,
                   3,
                   {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        Depth_Case{"20 percent fails", 0, {3, 0, 0, 3, 0, 0, 0, 0, 0, 0}, "碳化深度录入不完整", 0, {}},
        Depth_Case{"spread 2.0 mm passes", 0, {1, 5}, nullptr, 3, {2, 2}},
        Depth_Case{"spread 2.5 mm fails", 0, {1, 6}, "碳化深度极值 > 2.0mm", 0, {}},
        Depth_Case{"spread 2.5 mm fails in any order", 0, {6, 0, 1}, "碳化深度极值 > 2.0mm", 0, {}},
        Depth_Case{"mean 0.75 mm rounds up to 1.0", 0, {2, 0, 3}, nullptr, 3, {2, 2, 2}},
        Depth_Case{"style all, one missing", 1, {2, 0}, "碳化深度录入不完整", 0, {}},
        Depth_Case{"style all uses own columns", 1, {2, 5}, nullptr, 4, {1, 4}},
        Depth_Case{"style all 0.0 ignores depths", 2, {7, 0, 13}, nullptr, 1, {0, 0, 0}},
        Depth_Case{"unknown style acts as all 0.0", 3, {7, 0}, nullptr, 1, {0, 0}},
        Depth_Case{"code above 13 counts as 13", 1, {200, 13}, nullptr, 13, {12, 12}},
        Depth_Case{"code above 13 in the spread", 0, {200, 9}, nullptr, 11, {10, 10}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so other characters become
        // underscores: "30 percent passes" turns into 30_percent_passes. Names must also differ
        // within the suite, so a new description has to stay distinct after this replacement.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum((unsigned char)*p) ? *p : '_';
        return name;
    });

TEST(Eval_Corrections, Nearest_Row_Of_Angle_And_Face_Tables) {
    Engine_Run run;
    // Each cell holds its row as the whole part and its column as hundredths, so one value shows
    // both: 10.08 is row 10, column 8.
    S_Table& angle = run.curve.Angle_Table;
    for (int r = 0; r < angle.Row_Count; ++r)
        for (int c = 0; c < 9; ++c)
            angle.Set_Value(r, c, float(r) + 0.01f * float(c));
    // The face table holds its column number, so Side_Corr shows which column was read.
    S_Table& side = run.curve.Side_Table;
    for (int r = 0; r < side.Row_Count; ++r)
        for (int c = 0; c < 3; ++c)
            side.Set_Value(r, c, -1.0f * float(c));
    // 25.5 lies halfway between two rows. The tolerance puts the average just above the half, so
    // the lookup settles on rebound 26.
    _TESTAREA a255 = Area_Of(25);
    for (int i = 8; i < 16; ++i)
        a255.Rebounds[i] = 26; // middle ten: five 25s and five 26s
    // The arguments are reading, depth, angle and face. The first row stands for rebound 20, so 19
    // and 55 fall off either end, and codes 12 and 7 lie past the last columns of their tables.
    std::vector<_TESTAREA> areas = {a255, Area_Of(19, 1, 3), Area_Of(55, 1, 8, 1), Area_Of(30, 1, 12, 7)};
    run.Set_Areas(areas);
    ASSERT_EQ(run.Run(), std::nullopt);
    EXPECT_EQ(run.Area(0).Rebound_Avg, 25.500006f);
    EXPECT_EQ(run.Area(0).Angle_Corr, 6.0f) << "25.5 uses row 6 (rebound 26)";
    EXPECT_EQ(run.Area(1).Angle_Corr, 0.03f) << "below the table: row 0";
    EXPECT_EQ(run.Area(2).Angle_Corr, 30.08f) << "above the table: the last row";
    EXPECT_EQ(run.Area(2).Side_Corr, -1.0f);
    EXPECT_EQ(run.Area(3).Angle_Corr, 10.08f) << "angle code 12 reads the last column";
    EXPECT_EQ(run.Area(3).Side_Corr, -2.0f) << "face code 7 reads the last column";
    // Corrected rebound 30.000005 + 10.08 - 2 converts in the stepped table to floor(38.08...) = 38.
    EXPECT_EQ(run.Area(3).Strength_Corrected, 38.0f);
}

TEST(Eval_Corrections, Face_Lookup_Uses_The_Angle_Corrected_Value) {
    Engine_Run run;
    for (int r = 0; r < run.curve.Angle_Table.Row_Count; ++r)
        run.curve.Angle_Table.Set_Value(r, 1, -5.0f);
    for (int r = 0; r < run.curve.Side_Table.Row_Count; ++r)
        run.curve.Side_Table.Set_Value(r, 0, float(r));
    run.Set_Areas({Area_Of(40, 1, 1)});
    ASSERT_EQ(run.Run(), std::nullopt);
    EXPECT_EQ(run.Area(0).Side_Corr, 15.0f) << "40.000005 - 5 is on row 15 of the face table";
}

// The pairs 18.0 / 18.6 and 55.0 / 52.8 give equal strengths, so a rebound outside 18.6..52.8 is
// held to the nearer end. The second argument is the depth column: moving from 0 to 2 lowers the
// strength at 30.0 from 25.3 to 24.3.
TEST(Eval_Pumped, Unified_Formula_Values) {
    struct {
        float rebound;
        int column;
        float strength;
    } const cases[] = {{30.0f, 0, 25.309486f}, {30.0f, 2, 24.321106f}, {40.0f, 12, 34.822865f},
                       {18.0f, 0, 10.012054f}, {18.6f, 0, 10.012054f}, {55.0f, 0, 75.784065f},
                       {52.8f, 0, 75.784065f}};
    for (const auto& c : cases)
        EXPECT_EQ(Unified_Pumped_Strength(c.rebound, c.column), c.strength)
            << c.rebound << " at " << c.column;
}

// The formula needs both the exact curve name and tag 1. The name is compared with its case, so a
// lower-case extension falls back to the table, and tag 2 counts as not pumped.
TEST(Eval_Pumped, Curve_Name_And_Tag_Choose_Formula_Or_Table) {
    const std::string unified = Gbk("统一2011.CUR");
    const std::string lower = Gbk("统一2011.cur");
    struct {
        std::string name;
        uint8_t tag;
        bool formula;
        float pump_corr;
    } const cases[] = {{unified, 1, true, 0.0f},
                       {lower, 1, false, 1.5f},
                       {"OTHER.CUR", 1, false, 1.5f},
                       {unified, 0, false, 0.0f},
                       {unified, 2, false, 0.0f}};
    for (const auto& c : cases) {
        Engine_Run run;
        // Filled in all five columns, so a missing correction cannot be put down to an empty cell.
        for (int r = 0; r < run.curve.Pump_Table.Row_Count; ++r)
            for (int k = 0; k < 5; ++k)
                run.curve.Pump_Table.Set_Value(r, k, 1.5f);
        Set_Curve_Name(run.engine.Record, c.name);
        run.engine.Record.Pump_Tag = c.tag;
        run.Set_Areas({Area_Of(30, 3)}, 1);
        ASSERT_EQ(run.Run(), std::nullopt);
        EXPECT_EQ(run.Area(0).Pump_Corr, c.pump_corr) << Gbk_To_Utf8(c.name) << " tag " << int(c.tag);
        float rebound = run.Area(0).Rebound_Avg; // no angle or face correction in this curve
        // Code 3 is column 2. The formula takes the place of the conversion and leaves Pump_Corr
        // at 0.0, while the table adds to the converted strength: 30.0 + 1.5 = 31.5.
        float expected = c.formula ? Unified_Pumped_Strength(rebound, 2) : 30.0f + c.pump_corr;
        EXPECT_EQ(run.Area(0).Strength_Corrected, expected) << Gbk_To_Utf8(c.name) << " tag " << int(c.tag);
    }
}

// A depth past the pumped table does not stop the run; the area simply gets no correction. The old
// 7.0 has to be overwritten with 0.0, or a value from an earlier evaluation would pass for a
// current one.
TEST(Eval_Pumped, No_Correction_Beyond_The_Pumped_Table_Columns) {
    Engine_Run run;
    for (int r = 0; r < run.curve.Pump_Table.Row_Count; ++r)
        for (int k = 0; k < 5; ++k)
            run.curve.Pump_Table.Set_Value(r, k, 1.5f);
    Set_Curve_Name(run.engine.Record, "OTHER.CUR");
    run.engine.Record.Pump_Tag = 1;
    _TESTAREA deep = Area_Of(30, 7); // 3.0 mm: column 6, the table has 5
    deep.Pump_Corr = 7.0f;           // left from an earlier evaluation
    run.Set_Areas({deep, Area_Of(30, 5)}, 1);
    ASSERT_EQ(run.Run(), std::nullopt);
    EXPECT_EQ(run.Area(0).Pump_Corr, 0.0f);
    EXPECT_EQ(run.Area(0).Strength_Corrected, 30.0f);
    EXPECT_EQ(run.Area(1).Pump_Corr, 1.5f) << "column 4 is the table's last";
}

TEST(Eval_Curve_Checks, Stops_Before_Reading_Outside_Or_Using_Another_Kind) {
    // Code 7 needs column 6, so five columns are too few and seven are just enough. With style 2
    // one column will do, whatever the stored codes say. Unlike the pumped table, a strength table
    // that is too narrow stops the run.
    struct {
        const char* what;
        int strength_columns;
        int32_t kind;
        uint8_t style;
        uint8_t depth;
        const char* message;
    } const cases[] = {
        {"own depth beyond the columns", 5, 0, 1, 7, "测强曲线强度换算表的碳化深度列数不足"},
        {"mean depth beyond the columns", 5, 0, 0, 7, "测强曲线强度换算表的碳化深度列数不足"},
        {"last column is enough", 7, 0, 1, 7, nullptr},
        {"all 0.0 needs one column", 1, 0, 2, 7, nullptr},
        {"another kind of curve", 13, 1, 1, 3, "测强曲线类型不支持"},
    };
    for (const auto& c : cases) {
        Engine_Run run;
        Make_Stepped_Curve(run.curve, c.strength_columns);
        run.curve.Kind = c.kind;
        _TESTAREA a = Area_Of(30, c.depth);
        // An old result that a stopped run must not clear; the byte comparison would show it.
        a.Strength_Corrected = 99.0f;
        run.Set_Areas({a}, c.style);
        Test_Component_Bytes before = run.Bytes();
        auto message = run.Run();
        if (c.message) {
            EXPECT_EQ(message, Gbk(c.message)) << c.what;
            EXPECT_EQ(run.Bytes(), before) << c.what;
        } else {
            EXPECT_EQ(message, std::nullopt) << c.what;
        }
    }
}

TEST(Eval_Curve_Checks, An_Empty_Curve_Is_Refused) {
    Engine_Run run;
    // Empties the curve that the constructor filled. The run must stop with the same message that
    // an unreadable curve file gives.
    run.curve.Reset();
    run.Set_Areas({Area_Of(30)});
    Test_Component_Bytes before = run.Bytes();
    EXPECT_EQ(run.Run(), Gbk("测强曲线读取失败！"));
    EXPECT_EQ(run.Bytes(), before);
}

// Strengths are entered as readings, since the stepped curve returns the same number at 0.0 mm.
struct Stats_Case {
    const char* what;
    std::vector<int> strengths;
    float mean, deviation, minimum, estimate;
};

// From ten areas on, the estimate is the mean less 1.645 deviations: 34.5 - 1.645 x 3.0276504 =
// 29.5195; with fewer it is the minimum. One strength below 10 or above 60 sets mean and deviation
// to 0.0, but minimum and estimate remain. The deviation divides by n - 1, as {10, 60} shows with
// sqrt(1250 / 1) = 35.355, so a single area has to be given 0.0 without dividing.
TEST(Eval_Statistics, Mean_Deviation_Minimum_Estimate) {
    const Stats_Case cases[] = {
        {"ten areas 30..39", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39}, 34.5f, 3.0276504f, 30.0f, 29.519516f},
        {"nine areas: estimate is the minimum",
         {38, 31, 32, 33, 34, 35, 36, 37, 30},
         34.0f,
         2.7386129f,
         30.0f,
         30.0f},
        {"one area", {25}, 25.0f, 0.0f, 25.0f, 25.0f},
        {"one area below 10", {30, 9, 40}, 0.0f, 0.0f, 9.0f, 9.0f},
        {"one area above 60", {45, 65}, 0.0f, 0.0f, 45.0f, 45.0f},
        {"exactly 10 and 60 are inside", {10, 60}, 35.0f, 35.355339f, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        Engine_Run run;
        std::vector<_TESTAREA> areas;
        for (int s : c.strengths)
            areas.push_back(Area_Of(s));
        run.Set_Areas(areas);
        ASSERT_EQ(run.Run(), std::nullopt) << c.what;
        const _TESTCOMPONENT& r = run.engine.Record;
        EXPECT_EQ(r.Strength_Avg, c.mean) << c.what;
        EXPECT_EQ(r.Strength_Sd, c.deviation) << c.what;
        EXPECT_EQ(r.Strength_Min, c.minimum) << c.what;
        EXPECT_EQ(r.Strength_E, c.estimate) << c.what;
    }
}

TEST(Eval_Engine, Runs_On_A_Caller_List_And_Leaves_Record_Areas_Alone) {
    Engine_Run run;
    run.Set_Areas({Area_Of(50)});
    std::vector<_TESTAREA> list = Areas_Of({30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
    // Replaces the record's areas as the engine's input. Area results go into the caller's list,
    // while the mean and other figures of the set still go to the record. The list must outlive
    // the run and not be resized before it.
    run.engine.Use_Areas(list.data(), list.size());
    ASSERT_EQ(run.Run(), std::nullopt);
    EXPECT_EQ(run.engine.Record.Strength_Avg, 34.5f);
    EXPECT_EQ(list[9].Strength_Corrected, 39.0f);
    EXPECT_EQ(run.Area(0).Strength_Corrected, 0.0f);
}

// Damaged records and odd curves: whatever the bytes say, a run ends with a result or one of the
// engine's messages and never reads outside a table (the sanitizer build shows any stray read).
TEST(Eval_Engine, Random_Records_And_Curves_Stay_Inside_The_Tables) {
    std::mt19937 random(11);
    // Columns go up to 15, past the 13 that depth codes can reach, and down to 1, so both too
    // narrow and too wide tables turn up.
    std::uniform_int_distribution<int> byte(0, 255), small(0, 3), columns(1, 15);
    std::uniform_real_distribution<float> low(-30.0f, 60.0f), span(-1.0f, 40.0f), step(0.05f, 7.0f);
    const std::vector<std::string> known = {
        Gbk("无测区数据"),         Gbk("碳化深度录入不完整"), Gbk("碳化深度极值 > 2.0mm"),
        Gbk("测强曲线类型不支持"), Gbk("测强曲线读取失败！"), Gbk("测强曲线强度换算表的碳化深度列数不足")};
    for (int round = 0; round < 3000; ++round) {
        Caculate2 engine;
        Test_Component_Bytes bytes;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(byte(random));
        Decode_Test_Component(bytes, engine.Record);
        // A raw random byte would nearly always be an unknown style, which acts as all 0.0, and
        // the mean and own-depth paths would hardly run. Drawing from 0..3 covers the three styles
        // and one unknown.
        engine.Record.Depth_Input_Style = static_cast<uint8_t>(small(random));
        engine.Record.Pump_Tag = static_cast<uint8_t>(small(random) % 2);
        // Random bytes would practically never spell this name, so it is set in a third of the
        // rounds to reach the pumped formula.
        if (round % 3 == 0)
            Set_Curve_Name(engine.Record, Gbk("统一2011.CUR"));
        engine.Use_Record_Areas();
        Strength_Curve2 curve;
        // The two bounds are drawn separately, so the last rebound may lie below the first, and
        // the step may be larger than the whole range.
        curve.Set_Angle_Table(low(random), low(random) + span(random), step(random));
        curve.Set_Side_Table(low(random), low(random) + span(random), step(random));
        curve.Set_Strength_Table(columns(random), low(random), low(random) + span(random), step(random));
        curve.Set_Pump_Table(columns(random), low(random), low(random) + span(random), step(random));
        // Filled after the tables have been sized, so the number of values in each stays as its
        // setter made it.
        for (S_Table* t : {&curve.Angle_Table, &curve.Side_Table, &curve.Strength_Table, &curve.Pump_Table})
            for (float& v : t->Values)
                v = low(random);
        auto message = engine.Caculate_Component(curve);
        // Finishing without a message is accepted too; only a text outside the known list fails
        // here.
        if (message) {
            EXPECT_NE(std::find(known.begin(), known.end(), *message), known.end()) << "round " << round;
        }
    }
}
