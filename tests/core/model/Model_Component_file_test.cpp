/*
 * Checks how component records are read from files, turned into components of a project, and
 * written back. Layout places known bytes in a Record, which serves both as input file and as
 * expected output. The Component_File tests go through files or streams and look at sizes,
 * refusals and messages; the Record_Fields tests look at single conversions between the record and
 * R_Component. To_Record changes part of an existing record and From_Record part of an existing
 * component, so several tests fill the target first to show what must stay untouched.
 */
#include "Model_Layout.h"
#include "Util_Scratch_Dir.h"
#include "model/Rebound_project.h"
#include "model/Test_component.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

using namespace Layout;

// Packs a date word: year in bits 25 and up, month from bit 21, day from bit 16, time in the low
// 16 bits. The year counts from 1980, so 33 is 2013; Dos_Date(33, 5, 20, 0x1234) is 0x42B41234.
uint32_t Dos_Date(unsigned year_field, unsigned month, unsigned day, unsigned time = 0) {
    return year_field << 25 | month << 21 | day << 16 | time;
}

// Values that tell every area and every field apart.
void Fill_Area(Record& r, int i) {
    // The braces make a one-byte field for reading k. Area 2 gets readings 22 to 37, so a shift by
    // one area or one reading shows up.
    for (int k = 0; k < 16; ++k)
        r.U8({A_Rebounds.Offset + k, 1}, uint8_t(20 + i + k), i);
    r.U8(A_Angle_Index, uint8_t(i % 9), i);
    r.U8(A_Side_Index, uint8_t(i % 3), i);
    r.U8(A_Depth_Index, uint8_t(i % 14), i);
    r.U8(A_Unused_19, 0x5a, i);
    // These values are exact in binary, so the checks can compare floats with EXPECT_EQ.
    r.F32(A_Rebound_Avg, 30.5f + i, i);
    r.F32(A_Angle_Corr, -1.25f - i, i);
    r.F32(A_Side_Corr, 0.75f + i, i);
    r.F32(A_Pump_Corr, 2.5f + i, i);
    r.F32(A_Strength_Corrected, 40.0f + i, i);
}

// `areas` sets only the count byte; fifty elements are filled whatever it says. Callers can
// therefore cut the bytes to the length they need, and an element used beyond the count would show
// its values.
Record Full_Record(int areas) {
    Record r;
    r.Text(Name, Gbk("梁1"));
    r.U32(Date_Time, Dos_Date(33, 5, 20, 0x1234));
    r.Text(Unused_12, "unused12");
    r.Text(Device_Type, "QX580");
    r.Text(Device_Num, "0042");
    r.Text(Unused_36, "unused36");
    r.Text(Unused_44, "unused44unuse");
    r.U8(Strength_Grade, 4);
    r.U8(Unused_58, 0x58);
    r.U8(Unused_59, 0x59);
    r.U8(Areas_Number, uint8_t(areas));
    r.U8(Pump_Tag, 1);
    r.U8(Depth_Input_Style, 2);
    r.U8(Depth_Avg_Index, 7);
    r.Text(Curve_File, Gbk("统一2011.CUR"));
    r.F32(Strength_Avg, 35.5f);
    r.F32(Strength_Min, 31.25f);
    r.F32(Strength_Sd, 2.125f);
    r.F32(Strength_E, 32.0f);
    for (int i = 0; i < 50; ++i)
        Fill_Area(r, i);
    return r;
}

void Expect_Area_From_Element(const R_Area& a, int i) {
    EXPECT_EQ(a.Angle_Index, i % 9) << i;
    EXPECT_EQ(a.Side_Index, i % 3) << i;
    EXPECT_EQ(a.Depth_Index, i % 14) << i;
    EXPECT_EQ(a.Rebound_Avg, 30.5f + i) << i;
    EXPECT_EQ(a.Angle_Corr, -1.25f - i) << i;
    EXPECT_EQ(a.Side_Corr, 0.75f + i) << i;
    EXPECT_EQ(a.Pump_Corr, 2.5f + i) << i;
    EXPECT_EQ(a.Strength_Corrected, 40.0f + i) << i;
    // Fill_Area stores no converted strength: it is expected to be the corrected strength less the
    // pump correction, which is 37.5 for each area filled there.
    EXPECT_EQ(a.Strength_Converted, (40.0f + i) - (2.5f + i)) << i;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(a.Rebounds[k], 20 + i + k) << i;
}

