/*
 * Checks how a curve table gets its size, labels and values. Set_Layout turns a column count and a
 * row range into a row count and resizes the flat value array, which the accessors then read by
 * row and column. The setters of Strength_Curve2 lay out one table each and write its column
 * labels, and Reset takes everything back to empty. A layout that is refused must leave the
 * earlier table as it was, so the failure cases fill a table first and compare it afterwards.
 */
#include "curves/S_table.h"
#include "curves/Strength_curve2.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The expected rows are the range divided by the step, rounded to the nearest whole number, plus
// one: 20 to 60 by 5 is 8 steps, so 9 rows.
struct Layout_Case {
    int columns;
    float row_min, row_max, row_step;
    int rows;
};

class Curve_Table_Layout : public ::testing::TestWithParam<Layout_Case> {};

TEST_P(Curve_Table_Layout, Row_Count_Follows_The_Range) {
    const Layout_Case& c = GetParam();
    S_Table table;
    ASSERT_TRUE(table.Set_Layout(c.columns, c.row_min, c.row_max, c.row_step));
    EXPECT_EQ(table.Row_Count, c.rows);
    EXPECT_EQ(table.Column_Count, c.columns);
    EXPECT_EQ(table.Values.size(), std::size_t(c.rows) * c.columns);
    EXPECT_EQ(table.Titles.size(), std::size_t(c.columns));
    EXPECT_EQ(table.Row_Max, c.row_max);
}

INSTANTIATE_TEST_SUITE_P(Ranges, Curve_Table_Layout,
                         ::testing::Values(Layout_Case{9, 20.0f, 50.0f, 1.0f, 31},
                                           // 0.2 as a float: the quotient is 149.99999776.
                                           Layout_Case{13, 20.0f, 50.0f, 0.2f, 151},
                                           Layout_Case{5, 20.0f, 60.0f, 5.0f, 9},
                                           // the maximum need not be a row value: 2.6 rounds to 3 steps
                                           Layout_Case{1, 0.0f, 2.6f, 1.0f, 4},
                                           // a maximum a little below the minimum still gives one row
                                           Layout_Case{2, 10.0f, 9.6f, 1.0f, 1}));

