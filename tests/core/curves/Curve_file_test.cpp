/*
 * Checks the binary curve format from both sides. Curve_bytes.h builds the expected file from a
 * plain layout, Curve_From builds the matching Strength_Curve2, and the tests compare what Write
 * gives with those bytes or feed them to Read. Damaged layouts, cut files, streams that cannot
 * seek and streams that fill up then show that a fault is returned as false and that a failed read
 * leaves an empty curve, not a partial one. The last tests go through Save_Curve_File and
 * Load_Curve_File on disk, where a failed save must leave the earlier file as it was.
 */
#include "Curve_bytes.h"
#include "Util_Scratch_Dir.h"

#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <streambuf>

namespace {

using namespace curve_bytes;
namespace fs = std::filesystem;

// The four tables with the built-in layouts (31 x 9, 31 x 3, 151 x 13, 9 x 5) and distinct values.
Curve_Layout Builtin_Layout(const std::string& name8) {
    // The patterns start far apart: the tables hold 1 to 70.5, -100 to -77, 1000 to 1490.5 and
    // -5000 to -4989. No value occurs in two tables, so a wrong cell also tells where it came
    // from. Steps of 0.25 are exact in a float, so equality can be used throughout.
    Curve_Layout c;
    c.Name8 = name8;
    c.Tables[0] = {31, 9, 20.0f, 50.0f, 1.0f, Pattern(279, 1.0f)};
    c.Tables[1] = {31, 3, 20.0f, 50.0f, 1.0f, Pattern(93, -100.0f)};
    c.Tables[2] = {151, 13, 20.0f, 50.0f, 0.2f, Pattern(1963, 1000.0f)};
    c.Tables[3] = {9, 5, 20.0f, 60.0f, 5.0f, Pattern(45, -5000.0f)};
    return c;
}

// Copies row by row, using the table's own column count for the index. The layout must hold at
// least rows times columns values.
void Fill(S_Table& table, const Table_Layout& layout) {
    for (int r = 0; r < table.Row_Count; ++r)
        for (int c = 0; c < table.Column_Count; ++c)
            table.Set_Value(r, c, layout.Values[std::size_t(r) * table.Column_Count + c]);
}

// Takes the name apart from the layout, so that a test can hold a name longer than the eight-byte
// field. The Set calls come first because they size the tables, and Fill loops over the sizes it
// finds. The angle and side setters take no column count; theirs is fixed.
Strength_Curve2 Curve_From(const Curve_Layout& layout, const std::string& name) {
    Strength_Curve2 curve;
    curve.Name = name;
    const Table_Layout* t = layout.Tables;
    EXPECT_TRUE(curve.Set_Angle_Table(t[0].Row_Min, t[0].Row_Max, t[0].Row_Step));
    EXPECT_TRUE(curve.Set_Side_Table(t[1].Row_Min, t[1].Row_Max, t[1].Row_Step));
    EXPECT_TRUE(curve.Set_Strength_Table(t[2].Columns, t[2].Row_Min, t[2].Row_Max, t[2].Row_Step));
    EXPECT_TRUE(curve.Set_Pump_Table(t[3].Columns, t[3].Row_Min, t[3].Row_Max, t[3].Row_Step));
    Fill(curve.Angle_Table, t[0]);
    Fill(curve.Side_Table, t[1]);
    Fill(curve.Strength_Table, t[2]);
    Fill(curve.Pump_Table, t[3]);
    return curve;
}

std::string Written(const Strength_Curve2& curve) {
    // Text mode would turn each 0x0A byte into two on Windows.
    std::ostringstream out(std::ios::binary);
    EXPECT_TRUE(curve.Write(out));
    return out.str();
}

bool Read_Bytes(Strength_Curve2& curve, const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    return curve.Read(in);
}

TEST(Curve_File, Builtin_Layouts_Give_The_Documented_Bytes) {
    const std::string name = Gbk("测强曲线");
    ASSERT_EQ(name.size(), 8u);
    Curve_Layout layout = Builtin_Layout(name);
    std::string bytes = Written(Curve_From(layout, name));

    ASSERT_EQ(bytes.size(), 9736u);
    EXPECT_EQ(bytes.substr(0, 8), name);
    // A descriptor is six four-byte fields: rows, columns, lowest, highest, step and offset. The
    // first starts at 120, after the header.
    EXPECT_EQ(Get_I32(bytes, 120), 31);
    EXPECT_EQ(Get_I32(bytes, 124), 9);
    EXPECT_EQ(Get_F32(bytes, 128), 20.0f);
    EXPECT_EQ(Get_F32(bytes, 132), 50.0f);
    EXPECT_EQ(Get_F32(bytes, 136), 1.0f);
    // Each offset is the one before plus four bytes a value: 216 + 4 * 279 = 1332, + 4 * 93 =
    // 1704, + 4 * 1963 = 9556.
    const int offsets[4] = {216, 1332, 1704, 9556};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Get_I32(bytes, 120 + 24 * i + 20), offsets[i]);
    // The checks above name the field that is wrong; this one covers every byte that they skip.
    EXPECT_EQ(bytes, File_Bytes(layout));
}

