/*
 * Checks the tables compiled into the program in three ways: cell by cell against a CSV copy kept
 * with the tests, by their shape (runs, monotone rows and columns, known cells), and through the
 * CMake script that turns such a CSV into code at build time. The installers each fill one table
 * of a Strength_Curve2, and Make_Builtin_Curve fills a whole curve. The generator tests start from
 * the same CSV, damage one thing at a time and expect the script to fail without output.
 */
#include "Util_Scratch_Dir.h"

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The independent copy of the conversion table kept with the tests, split into cells.
using Csv = std::vector<std::vector<std::string>>;

const fs::path Test_Copy = fs::path(QX580_FIXTURES_DIR) / "curves" / "jgj_t23_2011_table_a.csv";

// Splits on plain commas with no quoting. An empty cell at the end of a line is dropped, so "a,b,"
// gives two cells; the callers' size checks would show that.
Csv Read_Csv(const fs::path& path) {
    Csv rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes the LF only; a CR left behind would stick to the last cell and
        // "standard" would no longer match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Writes each row with as many cells as it has, so a row that lost a cell reaches the generator
// short instead of being padded.
void Write_Csv(const fs::path& path, const Csv& rows) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out << (i ? "," : "") << row[i];
        out << "\n";
    }
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so work only in void
// functions.
Strength_Curve2 Installed_Strength_Table() {
    Strength_Curve2 curve;
    EXPECT_TRUE(Install_Builtin_Strength_Table(curve));
    return curve;
}

TEST(Curve_Builtin, Every_Conversion_Value_Is_The_Data_We_Hold) {
    Csv csv = Read_Csv(Test_Copy);
    // One header line and 151 data rows.
    ASSERT_EQ(csv.size(), 152u);
    // The const reference is bound to a member of the returned temporary, which keeps the whole
    // curve alive until the end of the test.
    const S_Table& table = Installed_Strength_Table().Strength_Table;
    ASSERT_EQ(table.Row_Count, 151);
    ASSERT_EQ(table.Column_Count, 13);
    int standard = 0;
    for (int r = 0; r < 151; ++r) {
        const auto& row = csv[std::size_t(r) + 1];
        // The rebound, thirteen values and the source.
        ASSERT_EQ(row.size(), 15u);
        // The step 0.2 has no exact float, so the row's rebound is compared with a tolerance. The
        // values below are compared exactly: strtof rounds the decimal text to the same float as a
        // literal.
        EXPECT_NEAR(table.Row_Min + r * table.Row_Step, std::stod(row[0]), 1e-4);
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(table.Get_Value(r, c), std::strtof(row[std::size_t(c) + 1].c_str(), nullptr))
                << "rebound " << row[0] << " column " << c;
        EXPECT_EQ(Builtin_Strength_Row_Is_Standard(r), row[14] == "standard") << row[0];
        standard += Builtin_Strength_Row_Is_Standard(r);
    }
    EXPECT_EQ(standard, 10);
    // An index on either side of the table answers false instead of reading outside it.
    EXPECT_FALSE(Builtin_Strength_Row_Is_Standard(-1));
    EXPECT_FALSE(Builtin_Strength_Row_Is_Standard(151));
    EXPECT_TRUE(Builtin_Strength_Table_Has_Interpolated_Rows());
    EXPECT_EQ(Builtin_Strength_Table_Notice(),
              Gbk("内置强度换算表含插值数据，使用前请与JGJ/T23-2011附录A核对"));
}

