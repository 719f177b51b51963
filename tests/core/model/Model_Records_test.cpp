/*
 * Checks the in-memory behaviour of a project, its components and their areas: default values,
 * adding, removing and cloning, label texts and the component list. The Records fixture fixes
 * today's date around each of its tests, because new objects take their date fields from it. Mark
 * fills an area with known values and Expect_Same_Area compares two areas field by field, so a
 * test can tell whether an area was moved, copied or cleared as a whole.
 */
#include "Model_Layout.h"
#include "model/Labels.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Records : public ::testing::Test {
protected:
    // Set before the test body builds anything; with the real date the expected default texts
    // would hold on one day only.
    void SetUp() override { S_Set_Today({2013, 5, 20}); }
    // The fixed date lives outside the fixture object, so it would carry over into later tests of
    // the same program if it were not cleared.
    void TearDown() override { S_Clear_Today(); }
};

// Gives area i values that tell it apart from every other area.
void Mark(R_Area& a, int i) {
    a.Angle_Index = uint8_t(i % 9);
    a.Side_Index = uint8_t(i % 3);
    // There are fourteen depth labels, 0 to 13, so the index stays inside the table for larger i
    // too.
    a.Depth_Index = uint8_t(i % 14);
    a.Rebound_Avg = 30.0f + i;
    a.Angle_Corr = -1.0f - i;
    a.Side_Corr = 0.5f + i;
    a.Pump_Corr = 2.0f + i;
    a.Strength_Corrected = 40.0f + i;
    a.Strength_Converted = a.Strength_Corrected - a.Pump_Corr;
    // The readings start at 20 + i: area 0 gets 20 to 35, area 2 gets 22 to 37.
    for (int k = 0; k < 16; ++k)
        a.Rebounds[k] = uint8_t(20 + i + k);
}

// Floats are compared exactly because the values are moved or copied, not computed again. EXPECT
// rather than ASSERT lets one run report each field that differs.
void Expect_Same_Area(const R_Area& a, const R_Area& b) {
    EXPECT_EQ(a.Angle_Index, b.Angle_Index);
    EXPECT_EQ(a.Side_Index, b.Side_Index);
    EXPECT_EQ(a.Depth_Index, b.Depth_Index);
    EXPECT_EQ(a.Rebound_Avg, b.Rebound_Avg);
    EXPECT_EQ(a.Angle_Corr, b.Angle_Corr);
    EXPECT_EQ(a.Side_Corr, b.Side_Corr);
    EXPECT_EQ(a.Pump_Corr, b.Pump_Corr);
    EXPECT_EQ(a.Strength_Converted, b.Strength_Converted);
    EXPECT_EQ(a.Strength_Corrected, b.Strength_Corrected);
    EXPECT_EQ(a.Reserved, b.Reserved);
    EXPECT_EQ(0, std::memcmp(a.Rebounds, b.Rebounds, 16));
}

TEST_F(Records, New_Component_Defaults) {
    R_Component c;
    EXPECT_EQ(c.Name, Gbk("新构件"));
    EXPECT_EQ(c.Test_Date, "2013-05-20");
    EXPECT_EQ(c.Produced_Date, "2013-05-20");
    EXPECT_EQ(c.Device_Type, "QX580");
    EXPECT_EQ(c.Examine_Basis, "JGJ/T23-2011");
    EXPECT_TRUE(c.Bak_Info.empty() && c.Curve_File.empty() && c.Device_Num.empty() && c.Tester.empty() &&
                c.Certificate_Serial.empty());
    EXPECT_EQ(c.Core_Strength_Corr, 1.0f);
    EXPECT_EQ(c.Strength_Grade, 0);
    EXPECT_EQ(c.Grade_Text(), "C20");
    EXPECT_EQ(c.Pump_Tag, 0);
    EXPECT_STREQ(c.Pump_Text(), Gbk("否").c_str());
    EXPECT_EQ(c.Depth_Input_Style, 0);
    EXPECT_EQ(c.Checked, 0);
    EXPECT_EQ(c.Strength_Avg + c.Strength_Min + c.Strength_Sd + c.Strength_E, 0.0f);
    // A component starts with one area, not none, which is why tests that need three areas call
    // Add_Area twice.
    ASSERT_EQ(c.Areas_Number, 1u);
    const R_Area& a = c.Area(0);
    EXPECT_EQ(a.Angle_Text(), "0");
    EXPECT_EQ(a.Side_Text(), Gbk("侧面"));
    EXPECT_EQ(a.Depth_Text(), "-.-");
    for (uint8_t r : a.Rebounds)
        EXPECT_EQ(r, 0);
}

