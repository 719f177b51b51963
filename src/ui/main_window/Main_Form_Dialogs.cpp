// The main window's commands that open dialogs or hand over to other units.
#include "ui/main_window/Main_Form_Unit.h"

#include "ui/dialogs/About_Form_Unit.h"
#include "ui/dialogs/Permission_Setting_Form_Unit.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"

void TMain_Form::Project_Info_ActExecute() {
    if (Project_Info_Form)
        Project_Info_Form()->exec();
    // The details are part of the project: edited, they make it unsaved.
    Has_Unsaved_Changes();
    Unsaved_State_Changed();
}

void TMain_Form::About_ActExecute() {
    if (About_Form)
        About_Form()->exec();
}

void TMain_Form::Permission_ActExecute() {
    if (Permission_Form)
        Permission_Form()->exec();
}

void TMain_Form::Modify_Strength_Curve_ActExecute() {
    if (Modify_Strength_Curve_Hook)
        Modify_Strength_Curve_Hook();
    Fill_Curve_List();
}

void TMain_Form::Report_Setting_ActExecute() {
    if (Report_Setting_Hook)
        Report_Setting_Hook();
}

void TMain_Form::Print_ActExecute() {
    if (!Settle_Stale_Results(false))
        return;
    if (Print_Hook)
        Print_Hook(false);
    else
        Store_Project_Info();
}

void TMain_Form::Print_Preview_ActExecute() {
    if (!Settle_Stale_Results(false))
        return;
    if (Print_Hook)
        Print_Hook(true);
    else
        Store_Project_Info();
}
