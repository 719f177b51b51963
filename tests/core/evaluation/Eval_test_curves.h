#pragma once

#include "curves/Strength_curve2.h"
#include "model/Test_component.h"
#include "util/Gbk_codec.h"

#include <cmath>
#include <cstring>
#include <string>

// In-memory curves for the engine tests. The stepped conversion table (rows every 0.5) holds
// floor(row value) + `column_offset` x column, so that sixteen equal readings v convert to exactly
// v + offset x column: the strengths of a test are chosen through its readings.
inline void Make_Stepped_Curve(Strength_Curve2& curve, int strength_columns = 13, float column_offset = 0.0f,
                               int pump_columns = 5) {
    curve.Reset();
    curve.Set_Angle_Table(20.0f, 50.0f, 1.0f);
    curve.Set_Side_Table(20.0f, 50.0f, 1.0f);
    curve.Set_Strength_Table(strength_columns, 0.0f, 100.0f, 0.5f);
    S_Table& t = curve.Strength_Table;
    for (int r = 0; r < t.Row_Count; ++r) {
        for (int c = 0; c < t.Column_Count; ++c)
            t.Set_Value(r, c, std::floor(t.Row_Min + float(r) * t.Row_Step) + column_offset * float(c));
    }
    curve.Set_Pump_Table(pump_columns, 0.0f, 100.0f, 5.0f);
}

inline _TESTAREA Area_Of(int reading, uint8_t depth = 1, uint8_t angle = 0, uint8_t side = 0) {
    _TESTAREA a;
    std::memset(a.Rebounds, reading, sizeof a.Rebounds);
    a.Depth_Index = depth;
    a.Angle_Index = angle;
    a.Side_Index = side;
    return a;
}

inline void Set_Curve_Name(_TESTCOMPONENT& record, const std::string& gbk_name) {
    std::memset(record.Curve_File, 0, sizeof record.Curve_File);
    std::memcpy(record.Curve_File, gbk_name.data(), std::min<std::size_t>(gbk_name.size(), 15));
}
