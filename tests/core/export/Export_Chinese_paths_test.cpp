// A laboratory's files live under Documents of a user whose name may be Chinese, in folders with
// Chinese names and blanks: the project and the workbook are written and read back there, with
// the temporary folder under that name too. Under Wine this is the Windows file opening.

#include "Util_Scratch_Dir.h"
#include "export/Project_workbook.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Points the temporary folder (TMP and TEMP on Windows, TMPDIR elsewhere) at `dir` while alive.
class Temp_Folder {
public:
    explicit Temp_Folder(const fs::path& dir) {
#ifdef _WIN32
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            const wchar_t* old = _wgetenv(name);
            Saved_.emplace_back(name, old ? std::optional<std::wstring>(old) : std::nullopt);
            _wputenv_s(name, dir.wstring().c_str());
        }
#else
        const char* old = std::getenv("TMPDIR");
        Saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", dir.c_str(), 1);
#endif
    }
    ~Temp_Folder() {
#ifdef _WIN32
        for (const auto& [name, value] : Saved_)
            _wputenv_s(name.c_str(), value ? value->c_str() : L"");
#else
        if (Saved_)
            setenv("TMPDIR", Saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
#endif
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;

private:
#ifdef _WIN32
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> Saved_;
#else
    std::optional<std::string> Saved_;
#endif
};

} // namespace

TEST(Export_Chinese_Paths, Project_And_Workbook_Under_A_Chinese_Home) {
    Scratch_Dir dir;
    const fs::path user = dir / fs::path(u8"检测员");
    const fs::path folder = user / "Documents" / "QX580" / fs::path(u8"中文 目录") / fs::path(u8"子 文件夹");
    const fs::path temp = user / "AppData" / "Local" / "Temp";
    fs::create_directories(folder);
    fs::create_directories(temp);
    const Temp_Folder temp_folder(temp);

    Rebound_Project project;
    project.Project_Name = Gbk("某工程");
    R_Component* c = project.New_Component();
    c->Name = Gbk("梁一");
    for (int a = 0; a < 3; ++a)
        c->Add_Area();
    c->Area(0).Rebound_Avg = 33.0f;

    const fs::path prj = folder / fs::path(u8"工程 一.prj");
    ASSERT_TRUE(project.Save(prj));
    Rebound_Project back;
    ASSERT_TRUE(back.Load(prj));
    ASSERT_EQ(back.Components_Number(), 1);
    EXPECT_EQ(back.Get_Component(0)->Name, Gbk("梁一"));

    const fs::path xlsx = folder / fs::path(u8"表 一.xlsx");
    ASSERT_TRUE(Write_Project_Workbook(xlsx, project));
    EXPECT_EQ(Scratch_Dir::Read(xlsx).substr(0, 4), std::string("PK\x03\x04", 4));
    // Replacing it works the same way.
    ASSERT_TRUE(Write_Project_Workbook(xlsx, project));

    // Nothing else is left beside them, nor in the temporary folder.
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<fs::path>{fs::path(u8"工程 一.prj"), fs::path(u8"表 一.xlsx")}));
    EXPECT_TRUE(fs::is_empty(temp));
}
