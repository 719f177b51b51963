#pragma once

#include <optional>
#include <string>
#include <string_view>

class S_Table;

// Number texts as the curve editor and its dialogs read them: blanks around, an optional sign,
// digits with at most one decimal point (either side may be empty, not both), an optional
// exponent. Anything else, and anything out of range, is no number.
std::optional<double> Read_Decimal_Text(std::string_view text);
// A decimal number that a 32-bit float can hold.
std::optional<float> Read_Float_Text(std::string_view text);
// A whole number: blanks around, an optional sign, digits, within the range of int.
std::optional<int> Read_Whole_Text(std::string_view text);

// How the editor shows a value: "%.1f" of the value plus 0.005.
std::string Curve_Value_Text(double value);
// The row value of a table row, as a 32-bit float: row minimum + row x row step.
float Curve_Row_Value(const S_Table& table, int row);

// Bounds of a cell value: the float nearest to 99.0001; a number beyond it is out of range.
constexpr float Curve_Cell_Bound = 99.0001f;

// A table as CSV for spreadsheet programs: UTF-8 with a byte order mark, CRLF lines, the first
// line `corner_gbk` and the column labels, then one line per row: the row value and the values.
std::string Export_Table_Csv(const S_Table& table, std::string_view corner_gbk);

// Why an import was refused; `line` and `column` count from 1 as a spreadsheet shows them.
struct Table_Csv_Error {
    enum class Kind {
        None,
        Missing_Line,
        Extra_Line,
        Column_Count,
        Label,
        Row_Value,
        Not_A_Number,
        Out_Of_Range
    };
    Kind kind = Kind::None;
    int line = 0;
    int column = 0;
    int expected = 0;
    int found = 0;
    std::string wanted; // the label or row value the line should hold (GBK)
};

// Takes the values of `csv` into `table` only if the file's rows and columns are exactly the
// table's layout and every cell is a number within the cell bounds; otherwise the table is left
// as it was and the error names the first wrong line. Accepts UTF-8 with or without a byte order
// mark, and GBK text as spreadsheet programs on Chinese systems save it.
Table_Csv_Error Import_Table_Csv(std::string_view csv, S_Table& table);

// The message for a refused import, GBK.
std::string Table_Csv_Error_Text(const Table_Csv_Error& error);
