/*
 * Checks the project file layout against bytes built here item by item. Area_Block,
 * Component_Block and Details append the items in file order, Expected_File joins them into a
 * whole file, and Extension builds the optional block behind the last component. Tests fill
 * projects with Fill_Details and Fill_Component and compare what is saved or loaded with these
 * builders; others feed cut, overlong or foreign data, or a stream that fails, and check what the
 * project or the old file keeps. A change of the layout has to be made in the builders too.
 */
#include "Model_Layout.h"
#include "Util_Failing_Stream.h"
#include "Util_Scratch_Dir.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

using Layout::Items;
using P = Rebound_Project;
using C = R_Component;

// The detail items in file order; the structure type (item 14) follows the 13th text.
const std::vector<S_String P::*> Texts_Before_Type = {
    &P::Project_Name, &P::Project_Address, &P::Constructor,      &P::Construction_Date, &P::Agent_Unit,
    &P::Agent_Date,   &P::Design_Unit,     &P::Report_Date,      &P::Supervision_Unit,  &P::Report_Serial,
    &P::Monitor,      &P::Examine_Serial,  &P::Concrete_Producer};
const std::vector<S_String P::*> Texts_After_Type = {&P::Examine_Unit,
                                                     &P::Examine_Unit_Address,
                                                     &P::Unit_Certification_Serial,
                                                     &P::Examine_Environment,
                                                     &P::Examine_Reason,
                                                     &P::Zip_Code,
                                                     &P::Phone_No,
                                                     &P::Fax_No};
// The order is the file order, and the test that cuts the second block counts on it: Curve_File is
// the fifth text and Device_Type the sixth.
const std::vector<S_String C::*> Component_Texts = {
    &C::Name,        &C::Test_Date,  &C::Produced_Date, &C::Bak_Info,           &C::Curve_File,
    &C::Device_Type, &C::Device_Num, &C::Tester,        &C::Certificate_Serial, &C::Examine_Basis};

// Three index bytes, six floats and sixteen rebounds make 3 + 24 + 16 = 43 bytes.
// Strength_Converted is left out because it is not stored.
void Area_Block(Items& out, const R_Area& a) {
    out.U8(a.Angle_Index).U8(a.Side_Index).U8(a.Depth_Index);
    out.F32(a.Rebound_Avg).F32(a.Angle_Corr).F32(a.Side_Corr).F32(a.Pump_Corr).F32(a.Strength_Corrected);
    out.F32(a.Reserved);
    for (uint8_t r : a.Rebounds)
        out.U8(r);
}

// With empty texts the part before the areas is 74 bytes: ten lengths (40), four floats (16), 4 +
// 4 + 1 + 4 up to the area count, then a float and a byte (5).
void Component_Block(Items& out, const R_Component& c) {
    for (auto field : Component_Texts)
        out.Text((c.*field).str());
    // The minimum comes last here, while the instrument record keeps it right after the average.
    out.F32(c.Strength_Avg).F32(c.Strength_Sd).F32(c.Strength_E).F32(c.Strength_Min);
    out.U32(c.Depth_Avg_Index).I32(c.Strength_Grade).U8(c.Pump_Tag).U32(c.Areas_Number);
    out.F32(c.Core_Strength_Corr).U8(c.Checked);
    for (unsigned i = 0; i < c.Areas_Number; ++i)
        Area_Block(out, c.Area(i));
}

void Details(Items& out, const Rebound_Project& p) {
    for (auto field : Texts_Before_Type)
        out.Text((p.*field).str());
    out.I32(p.Architecture_Type);
    for (auto field : Texts_After_Type)
        out.Text((p.*field).str());
}

// This is the file of a project whose components all have the default depth mode. With any other
// mode the extension block follows, and the test has to append it.
std::string Expected_File(const Rebound_Project& p) {
    Items out;
    Details(out, p);
    out.U32(uint32_t(p.Components_Number()));
    for (int i = 0; i < p.Components_Number(); ++i)
        Component_Block(out, *p.Get_Component(i));
    return out.Bytes;
}

// Each text ends in its own running number, 0 to 12 before the structure type and 13 to 20 after
// it, so two fields swapped by the reader or writer show up. The tag tells one project from
// another.
void Fill_Details(Rebound_Project& p, const std::string& tag) {
    int n = 0;
    for (auto field : Texts_Before_Type)
        p.*field = Gbk("工程" + tag) + std::to_string(n++);
    for (auto field : Texts_After_Type)
        p.*field = Gbk("检测" + tag) + std::to_string(n++);
    p.Architecture_Type = 3;
}

