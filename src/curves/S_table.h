#pragma once

#include "model/S_string.h"

#include <cstdint>
#include <vector>

// A table of 32-bit floats over evenly spaced row values, with labelled columns.
class S_Table {
public:
    // A layout may ask for at most this many cells; anything larger is a damaged range.
    static constexpr int64_t Max_Cells = 1000000;

    void Reset();
    // Stores the range, derives the row count and resizes values and labels as one flat sequence.
    // A range that gives no usable table (step not above 0, fewer than one row, too many cells)
    // fails and leaves the table as it was.
    bool Set_Layout(int columns, float row_min, float row_max, float row_step);
    // The row count the layout rule gives for a range, or -1 when the range is unusable.
    static int64_t Rows_For(float row_min, float row_max, float row_step);

    float Get_Value(int row, int column) const { return Values[std::size_t(row) * Column_Count + column]; }
    float Get_Value_At(int index) const { return Values[std::size_t(index)]; }
    void Set_Value(int row, int column, float value) {
        Values[std::size_t(row) * Column_Count + column] = value;
    }
    void Set_Title(int column, const S_String& text) { Titles[std::size_t(column)] = text; }
    const S_String& Get_Title(int column) const { return Titles[std::size_t(column)]; }

    int Row_Value_Count() const { return Row_Count; }

    int32_t Row_Count = 0;
    int32_t Column_Count = 0;
    float Row_Min = 0.0f;
    float Row_Max = 0.0f;
    float Row_Step = 0.0f;
    std::vector<float> Values;
    std::vector<S_String> Titles;
};
