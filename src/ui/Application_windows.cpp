#include "ui/Application_windows.h"

#include "ui/About_Form_Unit.h"
#include "ui/Main_Form_Unit.h"
#include "ui/Permission_Setting_Form_Unit.h"
#include "ui/Project_Info_Form_Unit.h"
#include "ui/Select_Print_Template_Form_Unit.h"

Application_Windows::Application_Windows() {
    Main_Form = std::make_unique<TMain_Form>();
    QWidget* owner = Main_Form.get();
    About_Form = std::make_unique<TAbout_Form>(owner);
    // The print preview, curve editor, curve configuration and auto linear fill windows come next
    // in the order; their units create them and the lead wires the main window's hooks to them.
    Project_Info_Form = std::make_unique<TProject_Info_Form>(owner);
    Permission_Setting_Form = std::make_unique<TPermission_Setting_Form>(owner);
    Select_Print_Template_Form = std::make_unique<TSelect_Print_Template_Form>(owner);
    // The report settings dialog comes last; it joins through Report_Setting_Hook and
    // Report_Setting_Init_Hook.
    Main_Form->Set_About_Form(About_Form.get());
    Main_Form->Set_Project_Info_Form(Project_Info_Form.get());
    Main_Form->Set_Permission_Form(Permission_Setting_Form.get());
}

Application_Windows::~Application_Windows() {
    // The dialogs are children of the main window: release them before it goes.
    Select_Print_Template_Form.reset();
    Permission_Setting_Form.reset();
    Project_Info_Form.reset();
    About_Form.reset();
    Main_Form.reset();
}