TEST(Curve_Builtin, Conversion_Table_Has_The_Shape_Of_The_Standard) {
    const S_Table& t = Installed_Strength_Table().Strength_Table;
    EXPECT_EQ(t.Get_Value(50, 0), 23.3f);  // rebound 30.0, 0.0 mm
    EXPECT_EQ(t.Get_Value(0, 2), 9.9f);    // rebound 20.0, 1.0 mm: below 10.0 MPa
    EXPECT_EQ(t.Get_Value(150, 0), 60.1f); // rebound 50.0, 0.0 mm: above 60.0 MPa
    EXPECT_EQ(t.Get_Title(12).str(), "6.0");
    // The number of 9.9 cells in each column, and below it that of 60.1 cells. Column 3 (1.5 mm)
    // has three 9.9 cells, at rebound 20.0, 20.2 and 20.4; column 0 has ten 60.1 cells, rows 141
    // to 150, or rebound 48.2 to 50.0.
    const int low_runs[13] = {0, 0, 1, 3, 5, 7, 9, 11, 12, 15, 16, 18, 20};
    const int high_runs[13] = {10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 13; ++c) {
        int low = 0, high = 0;
        for (int r = 0; r < 151; ++r) {
            low += t.Get_Value(r, c) == 9.9f;
            high += t.Get_Value(r, c) == 60.1f;
            if (r > 0) {
                // Because values never fall downwards, the 9.9 cells must lie together at the top
                // and the 60.1 cells at the bottom; with that, the counts alone fix where each run
                // ends.
                EXPECT_GE(t.Get_Value(r, c), t.Get_Value(r - 1, c)) << r << "," << c;
            }
            if (c > 0) {
                EXPECT_LE(t.Get_Value(r, c), t.Get_Value(r, c - 1)) << r << "," << c;
            }
        }
        EXPECT_EQ(low, low_runs[c]) << c;
        EXPECT_EQ(high, high_runs[c]) << c;
    }
}

