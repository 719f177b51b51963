/*
 * Fills a curve's four tables from constant arrays compiled into the program. Each installer first
 * has the curve lay out its table for a fixed row range, checks that the row count matches the
 * array, and only then copies the cells. Make_Builtin_Curve runs all four on a reset curve. The
 * remaining functions report which rows of the strength table are interpolated and supply the
 * warning text for them. A changed range, step or array must keep its row constant in agreement,
 * or the installer returns false.
 */
#include "curves/Builtin_tables.h"

#include "curves/Builtin_strength_data.h"
#include "curves/Strength_curve2.h"
#include "util/Gbk_codec.h"

// The corrections of JGJ/T23-2011 for non-horizontal impact and for the casting faces, and the
// pumped-concrete correction, row by row in the column order of the curve's tables.

namespace {

// Both ends of the range are rows: 20 to 50 by 1 gives 30 + 1 = 31.
constexpr int Angle_Rows = 31;
constexpr int Side_Rows = 31;
// 20 to 60 by 5 gives 40 / 5 + 1 = 9 rows.
constexpr int Pump_Rows = 9;
// Depths 0.0, 0.5, 1.0, 1.5 and 2.0 mm.
constexpr int Pump_Columns = 5;

// Rebound 20 to 50; columns 0, 30, -30, 45, -45, 60, -60, 90, -90 degrees.
const float Angle_Values[Angle_Rows * 9] = {
    0.0f, -3.0f, 2.5f, -4.0f, 3.0f, -5.0f, 3.5f, -6.0f, 4.0f, // 20
    0.0f, -3.0f, 2.5f, -4.0f, 3.0f, -4.9f, 3.5f, -5.9f, 4.0f, // 21
    0.0f, -2.9f, 2.4f, -3.9f, 2.9f, -4.8f, 3.4f, -5.8f, 3.9f, // 22
    0.0f, -2.9f, 2.4f, -3.9f, 2.9f, -4.7f, 3.4f, -5.7f, 3.9f, // 23
    0.0f, -2.8f, 2.3f, -3.8f, 2.8f, -4.6f, 3.3f, -5.6f, 3.8f, // 24
    0.0f, -2.8f, 2.3f, -3.8f, 2.8f, -4.5f, 3.3f, -5.5f, 3.8f, // 25
    0.0f, -2.7f, 2.2f, -3.7f, 2.7f, -4.4f, 3.2f, -5.4f, 3.7f, // 26
    0.0f, -2.7f, 2.2f, -3.7f, 2.7f, -4.3f, 3.2f, -5.3f, 3.7f, // 27
    0.0f, -2.6f, 2.1f, -3.6f, 2.6f, -4.2f, 3.1f, -5.2f, 3.6f, // 28
    0.0f, -2.6f, 2.1f, -3.6f, 2.6f, -4.1f, 3.1f, -5.1f, 3.6f, // 29
    0.0f, -2.5f, 2.0f, -3.5f, 2.5f, -4.0f, 3.0f, -5.0f, 3.5f, // 30
    0.0f, -2.5f, 2.0f, -3.5f, 2.5f, -4.0f, 3.0f, -4.9f, 3.5f, // 31
    0.0f, -2.4f, 1.9f, -3.4f, 2.4f, -3.9f, 2.9f, -4.8f, 3.4f, // 32
    0.0f, -2.4f, 1.9f, -3.4f, 2.4f, -3.9f, 2.9f, -4.7f, 3.4f, // 33
    0.0f, -2.3f, 1.8f, -3.3f, 2.3f, -3.8f, 2.8f, -4.6f, 3.3f, // 34
    0.0f, -2.3f, 1.8f, -3.3f, 2.3f, -3.8f, 2.8f, -4.5f, 3.3f, // 35
    0.0f, -2.2f, 1.7f, -3.2f, 2.2f, -3.7f, 2.7f, -4.4f, 3.2f, // 36
    0.0f, -2.2f, 1.7f, -3.2f, 2.2f, -3.7f, 2.7f, -4.3f, 3.2f, // 37
    0.0f, -2.1f, 1.6f, -3.1f, 2.1f, -3.6f, 2.6f, -4.2f, 3.1f, // 38
    0.0f, -2.1f, 1.6f, -3.1f, 2.1f, -3.6f, 2.6f, -4.1f, 3.1f, // 39
    0.0f, -2.0f, 1.5f, -3.0f, 2.0f, -3.5f, 2.5f, -4.0f, 3.0f, // 40
    0.0f, -2.0f, 1.5f, -3.0f, 2.0f, -3.5f, 2.5f, -4.0f, 3.0f, // 41
    0.0f, -1.9f, 1.4f, -2.9f, 1.9f, -3.4f, 2.4f, -3.9f, 2.9f, // 42
    0.0f, -1.9f, 1.4f, -2.9f, 1.9f, -3.4f, 2.4f, -3.9f, 2.9f, // 43
    0.0f, -1.8f, 1.3f, -2.8f, 1.8f, -3.3f, 2.3f, -3.8f, 2.8f, // 44
    0.0f, -1.8f, 1.3f, -2.8f, 1.8f, -3.3f, 2.3f, -3.8f, 2.8f, // 45
    0.0f, -1.7f, 1.2f, -2.7f, 1.7f, -3.2f, 2.2f, -3.7f, 2.7f, // 46
    0.0f, -1.7f, 1.2f, -2.7f, 1.7f, -3.2f, 2.2f, -3.7f, 2.7f, // 47
    0.0f, -1.6f, 1.1f, -2.6f, 1.6f, -3.1f, 2.1f, -3.6f, 2.6f, // 48
    0.0f, -1.6f, 1.1f, -2.6f, 1.6f, -3.1f, 2.1f, -3.6f, 2.6f, // 49
    0.0f, -1.5f, 1.0f, -2.5f, 1.5f, -3.0f, 2.0f, -3.5f, 2.5f, // 50
};

// Rebound 20 to 50; columns side face, top surface, bottom surface.
const float Side_Values[Side_Rows * 3] = {
    0.0f, 2.5f, -3.0f, // 20
    0.0f, 2.4f, -2.9f, // 21
    0.0f, 2.3f, -2.8f, // 22
    0.0f, 2.2f, -2.7f, // 23
    0.0f, 2.1f, -2.6f, // 24
    0.0f, 2.0f, -2.5f, // 25
    0.0f, 1.9f, -2.4f, // 26
    0.0f, 1.8f, -2.3f, // 27
    0.0f, 1.7f, -2.2f, // 28
    0.0f, 1.6f, -2.1f, // 29
    0.0f, 1.5f, -2.0f, // 30
    0.0f, 1.4f, -1.9f, // 31
    0.0f, 1.3f, -1.8f, // 32
    0.0f, 1.2f, -1.7f, // 33
    0.0f, 1.1f, -1.6f, // 34
    0.0f, 1.0f, -1.5f, // 35
    0.0f, 0.9f, -1.4f, // 36
    0.0f, 0.8f, -1.3f, // 37
    0.0f, 0.7f, -1.2f, // 38
    0.0f, 0.6f, -1.1f, // 39
    0.0f, 0.5f, -1.0f, // 40
    0.0f, 0.4f, -0.9f, // 41
    0.0f, 0.3f, -0.8f, // 42
    0.0f, 0.2f, -0.7f, // 43
    0.0f, 0.1f, -0.6f, // 44
    0.0f, 0.0f, -0.5f, // 45
    0.0f, 0.0f, -0.4f, // 46
    0.0f, 0.0f, -0.3f, // 47
    0.0f, 0.0f, -0.2f, // 48
    0.0f, 0.0f, -0.1f, // 49
    0.0f, 0.0f, 0.0f,  // 50
};

// Strength 20 to 60 MPa by 5; columns carbonation depth 0.0 to 2.0 mm.
const float Pump_Values[Pump_Rows * Pump_Columns] = {
    4.5f, 4.5f, 4.5f, 3.0f, 3.0f, // 20
    4.5f, 4.5f, 4.5f, 3.0f, 3.0f, // 25
    4.5f, 4.5f, 4.5f, 3.0f, 3.0f, // 30
    4.5f, 4.5f, 4.5f, 1.5f, 1.5f, // 35
    4.5f, 4.5f, 4.5f, 0.0f, 0.0f, // 40
    3.0f, 3.0f, 3.0f, 0.0f, 0.0f, // 45
    1.5f, 1.5f, 1.5f, 0.0f, 0.0f, // 50
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, // 55
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, // 60
};

// The loop bounds and the stride come from the table, not from the array, so the caller must make
// sure that both have the same shape; a larger table would read past the end of the values. In the
// side table, row 10 (rebound 30), column 1 is index 10 * 3 + 1 = 31, which holds 1.5.
void Copy_Values(S_Table& table, const float* values) {
    for (int r = 0; r < table.Row_Count; ++r)
        for (int c = 0; c < table.Column_Count; ++c)
            table.Set_Value(r, c, values[r * table.Column_Count + c]);
}

} // namespace