// The seed keeps components apart: seed 1 numbers its texts 100 to 109, so Tester, the eighth,
// ends in 107. Areas are only added, up to 2 + seed, so a component that already has more keeps
// them.
void Fill_Component(R_Component& c, int seed) {
    int n = 0;
    for (auto field : Component_Texts)
        c.*field = Gbk("构件") + std::to_string(seed * 100 + n++);
    c.Strength_Avg = 30.5f + seed;
    c.Strength_Sd = 1.25f;
    c.Strength_E = 28.0f + seed;
    c.Strength_Min = 27.75f;
    c.Depth_Avg_Index = 6;
    c.Strength_Grade = 2;
    c.Pump_Tag = 1;
    c.Core_Strength_Corr = 0.95f;
    c.Checked = 1;
    while (c.Areas_Number < unsigned(2 + seed))
        c.Add_Area();
    for (unsigned i = 0; i < c.Areas_Number; ++i) {
        R_Area& a = c.Area(i);
        a.Angle_Index = uint8_t(i % 9);
        a.Side_Index = uint8_t(i % 3);
        a.Depth_Index = uint8_t(i % 14);
        a.Rebound_Avg = 35.0f + i;
        a.Angle_Corr = -0.5f;
        a.Side_Corr = 1.0f;
        // The pump correction differs from area to area, so that the converted strength derived on
        // loading can be checked for each one.
        a.Pump_Corr = 0.5f * i;
        a.Strength_Corrected = 31.0f + i;
        for (int k = 0; k < 16; ++k)
            a.Rebounds[k] = uint8_t(40 + k);
    }
}

class Project_File : public ::testing::Test {
protected:
    // The date is set outside the test object and would outlast it, so TearDown has to clear it.
    // With a fixed day, a default taken from today's date cannot differ between two projects of
    // one test.
    void SetUp() override { S_Set_Today({2021, 6, 7}); }
    void TearDown() override { S_Clear_Today(); }

    // Goes through a real file so that Load itself is tested. Each call replaces in.prj, so one
    // test can load many variants.
    bool Load_Bytes(Rebound_Project& p, const std::string& bytes) {
        Scratch_Dir::Write(dir / "in.prj", bytes);
        return p.Load(dir / "in.prj");
    }

    Scratch_Dir dir;
};

TEST_F(Project_File, Component_Block_Of_74_Bytes_And_Area_Block_Of_43) {
    R_Component c;
    for (auto field : Component_Texts)
        c.*field = "";
    Fill_Component(c, 0);
    // Emptied again because Fill_Component has just set them; each text then takes up its four
    // length bytes and nothing more.
    for (auto field : Component_Texts)
        c.*field = "";
    // Seed 0 made two areas; lowering the count leaves the second out, for 74 + 43 = 117 bytes in
    // all.
    c.Areas_Number = 1;
    // A value other than zero shows that the stored float is written and not replaced by a
    // constant 0.0.
    c.Area(0).Reserved = 0.125f;

    Items block;
    Component_Block(block, c);
    ASSERT_EQ(block.Bytes.size(), 74u + 43u);
    std::ostringstream out;
    ASSERT_TRUE(c.Write(out));
    EXPECT_EQ(out.str(), block.Bytes);

    Items area;
    Area_Block(area, c.Area(0));
    ASSERT_EQ(area.Bytes.size(), 43u);
    std::ostringstream area_out;
    ASSERT_TRUE(c.Area(0).Write(area_out));
    EXPECT_EQ(area_out.str(), area.Bytes);
}

TEST_F(Project_File, Project_Without_Components) {
    Rebound_Project p;
    Fill_Details(p, "甲");
    ASSERT_TRUE(p.Save(dir / "a.prj"));
    Items expected;
    Details(expected, p);
    // The count is written even when it is zero, and the file ends with it.
    expected.U32(0);
    EXPECT_EQ(Scratch_Dir::Read(dir / "a.prj"), expected.Bytes);

    Rebound_Project q;
    ASSERT_TRUE(q.Load(dir / "a.prj"));
    EXPECT_EQ(q.Components_Number(), 0);
    for (auto field : Texts_Before_Type)
        EXPECT_EQ(q.*field, p.*field);
    for (auto field : Texts_After_Type)
        EXPECT_EQ(q.*field, p.*field);
    EXPECT_EQ(q.Architecture_Type, 3);
}