TEST(Curve_Builtin, Correction_Tables) {
    Strength_Curve2 curve;
    ASSERT_TRUE(Install_Builtin_Angle_Table(curve));
    ASSERT_TRUE(Install_Builtin_Side_Table(curve));
    ASSERT_TRUE(Install_Builtin_Pump_Table(curve));
    const S_Table& angle = curve.Angle_Table;
    const S_Table& side = curve.Side_Table;
    const S_Table& pump = curve.Pump_Table;
    // 31 rows of 9 angles, 31 rows of 3 faces and 9 rows of 5 depths.
    ASSERT_EQ(angle.Values.size(), 279u);
    ASSERT_EQ(side.Values.size(), 93u);
    ASSERT_EQ(pump.Values.size(), 45u);
    EXPECT_EQ(angle.Get_Title(8).str(), "-90.0");
    EXPECT_EQ(pump.Get_Title(3).str(), "1.5");

    // Single cells picked by index. A row of the angle table is rebound 20 + row, and a row of the
    // pump table is 20 + 5 * row, so pump row 3 is rebound 35.
    struct Cell {
        const S_Table* table;
        int row, column;
        float value;
    } cells[] = {
        {&angle, 1, 5, -4.9f},  {&angle, 30, 8, 2.5f}, {&angle, 0, 7, -6.0f},  {&angle, 0, 2, 2.5f},
        {&angle, 11, 7, -4.9f}, {&angle, 21, 4, 2.0f}, {&angle, 30, 1, -1.5f}, {&angle, 30, 6, 2.0f},
        {&pump, 3, 3, 1.5f},    {&pump, 3, 2, 4.5f},   {&pump, 5, 0, 3.0f},    {&pump, 6, 2, 1.5f},
        {&pump, 0, 4, 3.0f},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(c.table->Get_Value(c.row, c.column), c.value) << c.row << "," << c.column;
    for (int r = 0; r < 31; ++r) {
        EXPECT_EQ(angle.Get_Value(r, 0), 0.0f);
        EXPECT_EQ(side.Get_Value(r, 0), 0.0f);
        // Top surface falls by 0.1 a row to 0.0 at rebound 45; bottom rises from -3.0 to 0.0 at 50.
        EXPECT_EQ(side.Get_Value(r, 1), float(std::max(25 - r, 0)) / 10.0f) << r;
        // A whole number divided by ten is rounded once and gives the same float as the literal,
        // so exact comparison holds; adding up steps of 0.1 would drift.
        EXPECT_EQ(side.Get_Value(r, 2), float(r - 30) / 10.0f) << r;
    }
    for (int c = 0; c < 5; ++c) {
        // Rows 7 and 8 are rebound 55 and 60, where no correction is left at any depth.
        EXPECT_EQ(pump.Get_Value(7, c), 0.0f);
        EXPECT_EQ(pump.Get_Value(8, c), 0.0f);
    }
}

TEST(Curve_Builtin, Installing_Replaces_One_Table_And_Leaves_The_Others) {
    using Installer = std::function<bool(Strength_Curve2&)>;
    struct Case {
        Installer install;
        // A pointer to member names the table the installer is meant to change, and can be
        // compared with the entries of the list below.
        S_Table Strength_Curve2::*table;
    } cases[] = {{Install_Builtin_Angle_Table, &Strength_Curve2::Angle_Table},
                 {Install_Builtin_Side_Table, &Strength_Curve2::Side_Table},
                 {Install_Builtin_Strength_Table, &Strength_Curve2::Strength_Table},
                 {Install_Builtin_Pump_Table, &Strength_Curve2::Pump_Table}};
    S_Table Strength_Curve2::*all[] = {&Strength_Curve2::Angle_Table, &Strength_Curve2::Side_Table,
                                       &Strength_Curve2::Strength_Table, &Strength_Curve2::Pump_Table};
    Strength_Curve2 reference;
    ASSERT_TRUE(Make_Builtin_Curve(reference));

    for (const Case& c : cases) {
        // A curve whose tables hold other layouts and values.
        Strength_Curve2 curve;
        // The ranges and steps differ from the built-in ones, so an installer that replaced the
        // values but kept the old layout would fail on the counts.
        curve.Set_Angle_Table(0.0f, 90.0f, 3.0f);
        curve.Set_Side_Table(10.0f, 60.0f, 0.5f);
        curve.Set_Strength_Table(4, 20.0f, 50.0f, 1.0f);
        curve.Set_Pump_Table(13, 10.0f, 70.0f, 2.5f);
        for (auto t : all)
            for (float& v : (curve.*t).Values)
                v = 77.0f;
        Strength_Curve2 before = curve;

        ASSERT_TRUE(c.install(curve));
        for (auto t : all) {
            // The installed table must match the complete built-in curve; the other three must
            // match the copy taken just before.
            const S_Table& expected = t == c.table ? reference.*t : before.*t;
            EXPECT_EQ((curve.*t).Row_Count, expected.Row_Count);
            EXPECT_EQ((curve.*t).Column_Count, expected.Column_Count);
            EXPECT_EQ((curve.*t).Row_Min, expected.Row_Min);
            EXPECT_EQ((curve.*t).Row_Step, expected.Row_Step);
            EXPECT_EQ((curve.*t).Values, expected.Values);
            EXPECT_EQ((curve.*t).Titles, expected.Titles);
        }
    }
}

TEST(Curve_Builtin, Bundled_Curve_Is_Named_And_Sized) {
    Strength_Curve2 curve;
    // Kind and a header byte are set beforehand to show that the call clears what the curve held.
    curve.Kind = 4;
    curve.Header1[0] = 1;
    ASSERT_TRUE(Make_Builtin_Curve(curve));
    EXPECT_EQ(curve.Name.str(), Gbk("统一2011"));
    // Two GBK characters of two bytes each and four digits fill the eight-byte name field exactly.
    EXPECT_EQ(curve.Name.size(), 8u);
    EXPECT_EQ(curve.Kind, 0);
    EXPECT_EQ(curve.Header1[0], 0);
    std::ostringstream out(std::ios::binary);
    ASSERT_TRUE(curve.Write(out));
    // 216 bytes of header and descriptors, then 279 + 93 + 1963 + 45 = 2380 floats of four bytes:
    // 216 + 9520.
    EXPECT_EQ(out.str().size(), 9736u);
}

// The build-time generator: it must accept the table we hold and stop the build on each fault.
class Curve_Builtin_Generator : public ::testing::Test {
protected:
    // Writes the table as a CSV, runs the script on it in a separate CMake process and hands back
    // the code it wrote. The result is true when the command's status is zero; a missing output
    // file leaves the code empty.
    bool Generate(const Csv& csv, std::string& code) {
        fs::path in = Folder.Path / "table.csv";
        fs::path out = Folder.Path / "table.cpp";
        // Without this, code from an earlier call would still be there after a rejected table and
        // would look like fresh output.
        fs::remove(out);
        Write_Csv(in, csv);
        std::string command = std::string("\"") + QX580_CMAKE_COMMAND + "\" -DCSV=\"" + in.string() +
                              "\" -DOUT=\"" + out.string() + "\" -P \"" + QX580_SOURCE_DIR +
                              "/src/curves/Generate_strength_table.cmake\" > \"" +
                              (Folder.Path / "log").string() + "\" 2>&1";
        int status = std::system(command.c_str());
        std::ifstream generated(out);
        code.assign(std::istreambuf_iterator<char>(generated), std::istreambuf_iterator<char>());
        return status == 0;
    }

    Scratch_Dir Folder;
};

TEST_F(Curve_Builtin_Generator, Accepts_The_Table_And_Rejects_Each_Fault) {
    const Csv good = Read_Csv(Test_Copy);
    std::string code;
    ASSERT_TRUE(Generate(good, code));
    // 23.3 is the value at rebound 30.0 and 0.0 mm, so this text is the start of that row as
    // generated.
    EXPECT_NE(code.find("{23.3f, 22.6f, 21.9f"), std::string::npos);

    // Line 1 is rebound 20.0; line r + 1 is row r. Column 1 is 0.0 mm; column 14 the source.
    struct Fault {
        const char* what;
        std::function<void(Csv&)> damage;
    } faults[] = {
        {"a standard value changed", [](Csv& t) { t[51][1] = "23.4"; }},
        {"an interpolated row marked standard", [](Csv& t) { t[52][14] = "standard"; }},
        {"a standard row marked interpolated", [](Csv& t) { t[1][14] = "interpolated"; }},
        {"an unknown source", [](Csv& t) { t[60][14] = "guessed"; }},
        {"a column decreasing downwards", [](Csv& t) { t[81][5] = "10.0"; }},
        {"a row increasing to the right", [](Csv& t) { t[81][13] = t[81][11]; }},
        {"a 9.9 run too short", [](Csv& t) { t[3][4] = "10.0"; }},
        {"a 9.9 run too long", [](Csv& t) { t[4][4] = "9.9"; }},
        {"a 60.1 outside its run", [](Csv& t) { t[146][2] = "60.1"; }},
        {"a value with two decimals", [](Csv& t) { t[70][7] = "20.05"; }},
        {"a missing row", [](Csv& t) { t.erase(t.begin() + 90); }},
        {"a missing cell", [](Csv& t) { t[90].pop_back(); }},
        {"a wrong rebound", [](Csv& t) { t[90][0] = "37.9"; }},
        {"a changed header", [](Csv& t) { t[0][1] = "d0"; }},
    };
    for (const Fault& f : faults) {
        // A new copy for each fault; otherwise the first one would make all later cases fail for
        // the wrong reason.
        Csv damaged = good;
        f.damage(damaged);
        EXPECT_FALSE(Generate(damaged, code)) << f.what;
        // A rejected table must leave no code behind that a build could go on to compile.
        EXPECT_TRUE(code.empty()) << f.what;
    }
}

} // namespace

#ifdef QX580_BUNDLED_CURVE_PATH
namespace {

// The curve the build bundles is called by the name of its file.
TEST(Bundled_Curve, Carries_The_Name_Of_Its_File) {
    Strength_Curve2 curve;
    // The empty u8 literal joins with the literal from the macro and makes the whole path a UTF-8
    // literal.
    std::ifstream in(std::filesystem::path(u8"" QX580_BUNDLED_CURVE_PATH), std::ios::binary);
    ASSERT_TRUE(in);
    ASSERT_TRUE(curve.Read(in));
    EXPECT_EQ(curve.Name.str(), Gbk("统一2011"));
    EXPECT_EQ(curve.Strength_Table.Row_Count, 151);
}

} // namespace
#endif