TEST(Curve_File, Header_Blocks_And_Kind_Are_Written_As_Held) {
    // The three blocks get byte runs that do not overlap (A0 to A7, 01 to 14 and FF down to B0 in
    // hex), so swapped or shifted blocks cannot pass.
    Curve_Layout layout = Builtin_Layout(std::string("AB") + std::string(6, '\0'));
    for (int i = 0; i < 8; ++i)
        layout.Header1[std::size_t(i)] = char(0xA0 + i);
    for (int i = 0; i < 20; ++i)
        layout.Header2[std::size_t(i)] = char(i + 1);
    for (int i = 0; i < 80; ++i)
        layout.Header3[std::size_t(i)] = char(0xFF - i);
    // A negative number fills all four bytes, F9 FF FF FF, where a small positive one would leave
    // three of them zero.
    layout.Kind = -7;
    Strength_Curve2 curve = Curve_From(layout, "AB");
    std::memcpy(curve.Header1, layout.Header1.data(), 8);
    std::memcpy(curve.Header2, layout.Header2.data(), 20);
    std::memcpy(curve.Header3, layout.Header3.data(), 80);
    curve.Kind = -7;
    EXPECT_EQ(Written(curve), File_Bytes(layout));
}

struct Name_Case {
    // The name set on the curve in memory, which may be longer than the field.
    std::string held;
    std::string field; // the 8 bytes written
    std::string read;  // the name after reading back
};

class Curve_File_Name : public ::testing::TestWithParam<Name_Case> {};

TEST_P(Curve_File_Name, Name_Field_Holds_At_Most_Eight_Bytes) {
    const Name_Case& c = GetParam();
    // The expected bytes come from the field text and the curve from the held name, so the cutting
    // and padding is left to Write.
    Curve_Layout layout = Builtin_Layout(c.field);
    std::string bytes = Written(Curve_From(layout, c.held));
    EXPECT_EQ(bytes, File_Bytes(layout));
    Strength_Curve2 back;
    ASSERT_TRUE(Read_Bytes(back, bytes));
    EXPECT_EQ(back.Name.str(), c.read);
}

// "A" then 测强曲线: the eighth byte would be the first half of 线, so the name is cut before 线.
const std::string Cut_Name = "A" + Gbk("测强曲线");

// A short name is padded with zeros, an empty one gives eight zeros, and twelve letters are cut to
// eight. The last name is one byte plus four characters of two: three characters reach byte 7, the
// fourth would need bytes 8 and 9, so the field ends in a zero.
INSTANTIATE_TEST_SUITE_P(Names, Curve_File_Name,
                         ::testing::Values(Name_Case{"AB", std::string("AB") + std::string(6, '\0'), "AB"},
                                           Name_Case{"", std::string(8, '\0'), ""},
                                           Name_Case{"ABCDEFGHIJKL", "ABCDEFGH", "ABCDEFGH"},
                                           Name_Case{Cut_Name, Cut_Name.substr(0, 7) + '\0',
                                                     Cut_Name.substr(0, 7)}));