TEST_F(Project_File, Save_And_Load_Byte_For_Byte) {
    Rebound_Project p;
    Fill_Details(p, "乙");
    Fill_Component(*p.New_Component(), 1);
    Fill_Component(*p.New_Component(), 2);
    p.Get_Component(1)->Area(0).Strength_Converted = 123.0f; // not stored: derived again
    ASSERT_TRUE(p.Save(dir / "b.prj"));
    const std::string bytes = Scratch_Dir::Read(dir / "b.prj");
    EXPECT_EQ(bytes, Expected_File(p));
    // Length items count bytes: "工程乙0" is six GBK bytes and a digit.
    EXPECT_EQ(bytes.substr(0, 11), std::string("\x07\0\0\0", 4) + Gbk("工程乙0"));

    Rebound_Project q;
    ASSERT_TRUE(q.Load(dir / "b.prj"));
    ASSERT_EQ(q.Components_Number(), 2);
    // The 123.0 set before saving must be gone: loading derives the value as corrected strength
    // less pump correction. For area 2 that is 31 + 2 = 33 less 0.5 * 2 = 1, so 32.
    EXPECT_EQ(q.Get_Component(1)->Area(0).Strength_Converted, 31.0f - 0.0f);
    EXPECT_EQ(q.Get_Component(1)->Area(2).Strength_Converted, 33.0f - 1.0f);
    EXPECT_EQ(q.Get_Component(0)->Tester, Gbk("构件107"));
    EXPECT_EQ(Expected_File(q), bytes);
}

// Core strengths live in the areas' float that earlier versions wrote as 0.0 and never read: a
// project with cores saves, reopens and saves again to the same bytes, with no extension block.
TEST_F(Project_File, Cores_Saved_And_Reopened_Byte_For_Byte) {
    Rebound_Project p;
    Fill_Details(p, "芯");
    Fill_Component(*p.New_Component(), 1);
    // Seed 1 makes three areas, one for each value.
    const float cores[] = {28.4f, 31.0f, 150.0f};
    for (unsigned a = 0; a < 3; ++a)
        p.Get_Component(0)->Area(a).Reserved = cores[a];
    ASSERT_TRUE(p.Save(dir / "cores.prj"));
    const std::string bytes = Scratch_Dir::Read(dir / "cores.prj");
    EXPECT_EQ(bytes, Expected_File(p));
    EXPECT_EQ(bytes.find("QX580EXT"), std::string::npos);
    Rebound_Project q;
    ASSERT_TRUE(q.Load(dir / "cores.prj"));
    for (unsigned a = 0; a < 3; ++a)
        EXPECT_EQ(q.Get_Component(0)->Area(a).Reserved, cores[a]);
    ASSERT_TRUE(q.Save(dir / "again.prj"));
    EXPECT_EQ(Scratch_Dir::Read(dir / "again.prj"), bytes);
}

// The extension block after the last component, from its table: tag, version, length of what
// follows, component count, record size, then per component its depth mode (32-bit).
std::string Extension(const std::vector<int32_t>& styles, uint32_t version = 1, uint32_t record_size = 4) {
    Items out;
    // The length covers the count, the record size and the records: three components with 4-byte
    // records give 8 + 12 = 20.
    out.Raw("QX580EXT").U32(version).U32(uint32_t(8 + styles.size() * record_size));
    out.U32(uint32_t(styles.size())).U32(record_size);
    for (int32_t style : styles) {
        out.I32(style);
        // Filler stands for fields a later version might add. The subtraction is unsigned, so
        // record_size must be at least 4; the case with shorter records is therefore put together
        // by hand below.
        out.Raw(std::string(record_size - 4, '\x5a'));
    }
    return out.Bytes;
}

