#include "curves/Curve_monotony.h"

#include "curves/S_table.h"

#include <cstddef>
#include <functional>
#include <set>
#include <utility>

namespace {

// Calls `blame` with the index of each value of `s` (meant to rise, equal neighbours allowed)
// that stands out of order.
void Blame_Run(const std::vector<float>& s, const std::function<void(int)>& blame) {
    const int n = static_cast<int>(s.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (!(s[i] > s[i + 1]))
            continue;
        // The higher one is the stray when the run reads in order without it.
        const bool high_is_stray = i == 0 ? (i + 2 >= n || s[i] > s[i + 2]) : s[i - 1] <= s[i + 1];
        blame(high_is_stray ? i : i + 1);
    }
}

} // namespace

std::vector<Table_Cell> Monotony_Faults(const S_Table& table) {
    const int rows = table.Row_Count, columns = table.Column_Count;
    if (rows <= 0 || columns <= 0 || table.Values.size() != std::size_t(rows) * std::size_t(columns))
        return {};
    std::set<std::pair<int, int>> cells;
    std::vector<float> run;
    for (int c = 0; c < columns; ++c) {
        run.clear();
        for (int r = 0; r < rows; ++r)
            run.push_back(table.Get_Value(r, c));
        Blame_Run(run, [&](int r) { cells.insert({r, c}); });
    }
    for (int r = 0; r < rows; ++r) {
        // Falling along the row is rising in the negated values.
        run.clear();
        for (int c = 0; c < columns; ++c)
            run.push_back(-table.Get_Value(r, c));
        Blame_Run(run, [&](int c) { cells.insert({r, c}); });
    }
    std::vector<Table_Cell> faults;
    for (const auto& [r, c] : cells)
        faults.push_back({r, c});
    return faults;
}
