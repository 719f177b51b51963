#pragma once

#include <vector>

class S_Table;

// A cell of a curve table, by table row (rebound value) and column (carbonation depth).
struct Table_Cell {
    int Row = 0;
    int Column = 0;
    bool operator==(const Table_Cell&) const = default;
};

// The cells of a strength table that break its order: strength rises (or stays) down a column as
// the rebound value grows, and falls (or stays) along a row as the carbonation depth grows. Of two
// neighbours out of order, the one blamed is the one whose removal puts its run back in order, so
// a single mistyped value ("3.4" for "34.0") is one cell, not two. Each cell at most once, in
// row-major order; none for a table whose values do not match its layout.
std::vector<Table_Cell> Monotony_Faults(const S_Table& table);