TEST_F(Project_File, Depth_Mode_Kept_In_The_Extension_Block) {
    Rebound_Project p;
    Fill_Details(p, "戊");
    for (int seed = 1; seed <= 3; ++seed)
        Fill_Component(*p.New_Component(), seed);
    p.Get_Component(1)->Depth_Input_Style = 1;
    p.Get_Component(2)->Depth_Input_Style = 2;
    ASSERT_TRUE(p.Save(dir / "e.prj"));
    EXPECT_EQ(Scratch_Dir::Read(dir / "e.prj"), Expected_File(p) + Extension({0, 1, 2}));

    Rebound_Project q;
    // Loaded components are appended, so the modes in the block belong to the components from
    // index 1 on. Applying them from index 0 would overwrite this one.
    q.New_Component()->Depth_Input_Style = 1; // a component already there keeps its own mode
    ASSERT_TRUE(q.Load(dir / "e.prj"));
    ASSERT_EQ(q.Components_Number(), 4);
    EXPECT_EQ(q.Get_Component(0)->Depth_Input_Style, 1);
    EXPECT_EQ(q.Get_Component(1)->Depth_Input_Style, 0);
    EXPECT_EQ(q.Get_Component(2)->Depth_Input_Style, 1);
    EXPECT_EQ(q.Get_Component(3)->Depth_Input_Style, 2);

    // A later version with longer records: the fields this version knows are read.
    Rebound_Project later;
    // Each 12-byte record is a mode and eight filler bytes. The reader has to step by the record
    // size in the file, or the second mode would be taken from the filler.
    ASSERT_TRUE(Load_Bytes(later, Expected_File(p) + Extension({2, 0, 1}, 2, 12)));
    EXPECT_EQ(later.Get_Component(0)->Depth_Input_Style, 2);
    EXPECT_EQ(later.Get_Component(2)->Depth_Input_Style, 1);
}

TEST_F(Project_File, Anything_Else_After_The_Last_Component_Is_Damage) {
    Rebound_Project p;
    Fill_Details(p, "己");
    Fill_Component(*p.New_Component(), 1);
    Fill_Component(*p.New_Component(), 2);
    const std::string file = Expected_File(p);
    std::string noise(5000, '\0');
    // A xorshift generator with a fixed start makes the same noise on each run. The start must not
    // be zero, as zero would stay zero.
    uint32_t x = 2463534242u;
    for (char& b : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = char(x & 0xff);
    }
    // Holds two modes for the two components in the file; the damaged blocks below are variations
    // on it.
    const std::string good = Extension({1, 0});
    // In the case of short records the length still adds up, 8 + 2 * 2 = 12, so the record size of
    // 2 is what has to be noticed.
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"one zero byte", std::string(1, '\0')},
        {"4096 zeros", std::string(4096, '\0')},
        {"5000 random bytes", noise},
        {"a second project", file},
        {"another tag", "QX580EXU" + good.substr(8)},
        {"version 0", Extension({1, 0}, 0)},
        {"a count of one component", Extension({1})},
        {"records shorter than the depth mode",
         Items().Raw("QX580EXT").U32(1).U32(12).U32(2).U32(2).U32(1).Bytes},
        {"the block cut short", good.substr(0, good.size() - 1)},
        {"a byte after the block", good + '\0'},
        {"two blocks", good + good},
    };
    // Each tail goes through the file and through Read_Bytes, so both ways in must refuse the same
    // data.
    for (const auto& c : cases) {
        Rebound_Project q;
        EXPECT_FALSE(Load_Bytes(q, file + c.tail)) << c.what;
        Rebound_Project r;
        EXPECT_FALSE(r.Read_Bytes(file + c.tail)) << c.what;
    }
    // The same project with the intact block loads, which shows that the refusals above come from
    // the tails.
    Rebound_Project q;
    EXPECT_TRUE(Load_Bytes(q, file + good));
}

TEST_F(Project_File, All_Zero_Files_Are_Damaged) {
    // Zeros fit the layout for a while: 21 empty texts, type 0 and count 0 take up 22 * 4 + 4 = 92
    // bytes. The smallest size here leaves four bytes over, which must count as damage.
    for (std::size_t size : {96u, 97u, 4096u}) {
        Rebound_Project p;
        EXPECT_FALSE(Load_Bytes(p, std::string(size, '\0'))) << size;
    }
#if defined(__unix__)
    Rebound_Project p;
    // This source has no end, so a loader that read on until the end of the file would not return.
    EXPECT_FALSE(p.Load("/dev/zero"));
#endif
}