class Component_File : public ::testing::Test {
protected:
    // A fixed today shows where a date came from: one taken from the clock would read 2020-01-02,
    // one from the record 2013-05-20.
    void SetUp() override { S_Set_Today({2020, 1, 2}); }
    // The date is set through a free function and not held by the fixture, so it must be cleared
    // here or it could reach later tests.
    void TearDown() override { S_Clear_Today(); }

    // Imports `bytes` as the file "x.cmp" and returns the messages shown.
    std::vector<std::string> Import(const std::string& bytes) {
        Scratch_Dir::Write(dir / "x.cmp", bytes);
        return Import_Path(dir / "x.cmp");
    }
    // The messages use the name passed in, "x.cmp", not the path, so a failure on missing.cmp is
    // still reported as [x.cmp].
    std::vector<std::string> Import_Path(const std::filesystem::path& file) {
        std::vector<std::string> messages;
        bool go_on = Import_Component_File(project, file, "x.cmp",
                                           [&](const std::string& m) { messages.push_back(m); });
        // Going on is expected for refused files too: the refusal tests pass through here and tell
        // the outcome from the messages.
        EXPECT_TRUE(go_on);
        return messages;
    }
    // Needs at least one component, since an empty project would ask for index -1. After a refused
    // import it gives the component added before, not the refused one.
    R_Component& Last() { return *project.Get_Component(project.Components_Number() - 1); }

    Scratch_Dir dir;
    Rebound_Project project;
};

TEST_F(Component_File, Fifty_Area_File_Is_The_Whole_Record) {
    Record r = Full_Record(50);
    ASSERT_EQ(r.Bytes.size(), 2096u);
    EXPECT_TRUE(Import(r.Bytes).empty());
    ASSERT_EQ(project.Components_Number(), 1);
    R_Component& c = Last();
    EXPECT_EQ(c.Name, Gbk("梁1"));
    EXPECT_EQ(c.Test_Date, "2013-05-20");
    EXPECT_EQ(c.Produced_Date, "2013-05-20");
    EXPECT_EQ(c.Device_Type, "QX580");
    EXPECT_EQ(c.Device_Num, "0042");
    EXPECT_EQ(c.Strength_Grade, 4);
    EXPECT_EQ(c.Pump_Tag, 1);
    EXPECT_EQ(c.Depth_Input_Style, 2);
    EXPECT_EQ(c.Depth_Avg_Index, 7u);
    EXPECT_EQ(c.Curve_File, Gbk("统一2011.CUR"));
    EXPECT_EQ(c.Strength_Avg, 35.5f);
    EXPECT_EQ(c.Strength_Min, 31.25f);
    EXPECT_EQ(c.Strength_Sd, 2.125f);
    EXPECT_EQ(c.Strength_E, 32.0f);
    ASSERT_EQ(c.Areas_Number, 50u);
    for (int i = 0; i < 50; ++i)
        Expect_Area_From_Element(c.Area(i), i);
    // Fields the record does not hold keep the defaults.
    EXPECT_EQ(c.Examine_Basis, "JGJ/T23-2011");
    EXPECT_EQ(c.Core_Strength_Corr, 1.0f);
}

TEST_F(Component_File, File_Of_Head_And_N_Elements_Imports_N_Areas) {
    // The file ends right after element n, so the reader must take the count from the head and not
    // demand the full 2096 bytes. A count of 0 is valid and adds a component without areas.
    for (int n : {0, 1, 2, 49}) {
        Record r = Full_Record(n);
        r.Bytes.resize(std::size_t(Head_Size + Area_Size * n));
        Import(r.Bytes);
        R_Component& c = Last();
        ASSERT_EQ(c.Areas_Number, unsigned(n));
        for (int i = 0; i < n; ++i)
            Expect_Area_From_Element(c.Area(i), i);
    }
    // Each import adds a component and replaces none, although the file name stays the same.
    EXPECT_EQ(project.Components_Number(), 4);
}

TEST_F(Component_File, Writer_Gives_Head_And_Used_Elements) {
    // The input holds fifty elements whatever n is, but the output must stop after the n counted
    // ones. The unused fields have to come back as well, since whole byte strings are compared.
    for (int n : {0, 3, 50}) {
        Record r = Full_Record(n);
        _TESTCOMPONENT record;
        std::istringstream in(r.Bytes);
        ASSERT_TRUE(Read_Test_Component(in, record));
        std::ostringstream out;
        ASSERT_TRUE(Write_Test_Component(out, record));
        EXPECT_EQ(out.str(), r.Bytes.substr(0, std::size_t(Head_Size + Area_Size * n))) << n;
    }
}