// A file written by an earlier version holds the half character; reading drops it.
TEST(Curve_File, A_Name_Ending_In_Half_A_Character_Reads_Without_It) {
    // substr(0, 8) keeps the first byte of 线 in the field, which the writer itself would not do.
    Strength_Curve2 back;
    ASSERT_TRUE(Read_Bytes(back, File_Bytes(Builtin_Layout(Cut_Name.substr(0, 8)))));
    EXPECT_EQ(back.Name.str(), Cut_Name.substr(0, 7));
}

TEST(Curve_File, Write_Then_Read_Gives_The_Same_Curve) {
    Curve_Layout layout = Builtin_Layout(Gbk("统一2011"));
    Strength_Curve2 curve = Curve_From(layout, Gbk("统一2011"));
    curve.Kind = 1;
    curve.Header3[5] = 9;
    Strength_Curve2 back;
    ASSERT_TRUE(Read_Bytes(back, Written(curve)));
    EXPECT_EQ(back.Name, curve.Name);
    EXPECT_EQ(back.Kind, 1);
    EXPECT_EQ(back.Header3[5], 9);
    // The titles are not among the bytes of the file; they agree because the reader makes them
    // again from the layout.
    for (auto [a, b] : {std::pair{&back.Angle_Table, &curve.Angle_Table},
                        {&back.Side_Table, &curve.Side_Table},
                        {&back.Strength_Table, &curve.Strength_Table},
                        {&back.Pump_Table, &curve.Pump_Table}}) {
        EXPECT_EQ(a->Row_Count, b->Row_Count);
        EXPECT_EQ(a->Column_Count, b->Column_Count);
        EXPECT_EQ(a->Values, b->Values);
        EXPECT_EQ(a->Titles, b->Titles);
    }
}

TEST(Curve_File, Reading_Replaces_A_Loaded_Curve_Entirely) {
    // Every part of the curve is filled with something nonzero first, so anything the read fails
    // to replace shows up below.
    Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "OLDNAME");
    curve.Kind = 5;
    std::memset(curve.Header1, 0x11, 8);
    std::memset(curve.Header2, 0x22, 20);
    std::memset(curve.Header3, 0x33, 80);

    // A smaller curve with zero header blocks and kind 0.
    Curve_Layout small;
    small.Name8 = std::string("N") + std::string(7, '\0');
    small.Tables[0] = {2, 9, 0.0f, 1.0f, 1.0f, Pattern(18, 1.0f)};
    // Lowest equal to highest is a valid range of one row.
    small.Tables[1] = {1, 3, 5.0f, 5.0f, 1.0f, Pattern(3, 2.0f)};
    small.Tables[2] = {3, 2, 10.0f, 12.0f, 1.0f, Pattern(6, 3.0f)};
    small.Tables[3] = {1, 1, 0.0f, 0.0f, 1.0f, Pattern(1, 4.0f)};
    ASSERT_TRUE(Read_Bytes(curve, File_Bytes(small)));

    EXPECT_EQ(curve.Name.str(), "N");
    EXPECT_EQ(curve.Kind, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(curve.Header1), 8), small.Header1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(curve.Header2), 20), small.Header2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(curve.Header3), 80), small.Header3);
    EXPECT_EQ(curve.Angle_Table.Values, small.Tables[0].Values);
    EXPECT_EQ(curve.Side_Table.Values, small.Tables[1].Values);
    EXPECT_EQ(curve.Strength_Table.Values, small.Tables[2].Values);
    // Two columns give the titles 0.0 and 0.5: the depth rises by half a millimetre a column.
    EXPECT_EQ(curve.Strength_Table.Titles, (std::vector<S_String>{"0.0", "0.5"}));
    EXPECT_EQ(curve.Pump_Table.Values, small.Tables[3].Values);
    EXPECT_EQ(curve.Pump_Table.Row_Min, 0.0f);
}

