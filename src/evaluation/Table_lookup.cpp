/*
 * Checked entry points to the table lookups: a table that fails Is_Usable gives 0.0, while a
 * usable one goes through a fresh View to the inline versions.
 */
#include "evaluation/Table_lookup.h"

#include <cstddef>

namespace Table_Lookup {

bool Is_Usable(const S_Table& t) {
    return t.Row_Count >= 1 && t.Column_Count >= 1 && t.Row_Step > 0.0f && std::isfinite(t.Row_Step) &&
           t.Values.size() == std::size_t(t.Row_Count) * std::size_t(t.Column_Count);
}

float Nearest_Row(float x, const S_Table& t, int column) {
    return Is_Usable(t) ? Nearest_Row_Of_Usable(x, View(t), column) : 0.0f;
}

float Interpolated(float x, const S_Table& t, int column) {
    return Is_Usable(t) ? Interpolated_Of_Usable(x, View(t), column) : 0.0f;
}

} // namespace Table_Lookup
