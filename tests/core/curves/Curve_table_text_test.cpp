/*
 * Checks the text side of the curve tables: reading typed numbers, showing a value with one
 * decimal, and carrying a table through CSV. Export writes UTF-8 with a byte order mark, a line of
 * labels and one line per row. Import reads such text back into a table that already has its
 * layout, which decides the labels, row values and line count the text must have. On a mismatch it
 * reports kind, line and column, and the table keeps its values.
 */
#include "curves/Builtin_tables.h"
#include "curves/Curve_table_text.h"
#include "curves/Strength_curve2.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Decimal_Case {
    const char* text;
    std::optional<double> value;
};

TEST(Curve_Number_Text, Decimal_Texts) {
    // Blanks around the number and a single sign are accepted, but the whole text must be used up:
    // "12a" and "1e" are refused and not cut down to their valid start. Words such as nan and inf,
    // and values too large for a double, are refused too.
    const Decimal_Case cases[] = {
        {"12.5", 12.5},
        {"12.", 12.0},
        {".5", 0.5},
        {" 3 ", 3.0},
        {"+4", 4.0},
        {"-0.25", -0.25},
        {"1e2", 100.0},
        {"1", 1.0},
        {"-", std::nullopt},
        {"-.", std::nullopt},
        {".", std::nullopt},
        {"a", std::nullopt},
        {"12a", std::nullopt},
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {"1e400", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read_Decimal_Text(c.text), c.value) << c.text;
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so narrowing has to be
    // checked separately.
    EXPECT_FALSE(Read_Float_Text("1e39")) << "beyond the range of a float";
    EXPECT_EQ(Read_Float_Text("0.2"), 0.2f);
}

TEST(Curve_Number_Text, Whole_Texts) {
    EXPECT_EQ(Read_Whole_Text("13"), 13);
    EXPECT_EQ(Read_Whole_Text(" -2 "), -2);
    EXPECT_EQ(Read_Whole_Text("+5"), 5);
    // A whole number allows no point or exponent, even where the value would be whole, and
    // 99999999999 does not fit 32 bits.
    for (const char* bad : {"1.0", "abc", "99999999999", "++1", "", "+", "-", "1e2", "12x"})
        EXPECT_FALSE(Read_Whole_Text(bad)) << bad;
}

TEST(Curve_Number_Text, Shown_With_The_Display_Offset) {
    EXPECT_EQ(Curve_Value_Text(-4.95f), "-4.9");
    EXPECT_EQ(Curve_Value_Text(2.45f), "2.5");
    EXPECT_EQ(Curve_Value_Text(0.2f), "0.2");
    // 0.25 is exact in binary, so rounding halves to even would show 0.2; the expected text goes
    // up to 0.3.
    EXPECT_EQ(Curve_Value_Text(0.25f), "0.3");
    EXPECT_EQ(Curve_Value_Text(0.0f), "0.0");
}

// A small strength table, 3 rows by 4 columns, with values that need more than one decimal.
S_Table Small_Table() {
    Strength_Curve2 curve;
    curve.Set_Strength_Table(4, 20.0f, 20.4f, 0.2f);
    // Listed row by row, four to a row, which is the order of the flat value array.
    const float values[] = {10.3f,  10.1f, 9.9f,  -4.95f, 12.34f, 99.0f,
                            -99.0f, 0.0f,  1e-3f, 50.5f,  60.1f,  7.0f};
    for (int i = 0; i < 12; ++i)
        curve.Strength_Table.Values[std::size_t(i)] = values[i];
    return curve.Strength_Table;
}

const std::string Bom = "\xEF\xBB\xBF";

TEST(Curve_Table_Csv, Export_Layout) {
    S_Table table = Small_Table();
    std::string csv = Export_Table_Csv(table, Gbk("回弹值"));
    // Row values get one decimal, but cells get the shortest text that reads back to the same
    // float: 12.34 stays whole and 99.0f becomes 99.
    EXPECT_EQ(csv, Bom + "回弹值,0.0,0.5,1.0,1.5\r\n"
                         "20.0,10.3,10.1,9.9,-4.95\r\n"
                         "20.2,12.34,99,-99,0\r\n"
                         "20.4,0.001,50.5,60.1,7\r\n");
}

TEST(Curve_Table_Csv, Round_Trip_Is_Exact) {
    S_Table table = Small_Table();
    std::string csv = Export_Table_Csv(table, Gbk("回弹值"));
    S_Table back = table;
    // 5.0 is not among the source values, so a cell that the import skips would show up.
    back.Values.assign(back.Values.size(), 5.0f);
    EXPECT_EQ(Import_Table_Csv(csv, back).kind, Table_Csv_Error::Kind::None);
    EXPECT_EQ(back.Values, table.Values);
}

TEST(Curve_Table_Csv, Round_Trip_Of_The_Builtin_Conversion_Table) {
    Strength_Curve2 curve;
    if (!Install_Builtin_Strength_Table(curve))
        GTEST_SKIP() << "built-in conversion table not available yet";
    std::string csv = Export_Table_Csv(curve.Strength_Table, Gbk("回弹值"));
    Strength_Curve2 other;
    // The layout must equal that of the exported table, because import compares labels and row
    // values instead of creating them.
    ASSERT_TRUE(other.Set_Strength_Table(13, 20.0f, 50.0f, 0.2f));
    EXPECT_EQ(Import_Table_Csv(csv, other.Strength_Table).kind, Table_Csv_Error::Kind::None);
    EXPECT_EQ(other.Strength_Table.Values, curve.Strength_Table.Values);
    EXPECT_NE(csv.find("\r\n30.0,23.3,22.6,21.9,"), std::string::npos);
}

struct Refused_Case {
    const char* name;
    std::string csv;
    Table_Csv_Error::Kind kind;
    int line;
    int column;
};

TEST(Curve_Table_Csv, Refused_Files_Change_Nothing) {
    using K = Table_Csv_Error::Kind;
    const std::string head = "回弹值,0.0,0.5,1.0,1.5\r\n";
    const std::string r0 = "20.0,1,2,3,4\r\n", r1 = "20.2,5,6,7,8\r\n", r2 = "20.4,9,10,11,12\r\n";
    const Refused_Case cases[] = {
        {"one row too few", Bom + head + r0 + r1, K::Missing_Line, 4, 0},
        {"a row too many", Bom + head + r0 + r1 + r2 + "20.6,1,1,1,1\r\n", K::Extra_Line, 5, 0},
        {"not a number", Bom + head + r0 + "20.2,5,x6,7,8\r\n" + r2, K::Not_A_Number, 3, 3},
        {"a value of 120", Bom + head + r0 + r1 + "20.4,9,10,120,12\r\n", K::Out_Of_Range, 4, 4},
        {"a value of -120", Bom + head + "20.0,-120,2,3,4\r\n" + r1 + r2, K::Out_Of_Range, 2, 2},
        {"an empty cell", Bom + head + r0 + "20.2,5,,7,8\r\n" + r2, K::Not_A_Number, 3, 3},
        {"a column too few", Bom + head + "20.0,1,2,3\r\n" + r1 + r2, K::Column_Count, 2, 0},
        {"a column too many in the labels", Bom + "回弹值,0.0,0.5,1.0,1.5,2.0\r\n" + r0 + r1 + r2,
         K::Column_Count, 1, 0},
        {"a wrong label", Bom + "回弹值,0.0,0.5,2.0,1.5\r\n" + r0 + r1 + r2, K::Label, 1, 4},
        {"a wrong row value", Bom + head + r0 + "20.3,5,6,7,8\r\n" + r2, K::Row_Value, 3, 1},
        {"an empty file", "", K::Missing_Line, 1, 0},
    };
    for (const auto& c : cases) {
        S_Table table = Small_Table();
        const auto before = table.Values;
        Table_Csv_Error error = Import_Table_Csv(c.csv, table);
        EXPECT_EQ(error.kind, c.kind) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        // Column 0 in a case marks a fault of a whole line or file, where the reported column is
        // left unchecked.
        if (c.column != 0) {
            EXPECT_EQ(error.column, c.column) << c.name;
        }
        EXPECT_EQ(table.Values, before) << c.name;
        std::string text = Gbk_To_Utf8(Table_Csv_Error_Text(error));
        // rfind from position 0 tests only the start: the message must open with the line number,
        // whatever follows.
        EXPECT_EQ(text.rfind("第" + std::to_string(c.line) + "行有误", 0), 0u) << c.name << ": " << text;
    }
}

TEST(Curve_Table_Csv, Takes_What_Spreadsheets_Write) {
    // Numbers retyped as "0" and "20", quoted fields, LF lines without a byte order mark, a bound value.
    S_Table table = Small_Table();
    // Labels are compared as numbers, so 0 matches "0.0". The blank last line is not an extra row,
    // and 99.00005 still passes the range check that refuses 120.
    std::string csv = "\"回弹值\",0,0.5,1,\"1.5\"\n20,1,2,3,4\n20.2,5,6,7,8\n20.4,9,10,11,99.00005\n\n";
    ASSERT_EQ(Import_Table_Csv(csv, table).kind, Table_Csv_Error::Kind::None);
    EXPECT_EQ(table.Get_Value(1, 2), 7.0f);
    EXPECT_EQ(table.Get_Value(2, 3), 99.00005f);
}

TEST(Curve_Table_Csv, Takes_A_Gbk_File) {
    Strength_Curve2 curve;
    ASSERT_TRUE(curve.Set_Side_Table(20.0f, 21.0f, 1.0f));
    // These bytes are GBK without a byte order mark, so import has to recognise the encoding
    // before it can match the face labels.
    std::string csv = Gbk("回弹值,侧面,表面,底面\r\n20.0,0,2.5,-3.0\r\n21.0,0,2.4,-2.9\r\n");
    ASSERT_EQ(Import_Table_Csv(csv, curve.Side_Table).kind, Table_Csv_Error::Kind::None);
    EXPECT_EQ(curve.Side_Table.Get_Value(1, 2), -2.9f);
    // And the export of that table names the faces in UTF-8.
    EXPECT_EQ(Export_Table_Csv(curve.Side_Table, Gbk("回弹值")).rfind(Bom + "回弹值,侧面,表面,底面\r\n", 0),
              0u);
}

} // namespace
