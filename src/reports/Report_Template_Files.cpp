#include "reports/Report_Template_Files.h"

#include "config/Rebound_tester_config.h"
#include "util/File_helpers.h"

namespace fs = std::filesystem;

namespace Report_Template_Files {
namespace {

fs::path Report_Root(const Rebound_Tester_Config& config) {
    auto found = Find_Entry_Ignore_Case(config.Get_App_Dir(), "Report");
    return found ? *found : config.Get_App_Dir() / "Report";
}

fs::path Sub_Folder(const Rebound_Tester_Config& config, std::string_view utf8_name) {
    fs::path root = Report_Root(config);
    auto found = Find_Entry_Ignore_Case(root, utf8_name);
    return found ? *found : root / fs::path(std::u8string(utf8_name.begin(), utf8_name.end()));
}

bool Is_Hidden(const fs::path& name) {
    std::u8string text = name.u8string();
    return !text.empty() && text.front() == u8'.';
}

} // namespace

fs::path Area_Folder(const Rebound_Tester_Config& config) {
    return Sub_Folder(config, "测区");
}
fs::path Component_Folder(const Rebound_Tester_Config& config) {
    return Sub_Folder(config, "构件");
}

std::vector<std::string> List(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec) || Is_Hidden(it->path().filename()))
            continue;
        names.push_back(Gbk_From_Path(it->path().filename()));
    }
    return names;
}

std::optional<fs::path> Find(const fs::path& folder, const std::string& gbk_name) {
    return Find_Plain_File(folder, gbk_name);
}

} // namespace Report_Template_Files