TEST_F(Records, New_Project_Defaults) {
    Rebound_Project p;
    EXPECT_EQ(p.Project_Name, "2013-05-20" + Gbk(" 新工程"));
    EXPECT_EQ(p.Construction_Date, "2013-05-20");
    EXPECT_EQ(p.Agent_Date, "2013-05-20");
    EXPECT_EQ(p.Report_Date, "2013-05-20");
    EXPECT_EQ(p.Architecture_Type, 0);
    EXPECT_EQ(Labels::Architecture(p.Architecture_Type), Gbk("砖混"));
    EXPECT_TRUE(p.Project_Address.empty() && p.Examine_Environment.empty() && p.Fax_No.empty());
    EXPECT_EQ(p.Components_Number(), 0);
}

TEST_F(Records, Add_Area_Clears_The_Slot_And_Stops_At_Fifty) {
    R_Component c;
    // A slot that fell out of use keeps its old values until it is taken into use again.
    Mark(c.Area(1), 7);
    // The count goes from 1 to 2, so this call takes slot 1, the one marked above, and must wipe
    // its old values.
    ASSERT_TRUE(c.Add_Area());
    Expect_Same_Area(c.Area(1), R_Area());
    // Stops at 49 so that the next call is the one that fills the last slot and must still
    // succeed.
    while (c.Areas_Number < 49)
        ASSERT_TRUE(c.Add_Area());
    EXPECT_TRUE(c.Add_Area());
    EXPECT_EQ(c.Areas_Number, 50u);
    // Marks the last slot so that the refused call below can be seen to leave it alone: its
    // average stays 30 + 3 = 33.
    Mark(c.Area(49), 3);
    EXPECT_FALSE(c.Add_Area());
    EXPECT_EQ(c.Areas_Number, 50u);
    EXPECT_EQ(c.Area(49).Rebound_Avg, 33.0f);
}

TEST_F(Records, Remove_Area_Moves_Later_Areas_Whole) {
    R_Component c;
    c.Add_Area();
    c.Add_Area();
    for (int i = 0; i < 3; ++i)
        Mark(c.Area(i), i);
    EXPECT_FALSE(c.Remove_Area(3));
    // As an unsigned number this is 4294967295, so the range check must hold for the largest index
    // without wrapping round.
    EXPECT_FALSE(c.Remove_Area(static_cast<unsigned>(-1)));
    ASSERT_TRUE(c.Remove_Area(0));
    EXPECT_EQ(c.Areas_Number, 2u);
    R_Area expected;
    // After area 0 goes, slot 0 must hold what was area 1 and slot 1 what was area 2, so the
    // expected marks run one ahead of the slots.
    Mark(expected, 1);
    Expect_Same_Area(c.Area(0), expected);
    Mark(expected, 2);
    Expect_Same_Area(c.Area(1), expected);
    // The component may be left without areas; refusing that is the command's business.
    EXPECT_TRUE(c.Remove_Area(1));
    EXPECT_TRUE(c.Remove_Area(0));
    EXPECT_EQ(c.Areas_Number, 0u);
    EXPECT_FALSE(c.Remove_Area(0));
}

TEST_F(Records, Clone_Copies_All_But_The_Depth_Input_Style) {
    R_Component c;
    c.Name = Gbk("梁1");
    c.Test_Date = "2012-01-02";
    c.Produced_Date = "2011-03-04";
    c.Bak_Info = Gbk("备注");
    c.Curve_File = Gbk("统一2011.CUR");
    c.Strength_Avg = 31.5f;
    c.Strength_Min = 28.25f;
    c.Strength_Sd = 1.75f;
    c.Strength_E = 29.0f;
    c.Depth_Avg_Index = 5;
    c.Strength_Grade = 4;
    c.Pump_Tag = 1;
    c.Core_Strength_Corr = 0.9f;
    c.Device_Type = "QX580B";
    c.Device_Num = "0042";
    c.Tester = Gbk("张三");
    c.Certificate_Serial = "Z-17";
    c.Examine_Basis = "JGJ/T23";
    c.Checked = 1;
    // Set to something other than the default 0, or the reset in the clone could not be seen.
    c.Depth_Input_Style = 2;
    c.Add_Area();
    c.Add_Area();
    for (int i = 0; i < 3; ++i)
        Mark(c.Area(i), i);

    auto k = c.Clone();
    EXPECT_EQ(k->Depth_Input_Style, 0);
    EXPECT_EQ(k->Name, c.Name);
    EXPECT_EQ(k->Test_Date, c.Test_Date);
    EXPECT_EQ(k->Produced_Date, c.Produced_Date);
    EXPECT_EQ(k->Bak_Info, c.Bak_Info);
    EXPECT_EQ(k->Curve_File, c.Curve_File);
    EXPECT_EQ(k->Strength_Avg, c.Strength_Avg);
    EXPECT_EQ(k->Strength_Min, c.Strength_Min);
    EXPECT_EQ(k->Strength_Sd, c.Strength_Sd);
    EXPECT_EQ(k->Strength_E, c.Strength_E);
    EXPECT_EQ(k->Depth_Avg_Index, c.Depth_Avg_Index);
    EXPECT_EQ(k->Strength_Grade, c.Strength_Grade);
    EXPECT_EQ(k->Pump_Tag, c.Pump_Tag);
    EXPECT_EQ(k->Core_Strength_Corr, c.Core_Strength_Corr);
    EXPECT_EQ(k->Device_Type, c.Device_Type);
    EXPECT_EQ(k->Device_Num, c.Device_Num);
    EXPECT_EQ(k->Tester, c.Tester);
    EXPECT_EQ(k->Certificate_Serial, c.Certificate_Serial);
    EXPECT_EQ(k->Examine_Basis, c.Examine_Basis);
    EXPECT_EQ(k->Checked, c.Checked);
    ASSERT_EQ(k->Areas_Number, 3u);
    for (int i = 0; i < 3; ++i)
        Expect_Same_Area(k->Area(i), c.Area(i));
    // The clone owns its own areas.
    k->Area(0).Rebound_Avg = 99.0f;
    EXPECT_EQ(c.Area(0).Rebound_Avg, 30.0f);
}