TEST_F(Project_File, Load_Appends_And_Replaces_The_Details) {
    Rebound_Project file;
    Fill_Details(file, "丙");
    Fill_Component(*file.New_Component(), 1);
    Fill_Component(*file.New_Component(), 2);
    ASSERT_TRUE(file.Save(dir / "c.prj"));

    Rebound_Project p;
    for (int i = 0; i < 3; ++i)
        p.New_Component()->Name = "old" + std::to_string(i);
    ASSERT_TRUE(p.Load(dir / "c.prj"));
    // The three components already there keep indexes 0 to 2 and the two from the file follow. The
    // details are not merged but taken from the file.
    ASSERT_EQ(p.Components_Number(), 5);
    EXPECT_EQ(p.Get_Component(2)->Name, "old2");
    EXPECT_EQ(p.Get_Component(3)->Name, file.Get_Component(0)->Name);
    EXPECT_EQ(p.Get_Component(4)->Name, file.Get_Component(1)->Name);
    EXPECT_EQ(p.Project_Name, file.Project_Name);
}

// What the commands do with a project loaded apart: the same as Load into the project itself.
TEST_F(Project_File, Taking_Over_A_Loaded_Project_Equals_Loading_Into_It) {
    Rebound_Project file;
    Fill_Details(file, "丁");
    Fill_Component(*file.New_Component(), 1);
    Fill_Component(*file.New_Component(), 2);
    ASSERT_TRUE(file.Save(dir / "d.prj"));

    Rebound_Project direct, taken;
    // Both projects start with the same component, so the final comparison covers its place before
    // the loaded ones as well.
    for (Rebound_Project* p : {&direct, &taken})
        Fill_Component(*p->New_Component(), 3);
    ASSERT_TRUE(direct.Load(dir / "d.prj"));
    Rebound_Project loaded;
    ASSERT_TRUE(loaded.Load(dir / "d.prj"));
    taken.Take_Over_Loaded(loaded);
    // Taking over empties the source, so its components must be looked for in the target
    // afterwards.
    EXPECT_EQ(loaded.Components_Number(), 0);
    ASSERT_EQ(taken.Components_Number(), 3);
    EXPECT_EQ(Expected_File(taken), Expected_File(direct));
}

TEST_F(Project_File, Failure_In_The_Second_Block_Keeps_What_Was_Read) {
    Rebound_Project file;
    Fill_Details(file, "丁");
    Fill_Component(*file.New_Component(), 1);
    Fill_Component(*file.New_Component(), 2);
    Items head;
    Details(head, file);
    // The count promises two components although the second block will be cut short.
    head.U32(2);
    Component_Block(head, *file.Get_Component(0));
    Items second;
    Component_Block(second, *file.Get_Component(1));
    // Cut the second block after its fifth text (the curve file) and two bytes of the sixth.
    std::size_t cut = 0;
    for (int i = 0; i < 5; ++i)
        cut += 4 + (file.Get_Component(1)->*Component_Texts[i]).size();
    std::string bytes = head.Bytes + second.Bytes.substr(0, cut + 2);

    Rebound_Project p;
    p.New_Component()->Name = "mine";
    EXPECT_FALSE(Load_Bytes(p, bytes));
    EXPECT_EQ(p.Fax_No, file.Fax_No);
    // The project's own component, the complete one and the half-read one all stay after the
    // failure.
    ASSERT_EQ(p.Components_Number(), 3);
    EXPECT_EQ(p.Get_Component(0)->Name, "mine");
    Items first;
    Component_Block(first, *p.Get_Component(1));
    Items want_first;
    Component_Block(want_first, *file.Get_Component(0));
    EXPECT_EQ(first.Bytes, want_first.Bytes);
    const R_Component& partial = *p.Get_Component(2);
    EXPECT_EQ(partial.Curve_File, file.Get_Component(1)->Curve_File);
    EXPECT_EQ(partial.Device_Type, "QX580"); // cut: keeps its default
    // The reading ended before these items, so they hold the values of a new component: one area
    // and zero strength.
    EXPECT_EQ(partial.Areas_Number, 1u);
    EXPECT_EQ(partial.Strength_Avg, 0.0f);
}

