/*
 * Runs Rebound_Tester_Config against real Config.ini files and checks both directions: which
 * values a load takes, refuses or reports, and which bytes a save keeps, changes or adds. Most
 * tests write an ini, call Set_App_Dir and Load_Config, change public fields, call Save_Config and
 * compare the raw bytes. Expected Chinese text goes through Gbk first, because the file and the
 * loaded values are held in GBK. The tests share no state: the fixture gives each its own home
 * folder.
 */
#include "config/Rebound_tester_config.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The folder name contains the name of the running test, so two tests of this fixture cannot meet
// in one folder.
struct Config_File : ::testing::Test {
    fs::path home;
    void SetUp() override {
        home =
            fs::temp_directory_path() /
            ("qx580_config_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, and its old ini would make a first-start
        // test see an existing file.
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path Ini() const { return home / "Setting" / "Config.ini"; }
    void Write_Ini(const std::string& gbk_text) const {
        // An ofstream creates the file but not its folder.
        fs::create_directories(home / "Setting");
        // Binary mode keeps "\n" and "\r\n" as given on every platform. The temporary stream
        // closes at the end of the statement, so the bytes are there before a load follows.
        std::ofstream(Ini(), std::ios::binary) << gbk_text;
    }
    std::string Read_Ini() const {
        std::ifstream in(Ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(Config_File, First_Start_Writes_The_Five_Keys_In_Order_With_Crlf) {
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    EXPECT_TRUE(fs::is_directory(home / "Setting"));
    fs::remove_all(home / "Setting"); // Load creates a missing folder too
    // False here means that no file was there to read; the same call still writes the defaults,
    // which the next check reads.
    EXPECT_FALSE(config.Load_Config());
    EXPECT_EQ(Read_Ini(), Gbk("[系统设置]\r\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n默认模板=0\r\n"
                              "页眉=\r\n页脚=\r\n"));
}

TEST_F(Config_File, Missing_Keys_Keep_Defaults_And_Non_Numbers_Read_As_Zero) {
    // A selection other than 0 or 1, and a value too long for what it names, is not taken and is
    // said (the message lines go to the status strip or standard error).
    const std::string long_name(256, 'a');
    // The text is UTF-8 and is converted at the comparison; told is null where no message may
    // appear. The limits are tested from both sides for the template name: 256 bytes are refused,
    // and the 255 left by substr(1) are taken.
    struct {
        std::string file;
        int32_t selection;
        std::string area;
        const char* header;
        const char* told;
    } const cases[] = {
        {"[系统设置]\r\n默认模板=1\r\n", 1, "默认模版", "", nullptr},
        {"[系统设置]\r\n默认模板=abc\r\n测区打印模版=A模版\r\n", 0, "A模版", "",
         "设置项[默认模板]的值[abc]不是0或1，已使用0"},
        {"[系统设置]\n默认模板= 7 \n页眉=某检测公司\n", 0, "默认模版", "某检测公司",
         "设置项[默认模板]的值[7]不是0或1，已使用0"},
        {"[系统设置]\r\n默认模板=12abc\r\n", 0, "默认模版", "",
         "设置项[默认模板]的值[12abc]不是0或1，已使用0"},
        {"[系统设置]\r\n默认模板=99999999999\r\n", 0, "默认模版", "",
         "设置项[默认模板]的值[99999999999]不是0或1，已使用0"},
        {"[其他]\r\n默认模板=1\r\n", 5, "默认模版", "", nullptr},
        {"[系统设置]\r\n测区打印模版=" + long_name + "\r\n", 5, "默认模版", "",
         "设置项[测区打印模版]的值过长，未采用"},
        {"[系统设置]\r\n测区打印模版=" + long_name.substr(1) + "\r\n", 5, long_name.substr(1), "", nullptr},
        {"[系统设置]\r\n页眉=" + std::string(1025, 'h') + "\r\n", 5, "默认模版", "",
         "设置项[页眉]的值过长，未采用"},
    };
    for (const auto& c : cases) {
        Write_Ini(Gbk(c.file));
        Rebound_Tester_Config config;
        // 5 is no valid selection, so it works as a marker. A case that expects 5 shows that the
        // load left the field alone because the key or its section is missing; one that expects 0
        // shows that a bad value was read and replaced.
        config.Default_Print_Template = 5;
        config.Set_App_Dir(home);
        EXPECT_TRUE(config.Load_Config()) << c.file;
        EXPECT_EQ(config.Get_Default_Print_Template(), c.selection) << c.file; // 5: the key is missing
        EXPECT_EQ(config.Get_Area_Template(), Gbk(c.area)) << c.file;
        EXPECT_EQ(config.Get_Component_Template(), Gbk("默认模版")) << c.file;
        EXPECT_EQ(config.Page_Header, Gbk(c.header)) << c.file;
        // The whole list is compared, so a surplus message fails as much as a missing one.
        EXPECT_EQ(config.Load_Messages,
                  c.told ? std::vector<std::string>{Gbk(c.told)} : std::vector<std::string>{})
            << c.file;
    }
}

// The section starts with one owned key, 页脚, and one foreign key. The save leaves both where they
// are and adds the four missing owned keys after 自定义=x, in their usual order.
TEST_F(Config_File, A_Save_Keeps_Other_Sections_Keys_And_Comments) {
    Write_Ini(Gbk("; 注释\r\n[其他]\r\nA=1\r\n\r\n[系统设置]\r\n页脚=旧\r\n自定义=x\r\n"));
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    ASSERT_TRUE(config.Load_Config());
    EXPECT_EQ(config.Page_Footer, Gbk("旧"));
    config.Component_Template = Gbk("构件模板2");
    config.Default_Print_Template = 1;
    ASSERT_TRUE(config.Save_Config());
    const std::string saved = Read_Ini();
    EXPECT_EQ(saved, Gbk("; 注释\r\n[其他]\r\nA=1\r\n\r\n[系统设置]\r\n页脚=旧\r\n自定义=x\r\n"
                         "测区打印模版=默认模版\r\n构件打印模板=构件模板2\r\n默认模板=1\r\n页眉=\r\n"));
    // All five keys are now present, so a second save finds each of them and has nothing to add.
    ASSERT_TRUE(config.Save_Config());
    EXPECT_EQ(Read_Ini(), saved) << "saving again changes nothing";
    Rebound_Tester_Config again;
    again.Set_App_Dir(home);
    ASSERT_TRUE(again.Load_Config());
    EXPECT_EQ(again.Get_Component_Template(), Gbk("构件模板2"));
    EXPECT_EQ(again.Get_Default_Print_Template(), 1);
}

// Lines the program does not own stay byte for byte, a malformed one included; an owned key keeps
// its spelling and spacing and gets only its new value; keys missing from the section go after
// its last key, before the blank line that ends it.
TEST_F(Config_File, A_Save_Changes_Only_The_Lines_Of_Its_Own_Keys) {
    // In the first case "[b" opens no section and ours is absent, so a new one goes at the end of
    // the file. In the second, " ; kept?" counts as part of the value and goes with it; the
    // changed line keeps its LF, while the added lines end in CRLF.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[a]\r\nk=1\r\n[b\r\nx=2\r\n", "[a]\r\nk=1\r\n[b\r\nx=2\r\n[系统设置]\r\n测区打印模版="
                                        "默认模版\r\n构件打印模板=默认模版\r\n默认模板=1\r\n"
                                        "页眉=\r\n页脚=\r\n"},
        {"other = 1\n[系统设置]\n  默认模板 = 0 ; kept?\n\n[z]\nq=1",
         "other = 1\n[系统设置]\n  默认模板 = "
         "1\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n页眉=\r\n页脚=\r\n"
         "\n[z]\nq=1"},
        {"[系统设置]\r\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n默认模板=0\r\n页眉=\r\n页脚=\r\n"
         "garbage line\r\n",
         "[系统设置]\r\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n默认模板=1\r\n页眉=\r\n页脚=\r\n"
         "garbage line\r\n"},
    };
    for (const auto& c : cases) {
        Write_Ini(Gbk(c.before));
        Rebound_Tester_Config config;
        config.Set_App_Dir(home);
        config.Load_Config();
        // Puts the template fields back to their defaults, so that the selection set next is the
        // one value that differs from them.
        config.Reset_Config();
        config.Default_Print_Template = 1;
        ASSERT_TRUE(config.Save_Config()) << c.before;
        EXPECT_EQ(Read_Ini(), Gbk(c.after)) << c.before;
    }
}

TEST_F(Config_File, A_Save_Of_The_Same_Bytes_Leaves_The_File_And_A_Changed_One_Replaces_It) {
    const std::string settled =
        Gbk("[系统设置]\r\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n默认模板=0\r\n页眉=\r\n页脚=\r\n");
    Write_Ini(settled);
    // A time one year back makes a rewrite visible even where the file system keeps coarse times;
    // two writes within one tick would look the same.
    fs::last_write_time(Ini(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    // As the file system keeps it (some keep less precision than the clock gives).
    const auto long_ago = fs::last_write_time(Ini());
    // A second name for the same file: a write in place would show through it, a replacement not.
    const fs::path link = home / "Setting" / "Config.link";
    fs::create_hard_link(Ini(), link);
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    ASSERT_TRUE(config.Load_Config());
    ASSERT_TRUE(config.Save_Config());
    EXPECT_EQ(fs::last_write_time(Ini()), long_ago) << "the same bytes are not written again";

    config.Default_Print_Template = 1;
    ASSERT_TRUE(config.Save_Config());
    EXPECT_EQ(Read_Ini(), Gbk("[系统设置]\r\n测区打印模版=默认模版\r\n构件打印模板=默认模版\r\n默认模板=1\r\n"
                              "页眉=\r\n页脚=\r\n"));
    // A changed file is replaced through a temporary: the other name still holds the old bytes.
    std::ifstream old(link, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()), settled);
}

TEST_F(Config_File, Keys_That_Differ_Only_In_Letter_Case_Of_A_Gbk_Byte_Stay_Apart) {
    // 页眉 and a key whose bytes differ only in an ASCII-letter-range byte: the case-insensitive
    // class of the library would merge them.
    std::string header = Gbk("页眉");
    std::string other = header;
    // One bit of the second byte changes, so the two keys have the same length and a byte-exact
    // comparison is needed to tell them apart.
    other[1] = static_cast<char>(other[1] ^ 0x20);
    // The altered key is joined as raw bytes, outside Gbk, because it is not text to be converted.
    Write_Ini(Gbk("[系统设置]\r\n") + other + "=A\r\n" + header + "=B\r\n");
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    ASSERT_TRUE(config.Load_Config());
    EXPECT_EQ(config.Page_Header, "B");
    ASSERT_TRUE(config.Save_Config());
    // Had the save treated both keys as one, this line would have been changed or lost.
    EXPECT_NE(Read_Ini().find(other + "=A\r\n"), std::string::npos);
}

TEST_F(Config_File, Failures_Report_False_And_Keep_The_Values) {
    fs::create_directories(Ini()); // the file is a folder: it can be neither read nor replaced
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    config.Page_Header = "H";
    EXPECT_FALSE(config.Load_Config());
    EXPECT_FALSE(config.Save_Config());
    EXPECT_EQ(config.Page_Header, "H");
    EXPECT_TRUE(fs::is_directory(Ini()));

    fs::remove_all(Ini());
    // 2 << 20 is 2,097,152 bytes, twice the 1MB that the message gives as the limit.
    Write_Ini(Gbk("[系统设置]\r\n页眉=") + std::string(2 << 20, 'x') + "\r\n");
    EXPECT_FALSE(config.Load_Config()) << "a file of megabytes is no settings file";
    EXPECT_EQ(
        config.Load_Messages,
        std::vector<std::string>{Gbk("设置文件[Config.ini]无法读取（不是文件或超过1MB），其中的设置未采用")});
    EXPECT_FALSE(config.Save_Config()) << "and it is not replaced by a save either";
    EXPECT_EQ(config.Page_Header, "H");

    // Set_App_Dir was never called here, so there is no path to read from or write to.
    Rebound_Tester_Config unset;
    EXPECT_FALSE(unset.Load_Config()) << "no home directory yet";
    EXPECT_FALSE(unset.Save_Config());
}

// Reset covers the template choices only; the header and footer texts belong to the user and
// survive it.
TEST_F(Config_File, Reset_Keeps_Header_And_Footer) {
    Rebound_Tester_Config config;
    config.Area_Template = "A";
    config.Default_Print_Template = 1;
    config.Page_Header = "H";
    config.Page_Footer = "F";
    config.Reset_Config();
    EXPECT_EQ(config.Get_Area_Template(), Gbk("默认模版"));
    EXPECT_EQ(config.Get_Default_Print_Template(), 0);
    EXPECT_EQ(config.Page_Header, "H");
    EXPECT_EQ(config.Page_Footer, "F");
}

TEST_F(Config_File, Home_Folders_Are_Found_Ignoring_Case) {
    // On a file system that tells case apart, looking for the exact name "Setting" would miss this
    // folder and a second one would be made beside it.
    fs::create_directories(home / "setting");
    fs::create_directories(home / "CURVE");
    fs::create_directories(home / "report" / u8"测区");
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    EXPECT_EQ(config.Setting_Dir, home / "setting");
    // The three entries are setting, CURVE and report.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 3)
        << "no second Setting";
    EXPECT_EQ(config.Curve_Dir(), home / "CURVE");
    EXPECT_EQ(config.Area_Report_Dir(), home / "report" / u8"测区");
    // The test made no 构件 folder, so this path is the default name joined to the report folder
    // that was found.
    EXPECT_EQ(config.Component_Report_Dir(), home / "report" / u8"构件");
    EXPECT_EQ(config.Get_App_Dir(), home);
}
