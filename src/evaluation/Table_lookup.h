#pragma once

class S_Table;

// The two ways the engine reads a curve table. Both clamp the key to the table's range, and both
// stay inside the table whatever its range says: a row index is held to the rows that exist.
namespace Table_Lookup {

// True when the table holds row count x column count values and a usable step.
bool Is_Usable(const S_Table& table);

// The value of the row nearest to x (halves upward), no interpolation; for the corrections.
float Nearest_Row(float x, const S_Table& table, int column);

// Linear interpolation between the two rows around x; for the conversion and pumped tables.
float Interpolated(float x, const S_Table& table, int column);

} // namespace Table_Lookup
