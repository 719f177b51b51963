#include "config/Rebound_tester_config.h"

#include "util/Gbk_codec.h"

Rebound_Tester_Config::Rebound_Tester_Config() { Reset_Config(); }

void Rebound_Tester_Config::Set_App_Dir(const std::filesystem::path& dir) {
    App_Dir = dir;
    Setting_Dir = dir / "Setting";
    Config_File = Setting_Dir / "Config.ini";
    std::error_code ec;
    std::filesystem::create_directories(Setting_Dir, ec);
}

bool Rebound_Tester_Config::Load_Config() { return false; }
bool Rebound_Tester_Config::Save_Config() { return false; }

void Rebound_Tester_Config::Reset_Config() {
    Area_Template = Gbk("默认模版");
    Component_Template = Gbk("默认模版");
    Default_Print_Template = 0;
}

std::filesystem::path Rebound_Tester_Config::Curve_Dir() const { return App_Dir / "curve"; }
std::filesystem::path Rebound_Tester_Config::Area_Report_Dir() const {
    return App_Dir / "Report" / std::filesystem::path(u8"测区");
}
std::filesystem::path Rebound_Tester_Config::Component_Report_Dir() const {
    return App_Dir / "Report" / std::filesystem::path(u8"构件");
}

Rebound_Tester_Config& Config() {
    static Rebound_Tester_Config instance;
    return instance;
}
