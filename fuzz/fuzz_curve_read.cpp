// Any bytes given to the curve reader: no crash, no read past a buffer, and a curve that reads
// is whole (counts agree with values) and comes back unchanged through Write and Read.

#include "curves/Strength_curve2.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Both counts are checked to be at least 1 before the casts, so a negative one cannot wrap to a
// huge size. A table of 3 rows and 9 columns needs 27 values and 9 titles.
bool Whole(const S_Table& t) {
    return t.Row_Count >= 1 && t.Column_Count >= 1 &&
           t.Values.size() == std::size_t(t.Row_Count) * std::size_t(t.Column_Count) &&
           t.Titles.size() == std::size_t(t.Column_Count);
}

// Values are compared as bits, so a NaN matches an identical NaN, which == would reject, while 0
// and -0 differ. The size check comes first to keep memcmp within both buffers.
bool Same(const S_Table& a, const S_Table& b) {
    return a.Row_Count == b.Row_Count && a.Column_Count == b.Column_Count &&
           a.Values.size() == b.Values.size() &&
           std::memcmp(a.Values.data(), b.Values.data(), a.Values.size() * sizeof(float)) == 0 &&
           a.Titles == b.Titles;
}

// Looks at the name, the kind and the four tables' values; headers, titles and row or column
// counts are not checked.
bool Empty(const Strength_Curve2& c) {
    return c.Name.empty() && c.Kind == 0 && c.Angle_Table.Values.empty() && c.Side_Table.Values.empty() &&
           c.Strength_Table.Values.empty() && c.Pump_Table.Values.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    Strength_Curve2 curve;
    if (!curve.Read(in)) {
        // A failed Read must not leave a partly filled curve behind.
        if (!Empty(curve))
            std::abort();
        return 0;
    }
    // Angle and side tables have fixed widths of 9 and 3 columns; the strength and pump tables
    // only need to be whole.
    if (!Whole(curve.Angle_Table) || !Whole(curve.Side_Table) || !Whole(curve.Strength_Table) ||
        !Whole(curve.Pump_Table) || curve.Angle_Table.Column_Count != 9 ||
        curve.Side_Table.Column_Count != 3 || curve.Name.size() > 8)
        std::abort();

    std::ostringstream out(std::ios::binary);
    if (!curve.Write(out))
        std::abort();
    // Reads back Write's own output, so the check compares two curves rather than the output with
    // the input bytes.
    std::istringstream again_in(out.str(), std::ios::binary);
    Strength_Curve2 again;
    if (!again.Read(again_in))
        std::abort();
    if (again.Name != curve.Name || again.Kind != curve.Kind ||
        std::memcmp(again.Header1, curve.Header1, sizeof curve.Header1) != 0 ||
        std::memcmp(again.Header2, curve.Header2, sizeof curve.Header2) != 0 ||
        std::memcmp(again.Header3, curve.Header3, sizeof curve.Header3) != 0 ||
        !Same(again.Angle_Table, curve.Angle_Table) || !Same(again.Side_Table, curve.Side_Table) ||
        !Same(again.Strength_Table, curve.Strength_Table) || !Same(again.Pump_Table, curve.Pump_Table))
        std::abort();
    return 0;
}
