#pragma once

#include <memory>

class TMain_Form;
class TAbout_Form;
class TProject_Info_Form;
class TPermission_Setting_Form;
class TSelect_Print_Template_Form;
class TReport_Print_Preview;
class TModify_Strength_Curve_Form;
class TStrength_Curve_Config_Form;
class TReport_Setting_Form;
class TUser_Guide_Form;

// The main window and the dialogs, created once in the start-up order and alive until exit, and
// joined to the main window's commands.
struct Application_Windows {
    Application_Windows();
    ~Application_Windows();

    std::unique_ptr<TMain_Form> Main_Form;
    std::unique_ptr<TAbout_Form> About_Form;
    std::unique_ptr<TReport_Print_Preview> Report_Print_Preview;
    std::unique_ptr<TStrength_Curve_Config_Form> Strength_Curve_Config_Form;
    std::unique_ptr<TModify_Strength_Curve_Form> Modify_Strength_Curve_Form;
    std::unique_ptr<TProject_Info_Form> Project_Info_Form;
    std::unique_ptr<TPermission_Setting_Form> Permission_Setting_Form;
    std::unique_ptr<TSelect_Print_Template_Form> Select_Print_Template_Form;
    std::unique_ptr<TReport_Setting_Form> Report_Setting_Form;
    std::unique_ptr<TUser_Guide_Form> User_Guide_Form;
};
