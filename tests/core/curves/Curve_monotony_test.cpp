/*
 * Checks that Monotony_Faults lists exactly the cells that break the order of a strength table.
 * The cases take either the built-in table, overwrite chosen cells and compare the returned list
 * with them, or a small table of equal values.
 */
#include "curves/Builtin_tables.h"
#include "curves/Curve_monotony.h"
#include "curves/Strength_curve2.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT_TRUE because the ASSERT macros return void and cannot stand in a function that
// returns a value.
Strength_Curve2 National() {
    Strength_Curve2 curve;
    EXPECT_TRUE(Make_Builtin_Curve(curve));
    return curve;
}

} // namespace

TEST(Curve_monotony, national_table_is_in_order) {
    // 9.9 repeated along the low rows: equal neighbours are no fault.
    EXPECT_TRUE(Monotony_Faults(National().Strength_Table).empty());
}

TEST(Curve_monotony, planted_faults_are_the_cells_changed) {
    struct Case {
        const char* what;
        std::vector<Table_Cell> planted;
        float value; // what each planted cell becomes
    };
    const Case cases[] = {
        {"3.4 for 34.0", {{70, 4}}, 3.4f}, {"a value typed ten times too large", {{70, 4}}, 99.0f},
        {"first row", {{0, 3}}, 50.0f},    {"last row", {{150, 12}}, 1.0f},
        {"first column", {{40, 0}}, 1.0f}, {"two apart", {{20, 2}, {90, 9}}, 0.0f},
    };
    for (const Case& c : cases) {
        Strength_Curve2 curve = National();
        for (const Table_Cell& cell : c.planted)
            curve.Strength_Table.Set_Value(cell.Row, cell.Column, c.value);
        // Whole vectors are compared, order included, so an untouched neighbour of a changed cell
        // must not be reported either.
        EXPECT_EQ(Monotony_Faults(curve.Strength_Table), c.planted) << c.what;
    }
}

TEST(Curve_monotony, a_whole_column_left_at_zero) {
    Strength_Curve2 curve = National();
    S_Table& table = curve.Strength_Table;
    for (int r = 0; r < table.Row_Count; ++r)
        table.Set_Value(r, 6, 0.0f);
    const std::vector<Table_Cell> faults = Monotony_Faults(table);
    ASSERT_EQ(faults.size(), std::size_t(table.Row_Count));
    for (const Table_Cell& cell : faults)
        EXPECT_EQ(cell.Column, 6);
}

TEST(Curve_monotony, equal_neighbours_and_damaged_layouts) {
    S_Table flat;
    ASSERT_TRUE(flat.Set_Layout(3, 20.0f, 22.0f, 1.0f));
    for (float& v : flat.Values)
        v = 12.5f;
    EXPECT_TRUE(Monotony_Faults(flat).empty());
    // Leaves 8 values for a layout of 3 rows by 3 columns; the answer must then be an empty list.
    flat.Values.pop_back();
    EXPECT_TRUE(Monotony_Faults(flat).empty());
}