TEST_F(Records, Labels_Past_The_End_Give_The_Last_One) {
    R_Area a;
    a.Angle_Index = 12;
    a.Side_Index = 7;
    a.Depth_Index = 200;
    EXPECT_EQ(a.Angle_Text(), "-90");
    EXPECT_EQ(a.Side_Text(), Gbk("底面"));
    EXPECT_EQ(a.Depth_Text(), ">6.0");
    a.Depth_Index = 3;
    EXPECT_EQ(a.Depth_Text(), "1.0");

    R_Component c;
    c.Pump_Tag = 2;
    EXPECT_STREQ(c.Pump_Text(), Gbk("是").c_str());
    // Index 0 stands for no depth, and index n from 1 to 12 gives (n - 1) * 0.5, so 12 gives 5.5.
    // From 13 on the last label holds, up to 0xffffffff, which must not be taken for -1.
    const std::pair<uint32_t, const char*> depths[] = {{0, "-.-"},           {1, "0.0"},   {12, "5.5"},
                                                       {13, ">6.0"},         {14, ">6.0"}, {255, ">6.0"},
                                                       {0xffffffffu, ">6.0"}};
    for (auto [index, text] : depths) {
        c.Depth_Avg_Index = index;
        EXPECT_EQ(c.Depth_Avg_Text(), text) << index;
    }
    c.Strength_Grade = 8;
    EXPECT_EQ(c.Grade_Text(), "C60");
    // Grades are not held to the last label as the other indices are: outside 0 to 8 the text is
    // empty.
    c.Strength_Grade = 9;
    EXPECT_EQ(c.Grade_Text(), "");
    c.Strength_Grade = -1;
    EXPECT_EQ(c.Grade_Text(), "");
}

TEST_F(Records, Project_Component_List) {
    Rebound_Project p;
    EXPECT_FALSE(p.Remove_Component(0));
    EXPECT_EQ(p.Get_Component(0), nullptr);
    R_Component* first = p.New_Component();
    R_Component* second = p.New_Component();
    R_Component* third = p.New_Component();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(p.Components_Number(), 3);
    // The pointer handed out earlier must still be the stored component after the list has grown.
    EXPECT_EQ(p.Get_Component(1), second);
    EXPECT_EQ(p.Get_Component(-1), nullptr);
    EXPECT_EQ(p.Get_Component(3), nullptr);
    first->Set_Checked(true);
    // A stored flag other than 1 counts as checked too.
    third->Checked = 2;
    EXPECT_EQ(p.Checked_Number(), 2);

    EXPECT_FALSE(p.Remove_Component(3));
    EXPECT_FALSE(p.Remove_Component(-1));
    EXPECT_EQ(p.Components_Number(), 3);
    EXPECT_TRUE(p.Remove_Component(0));
    // Later components move down one place but stay the same objects, so pointers to them outlive
    // the removal of another.
    EXPECT_EQ(p.Get_Component(0), second);
    EXPECT_EQ(p.Get_Component(1), third);
    EXPECT_EQ(p.Checked_Number(), 1);

    // Copied before the clearing, to show that removing the components leaves the project's own
    // fields alone.
    std::string name = p.Project_Name.str();
    p.Clear_Components();
    EXPECT_EQ(p.Components_Number(), 0);
    EXPECT_EQ(p.Project_Name, name);
}

TEST(S_String, Assign_And_Give_Back_Nul_Terminated_Text) {
    S_String s;
    EXPECT_STREQ(s.c_str(), "");
    s = "abc";
    EXPECT_STREQ(s.c_str(), "abc");
    // The cast picks the assignment from a C string; a null pointer must give an empty text
    // instead of being read.
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.empty());
}

} // namespace
