/*
 * Reads two stored sample files, an instrument record and a project, and compares the decoded
 * fields with values spelled out here. The instrument file goes through Import_Component_File into
 * an empty project; the project file goes through Load and is then written again and compared with
 * its own bytes. Counts are checked with ASSERT, because the lines after them reach into component
 * 0 and area 1.
 */
#include "Model_Layout.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::filesystem::path Fixtures = QX580_FIXTURES_DIR;

TEST(Fixture_Files, Instrument_File_Of_Two_Areas) {
    Rebound_Project p;
    std::vector<std::string> messages;
    // The callback collects what the import reports, so a file that is read but complained about
    // fails the test too.
    Import_Component_File(p, Fixtures / "two_areas.cmp", "two_areas.cmp",
                          [&](const std::string& m) { messages.push_back(m); });
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(p.Components_Number(), 1);
    const R_Component& c = *p.Get_Component(0);
    EXPECT_EQ(c.Name, Gbk("梁2"));
    EXPECT_EQ(c.Test_Date, "2013-05-20");
    EXPECT_EQ(c.Device_Num, "A1234");
    EXPECT_EQ(c.Strength_Grade, 2);
    EXPECT_EQ(c.Pump_Tag, 1);
    EXPECT_EQ(c.Depth_Avg_Text(), "1.5");
    EXPECT_EQ(c.Curve_File, Gbk("统一2011.CUR"));
    EXPECT_EQ(c.Strength_Min, 33.25f);
    EXPECT_EQ(c.Strength_E, 32.0f);
    ASSERT_EQ(c.Areas_Number, 2u);
    EXPECT_EQ(c.Area(1).Angle_Text(), "+30");
    EXPECT_EQ(c.Area(1).Side_Text(), Gbk("表面"));
    EXPECT_EQ(c.Area(1).Depth_Text(), "1.5");
    EXPECT_EQ(c.Area(1).Rebounds[15], 37 + 0);
    // 34 - 1.25 = 32.75 is exact in binary, so plain equality is enough for the floats.
    EXPECT_EQ(c.Area(1).Strength_Converted, 34.0f - 1.25f);
}

TEST(Fixture_Files, Project_File_Of_One_Component) {
    Rebound_Project p;
    ASSERT_TRUE(p.Load(Fixtures / "one_component.prj"));
    EXPECT_EQ(p.Project_Name, Gbk("教学楼"));
    EXPECT_EQ(p.Concrete_Producer, Gbk("商砼站"));
    EXPECT_EQ(p.Architecture_Type, 1);
    EXPECT_EQ(p.Examine_Unit, Gbk("检测中心"));
    EXPECT_EQ(p.Phone_No, "010-1234");
    ASSERT_EQ(p.Components_Number(), 1);
    const R_Component& c = *p.Get_Component(0);
    EXPECT_EQ(c.Tester, Gbk("李四"));
    EXPECT_EQ(c.Strength_Sd, 1.5f);
    EXPECT_EQ(c.Strength_E, 32.5f);
    EXPECT_EQ(c.Strength_Min, 33.0f);
    EXPECT_EQ(c.Depth_Avg_Index, 5u);
    EXPECT_EQ(c.Checked, 1);
    ASSERT_EQ(c.Areas_Number, 2u);
    EXPECT_EQ(c.Area(1).Angle_Index, 1);
    EXPECT_EQ(c.Area(1).Strength_Corrected, 35.0f);
    EXPECT_EQ(c.Area(1).Rebounds[2], 42);

    // Written back, the file comes out byte for byte.
    std::ifstream in(Fixtures / "one_component.prj", std::ios::binary);
    // The stream is binary because newline translation would alter the bytes compared below.
    std::string original(std::istreambuf_iterator<char>(in), {});
    std::ostringstream out;
    ASSERT_TRUE(p.Write(out));
    EXPECT_EQ(out.str(), original);
}

} // namespace
