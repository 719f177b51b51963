// The whole chain on the built-in curve, each case checked by hand against the tables: the angle
// and face corrections of the built-in tables and the cells of data/tables (conversion).

#include "Eval_test_curves.h"
#include "curves/Builtin_tables.h"
#include "evaluation/Caculate2.h"

#include <gtest/gtest.h>

TEST(Eval_Builtin_Curve, Corrections_And_Conversion_By_Hand) {
    Strength_Curve2 curve;
    ASSERT_TRUE(Make_Builtin_Curve(curve));
    struct {
        const char* what;
        int reading;
        uint8_t angle, side, depth;
        float angle_corr, side_corr, strength;
    } const cases[] = {
        // 30 at +30: -2.5; 27.5 on the top surface uses row 28: +1.7; 29.2 at 0.0 mm: 22.1.
        {"angle +30, top surface", 30, 1, 1, 1, -2.5f, 1.7f, 22.1f},
        // 40 at -45: +2.0; 42.0 on the bottom surface: -0.8; 41.2 at 2.0 mm: 36.5.
        {"angle -45, bottom surface", 40, 4, 2, 5, 2.0f, -0.8f, 36.5f},
        // 25 at +90: -5.5; 19.5 is below both tables: side 0.0 and the first row, 10.3.
        {"below the tables", 25, 7, 0, 1, -5.5f, 0.0f, 10.3f},
        // Standard rows of the conversion table at 1.0 mm.
        {"row 30.0 at 1.0 mm", 30, 0, 0, 3, 0.0f, 0.0f, 21.9f},
        {"row 35.0 at 6.0 mm", 35, 0, 0, 13, 0.0f, 0.0f, 19.2f},
    };
    for (const auto& c : cases) {
        Caculate2 engine;
        engine.Record.Depth_Input_Style = 1;
        engine.Record.Areas_Number = 1;
        engine.Record.Areas[0] = Area_Of(c.reading, c.depth, c.angle, c.side);
        engine.Use_Record_Areas();
        ASSERT_EQ(engine.Caculate_Component(curve), std::nullopt) << c.what;
        const _TESTAREA& a = engine.Record.Areas[0];
        EXPECT_EQ(a.Angle_Corr, c.angle_corr) << c.what;
        EXPECT_EQ(a.Side_Corr, c.side_corr) << c.what;
        EXPECT_NEAR(a.Strength_Corrected, c.strength, 0.0005f) << c.what;
        EXPECT_EQ(a.Pump_Corr, 0.0f) << c.what;
    }
}

TEST(Eval_Builtin_Curve, Pumped_Unified_Formula_Replaces_The_Table) {
    Strength_Curve2 curve;
    ASSERT_TRUE(Make_Builtin_Curve(curve));
    Caculate2 engine;
    Set_Curve_Name(engine.Record, Gbk("统一2011.CUR"));
    engine.Record.Pump_Tag = 1;
    engine.Record.Depth_Input_Style = 1;
    engine.Record.Areas_Number = 2;
    engine.Record.Areas[0] = Area_Of(30, 1);
    engine.Record.Areas[1] = Area_Of(40, 13);
    engine.Use_Record_Areas();
    ASSERT_EQ(engine.Caculate_Component(curve), std::nullopt);
    // 30.000006 and 40.000004 rather than 30 and 40: a few millionths above the worked values.
    EXPECT_NEAR(engine.Record.Areas[0].Strength_Corrected, 25.309486f, 0.00001f);
    EXPECT_NEAR(engine.Record.Areas[1].Strength_Corrected, 34.822865f, 0.00001f);
    EXPECT_EQ(engine.Record.Areas[0].Pump_Corr, 0.0f);
}