bool Install_Builtin_Angle_Table(Strength_Curve2& curve) {
    // On a row count mismatch the table has already been laid out but holds none of the built-in
    // values, so a false result must not be ignored.
    if (!curve.Set_Angle_Table(20.0f, 50.0f, 1.0f) || curve.Angle_Table.Row_Count != Angle_Rows)
        return false;
    Copy_Values(curve.Angle_Table, Angle_Values);
    return true;
}

bool Install_Builtin_Side_Table(Strength_Curve2& curve) {
    // No column count is passed here or for the angle table: the curve sets those widths itself,
    // and they must stay 3 and 9 to fit the arrays.
    if (!curve.Set_Side_Table(20.0f, 50.0f, 1.0f) || curve.Side_Table.Row_Count != Side_Rows)
        return false;
    Copy_Values(curve.Side_Table, Side_Values);
    return true;
}

bool Install_Builtin_Strength_Table(Strength_Curve2& curve) {
    // 30 / 0.2 + 1 gives 151 rows. The step 0.2 has no exact float form, so the row count check
    // also catches a rounding that would gain or lose a row.
    if (!curve.Set_Strength_Table(Builtin_Strength_Columns, 20.0f, 50.0f, 0.2f) ||
        curve.Strength_Table.Row_Count != Builtin_Strength_Rows)
        return false;
    // The rows of the two-dimensional array lie one after another, so a pointer to its first cell
    // serves as the flat list Copy_Values expects.
    Copy_Values(curve.Strength_Table, &Builtin_Strength_Values[0][0]);
    return true;
}

