#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The program's few settings: Setting/Config.ini below the home directory, one section "系统设置".
// Texts are GBK bytes, as in the file.
class Rebound_Tester_Config {
public:
    Rebound_Tester_Config();

    void Set_App_Dir(const std::filesystem::path& dir);
    bool Load_Config();
    bool Save_Config();
    void Reset_Config();

    const std::filesystem::path& Get_App_Dir() const { return App_Dir; }
    const std::string& Get_Area_Template() const { return Area_Template; }
    const std::string& Get_Component_Template() const { return Component_Template; }
    int32_t Get_Default_Print_Template() const { return Default_Print_Template; }

    // Folders below the home directory; "curve" and "Report" are matched ignoring case.
    std::filesystem::path Curve_Dir() const;
    std::filesystem::path Area_Report_Dir() const;
    std::filesystem::path Component_Report_Dir() const;

    std::filesystem::path App_Dir;
    std::filesystem::path Setting_Dir;
    std::filesystem::path Config_File;
    std::string Area_Template;
    std::string Component_Template;
    int32_t Default_Print_Template = 0;
    std::string Page_Header;
    std::string Page_Footer;
    // What the last Load_Config did not take, one GBK line each (a value out of range or too long,
    // a file that cannot be read), for the status strip or standard error.
    std::vector<std::string> Load_Messages;
};

// The one instance of the run.
Rebound_Tester_Config& Config();
