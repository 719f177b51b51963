// The curve editor's CSV import on arbitrary bytes into the built-in conversion table's layout: a
// refused file leaves the table as it was; a taken one has every value within the cell bounds and
// comes back the same through export and import.
#include "curves/Builtin_tables.h"
#include "curves/Curve_table_text.h"
#include "curves/Strength_curve2.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Equal as numbers: a typed "-0" and the "0" it exports as are the same cell value.
bool Same(const S_Table& a, const S_Table& b) {
    return a.Row_Count == b.Row_Count && a.Column_Count == b.Column_Count && a.Values == b.Values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Strength_Curve2 curve;
    static const bool made = Make_Builtin_Curve(curve);
    if (!made)
        std::abort();
    // The angle table: small enough that a fuzzer can reach a whole valid file.
    S_Table table = curve.Angle_Table;
    const S_Table before = table;
    const Table_Csv_Error error =
        Import_Table_Csv(std::string_view(reinterpret_cast<const char*>(data), size), table);
    if (error.kind != Table_Csv_Error::Kind::None) {
        if (!Same(table, before))
            std::abort();
        (void)Table_Csv_Error_Text(error);
        return 0;
    }
    for (float v : table.Values) {
        if (!(std::fabs(v) <= Curve_Cell_Bound))
            std::abort();
    }
    S_Table again = before;
    if (Import_Table_Csv(Export_Table_Csv(table, ""), again).kind != Table_Csv_Error::Kind::None ||
        !Same(again, table))
        std::abort();
    return 0;
}