TEST(Curve_File, Angle_And_Face_Columns_Are_Fixed_Whatever_The_Descriptor_Says) {
    Curve_Layout layout = Builtin_Layout(std::string(8, 'X'));
    layout.Tables[0].Columns = 7; // the 279 values still follow and are consumed 9 per row
    layout.Tables[1].Columns = 1;
    Strength_Curve2 curve;
    ASSERT_TRUE(Read_Bytes(curve, File_Bytes(layout)));
    EXPECT_EQ(curve.Angle_Table.Column_Count, 9);
    // The second row starts at value 9. Had the 7 from the descriptor been used, it would start at
    // value 7 and all later tables would be read from the wrong place.
    EXPECT_EQ(curve.Angle_Table.Get_Value(1, 0), layout.Tables[0].Values[9]);
    EXPECT_EQ(curve.Angle_Table.Get_Title(8).str(), "-90.0");
    EXPECT_EQ(curve.Side_Table.Column_Count, 3);
    EXPECT_EQ(curve.Side_Table.Values, layout.Tables[1].Values);
    EXPECT_EQ(curve.Strength_Table.Values, layout.Tables[2].Values);
}

TEST(Curve_File, Row_Counts_And_Offsets_Come_From_The_Range) {
    Curve_Layout layout = Builtin_Layout(std::string(8, 'X'));
    std::string bytes = File_Bytes(layout);
    // Damage the stored row counts and offsets; the reader derives both.
    for (int i = 0; i < 4; ++i) {
        // The length is passed because the literal contains zero bytes, at which a plain C string
        // would end. The bytes are 5, lowest byte first.
        bytes.replace(std::size_t(120 + 24 * i), 4, std::string("\x05\0\0\0", 4));
        // 0x7FFFFFFF lies far beyond the end of the file, so a reader that went to the stored
        // offset would fail.
        bytes.replace(std::size_t(120 + 24 * i + 20), 4, std::string("\xff\xff\xff\x7f", 4));
    }
    Strength_Curve2 curve;
    ASSERT_TRUE(Read_Bytes(curve, bytes));
    EXPECT_EQ(curve.Angle_Table.Row_Count, 31);
    // 0.2f is slightly more than 0.2, so 30 / 0.2f is just under 150. Cutting off the fraction
    // could lose the last row; the count has to come out as 150 + 1.
    EXPECT_EQ(curve.Strength_Table.Row_Count, 151);
    EXPECT_EQ(curve.Pump_Table.Row_Count, 9);
    EXPECT_EQ(curve.Pump_Table.Values, layout.Tables[3].Values);
}

TEST(Curve_File, A_File_That_Ends_Early_Fails) {
    std::string bytes = File_Bytes(Builtin_Layout(std::string(8, 'X')));
    // The cuts fall at nothing at all, inside the name, before the kind, one byte short of the
    // header, of the first descriptor (143) and of the last (215), right before the values, and
    // one byte short of the angle values and of the whole file.
    for (std::size_t size : {0u, 7u, 16u, 119u, 143u, 215u, 216u, 1331u, 9735u}) {
        // The curve is loaded before the read, so the checks show that a failure empties it and
        // does not leave the old contents.
        Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "OLD");
        EXPECT_FALSE(Read_Bytes(curve, bytes.substr(0, size))) << size;
        EXPECT_TRUE(curve.Name.empty()) << size;
        EXPECT_EQ(curve.Strength_Table.Values.size(), 0u) << size;
    }
}

// A stream that cannot seek, such as a pipe: the reader must still find the early end.
class Unseekable_Buf : public std::stringbuf {
public:
    explicit Unseekable_Buf(const std::string& s) : std::stringbuf(s, std::ios::in) {}

protected:
    // tellg and seekg end up in these two functions, and -1 is how a buffer reports that it cannot
    // do it. A reader that takes the file size from seeking gets no size here.
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
};

