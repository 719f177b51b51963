#include "curves/S_table.h"

#include <cmath>

void S_Table::Reset() {
    Row_Count = 0;
    Column_Count = 0;
    Row_Min = Row_Max = Row_Step = 0.0f;
    Values.clear();
    Titles.clear();
}

int64_t S_Table::Rows_For(float row_min, float row_max, float row_step) {
    // Evaluated in double on the float fields, so the same three floats always give the same count.
    double step = row_step;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(double(row_min)) ||
        !std::isfinite(double(row_max)))
        return -1;
    double q = (double(row_max) - double(row_min)) / step + 0.5;
    if (!(q > -1e12 && q < 1e12))
        return -1;
    int64_t rows = static_cast<int64_t>(std::trunc(q)) + 1;
    return rows >= 1 ? rows : -1;
}

bool S_Table::Set_Layout(int columns, float row_min, float row_max, float row_step) {
    int64_t rows = Rows_For(row_min, row_max, row_step);
    // Compared by division: rows times columns of a damaged range can overflow 64 bits.
    if (rows < 1 || columns < 1 || rows > Max_Cells / columns)
        return false;
    Column_Count = columns;
    Row_Min = row_min;
    Row_Max = row_max;
    Row_Step = row_step;
    Row_Count = static_cast<int32_t>(rows);
    Values.resize(static_cast<std::size_t>(rows * columns), 0.0f);
    Titles.resize(static_cast<std::size_t>(columns));
    return true;
}
