/*
 * Sets a curve back to empty and lays out its four tables with their column labels. The angle and
 * side tables have fixed columns, nine and three, while the strength and pump tables take a column
 * count and get depth labels. Each setter calls Set_Layout first and writes labels only when it
 * succeeds, since a refused range leaves the table as it was and its label list may be too short.
 */
#include "curves/Strength_curve2.h"

#include <cstdio>
#include <cstring>

void Strength_Curve2::Reset() {
    std::memset(Header1, 0, sizeof Header1);
    Kind = 0;
    std::memset(Header2, 0, sizeof Header2);
    std::memset(Header3, 0, sizeof Header3);
    Name = "";
    Angle_Table.Reset();
    Side_Table.Reset();
    Strength_Table.Reset();
    Pump_Table.Reset();
}

bool Strength_Curve2::Set_Angle_Table(float row_min, float row_max, float row_step) {
    if (!Angle_Table.Set_Layout(9, row_min, row_max, row_step))
        return false;
    static const char* const labels[9] = {"0", "30", "-30", "45", "-45", "60", "-60", "90", "-90.0"};
    for (int i = 0; i < 9; ++i)
        Angle_Table.Set_Title(i, labels[i]);
    return true;
}

bool Strength_Curve2::Set_Side_Table(float row_min, float row_max, float row_step) {
    if (!Side_Table.Set_Layout(3, row_min, row_max, row_step))
        return false;
    // GBK bytes of 侧面, 表面, 底面.
    static const char* const labels[3] = {"\xb2\xe0\xc3\xe6", "\xb1\xed\xc3\xe6", "\xb5\xd7\xc3\xe6"};
    for (int i = 0; i < 3; ++i)
        Side_Table.Set_Title(i, labels[i]);
    return true;
}

namespace {

// Column k is labelled k times 0.5, so column 3 reads "1.5". 0.5 is exact in binary, so the
// running sum gathers no rounding error.
void Depth_Labels(S_Table& table) {
    float depth = 0.0f;
    for (int k = 0; k < table.Column_Count; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(depth));
        table.Set_Title(k, text);
        depth += 0.5f;
    }
}

} // namespace

bool Strength_Curve2::Set_Strength_Table(int columns, float row_min, float row_max, float row_step) {
    if (!Strength_Table.Set_Layout(columns, row_min, row_max, row_step))
        return false;
    Depth_Labels(Strength_Table);
    return true;
}

bool Strength_Curve2::Set_Pump_Table(int columns, float row_min, float row_max, float row_step) {
    if (!Pump_Table.Set_Layout(columns, row_min, row_max, row_step))
        return false;
    Depth_Labels(Pump_Table);
    return true;
}