TEST_F(Component_File, Refused_Files_Add_Nothing) {
    const std::vector<std::string> refused{Gbk("构件文件[x.cmp]导入失败！")};
    Record five = Full_Record(5);
    Record above = Full_Record(50);
    // This file has its full length, so the count alone must get it refused: 50 areas are the most
    // a record can have.
    above.U8(Areas_Number, 51);
    Record all_ones = Full_Record(50);
    all_ones.U8(Areas_Number, 255);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the head", five.Bytes.substr(0, 40)},
        {"head without its areas", five.Bytes.substr(0, Head_Size)},
        {"cut inside the third element", five.Bytes.substr(0, five.At(A_Rebound_Avg, 2) + 2)},
        {"area count 51", above.Bytes},
        {"area count 255", all_ones.Bytes},
    };
    // One good component goes in first, so that a refusal that cleared the project or added a
    // partial component would change the count of 1.
    ASSERT_TRUE(Import(Full_Record(1).Bytes).empty());
    for (const auto& c : cases) {
        EXPECT_EQ(Import(c.bytes), refused) << c.name;
        EXPECT_EQ(project.Components_Number(), 1) << c.name;
    }
}

// The reader still shows what a cut file held, for whoever looks at the refused record.
TEST_F(Component_File, Cut_Record_Keeps_What_Was_There) {
    Record r = Full_Record(5);
    // The cut falls after two bytes of the third element's Rebound_Avg.
    const std::size_t cut = r.At(A_Rebound_Avg, 2) + 2;
    // 32.5f has the bits 0x42020000. The file stores the low bytes first, so the two that arrive
    // are the low half, here 0, and the missing high half is expected to read as 0.
    const uint32_t avg_bits = Float_Bits(30.5f + 2);
    r.Bytes.resize(cut);
    std::istringstream in(r.Bytes);
    _TESTCOMPONENT record;
    // The read reports failure but still leaves its partial record usable; the five areas come
    // from the head, which is complete.
    EXPECT_FALSE(Read_Test_Component(in, record));
    R_Component c;
    c.From_Record(record);
    ASSERT_EQ(c.Areas_Number, 5u);
    Expect_Area_From_Element(c.Area(0), 0);
    Expect_Area_From_Element(c.Area(1), 1);
    const R_Area& third = c.Area(2);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(third.Rebounds[k], 22 + k);
    EXPECT_EQ(Float_Bits(third.Rebound_Avg), avg_bits & 0xffffu);
    EXPECT_EQ(third.Angle_Corr, 0.0f);
    // The last two elements lie wholly behind the cut and must read as zeros, not as leftover
    // memory.
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(c.Area(i).Rebound_Avg + c.Area(i).Strength_Corrected, 0.0f);
}

TEST_F(Component_File, Files_That_Cannot_Be_Opened_Add_Nothing) {
    const std::vector<std::string> open_failed{Gbk("构件文件[x.cmp]打开失败！")};
    EXPECT_EQ(Import_Path(dir / "missing.cmp"), open_failed);
    // On POSIX systems a directory can often be opened for reading and fail only at the first
    // read. The message must still be the one for opening, not the one for a failed import.
    std::filesystem::create_directory(dir / "folder.cmp");
    EXPECT_EQ(Import_Path(dir / "folder.cmp"), open_failed);
    EXPECT_EQ(project.Components_Number(), 0);
}

