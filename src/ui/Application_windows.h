#pragma once

#include <memory>

class TMain_Form;
class TAbout_Form;
class TProject_Info_Form;
class TPermission_Setting_Form;
class TSelect_Print_Template_Form;

// The main window and the dialogs, created once in the start-up order and alive until exit.
// The curve editor, curve configuration, print preview and report settings windows are created
// by their own units and joined here through the main window's hooks.
struct Application_Windows {
    Application_Windows();
    ~Application_Windows();

    std::unique_ptr<TMain_Form> Main_Form;
    std::unique_ptr<TAbout_Form> About_Form;
    std::unique_ptr<TProject_Info_Form> Project_Info_Form;
    std::unique_ptr<TPermission_Setting_Form> Permission_Setting_Form;
    std::unique_ptr<TSelect_Print_Template_Form> Select_Print_Template_Form;
};
