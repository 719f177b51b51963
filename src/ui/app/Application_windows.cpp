#include "ui/app/Application_windows.h"

#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Print_Preview_Unit.h"
#include "reports/Report_Setting_Form_Unit.h"
#include "ui/curve_editor/Modify_Strength_Curve_Form_Unit.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "ui/dialogs/About_Form_Unit.h"
#include "ui/dialogs/Permission_Setting_Form_Unit.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "ui/dialogs/Select_Print_Template_Form_Unit.h"
#include "ui/dialogs/User_Guide_Form.h"
#include "ui/main_window/Main_Form_Unit.h"

Application_Windows::Application_Windows() {
    Main_Form = std::make_unique<TMain_Form>();
    QWidget* owner = Main_Form.get();
    About_Form = std::make_unique<TAbout_Form>(owner);
    Report_Print_Preview = std::make_unique<TReport_Print_Preview>(owner);
    // The editor works on the configuration dialog's curve, so that dialog exists first; the
    // editor makes its own auto linear fill dialog.
    Strength_Curve_Config_Form = std::make_unique<TStrength_Curve_Config_Form>(owner);
    Modify_Strength_Curve_Form =
        std::make_unique<TModify_Strength_Curve_Form>(owner, Strength_Curve_Config_Form.get());
    Project_Info_Form = std::make_unique<TProject_Info_Form>(owner);
    Permission_Setting_Form = std::make_unique<TPermission_Setting_Form>(owner);
    Select_Print_Template_Form = std::make_unique<TSelect_Print_Template_Form>(owner);
    Report_Setting_Form = std::make_unique<TReport_Setting_Form>(Config(), owner);
    User_Guide_Form = std::make_unique<TUser_Guide_Form>(owner);

    TMain_Form* form = Main_Form.get();
    form->Set_About_Form(About_Form.get());
    form->Set_Project_Info_Form(Project_Info_Form.get());
    form->Set_Permission_Form(Permission_Setting_Form.get());
    form->Modify_Strength_Curve_Hook = [this] { Modify_Strength_Curve_Form->exec(); };
    form->Report_Setting_Hook = [this] { Report_Setting_Form->exec(); };
    form->User_Guide_Hook = [this] { User_Guide_Form->Show_Guide(); };
    form->Report_Setting_Init_Hook = [this] { Report_Setting_Form->Initialise(); };
    form->Print_Hook = [this, form](bool preview) {
        const Report_Commands::Environment env{form->Project(),
                                               Config(),
                                               Ui_Prompts::Get(),
                                               *Report_Print_Preview,
                                               [form] { form->Store_Project_Info(); },
                                               form->Batch_Report_Fields()};
        if (preview)
            Report_Commands::Print_Preview_ActExecute(env);
        else
            Report_Commands::Print_ActExecute(env);
    };
}

Application_Windows::~Application_Windows() {
    // The dialogs are children of the main window: release them before it goes.
    User_Guide_Form.reset();
    Report_Setting_Form.reset();
    Select_Print_Template_Form.reset();
    Permission_Setting_Form.reset();
    Project_Info_Form.reset();
    Modify_Strength_Curve_Form.reset();
    Strength_Curve_Config_Form.reset();
    Report_Print_Preview.reset();
    About_Form.reset();
    Main_Form.reset();
}