// Names and instrument fields count 7 bytes, the curve file 15, and a zero byte ends the text
// earlier. A GBK character takes two bytes and is dropped whole when the limit splits it: four
// characters fill 8 bytes, so three of them, 6 bytes, remain.
TEST_F(Component_File, Texts_Are_Cut_To_Their_Counting_Bytes) {
    struct Case {
        std::string Name, Device_Type, Curve_File;
        std::string Want_Name, Want_Device_Type, Want_Curve_File;
    };
    const Case cases[] = {
        {"ABCDEFGH", "QX580XYZ", "0123456789abcdef", "ABCDEFG", "QX580XY", "0123456789abcde"},
        {std::string("AB\0DEFGH", 8), std::string("\0X", 2), std::string("c.CUR\0zz", 8), "AB", "", "c.CUR"},
        // Seven bytes end inside 三: the name keeps whole characters only.
        {Gbk("梁一二三"), "", Gbk("统一2011.CUR"), Gbk("梁一二"), "", Gbk("统一2011.CUR")},
        {Gbk("测试构件"), Gbk("QX仪器型号"), Gbk("AB统一测强曲线测"), Gbk("测试构"), Gbk("QX仪器"),
         Gbk("AB统一测强曲线")},
    };
    for (const Case& k : cases) {
        // A head alone is a complete file as long as its area count is 0, so no elements are
        // needed to test the texts.
        Record r(Head_Size);
        r.Text(Name, k.Name);
        r.Text(Device_Type, k.Device_Type);
        // The number field gets the type's text because both follow the same rule; one expected
        // text then serves both.
        r.Text(Device_Num, k.Device_Type);
        r.Text(Curve_File, k.Curve_File);
        Import(r.Bytes);
        R_Component& c = Last();
        EXPECT_EQ(c.Name, k.Want_Name);
        EXPECT_EQ(c.Device_Type, k.Want_Device_Type);
        EXPECT_EQ(c.Device_Num, k.Want_Device_Type);
        EXPECT_EQ(c.Curve_File, k.Want_Curve_File);
    }
}

TEST(Record_Fields, Grade_Byte) {
    // 255 reads as grade 0, while 9 passes unchanged, so this is a special case for one byte and
    // not a clamp at 8.
    const std::pair<uint8_t, int32_t> cases[] = {{0, 0}, {4, 4}, {8, 8}, {255, 0}, {9, 9}};
    for (auto [byte, grade] : cases) {
        _TESTCOMPONENT r;
        r.Strength_Grade = byte;
        R_Component c;
        c.From_Record(r);
        EXPECT_EQ(c.Strength_Grade, grade) << int(byte);
    }
}

TEST(Record_Fields, Date_Word) {
    // Year fields 20 to 119 stand for 2000 to 2099; 19 (1999) and 120 (2100) fall just outside and
    // give the zero date. The time bits must not affect the text.
    const std::pair<uint32_t, const char*> cases[] = {
        {Dos_Date(33, 5, 20), "2013-05-20"},
        {Dos_Date(33, 5, 20, 0xffff), "2013-05-20"},
        {Dos_Date(20, 1, 1), "2000-01-01"},
        {Dos_Date(119, 12, 31), "2099-12-31"},
        {Dos_Date(19, 12, 31), "0000-00-00"},
        {Dos_Date(120, 1, 1), "0000-00-00"},
        {Dos_Date(127, 15, 31, 0xffff), "0000-00-00"},
        {0, "0000-00-00"},
    };
    for (auto [word, text] : cases) {
        _TESTCOMPONENT r;
        r.Date_Time = word;
        R_Component c;
        c.From_Record(r);
        EXPECT_EQ(c.Test_Date, text) << std::hex << word;
        EXPECT_EQ(c.Produced_Date, text) << std::hex << word;
    }
}

TEST(Record_Fields, From_Record_Leaves_What_The_Record_Does_Not_Hold) {
    Record bytes = Full_Record(2);
    std::istringstream in(bytes.Bytes);
    _TESTCOMPONENT r;
    ASSERT_TRUE(Read_Test_Component(in, r));
    R_Component c;
    // These fields get values other than their defaults, so that a From_Record that reset the
    // component would be noticed.
    c.Bak_Info = "b";
    c.Tester = "t";
    c.Certificate_Serial = "s";
    c.Examine_Basis = "e";
    c.Core_Strength_Corr = 0.8f;
    c.Checked = 1;
    // Four areas against the record's two: the count drops to 2, but the fourth area's storage
    // keeps its 44.0, since From_Record neither clears nor erases areas beyond the count.
    while (c.Areas_Number < 4)
        c.Add_Area();
    c.Area(0).Reserved = 7.0f;
    c.Area(3).Rebound_Avg = 44.0f;
    c.From_Record(r);
    EXPECT_EQ(c.Areas_Number, 2u);
    EXPECT_EQ(c.Bak_Info, "b");
    EXPECT_EQ(c.Tester, "t");
    EXPECT_EQ(c.Certificate_Serial, "s");
    EXPECT_EQ(c.Examine_Basis, "e");
    EXPECT_EQ(c.Core_Strength_Corr, 0.8f);
    EXPECT_EQ(c.Checked, 1);
    EXPECT_EQ(c.Area(0).Reserved, 7.0f);
    EXPECT_EQ(c.Area(3).Rebound_Avg, 44.0f);
}

