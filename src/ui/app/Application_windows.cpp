/*
 * Owns the main window and its dialogs, and connects the two through callbacks set on the main
 * window. Only the main window is made at construction; a dialog is made when its accessor is
 * first called, and later calls return the same object. The callbacks capture this object and go
 * through those accessors, so opening a window from the main window creates it on demand. Settled
 * report templates are kept here too, so they reach the settings dialog whether it is made before
 * or after they are settled.
 */
#include "ui/app/Application_windows.h"

#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Feed.h"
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

namespace {

// A window made on its first use, a child of the main window.
template <class Form, class Parent> Form* Made_Once(std::unique_ptr<Form>& form, Parent* parent) {
    // The parent counts only on the first call. Later calls return the same form, so what it holds
    // carries over from one showing to the next.
    if (!form)
        form = std::make_unique<Form>(parent);
    return form.get();
}

} // namespace

Application_Windows::Application_Windows() {
    // Made first, since the accessors pass it as parent to the forms they create.
    Main_Form = std::make_unique<TMain_Form>();
    TMain_Form* form = Main_Form.get();
    form->Set_About_Form([this] { return About_Form(); });
    form->Set_Project_Info_Form([this] { return Project_Info_Form(); });
    form->Set_Permission_Form([this] { return Permission_Setting_Form(); });
    form->Modify_Strength_Curve_Hook = [this] { Modify_Strength_Curve_Form()->exec(); };
    form->Report_Setting_Hook = [this] { Report_Setting_Form()->exec(); };
    form->User_Guide_Hook = [this] { User_Guide_Form()->Show_Guide(); };
    // The result is stored even when the settings dialog does not exist yet; Report_Setting_Form()
    // shows it once the dialog is made.
    form->Report_Setting_Init_Hook = [this] {
        Report_Templates_ = Settle_Report_Templates(Config());
        if (Report_Setting_)
            Report_Setting_->Show_Settled(*Report_Templates_);
    };
    form->Print_Hook = [this, form](bool preview) {
        std::optional<Batch_Report_Texts> batch = form->Batch_Report_Fields();
        // The marks go onto this call's local copy of the texts, so repeated prints do not pile
        // them up.
        if (batch && form->Batch_Is_Stale())
            for (std::string* figure : {&batch->Avg, &batch->Sd, &batch->Min, &batch->E})
                *figure += Report_Feed::Stale_Mark();
        // Built afresh for each call, from the current project and batch texts.
        // Report_Print_Preview() is called here for both branches, so direct printing creates the
        // preview window too.
        const Report_Commands::Environment env{form->Project(),
                                               Config(),
                                               Ui_Prompts::Get(),
                                               *Report_Print_Preview(),
                                               [form] { form->Store_Project_Info(); },
                                               batch,
                                               [form](const R_Component& c) { return form->Is_Stale(c); }};
        if (preview)
            Report_Commands::Print_Preview_ActExecute(env);
        else
            Report_Commands::Print_ActExecute(env);
    };
}

Application_Windows::~Application_Windows() {
    // The dialogs are children of the main window: release them before it goes.
    User_Guide_.reset();
    // A Qt parent deletes the children it still has. Were the main window deleted first, these
    // pointers would delete the same dialogs a second time; a child deleted earlier takes itself
    // off the parent's list.
    Report_Setting_.reset();
    Select_Template_.reset();
    Permission_.reset();
    Project_Info_.reset();
    // Goes before the configuration dialog, whose pointer it was given when it was made.
    Curve_Editor_.reset();
    Curve_Config_.reset();
    Print_Preview_.reset();
    About_.reset();
    Main_Form.reset();
}

TAbout_Form* Application_Windows::About_Form() {
    return Made_Once(About_, Main_Form.get());
}

TReport_Print_Preview* Application_Windows::Report_Print_Preview() {
    // Size_File is filled in only while empty, so a path already set survives later calls.
    TReport_Print_Preview* preview = Made_Once(Print_Preview_, Main_Form.get());
    // The window keeps the size the user gave it beside the settings.
    if (preview->Size_File.empty())
        preview->Size_File = Config().Setting_Dir / "Preview_Size.txt";
    return preview;
}

TStrength_Curve_Config_Form* Application_Windows::Strength_Curve_Config_Form() {
    // The curve's name is kept as GBK: what GBK lacks is refused where it is typed.
    if (!Curve_Config_)
        Main_Form->Refuse_Non_Gbk_In(Made_Once(Curve_Config_, Main_Form.get()));
    return Curve_Config_.get();
}

// Asking for the editor also creates the configuration dialog if it is not there yet, because its
// pointer is a constructor argument.
TModify_Strength_Curve_Form* Application_Windows::Modify_Strength_Curve_Form() {
    // The editor works on the configuration dialog's curve; it makes its own auto linear fill
    // dialog.
    if (!Curve_Editor_)
        Curve_Editor_ =
            std::make_unique<TModify_Strength_Curve_Form>(Main_Form.get(), Strength_Curve_Config_Form());
    return Curve_Editor_.get();
}

// The join sits inside the creation branch, so each dialog is joined to the main window once,
// however often it is asked for.
TProject_Info_Form* Application_Windows::Project_Info_Form() {
    if (!Project_Info_) {
        Project_Info_ = std::make_unique<TProject_Info_Form>(Main_Form.get());
        Main_Form->Join_Project_Info_Form(*Project_Info_);
    }
    return Project_Info_.get();
}

TPermission_Setting_Form* Application_Windows::Permission_Setting_Form() {
    return Made_Once(Permission_, Main_Form.get());
}

TSelect_Print_Template_Form* Application_Windows::Select_Print_Template_Form() {
    return Made_Once(Select_Template_, Main_Form.get());
}

// Templates settled before the dialog existed are shown as it is made; those settled later reach
// it through Report_Setting_Init_Hook.
TReport_Setting_Form* Application_Windows::Report_Setting_Form() {
    if (!Report_Setting_) {
        Report_Setting_ = std::make_unique<TReport_Setting_Form>(Config(), Main_Form.get());
        if (Report_Templates_)
            Report_Setting_->Show_Settled(*Report_Templates_);
    }
    return Report_Setting_.get();
}

TUser_Guide_Form* Application_Windows::User_Guide_Form() {
    return Made_Once(User_Guide_, Main_Form.get());
}
