#include "Util_Failing_Stream.h"
#include "Util_Scratch_Dir.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(Plain_File_Name, Table) {
    struct Case {
        const char* Name;
        bool Plain;
    };
    const Case cases[] = {
        {"统一2011.CUR", true},
        {"a.b.c", true},
        {"默认模版", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.CUR", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"\\\\server\\x", false},
        {"C:x.CUR", false},
        {"C:\\x.CUR", false},
        {"x..", false},
    };
    const Case windows_cases[] = {
        {"CON", false},   {"con.CUR", false}, {"NUL.txt", false}, {"Com1.CUR", false}, {"lpt9", false},
        {"COM0", true},   {"CONSOLE", true},  {"a*.CUR", false},  {"a?.CUR", false},   {"a|b", false},
        {"\"a\"", false}, {"<a>", false},     {"a\tb", false},
    };
    for (const Case& c : windows_cases)
        EXPECT_EQ(Is_Plain_File_Name(c.Name), c.Plain) << c.Name;
    // GBK names are judged on their characters: 0x81 0x5C and 0x81 0x7C are single characters.
    EXPECT_TRUE(Is_Plain_Gbk_File_Name("\x81\x5c\x81\x7c.CUR"));
    EXPECT_FALSE(Is_Plain_Gbk_File_Name("..\\x.CUR"));
    for (const Case& c : cases)
        EXPECT_EQ(Is_Plain_File_Name(c.Name), c.Plain) << c.Name;
    EXPECT_FALSE(Is_Plain_File_Name(std::string("a\0b", 3)));
}

TEST(Find_Entry_Ignore_Case, Exact_Match_First_Then_Any_Case) {
    Scratch_Dir dir;
    fs::create_directory(dir / "Report");
    fs::create_directory(dir / "report");
    Scratch_Dir::Write(dir / "A.CUR", "x");

    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "report"), dir / "report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "Report"), dir / "Report");
    // No exact match: the first case variant in name order, so the choice is stable.
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "REPORT"), dir / "Report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "a.cur"), dir / "A.CUR");
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir.Path, "b.cur"));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "missing", "a.cur"));
    // Names that lead out of the folder find nothing, though the target exists.
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "Report", ".."));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir.Path, "."));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "report", "../A.CUR"));
}

TEST(Find_Plain_File, Gbk_Names_Plain_Files_Only) {
    Scratch_Dir dir;
    // 0x81 0x5C is one GBK character whose trail byte is a backslash in ASCII.
    const std::string gbk_name = "\x81\x5c.CUR";
    Scratch_Dir::Write(dir / Path_From_Gbk(gbk_name), "x");
    Scratch_Dir::Write(dir / "统一2011.CUR", "x");
    fs::create_directory(dir / "folder.CUR");

    EXPECT_EQ(Find_Plain_File(dir.Path, gbk_name), dir / Path_From_Gbk(gbk_name));
    EXPECT_EQ(Find_Plain_File(dir.Path, Gbk("统一2011.cur")), dir / "统一2011.CUR");
    EXPECT_FALSE(Find_Plain_File(dir.Path, "folder.CUR"));
    EXPECT_FALSE(Find_Plain_File(dir / "folder.CUR", "..\\统一2011.CUR"));
    EXPECT_FALSE(Find_Plain_File(dir / "folder.CUR", "../" + Gbk("统一2011.CUR")));
    EXPECT_FALSE(Find_Plain_File(dir.Path, (dir / "统一2011.CUR").string()));
}

TEST(Write_File_Atomic, Writes_And_Leaves_No_Temporary) {
    Scratch_Dir dir;
    fs::path target = dir / "工程.prj";
    Scratch_Dir::Write(target, "old");
    EXPECT_TRUE(Write_File_Atomic(target, [](std::ostream& out) { return bool(out << "new contents"); }));
    EXPECT_EQ(Scratch_Dir::Read(target), "new contents");
    EXPECT_EQ(dir.Entries(), 1);
    // A target that does not exist yet is created.
    EXPECT_TRUE(Write_File_Atomic(dir / "fresh.prj", [](std::ostream& out) { return bool(out << "x"); }));
    EXPECT_EQ(Scratch_Dir::Read(dir / "fresh.prj"), "x");
}