// A record whose every byte is set, so that untouched bytes show.
_TESTCOMPONENT Patterned_Record(Record& bytes) {
    // i % 0x7f runs from 0 to 0x7e, so the bytes run from 0x80 to 0xfe and none is zero. The
    // caller keeps `bytes` as the picture of what the record holds.
    for (std::size_t i = 0; i < bytes.Bytes.size(); ++i)
        bytes.Bytes[i] = char(0x80 | (i % 0x7f));
    // A pattern byte is at least 128, which is no valid area count, so this one is replaced by the
    // largest that is.
    bytes.U8(Areas_Number, 50);
    std::istringstream in(bytes.Bytes);
    _TESTCOMPONENT r;
    EXPECT_TRUE(Read_Test_Component(in, r));
    return r;
}

// Some values are too big for their record fields on purpose: the grade 0x103 and the depth index
// 0x10c exceed a byte, and the curve name has 18 characters. Tests that need an unchanged round
// trip must replace them first.
R_Component& Sample_Component(R_Component& c) {
    c.Name = Gbk("柱12345678");
    c.Curve_File = "0123456789abcdefgh";
    c.Strength_Grade = 0x103;
    // Add_Area appends, so the count restarts at 0 to make the three areas numbers 0 to 2.
    c.Areas_Number = 0;
    for (int i = 0; i < 3; ++i) {
        c.Add_Area();
        R_Area& a = c.Area(i);
        a.Angle_Index = uint8_t(i + 1);
        a.Side_Index = uint8_t(i);
        a.Depth_Index = uint8_t(i + 4);
        a.Rebound_Avg = 33.0f + i;
        a.Angle_Corr = -2.0f;
        a.Side_Corr = 1.5f;
        a.Pump_Corr = 0.25f * i;
        a.Strength_Corrected = 28.0f + i;
        for (int k = 0; k < 16; ++k)
            a.Rebounds[k] = uint8_t(30 + k + i);
    }
    c.Pump_Tag = 1;
    c.Depth_Input_Style = 1;
    c.Depth_Avg_Index = 0x10c;
    c.Strength_Avg = 29.5f;
    c.Strength_Min = 28.0f;
    c.Strength_Sd = 0.75f;
    c.Strength_E = 27.25f;
    return c;
}

TEST(Record_Fields, To_Record_Writes_Only_Its_Fields) {
    Record expected;
    _TESTCOMPONENT r = Patterned_Record(expected);
    R_Component c;
    Sample_Component(c);
    c.To_Record(r);

    // From here on `expected` gets just the fields To_Record may write; the name, date, instrument
    // and unused bytes keep the pattern. One-byte fields keep the low byte: 0x103 becomes 3, 0x10c
    // becomes 0x0c.
    expected.U8(Strength_Grade, 3);
    expected.U8(Areas_Number, 3);
    expected.U8(Pump_Tag, 1);
    expected.U8(Depth_Input_Style, 1);
    expected.U8(Depth_Avg_Index, 0x0c);
    // Fifteen characters and a closing zero fill the field; the zero has to be written, as the
    // pattern would otherwise show there.
    expected.Text(Curve_File, std::string("0123456789abcde") + '\0');
    expected.F32(Strength_Avg, 29.5f);
    expected.F32(Strength_Min, 28.0f);
    expected.F32(Strength_Sd, 0.75f);
    expected.F32(Strength_E, 27.25f);
    // Angle_Corr and Side_Corr are left out: the component holds -2.0 and 1.5, but To_Record must
    // not write them. Elements 3 to 49 keep the pattern too.
    for (int i = 0; i < 3; ++i) {
        expected.U8(A_Angle_Index, uint8_t(i + 1), i);
        expected.U8(A_Side_Index, uint8_t(i), i);
        expected.U8(A_Depth_Index, uint8_t(i + 4), i);
        expected.F32(A_Rebound_Avg, 33.0f + i, i);
        expected.F32(A_Pump_Corr, 0.25f * i, i);
        expected.F32(A_Strength_Corrected, 28.0f + i, i);
        for (int k = 0; k < 16; ++k)
            expected.U8({A_Rebounds.Offset + k, 1}, uint8_t(30 + k + i), i);
    }
    r.Areas_Number = 50; // so that the writer gives all 2096 bytes
    expected.U8(Areas_Number, 50);
    std::ostringstream out;
    ASSERT_TRUE(Write_Test_Component(out, r));
    EXPECT_EQ(out.str(), expected.Bytes);
}