TEST_F(Project_File, Stored_Text_With_A_Nul_Loads_As_The_Part_Before_It) {
    Rebound_Project file;
    Items bytes;
    Details(bytes, file);
    bytes.U32(0);
    // Replace the project name item with one that holds a NUL.
    std::string name_item = Items().Text(std::string("AB\0CD", 5)).Bytes;
    std::string first_item = Items().Text(file.Project_Name.str()).Bytes;
    // Only the first item is exchanged. Its length says 5, so the reader must step over all five
    // bytes although it keeps two; otherwise the address and the texts after it would be read from
    // the wrong place.
    std::string data = name_item + bytes.Bytes.substr(first_item.size());
    Rebound_Project p;
    ASSERT_TRUE(Load_Bytes(p, data));
    EXPECT_EQ(p.Project_Name, "AB");
    EXPECT_EQ(p.Project_Address, file.Project_Address);
    EXPECT_EQ(p.Construction_Date, file.Construction_Date);
}

TEST_F(Project_File, Area_Count_Above_Fifty_Fails_Without_Writing_Past_The_Areas) {
    R_Component c;
    Fill_Component(c, 1);
    Items block;
    Component_Block(block, c);
    // The area count item is the 15th item after the ten texts, four floats, two integers and a byte.
    std::size_t at = 0;
    for (auto field : Component_Texts)
        at += 4 + (c.*field).size();
    at += 4 * 4 + 4 + 4 + 1;
    // 51 is the first count over the limit, and 0xffffffff would be -1 if taken as signed.
    for (uint32_t count : {51u, 0xffffffffu}) {
        std::string bytes = block.Bytes;
        Items count_item;
        count_item.U32(count);
        bytes.replace(at, 4, count_item.Bytes);
        // Enough data for sixty more areas, so a reader that ignored the limit would not be
        // stopped by the end of the stream.
        bytes += std::string(43 * 60, '\x01');
        R_Component d;
        std::istringstream in(bytes);
        EXPECT_FALSE(d.Read(in));
        // The refused count must not be stored, as other code walks the areas by it; the new
        // component's single area remains.
        EXPECT_EQ(d.Areas_Number, 1u);
        EXPECT_EQ(d.Pump_Tag, 1);              // read before the count
        EXPECT_EQ(d.Core_Strength_Corr, 1.0f); // not reached
    }
}

TEST_F(Project_File, Bad_Text_Lengths_Fail_The_Item_And_Keep_The_Text) {
    // Two negative lengths, a huge one, and 101, which is just more than the 96 bytes that follow.
    // The smallest integer is written as a difference because 2147483648 does not fit an int.
    for (int32_t length : {-1, -2147483647 - 1, 2000000000, 101}) {
        Items bytes;
        bytes.I32(length).Raw(std::string(96, 'x'));
        ASSERT_EQ(bytes.Bytes.size(), 100u);
        S_String s = "former";
        std::istringstream in(bytes.Bytes);
        EXPECT_FALSE(s.Read(in)) << length;
        EXPECT_EQ(s, "former");
        // The same bytes as a project fail at the first item, so the name keeps the value it had
        // before loading.
        Rebound_Project p;
        std::string name = p.Project_Name.str();
        EXPECT_FALSE(Load_Bytes(p, bytes.Bytes));
        EXPECT_EQ(p.Project_Name, name);
    }
}