bool Install_Builtin_Pump_Table(Strength_Curve2& curve) {
    if (!curve.Set_Pump_Table(Pump_Columns, 20.0f, 60.0f, 5.0f) || curve.Pump_Table.Row_Count != Pump_Rows)
        return false;
    Copy_Values(curve.Pump_Table, Pump_Values);
    return true;
}

bool Make_Builtin_Curve(Strength_Curve2& curve) {
    // Resetting has to come first, or it would discard the name and tables set below.
    curve.Reset();
    curve.Name = Gbk("统一2011");
    // Stops at the first installer that fails, leaving the name and the tables installed so far in
    // the curve; the caller has to check the result before using it.
    return Install_Builtin_Angle_Table(curve) && Install_Builtin_Side_Table(curve) &&
           Install_Builtin_Strength_Table(curve) && Install_Builtin_Pump_Table(curve);
}

bool Builtin_Strength_Row_Is_Standard(int row) {
    // The range is tested before the array is indexed, so rows -1 and 151 give false without a
    // read outside it. Row 50 stands for rebound 20 + 50 * 0.2 = 30.0.
    return row >= 0 && row < Builtin_Strength_Rows && Builtin_Strength_Row_Standard[row];
}

bool Builtin_Strength_Table_Has_Interpolated_Rows() {
    for (bool standard : Builtin_Strength_Row_Standard)
        if (!standard)
            return true;
    return false;
}

std::string Builtin_Strength_Table_Notice() {
    if (!Builtin_Strength_Table_Has_Interpolated_Rows())
        return std::string();
    // The text says that the table contains interpolated data and should be checked against
    // Appendix A of the standard before use.
    return Gbk("内置强度换算表含插值数据，使用前请与JGJ/T23-2011附录A核对");
}