TEST(Record_Fields, To_Record_Then_From_Record_Keeps_The_Component) {
    Record bytes;
    _TESTCOMPONENT r = Patterned_Record(bytes);
    // The corrections are the evaluation's to write: To_Record leaves them, so they come back as
    // the record held them. Give the record the component's values to see the rest unchanged.
    for (auto& e : r.Areas) {
        e.Angle_Corr = -2.0f;
        e.Side_Corr = 1.5f;
    }
    R_Component c;
    Sample_Component(c);
    // Values that fit their fields replace the oversized samples, since a cut name or a lost high
    // byte could not come back equal.
    c.Curve_File = Gbk("统一2011.CUR");
    c.Strength_Grade = 3;
    c.Depth_Avg_Index = 12;
    // A second sample serves as the reference, because From_Record overwrites c itself.
    R_Component before;
    Sample_Component(before);
    before.Curve_File = c.Curve_File;

    c.To_Record(r);
    c.From_Record(r);

    EXPECT_EQ(c.Curve_File, before.Curve_File);
    EXPECT_EQ(c.Strength_Grade, 3);
    EXPECT_EQ(c.Pump_Tag, before.Pump_Tag);
    EXPECT_EQ(c.Depth_Input_Style, before.Depth_Input_Style);
    EXPECT_EQ(c.Depth_Avg_Index, 12u);
    EXPECT_EQ(c.Strength_Avg, before.Strength_Avg);
    EXPECT_EQ(c.Strength_Min, before.Strength_Min);
    EXPECT_EQ(c.Strength_Sd, before.Strength_Sd);
    EXPECT_EQ(c.Strength_E, before.Strength_E);
    ASSERT_EQ(c.Areas_Number, 3u);
    for (int i = 0; i < 3; ++i) {
        const R_Area& a = c.Area(i);
        const R_Area& b = before.Area(i);
        EXPECT_EQ(a.Angle_Index, b.Angle_Index);
        EXPECT_EQ(a.Side_Index, b.Side_Index);
        EXPECT_EQ(a.Depth_Index, b.Depth_Index);
        EXPECT_EQ(a.Rebound_Avg, b.Rebound_Avg);
        EXPECT_EQ(a.Angle_Corr, b.Angle_Corr);
        EXPECT_EQ(a.Side_Corr, b.Side_Corr);
        EXPECT_EQ(a.Pump_Corr, b.Pump_Corr);
        EXPECT_EQ(a.Strength_Corrected, b.Strength_Corrected);
        // The sample never sets the converted strength; From_Record derives it. Area 2 gives 30 -
        // 0.5 = 29.5.
        EXPECT_EQ(a.Strength_Converted, b.Strength_Corrected - b.Pump_Corr);
        EXPECT_EQ(0, std::memcmp(a.Rebounds, b.Rebounds, 16));
    }
    // Name, dates and instrument fields are the record's (cut to their counting bytes, between
    // characters: the name's pattern starts with the single byte 0x80, so its pairs end at the
    // seventh byte; the instrument fields' seventh byte leads a character the eighth ends).
    EXPECT_EQ(c.Name, std::string(r.Name, 7));
    EXPECT_EQ(c.Device_Type, std::string(r.Device_Type, 6));
    EXPECT_EQ(c.Device_Num, std::string(r.Device_Num, 6));
    // Unpacks the word as Dos_Date packs it. The year limits are those of the Date_Word test, and
    // outside them the zero date already in the buffer stays.
    const unsigned year = r.Date_Time >> 25, month = (r.Date_Time >> 21) & 15, day = (r.Date_Time >> 16) & 31;
    char date[32] = "0000-00-00";
    if (year >= 20 && year <= 119)
        std::snprintf(date, sizeof date, "%04u-%02u-%02u", 1980 + year, month, day);
    EXPECT_EQ(c.Test_Date, date);
}

} // namespace
