#pragma once

#include "curves/S_table.h"
#include "evaluation/S_math.h"

#include <cmath>

// The two ways the engine reads a curve table. Both clamp the key to the table's range, and both
// stay inside the table whatever its range says: a row index is held to the rows that exist.
namespace Table_Lookup {

// True when the table holds row count x column count values and a usable step.
bool Is_Usable(const S_Table& table);

// The value of the row nearest to x (halves upward), no interpolation; for the corrections.
float Nearest_Row(float x, const S_Table& table, int column);

// Linear interpolation between the two rows around x; for the conversion and pumped tables.
float Interpolated(float x, const S_Table& table, int column);

// A usable table's range and values, copied out of it: the engine keeps one per table for a run,
// in registers, rather than fetching the table's fields again after each area's results.
struct View {
    explicit View(const S_Table& t)
        : Values(t.Values.data()), Row_Count(t.Row_Count), Column_Count(t.Column_Count), Row_Min(t.Row_Min),
          Row_Max(t.Row_Max), Row_Step(t.Row_Step) {}
    const float* Values;
    int32_t Row_Count;
    int32_t Column_Count;
    float Row_Min;
    float Row_Max;
    float Row_Step;
};

// The same two on a table the caller has found usable, inline: the engine checks its curve's
// tables once per run, not once per area.
float Nearest_Row_Of_Usable(float x, const View& table, int column);
float Interpolated_Of_Usable(float x, const View& table, int column);

namespace Detail {

// A row index from a computed position (truncated toward zero), held to the rows the table has.
inline int Row_Index(double position, int rows) {
    if (!(position >= 1.0))
        return 0;
    if (position >= double(rows - 1))
        return rows - 1;
    return static_cast<int>(position);
}

// Truncation toward zero; the cast is the fast way for every value a table range gives.
inline double Whole_Part(double v) {
    if (v > -1e15 && v < 1e15)
        return double(static_cast<long long>(v));
    return std::trunc(v);
}

inline float Clamp_Key(float x, const View& t) {
    if (!(x >= t.Row_Min))
        return t.Row_Min;
    if (x > t.Row_Max)
        return t.Row_Max;
    return x;
}

inline float Value(const View& t, int row, int column) {
    return t.Values[std::size_t(row) * std::size_t(t.Column_Count) + std::size_t(column)];
}

inline int Clamp_Column(const View& t, int column) {
    if (column < 0)
        return 0;
    return column < t.Column_Count ? column : t.Column_Count - 1;
}

} // namespace Detail

inline float Nearest_Row_Of_Usable(float x, const View& t, int column) {
    using namespace Detail;
    x = Clamp_Key(x, t);
    // The quotient is rounded to a float before the half-up rounding.
    float q = float((double(x) - double(t.Row_Min)) / double(t.Row_Step));
    int row = Row_Index(double(q) + 0.5, t.Row_Count);
    return Value(t, row, Clamp_Column(t, column));
}

inline float Interpolated_Of_Usable(float x, const View& t, int column) {
    using namespace Detail;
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