TEST(Curve_File, Unseekable_Stream_Reads_And_Detects_The_Early_End) {
    std::string bytes = File_Bytes(Builtin_Layout(std::string(8, 'X')));
    Unseekable_Buf whole(bytes);
    std::istream in_whole(&whole);
    Strength_Curve2 curve;
    EXPECT_TRUE(curve.Read(in_whole));
    EXPECT_EQ(curve.Pump_Table.Values.size(), 45u);

    // Byte 9000 is inside the strength values, which run from 1704 to 9556, so the header and
    // descriptors are complete and the end shows only while values are read.
    Unseekable_Buf cut(bytes.substr(0, 9000));
    std::istream in_cut(&cut);
    EXPECT_FALSE(curve.Read(in_cut));
}

TEST(Curve_File, Unusable_Range_In_A_File_Fails) {
    // Zero or negative steps, a highest below the lowest and column counts of zero or less are
    // unusable in themselves. The others are well formed but huge: 9 rows of 2,000,000,000 columns
    // do not fit in 32 bits, and 1,000,001 rows of 9 floats need about 36 MB from a file of under
    // 10 KB.
    struct Damage {
        int table;
        int32_t columns;
        float row_min, row_max, row_step;
    } cases[] = {
        {0, 9, 20.0f, 50.0f, 0.0f},          {1, 3, 20.0f, 50.0f, -1.0f}, {2, 13, 50.0f, 20.0f, 0.2f},
        {2, 0, 20.0f, 50.0f, 0.2f},          {3, -5, 20.0f, 60.0f, 5.0f}, {2, 13, 0.0f, 1.0e9f, 1.0f},
        {3, 2000000000, 20.0f, 60.0f, 5.0f}, {0, 9, 0.0f, 1.0e6f, 1.0f}, // asks for more than the file holds
    };
    for (const Damage& d : cases) {
        // Only the descriptor is changed; the values still follow in full, so the failure must
        // come from the range.
        Curve_Layout layout = Builtin_Layout(std::string(8, 'X'));
        Table_Layout& t = layout.Tables[d.table];
        t.Columns = d.columns;
        t.Row_Min = d.row_min;
        t.Row_Max = d.row_max;
        t.Row_Step = d.row_step;
        Strength_Curve2 curve;
        EXPECT_FALSE(Read_Bytes(curve, File_Bytes(layout)))
            << d.table << " " << d.columns << " " << d.row_step;
        // Left empty rather than half read.
        EXPECT_TRUE(curve.Name.empty());
        EXPECT_TRUE(curve.Angle_Table.Values.empty());
        EXPECT_EQ(curve.Strength_Table.Row_Count, 0);
    }
}

// A stream buffer that accepts a fixed number of bytes and then fails, as a full disk does.
class Failing_Buf : public std::streambuf {
public:
    explicit Failing_Buf(std::size_t limit) : Limit(limit) {}

protected:
    // No buffer area is set, so a single character put to the stream arrives here each time. An
    // end-of-file argument is a request to flush with nothing to store, and it is answered with
    // success.
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        // Returning end-of-file makes the stream set its bad bit, which is how the writer can
        // notice.
        if (Written >= Limit)
            return traits_type::eof();
        ++Written;
        return ch;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        // Written stops at Limit, so the subtraction cannot wrap. A count smaller than n is what
        // tells the stream that the block was not fully taken.
        std::streamsize taken = std::min<std::streamsize>(n, std::streamsize(Limit - Written));
        Written += std::size_t(taken);
        return taken;
    }

private:
    std::size_t Limit;
    std::size_t Written = 0;
};