TEST(Write_File_Atomic, Long_Names_Use_A_Short_Temporary_In_The_Same_Folder) {
    Scratch_Dir dir;
    std::string long_name;
    for (int i = 0; i < 83; ++i)
        long_name += "测";
    long_name += ".prj"; // 253 bytes: a legal name, too long to take a suffix
    const fs::path target = dir / fs::path(std::u8string(long_name.begin(), long_name.end()));
    std::vector<fs::path> during;
    EXPECT_TRUE(Write_File_Atomic(target, [&](std::ostream& out) {
        for (const auto& entry : fs::directory_iterator(dir.Path))
            during.push_back(entry.path());
        return bool(out << "x");
    }));
    EXPECT_EQ(Scratch_Dir::Read(target), "x");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].parent_path(), dir.Path);
    EXPECT_LT(during[0].filename().string().size(), 32u);
    EXPECT_EQ(dir.Entries(), 1);
}

TEST(Write_File_Atomic, Failure_Keeps_The_Old_File_And_Removes_The_Temporary) {
    Scratch_Dir dir;
    fs::path target = dir / "工程.prj";
    Scratch_Dir::Write(target, "old");
    const std::string big(100000, 'x');
    const std::function<bool(std::ostream&)> failures[] = {
        [&](std::ostream& out) {
            out << big;
            return false;
        },
        [&](std::ostream& out) {
            out << big;
            throw std::runtime_error("writer broke");
            return true;
        },
        // The writer's stream fails part-way, as on a full disk.
        [&](std::ostream& out) {
            out << big;
            out.setstate(std::ios::badbit);
            return true;
        },
    };
    for (const auto& writer : failures) {
        EXPECT_FALSE(Write_File_Atomic(target, writer));
        EXPECT_EQ(Scratch_Dir::Read(target), "old");
        EXPECT_EQ(dir.Entries(), 1);
    }
}

TEST(Write_File_Atomic, Impossible_Targets_Fail_Cleanly) {
    Scratch_Dir dir;
    auto writer = [](std::ostream& out) { return bool(out << "x"); };
    EXPECT_FALSE(Write_File_Atomic(dir / "missing" / "a.prj", writer));
    fs::create_directory(dir / "a folder.prj");
    Scratch_Dir::Write(dir / "a folder.prj" / "inside", "kept");
    EXPECT_FALSE(Write_File_Atomic(dir / "a folder.prj", writer));
    EXPECT_EQ(Scratch_Dir::Read(dir / "a folder.prj" / "inside"), "kept");
    EXPECT_EQ(dir.Entries(), 1);
}

// The variant for a library that opens the file itself by the name it is given.
TEST(Write_File_Atomic_Named, Replaces_Only_When_The_Writer_Made_Its_File) {
    Scratch_Dir dir;
    fs::path target = dir / "工程.xlsx";
    Scratch_Dir::Write(target, "old");
    const std::function<bool(const fs::path&)> failures[] = {
        [](const fs::path& temp) {
            Scratch_Dir::Write(temp, "half");
            return false;
        },
        [](const fs::path& temp) {
            Scratch_Dir::Write(temp, "half");
            throw std::runtime_error("writer broke");
            return true;
        },
        [](const fs::path&) { return true; }, // claims success but wrote nothing
        [](const fs::path& temp) {
            fs::create_directory(temp); // not a file
            return true;
        },
    };
    for (const auto& writer : failures) {
        EXPECT_FALSE(Write_File_Atomic_Named(target, writer));
        EXPECT_EQ(Scratch_Dir::Read(target), "old");
        EXPECT_EQ(dir.Entries(), 1);
    }
    auto good = [](const fs::path& temp) {
        Scratch_Dir::Write(temp, "new");
        return true;
    };
    EXPECT_FALSE(Write_File_Atomic_Named(dir / "missing" / "a.xlsx", good));
    EXPECT_FALSE(Write_File_Atomic_Named(dir.Path, good));
    EXPECT_EQ(dir.Entries(), 1);
    EXPECT_TRUE(Write_File_Atomic_Named(target, good));
    EXPECT_EQ(Scratch_Dir::Read(target), "new");
    EXPECT_EQ(dir.Entries(), 1);
}

TEST(Failing_Stream, Takes_Its_Capacity_Then_Fails) {
    Failing_Stream out(5);
    out << "abc";
    EXPECT_TRUE(out.good());
    out << "defg";
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.Buffer.Written, "abcde");
}

} // namespace
