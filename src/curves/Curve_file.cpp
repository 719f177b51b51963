#include "curves/Curve_file.h"

#include "curves/Strength_curve2.h"
#include "model/Stream_io.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

// The *.CUR layout lives here and nowhere else: an 8-byte name, three opaque header blocks around
// the kind word, four 24-byte table descriptors, then every table's values row by row.

namespace {

constexpr int Name_Size = 8;
constexpr int Angle_Columns = 9;
constexpr int Side_Columns = 3;

struct Descriptor {
    int32_t Rows = 0;
    int32_t Columns = 0;
    float Row_Min = 0.0f;
    float Row_Max = 0.0f;
    float Row_Step = 0.0f;
    int32_t Offset = 0;
};

int64_t Cell_Count(const S_Table& table) {
    return int64_t(table.Row_Count) * table.Column_Count;
}

// A table whose counts disagree with its values cannot be written without reading past them.
bool Is_Consistent(const S_Table& table) {
    return table.Row_Count >= 0 && table.Column_Count >= 0 &&
           uint64_t(Cell_Count(table)) == table.Values.size();
}

bool Write_Descriptor(std::ostream& out, const S_Table& table, int32_t offset) {
    using namespace Stream_io;
    return Write_I32(out, table.Row_Count) && Write_I32(out, table.Column_Count) &&
           Write_F32(out, table.Row_Min) && Write_F32(out, table.Row_Max) && Write_F32(out, table.Row_Step) &&
           Write_I32(out, offset);
}

bool Write_Values(std::ostream& out, const S_Table& table) {
    std::vector<unsigned char> bytes(table.Values.size() * 4);
    for (std::size_t i = 0; i < table.Values.size(); ++i)
        Stream_io::Put_F32(&bytes[i * 4], table.Values[i]);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

bool Read_Descriptor(std::istream& in, Descriptor& d) {
    using namespace Stream_io;
    return Read_I32(in, d.Rows) && Read_I32(in, d.Columns) && Read_F32(in, d.Row_Min) &&
           Read_F32(in, d.Row_Max) && Read_F32(in, d.Row_Step) && Read_I32(in, d.Offset);
}

// Cells the range of a descriptor asks for with the given columns, or -1 when it is unusable.
int64_t Cells_Asked(const Descriptor& d, int columns) {
    int64_t rows = S_Table::Rows_For(d.Row_Min, d.Row_Max, d.Row_Step);
    if (rows < 1 || columns < 1 || rows > S_Table::Max_Cells / columns)
        return -1;
    return rows * columns;
}

// Bytes left in a seekable stream, or -1 when the stream cannot tell.
int64_t Remaining_Bytes(std::istream& in) {
    std::streampos here = in.tellg();
    if (here == std::streampos(-1)) {
        in.clear();
        return -1;
    }
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    in.clear();
    in.seekg(here);
    if (end == std::streampos(-1) || !in) {
        in.clear();
        return -1;
    }
    return int64_t(end - here);
}

bool Read_Values(std::istream& in, S_Table& table) {
    std::vector<unsigned char> bytes(table.Values.size() * 4);
    if (!Stream_io::Read_Bytes(in, bytes.data(), bytes.size()))
        return false;
    for (int r = 0; r < table.Row_Count; ++r) {
        for (int c = 0; c < table.Column_Count; ++c) {
            const float value = Stream_io::Get_F32(&bytes[(std::size_t(r) * table.Column_Count + c) * 4]);
            // A NaN or infinite cell would pass through the lookups as "<10.0" or no number at all.
            if (!std::isfinite(value))
                return false;
            table.Set_Value(r, c, value);
        }
    }
    return true;
}

} // namespace

bool Strength_Curve2::Write(std::ostream& out) const {
    const std::array<const S_Table*, 4> tables = {&Angle_Table, &Side_Table, &Strength_Table, &Pump_Table};
    std::array<int32_t, 4> offsets{};
    int64_t offset = Header_Size;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (!Is_Consistent(*tables[i]) || offset > INT32_MAX)
            return false;
        offsets[i] = int32_t(offset);
        offset += 4 * Cell_Count(*tables[i]);
    }

    char name[Name_Size] = {};
    std::memcpy(name, Name.Data.data(), Gbk_Cut(Name.Data, Name_Size));
    out.write(name, Name_Size);
    out.write(reinterpret_cast<const char*>(Header1), sizeof Header1);
    if (!out.good() || !Stream_io::Write_I32(out, Kind))
        return false;
    out.write(reinterpret_cast<const char*>(Header2), sizeof Header2);
    out.write(reinterpret_cast<const char*>(Header3), sizeof Header3);
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (!Write_Descriptor(out, *tables[i], offsets[i]))
            return false;
    for (const S_Table* table : tables)
        if (!Write_Values(out, *table))
            return false;
    // A buffered stream may only fail when its buffer goes out; make that visible here.
    out.flush();
    return out.good();
}

bool Strength_Curve2::Read(std::istream& in) {
    Reset();
    char name[Name_Size];
    std::array<Descriptor, 4> d;
    bool ok = Stream_io::Read_Bytes(in, name, Name_Size) &&
              Stream_io::Read_Bytes(in, Header1, sizeof Header1) && Stream_io::Read_I32(in, Kind) &&
              Stream_io::Read_Bytes(in, Header2, sizeof Header2) &&
              Stream_io::Read_Bytes(in, Header3, sizeof Header3);
    for (Descriptor& one : d)
        ok = ok && Read_Descriptor(in, one);
    if (!ok) {
        Reset();
        return false;
    }
    const std::string_view held(name, std::size_t(std::find(name, name + Name_Size, '\0') - name));
    Name = std::string(held.substr(0, Gbk_Cut(held, Name_Size)));

    // The layouts come from the ranges alone (stored row counts, the angle and face column counts
    // and the offsets are ignored). Check them against what the file holds before allocating.
    const std::array<int, 4> columns = {Angle_Columns, Side_Columns, d[2].Columns, d[3].Columns};
    int64_t needed = 0;
    for (std::size_t i = 0; i < d.size() && ok; ++i) {
        int64_t cells = Cells_Asked(d[i], columns[i]);
        ok = cells > 0;
        needed += 4 * cells;
    }
    int64_t remaining = ok ? Remaining_Bytes(in) : -1;
    ok = ok && (remaining < 0 || remaining >= needed);
    ok = ok && Set_Angle_Table(d[0].Row_Min, d[0].Row_Max, d[0].Row_Step) &&
         Set_Side_Table(d[1].Row_Min, d[1].Row_Max, d[1].Row_Step) &&
         Set_Strength_Table(d[2].Columns, d[2].Row_Min, d[2].Row_Max, d[2].Row_Step) &&
         Set_Pump_Table(d[3].Columns, d[3].Row_Min, d[3].Row_Max, d[3].Row_Step);
    ok = ok && Read_Values(in, Angle_Table) && Read_Values(in, Side_Table) &&
         Read_Values(in, Strength_Table) && Read_Values(in, Pump_Table);
    // A failed read leaves an empty curve, never a half-filled one that could pass for a whole one.
    if (!ok)
        Reset();
    return ok;
}

bool Load_Curve_File(const std::filesystem::path& path, Strength_Curve2& curve) {
    std::ifstream in;
    if (!Open_Input_File(path, in))
        return false;
    return curve.Read(in);
}

bool Save_Curve_File(const std::filesystem::path& path, const Strength_Curve2& curve) {
    return Write_File_Atomic(path, [&curve](std::ostream& out) { return curve.Write(out); });
}