TEST(Curve_File, Values_Or_Ranges_That_Are_Not_Numbers_Fail) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four tables, three bad numbers and two places make 24 files. A comparison with NaN is false,
    // so a test such as highest below lowest does not catch it; the numbers have to be checked for
    // being finite.
    for (int table = 0; table < 4; ++table) {
        for (float bad : {nan, inf, -inf}) {
            for (bool in_range : {false, true}) {
                Curve_Layout layout = Builtin_Layout(std::string(8, 'X'));
                Table_Layout& t = layout.Tables[table];
                // Either the descriptor's highest rebound or a value in the middle of the table is
                // damaged, never both.
                if (in_range)
                    t.Row_Max = bad;
                else
                    t.Values[t.Values.size() / 2] = bad;
                Strength_Curve2 curve;
                EXPECT_FALSE(Read_Bytes(curve, File_Bytes(layout))) << table << " " << bad << " " << in_range;
                EXPECT_TRUE(curve.Strength_Table.Values.empty());
            }
        }
    }
}

TEST(Curve_File, A_Failing_Write_Is_Reported) {
    Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "AB");
    // The limits stop the write in each part of the file: the name (0 and 5), right after it,
    // inside the kind (17), before and inside the descriptors, before the values, among them, and
    // one byte before the end.
    for (std::size_t limit : {0u, 5u, 8u, 17u, 120u, 215u, 216u, 5000u, 9735u}) {
        Failing_Buf buf(limit);
        std::ostream out(&buf);
        EXPECT_FALSE(curve.Write(out)) << limit;
    }
    // Room for exactly the file size shows that the failures above come from the limit and not
    // from the buffer class.
    Failing_Buf enough(9736);
    std::ostream out(&enough);
    EXPECT_TRUE(curve.Write(out));
}

TEST(Curve_File, Table_Whose_Counts_Disagree_With_Its_Values_Is_Not_Written) {
    Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "AB");
    curve.Strength_Table.Row_Count = 200; // more rows than values: writing would read past them
    std::ostringstream out(std::ios::binary);
    // Row_Count can be set apart from Values: 200 rows of 13 would need 2600 values, and the table
    // holds 1963.
    EXPECT_FALSE(curve.Write(out));
}

class Curve_File_On_Disk : public ::testing::Test {
protected:
    Scratch_Dir Folder;
};

TEST_F(Curve_File_On_Disk, Save_And_Load) {
    Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "AB");
    fs::path file = Folder.Path / "a.cur";
    ASSERT_TRUE(Save_Curve_File(file, curve));
    EXPECT_EQ(fs::file_size(file), 9736u);
    Strength_Curve2 back;
    ASSERT_TRUE(Load_Curve_File(file, back));
    EXPECT_EQ(back.Strength_Table.Values, curve.Strength_Table.Values);
    // A missing file is reported as false, like one that cannot be read.
    EXPECT_FALSE(Load_Curve_File(Folder.Path / "missing.cur", back));
}

TEST_F(Curve_File_On_Disk, Failed_Save_Keeps_The_Previous_File) {
    Strength_Curve2 curve = Curve_From(Builtin_Layout(""), "AB");
    fs::path file = Folder.Path / "a.cur";
    ASSERT_TRUE(Save_Curve_File(file, curve));

    Strength_Curve2 broken = curve;
    // 44 values are left for 9 rows of 5, which makes the write fail after the save has begun.
    broken.Pump_Table.Values.pop_back();
    EXPECT_FALSE(Save_Curve_File(file, broken));
    EXPECT_EQ(fs::file_size(file), 9736u);
    // The earlier file is the one entry in the folder, so the failed save left no temporary beside
    // it.
    EXPECT_EQ(Folder.Entries(), 1);

    // A save does not create the folder it is pointed at.
    EXPECT_FALSE(Save_Curve_File(Folder.Path / "no_such_folder" / "b.cur", curve));
    fs::create_directory(Folder.Path / "dir.cur");
    EXPECT_FALSE(Save_Curve_File(Folder.Path / "dir.cur", curve));
    // A folder that has the name of the target must not be removed to make room for the file.
    EXPECT_TRUE(fs::is_directory(Folder.Path / "dir.cur"));
}

} // namespace