// A stream that cannot tell its size, like a pipe: the length is taken in bounded steps.
class Unseekable : public std::streambuf {
public:
    // The read pointers point into the object's own string, so it must live as long as the stream
    // using it. Seeking is not overridden, and the base class answers it with failure.
    explicit Unseekable(std::string data) : Data(std::move(data)) {
        setg(Data.data(), Data.data(), Data.data() + Data.size());
    }

private:
    std::string Data;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, GCC through a macro of its own. The checks
// are nested because a compiler without __has_feature could not parse the inner one.
#define QX580_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QX580_UNDER_ASAN 1
#endif

#if defined(__unix__) && !defined(QX580_UNDER_ASAN)
// Reads a text announcing 2,000,000,000 bytes from 100 bytes, from a file-like and from a pipe-like
// stream; exits 0 when both reads fail cleanly.
[[noreturn]] void Read_Huge_Lengths(const std::string& bytes) {
#if defined(__unix__)
    // 512 MiB is far below the announced 2,000,000,000 bytes. The hard limit is lowered too and
    // may not be raised again by an ordinary process, so this belongs in a child process.
    rlimit limit{512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    S_String a, b;
    std::istringstream seekable(bytes);
    Unseekable buffer(bytes);
    std::istream unseekable(&buffer);
    bool read = a.Read(seekable) || b.Read(unseekable);
    // The result has to travel as an exit code, since the parent sees nothing else of the child's
    // reads.
    std::exit(read ? 1 : 0);
}
#endif

TEST_F(Project_File, Huge_Length_Allocates_Nothing_Large) {
#if defined(__unix__) && !defined(QX580_UNDER_ASAN)
    Items bytes;
    bytes.I32(2000000000).Raw(std::string(96, 'x'));
    // In a child whose address space is too small for the announced text: an allocation of that
    // size would end it with an uncaught bad_alloc.
    EXPECT_EXIT(Read_Huge_Lengths(bytes.Bytes), ::testing::ExitedWithCode(0), "");
#elif defined(_WIN32)
    GTEST_SKIP() << "Linux only: the child's address space is limited with setrlimit";
#else
    // AddressSanitizer reserves a vast range of addresses for itself, which such a limit would not
    // allow.
    GTEST_SKIP() << "address space limits do not mix with the sanitizers";
#endif
}

TEST_F(Project_File, Write_Stops_At_The_First_Failed_Step) {
    Rebound_Project p;
    Fill_Details(p, "戊");
    Fill_Component(*p.New_Component(), 3);
    const std::size_t size = Expected_File(p).size();
    // The stream gives out before the first byte, inside the first length item, further on in the
    // file, right before the last area (43 bytes) and one byte short of the end.
    for (std::size_t capacity : {std::size_t(0), std::size_t(3), std::size_t(50), size - 43, size - 1}) {
        Failing_Stream out(capacity);
        EXPECT_FALSE(p.Write(out)) << capacity;
        // What got through must be an exact prefix: a writer that went on after a failed step
        // could leave later items behind it.
        EXPECT_EQ(out.Buffer.Written, Expected_File(p).substr(0, capacity));
    }
    Failing_Stream enough(size);
    EXPECT_TRUE(p.Write(enough));
}

TEST_F(Project_File, Component_With_More_Than_Fifty_Areas_Is_Not_Written) {
    // Only a damaged record can hold such a count; a file the reader refuses must not be saved.
    Rebound_Project p;
    // The count is set directly, past what the component has areas for, so the writer must refuse
    // it before walking them.
    p.New_Component()->Areas_Number = 51;
    const auto target = dir / "a.prj";
    Scratch_Dir::Write(target, "old");
    EXPECT_FALSE(p.Save(target));
    EXPECT_EQ(Scratch_Dir::Read(target), "old");
}

TEST_F(Project_File, Failed_Save_Leaves_The_Old_File) {
    Rebound_Project p;
    Fill_Details(p, "己");
    Fill_Component(*p.New_Component(), 1);
    const auto target = dir / "工程.prj";
    ASSERT_TRUE(p.Save(target));
    const std::string saved = Scratch_Dir::Read(target);

    p.Project_Name = "changed";
    // The project's writer fails after N bytes; what it wrote never replaces the saved file.
    for (std::size_t capacity : {std::size_t(10), saved.size() / 2, saved.size() - 1}) {
        // Stands in for a save that breaks off: the partial bytes do reach the stream handed in,
        // and the false result alone tells Write_File_Atomic to discard them.
        bool ok = Write_File_Atomic(target, [&](std::ostream& out) {
            Failing_Stream failing(capacity);
            bool written = p.Write(failing);
            out << failing.Buffer.Written;
            return written;
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(Scratch_Dir::Read(target), saved);
        // A single entry means that no temporary file is left beside the target.
        EXPECT_EQ(dir.Entries(), 1);
    }
    EXPECT_FALSE(p.Save(dir / "no such folder" / "a.prj"));
    // A directory under the target's name cannot be replaced by a file, so the save has to report
    // failure.
    std::filesystem::create_directory(dir / "folder.prj");
    EXPECT_FALSE(p.Save(dir / "folder.prj"));
    EXPECT_EQ(Scratch_Dir::Read(target), saved);
}

// Unlike a damaged file, which leaves what was read before the damage, a path that cannot be read
// as a file must change nothing at all.
TEST_F(Project_File, Load_Of_What_Is_No_File_Leaves_The_Project) {
    Rebound_Project p;
    p.Project_Name = "kept";
    EXPECT_FALSE(p.Load(dir / "missing.prj"));
    EXPECT_FALSE(p.Load(dir.Path));
    EXPECT_EQ(p.Project_Name, "kept");
    EXPECT_EQ(p.Components_Number(), 0);
}

} // namespace
