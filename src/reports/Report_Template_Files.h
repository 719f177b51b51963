#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Rebound_Tester_Config;

// The template names (GBK) of each report kind as the folders listed them at the main window's
// first showing.
struct Report_Template_Lists {
    std::vector<std::string> Area;
    std::vector<std::string> Component;
};

// Where the templates live: "Report/测区" and "Report/构件" below the home folder, "Report"
// matched ignoring case (the folders come from systems that do not tell "report" from "Report").
namespace Report_Template_Files {

std::filesystem::path Area_Folder(const Rebound_Tester_Config& config);
std::filesystem::path Component_Folder(const Rebound_Tester_Config& config);

// Names (GBK) of the plain, visible files in `folder`, in the order the file system lists them.
std::vector<std::string> List(const std::filesystem::path& folder);

// The template file `gbk_name` in `folder`; empty when the name is not a plain file name or no
// such file exists.
std::optional<std::filesystem::path> Find(const std::filesystem::path& folder, const std::string& gbk_name);

} // namespace Report_Template_Files
