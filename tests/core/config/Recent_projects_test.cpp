#include "config/Recent_projects.h"

#include "../util/Util_Scratch_Dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string Read_All(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Recent_Projects, Newest_First_No_Duplicates_At_Most_Eight_And_Survives_A_Reload) {
    Scratch_Dir dir;
    const auto file = dir / "Setting" / "Recent_Projects.txt";
    Recent_Projects recent(file);
    for (int i = 1; i <= 10; ++i)
        recent.Add("/home/lab/工程" + std::to_string(i) + ".prj");
    recent.Add("/home/lab/工程5.prj"); // again: moves to the front, not a second entry
    ASSERT_TRUE(recent.Save());

    Recent_Projects again(file);
    again.Load();
    const std::vector<std::string> expected{
        "/home/lab/工程5.prj", "/home/lab/工程10.prj", "/home/lab/工程9.prj", "/home/lab/工程8.prj",
        "/home/lab/工程7.prj", "/home/lab/工程6.prj",  "/home/lab/工程4.prj", "/home/lab/工程3.prj"};
    EXPECT_EQ(again.Paths(), expected);
    EXPECT_EQ(Read_All(file).substr(0, std::string("/home/lab/工程5.prj\r\n").size()),
              "/home/lab/工程5.prj\r\n");

    again.Remove("/home/lab/工程10.prj");
    EXPECT_EQ(again.Paths().size(), 7u);
    EXPECT_EQ(again.Paths()[1], "/home/lab/工程9.prj");
}

TEST(Recent_Projects, A_Damaged_Or_Missing_File_Is_An_Empty_Or_Cleaned_List) {
    Scratch_Dir dir;
    Recent_Projects missing(dir / "none.txt");
    missing.Load();
    EXPECT_TRUE(missing.Paths().empty());

    const auto file = dir / "list.txt";
    std::ofstream(file, std::ios::binary) << "\r\n/a.prj\n\n/a.prj\r\n/b.prj"; // blank lines, LF, no last end
    Recent_Projects cleaned(file);
    cleaned.Load();
    EXPECT_EQ(cleaned.Paths(), (std::vector<std::string>{"/a.prj", "/b.prj"}));

    // A name with a line end would split into two entries at the next start: refused.
    cleaned.Add("/c\n.prj");
    EXPECT_EQ(cleaned.Paths().size(), 2u);

    // Reading takes only what adding would: a CR inside a line is no entry.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "/a.prj\r\n/c\r.prj\r\n/d\r\r\n/b.prj\r\n";
    cleaned.Load();
    EXPECT_EQ(cleaned.Paths(), (std::vector<std::string>{"/a.prj", "/b.prj"}));
}
