/*
 * Lists and looks up template files in the folders that the configuration names.
 */
#include "reports/Report_Template_Files.h"

#include "config/Rebound_tester_config.h"
#include "util/File_helpers.h"

namespace fs = std::filesystem;

namespace Report_Template_Files {

fs::path Area_Folder(const Rebound_Tester_Config& config) {
    return config.Area_Report_Dir();
}
fs::path Component_Folder(const Rebound_Tester_Config& config) {
    return config.Component_Report_Dir();
}

std::vector<std::string> List(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Errors do not throw: an unreadable folder gives an empty list, and a failure midway ends it
    // with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one file of unreadable type is skipped without ending the
        // loop.
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec) || S_Is_Hidden_Or_System(it->path()))
            continue;
        names.push_back(Gbk_From_Path(it->path().filename()));
    }
    return names;
}

std::optional<fs::path> Find(const fs::path& folder, const std::string& gbk_name) {
    return Find_Plain_File(folder, gbk_name);
}

} // namespace Report_Template_Files
