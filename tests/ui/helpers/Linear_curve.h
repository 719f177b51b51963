#pragma once

#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"

#include <QTest>

#include <filesystem>

// A curve whose strength is the rebound value itself, with no corrections: results are easy to
// predict (an area whose readings are all v has the strength v).
inline void Write_Linear_Curve(const std::filesystem::path& path) {
    Strength_Curve2 curve;
    curve.Name = "linear";
    QVERIFY(curve.Set_Angle_Table(5.0f, 70.0f, 1.0f));
    QVERIFY(curve.Set_Side_Table(5.0f, 70.0f, 1.0f));
    QVERIFY(curve.Set_Strength_Table(13, 5.0f, 70.0f, 0.5f));
    for (int row = 0; row < curve.Strength_Table.Row_Count; ++row)
        for (int column = 0; column < 13; ++column)
            curve.Strength_Table.Set_Value(row, column, 5.0f + 0.5f * static_cast<float>(row));
    QVERIFY(curve.Set_Pump_Table(5, 0.0f, 60.0f, 10.0f));
    QVERIFY(Save_Curve_File(path, curve));
}
