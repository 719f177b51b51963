#include "evaluation/Table_lookup.h"

#include "curves/S_table.h"
#include "evaluation/S_math.h"

#include <cmath>
#include <cstddef>

namespace Table_Lookup {
namespace {

// A row index from a computed position (truncated toward zero), held to the rows the table has.
int Row_Index(double position, int rows) {
    if (!(position >= 1.0))
        return 0;
    if (position >= double(rows - 1))
        return rows - 1;
    return static_cast<int>(position);
}

// Truncation toward zero; the cast is the fast way for every value a table range gives.
double Whole_Part(double v) {
    if (v > -1e15 && v < 1e15)
        return double(static_cast<long long>(v));
    return std::trunc(v);
}

float Clamp_Key(float x, const S_Table& t) {
    if (!(x >= t.Row_Min))
        return t.Row_Min;
    if (x > t.Row_Max)
        return t.Row_Max;
    return x;
}

float Value(const S_Table& t, int row, int column) {
    return t.Get_Value_At(row * t.Column_Count + column);
}

int Clamp_Column(const S_Table& t, int column) {
    if (column < 0)
        return 0;
    return column < t.Column_Count ? column : t.Column_Count - 1;
}

} // namespace

bool Is_Usable(const S_Table& t) {
    return t.Row_Count >= 1 && t.Column_Count >= 1 && t.Row_Step > 0.0f && std::isfinite(t.Row_Step) &&
           t.Values.size() == std::size_t(t.Row_Count) * std::size_t(t.Column_Count);
}

float Nearest_Row(float x, const S_Table& t, int column) {
    if (!Is_Usable(t))
        return 0.0f;
    x = Clamp_Key(x, t);
    // The quotient is rounded to a float before the half-up rounding.
    float q = float((double(x) - double(t.Row_Min)) / double(t.Row_Step));
    int row = Row_Index(double(q) + 0.5, t.Row_Count);
    return Value(t, row, Clamp_Column(t, column));
}

float Interpolated(float x, const S_Table& t, int column) {
    if (!Is_Usable(t))
        return 0.0f;
    column = Clamp_Column(t, column);
    x = Clamp_Key(x, t);
    const double step = t.Row_Step;
    const double tol = S_Tolerance;
    int row = Row_Index((double(x) - double(t.Row_Min)) / step + tol, t.Row_Count);
    float r0 = float(Whole_Part(double(x) / step + tol) * step);
    float y0 = Value(t, row, column);
    // On the last row, and for a range that is not a whole number of steps, there is no next row.
    if (r0 >= t.Row_Max || row + 1 >= t.Row_Count)
        return y0;
    float r1 = r0 + t.Row_Step;
    float y1 = Value(t, row + 1, column);
    float dy = y1 - y0;
    float dx = x - r0;
    float product = dy * dx;
    float span = r1 - r0;
    return float(double(y0) + S_math::Guarded_Div(product, span));
}

} // namespace Table_Lookup
