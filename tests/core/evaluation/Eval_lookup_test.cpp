/*
 * Checks how a key is turned into a table row or an interpolated value, and how division and
 * rounding helpers treat their edge cases. The lookup tests build a one-column table whose row r
 * holds a known f(r), then look up column 0, so an expected value can be worked out by hand from
 * the key. Keys outside the range, ranges that are not whole steps and keys that are not numbers
 * are held to rows that exist.
 */
#include "curves/S_table.h"
#include "evaluation/S_math.h"
#include "evaluation/Table_lookup.h"

#include <gtest/gtest.h>

namespace {

// One column; row r holds f(r).
S_Table Table(float lo, float hi, float step, float (*f)(int)) {
    S_Table t;
    // EXPECT, not ASSERT: gtest's fatal assertions return without a value, which a helper
    // returning a table cannot do.
    EXPECT_TRUE(t.Set_Layout(1, lo, hi, step));
    for (int r = 0; r < t.Row_Count; ++r)
        t.Set_Value(r, 0, f(r));
    return t;
}

// Row r holds 10 + 2r: row 5 holds 20, row 30 holds 70. With a first value of 10 and a slope of 2,
// a row number cannot pass for a looked-up value.
float Ten_Per_Row(int r) {
    return 10.0f + 2.0f * float(r);
}
float Row_Number(int r) {
    return float(r);
}

} // namespace

TEST(Eval_Lookup, Nearest_Row) {
    S_Table t = Table(20.0f, 50.0f, 1.0f, Row_Number);
    // 25.500006 lies 5.500006 steps above 20 and goes up to row 6; 25.4999 lies 5.4999 steps above
    // and stays in row 5. Keys 19 and 55 are held to rows 0 and 30.
    EXPECT_EQ(Table_Lookup::Nearest_Row(25.500006f, t, 0), 6.0f);
    EXPECT_EQ(Table_Lookup::Nearest_Row(25.4999f, t, 0), 5.0f);
    EXPECT_EQ(Table_Lookup::Nearest_Row(19.0f, t, 0), 0.0f);
    EXPECT_EQ(Table_Lookup::Nearest_Row(55.0f, t, 0), 30.0f);
}

TEST(Eval_Lookup, Interpolation_On_A_Row_Halfway_Below_And_Above) {
    S_Table t = Table(20.0f, 50.0f, 1.0f, Ten_Per_Row);
    EXPECT_EQ(Table_Lookup::Interpolated(25.0f, t, 0), 20.0f);
    // Key 25.5 lies halfway between row 5 (20) and row 6 (22), giving 21; 25.25 takes a quarter of
    // the difference, giving 20.5.
    EXPECT_EQ(Table_Lookup::Interpolated(25.5f, t, 0), 21.0f);
    EXPECT_FLOAT_EQ(Table_Lookup::Interpolated(25.25f, t, 0), 20.5f);
    EXPECT_EQ(Table_Lookup::Interpolated(19.0f, t, 0), 10.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(50.0f, t, 0), 70.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(51.0f, t, 0), 70.0f);
}

TEST(Eval_Lookup, Last_Row_Of_A_Table_By_0_2_Is_Found_Through_The_Tolerance) {
    // 0.2f is a little above 0.2, so the exact quotient 30 / 0.2f falls just short of 150. The
    // layout must still count rows 0 to 150, and key 50 must reach the last one.
    S_Table t = Table(20.0f, 50.0f, 0.2f, Row_Number);
    ASSERT_EQ(t.Row_Count, 151);
    EXPECT_EQ(Table_Lookup::Interpolated(50.0f, t, 0), 150.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(20.0f, t, 0), 0.0f);
    EXPECT_NEAR(Table_Lookup::Interpolated(49.9f, t, 0), 149.5f, 1e-3f);
}

// Ranges that are not a whole number of steps: the computed row may pass the last one.
TEST(Eval_Lookup, Uneven_Ranges_Never_Read_Past_The_Last_Row) {
    S_Table uneven = Table(20.6f, 50.0f, 1.0f, Ten_Per_Row); // rows 20.6 .. 49.6
    ASSERT_EQ(uneven.Row_Count, 30);
    // 49.7 lies 29.1 steps up, between row 29 and a row 30 that does not exist, so the result is
    // row 29's 68 with nothing interpolated.
    EXPECT_EQ(Table_Lookup::Interpolated(49.7f, uneven, 0), Ten_Per_Row(29));
    // (0.25 - 0) / 0.1 is 2.4999999 (3 rows), but 2.5 as a float: half-up would give row 3.
    S_Table rounded = Table(0.0f, 0.25f, 0.1f, Row_Number);
    ASSERT_EQ(rounded.Row_Count, 3);
    EXPECT_EQ(Table_Lookup::Nearest_Row(0.25f, rounded, 0), 2.0f);
    // A maximum below the minimum still gives one row.
    S_Table inverted = Table(20.0f, 19.5f, 1.0f, Ten_Per_Row);
    ASSERT_EQ(inverted.Row_Count, 1);
    EXPECT_EQ(Table_Lookup::Nearest_Row(25.0f, inverted, 0), 10.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(25.0f, inverted, 0), 10.0f);
}

// A NaN compares false with both ends of the range, so a plain clamp would let it through to the
// row index. Infinities do compare: minus infinity ends at row 0 (10), plus infinity at row 30
// (70).
TEST(Eval_Lookup, Keys_That_Are_Not_Numbers_Take_The_First_Row) {
    S_Table t = Table(20.0f, 50.0f, 1.0f, Ten_Per_Row);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Table_Lookup::Interpolated(nan, t, 0), 10.0f);
    EXPECT_EQ(Table_Lookup::Nearest_Row(nan, t, 0), 10.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(inf, t, 0), 70.0f);
    EXPECT_EQ(Table_Lookup::Interpolated(-inf, t, 0), 10.0f);
}

TEST(Eval_S_math, Guarded_Division_And_Nudge) {
    EXPECT_EQ(S_math::Guarded_Div(1.0f, 2.0f), 0.5);
    // 200000 is 1 / 0.000005: divisors of 0 and 0.000004 act as 0.000005, and -0.000001 as
    // -0.000005. The sign is kept, and 0.00001 is already large enough to be used as it is.
    EXPECT_NEAR(S_math::Guarded_Div(1.0f, 0.0f), 200000.0, 0.1);
    EXPECT_NEAR(S_math::Guarded_Div(1.0f, -0.0f), 200000.0, 0.1) << "-0 counts as 0 or more";
    EXPECT_NEAR(S_math::Guarded_Div(1.0f, -0.000001f), -200000.0, 0.1);
    EXPECT_NEAR(S_math::Guarded_Div(1.0f, 0.000004f), 200000.0, 0.1);
    EXPECT_EQ(S_math::Guarded_Div(1.0f, 0.00001f), 1.0 / double(0.00001f));
    EXPECT_GT(S_math::Nudge(35.049999f), 35.05);
    EXPECT_LT(S_math::Nudge(-35.049999f), -35.05);
}
