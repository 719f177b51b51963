#pragma once

#include "reports/Report_Template_Files.h"

#include <memory>
#include <optional>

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

// The main window and the dialogs, joined to the main window's commands. The main window is made
// at once; each dialog when it is first needed (most runs never open most of them), and then
// lives until exit. Each accessor gives the same dialog every time.
struct Application_Windows {
    Application_Windows();
    ~Application_Windows();

    std::unique_ptr<TMain_Form> Main_Form;

    TAbout_Form* About_Form();
    TReport_Print_Preview* Report_Print_Preview();
    TStrength_Curve_Config_Form* Strength_Curve_Config_Form();
    TModify_Strength_Curve_Form* Modify_Strength_Curve_Form();
    TProject_Info_Form* Project_Info_Form();
    TPermission_Setting_Form* Permission_Setting_Form();
    TSelect_Print_Template_Form* Select_Print_Template_Form();
    TReport_Setting_Form* Report_Setting_Form();
    TUser_Guide_Form* User_Guide_Form();

private:
    std::unique_ptr<TAbout_Form> About_;
    std::unique_ptr<TReport_Print_Preview> Print_Preview_;
    std::unique_ptr<TStrength_Curve_Config_Form> Curve_Config_;
    std::unique_ptr<TModify_Strength_Curve_Form> Curve_Editor_;
    std::unique_ptr<TProject_Info_Form> Project_Info_;
    std::unique_ptr<TPermission_Setting_Form> Permission_;
    std::unique_ptr<TSelect_Print_Template_Form> Select_Template_;
    std::unique_ptr<TReport_Setting_Form> Report_Setting_;
    // The template lists settled at the main window's first showing, for the settings dialog.
    std::optional<Report_Template_Lists> Report_Templates_;
    std::unique_ptr<TUser_Guide_Form> User_Guide_;
};