// Values are stored row after row and a new layout does not move them. Changing the column count
// therefore shifts which cell a value belongs to; growth appends zeros and shrinking cuts off the
// tail.
TEST(Curve_Table, Resizing_Keeps_Flat_Positions) {
    S_Table table;
    ASSERT_TRUE(table.Set_Layout(3, 0.0f, 1.0f, 1.0f));
    const float a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    table.Values = {a, b, c, d, e, f};

    S_Table wider = table;
    ASSERT_TRUE(wider.Set_Layout(3, 0.0f, 2.0f, 1.0f));
    EXPECT_EQ(wider.Values, (std::vector<float>{a, b, c, d, e, f, 0, 0, 0}));

    S_Table narrower = table;
    ASSERT_TRUE(narrower.Set_Layout(2, 0.0f, 2.0f, 1.0f));
    EXPECT_EQ(narrower.Values, (std::vector<float>{a, b, c, d, e, f}));
    // With two columns, row 1 column 0 is flat index 1 x 2 + 0 = 2, which holds c; under three
    // columns c was row 0 column 2.
    EXPECT_EQ(narrower.Get_Value(1, 0), c);
    EXPECT_EQ(narrower.Get_Value(2, 1), f);

    S_Table shorter = table;
    ASSERT_TRUE(shorter.Set_Layout(2, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(shorter.Values, (std::vector<float>{a, b, c, d}));
}

TEST(Curve_Table, Value_Accessors_Agree) {
    S_Table table;
    ASSERT_TRUE(table.Set_Layout(13, 20.0f, 50.0f, 0.2f));
    // Columns stay below 100, so r * 100 + c is different for each cell and a mixed-up index
    // shows. The largest, 15012, is exact in a float.
    for (int r = 0; r < table.Row_Count; ++r)
        for (int c = 0; c < table.Column_Count; ++c)
            table.Set_Value(r, c, float(r * 100 + c));
    for (int r : {0, 75, 150})
        for (int c : {0, 6, 12}) {
            EXPECT_EQ(table.Get_Value_At(r * 13 + c), table.Get_Value(r, c));
            EXPECT_EQ(table.Get_Value(r, c), float(r * 100 + c));
        }
}

TEST(Curve_Table, Unusable_Range_Fails_And_Leaves_The_Table) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Bad {
        int columns;
        float row_min, row_max, row_step;
    } cases[] = {
        {9, 20.0f, 50.0f, 0.0f},
        {9, 20.0f, 50.0f, -1.0f},
        {9, 50.0f, 20.0f, 1.0f}, // fewer than one row
        {9, 20.0f, 50.0f, nan},
        {9, nan, 50.0f, 1.0f},
        {9, 20.0f, inf, 1.0f},
        {0, 20.0f, 50.0f, 1.0f},
        {-3, 20.0f, 50.0f, 1.0f},
        {1, 0.0f, 1.0e6f, 1.0f},           // 1,000,001 cells
        {2000000000, 0.0f, 1.0e11f, 1.0f}, // product beyond 64 bits
        {9, 0.0f, 3.0e38f, 1.0e-30f},
    };
    // Each case starts from a filled table of 2 rows by 3 columns, so a refusal that comes after a
    // partial change would be seen.
    for (const Bad& c : cases) {
        S_Table table;
        ASSERT_TRUE(table.Set_Layout(3, 0.0f, 1.0f, 1.0f));
        table.Values = {1, 2, 3, 4, 5, 6};
        EXPECT_FALSE(table.Set_Layout(c.columns, c.row_min, c.row_max, c.row_step))
            << c.columns << " " << c.row_min << " " << c.row_max << " " << c.row_step;
        EXPECT_EQ(table.Row_Count, 2);
        EXPECT_EQ(table.Column_Count, 3);
        EXPECT_EQ(table.Values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    }
    // The largest size accepted: 999,999 steps plus one make 1,000,000 cells. One row more is
    // refused in the cases above.
    S_Table largest;
    EXPECT_TRUE(largest.Set_Layout(1, 0.0f, 999999.0f, 1.0f));
    EXPECT_EQ(largest.Values.size(), 1000000u);
}

TEST(Curve_Table, Setters_Write_The_Labels) {
    Strength_Curve2 curve;
    ASSERT_TRUE(curve.Set_Strength_Table(13, 20.0f, 50.0f, 0.2f));
    for (int k = 0; k < 13; ++k) {
        char text[8];
        // Labels run in halves: k = 5 gives "2.5" and k = 12 gives "6.0".
        std::snprintf(text, sizeof text, "%d.%d", k / 2, k % 2 ? 5 : 0);
        EXPECT_EQ(curve.Strength_Table.Get_Title(k).str(), std::string(text));
    }
    ASSERT_TRUE(curve.Set_Pump_Table(5, 20.0f, 60.0f, 5.0f));
    EXPECT_EQ(curve.Pump_Table.Get_Title(4).str(), "2.0");

    ASSERT_TRUE(curve.Set_Side_Table(20.0f, 50.0f, 1.0f));
    const char* faces[3] = {"侧面", "表面", "底面"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(curve.Side_Table.Get_Title(i).str(), Gbk(faces[i]));

    curve.Reset();
    ASSERT_TRUE(curve.Set_Angle_Table(20.0f, 50.0f, 1.0f));
    // 31 rows by 9 columns make 279 zeros.
    EXPECT_EQ(curve.Angle_Table.Values, std::vector<float>(279, 0.0f));
    // Labels are compared letter for letter; the last one carries a decimal that the others lack.
    const char* angles[9] = {"0", "30", "-30", "45", "-45", "60", "-60", "90", "-90.0"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(curve.Angle_Table.Get_Title(i).str(), angles[i]);
}

TEST(Curve_Table, Reset_Empties_Everything) {
    Strength_Curve2 curve;
    curve.Name = "AB";
    curve.Kind = 3;
    curve.Header1[0] = curve.Header2[19] = curve.Header3[79] = 0x55;
    ASSERT_TRUE(curve.Set_Pump_Table(5, 20.0f, 60.0f, 5.0f));
    curve.Reset();
    EXPECT_TRUE(curve.Name.empty());
    EXPECT_EQ(curve.Kind, 0);
    // The OR is zero only if all three bytes were cleared.
    EXPECT_EQ(curve.Header1[0] | curve.Header2[19] | curve.Header3[79], 0);
    EXPECT_EQ(curve.Pump_Table.Row_Count, 0);
    EXPECT_TRUE(curve.Pump_Table.Values.empty());
    EXPECT_TRUE(curve.Pump_Table.Titles.empty());
}

} // namespace
