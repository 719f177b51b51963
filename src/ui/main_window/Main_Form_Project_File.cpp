// The project's own file, its unsaved changes (the title's mark, the questions before dropping it)
// and the recovery copy that keeps them through a crash.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "evaluation/Component_evaluation.h"
#include "ui/main_window/Recovery_copy.h"
#include "ui/main_window/Result_freshness.h"
#include "ui_Main_Form_Unit.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

#include <vector>

namespace {

const QString App_Title = QStringLiteral("QX580 数显回弹仪分析程序");

std::string Details_Of(const Rebound_Project& p) {
    std::string all;
    for (S_String Rebound_Project::*text : Rebound_Project::Detail_Texts())
        all += std::to_string((p.*text).str().size()) + ':' + (p.*text).str();
    return all + std::to_string(p.Architecture_Type);
}

} // namespace

void TMain_Form::Set_Up_Project_File() {
    Recovery_ = std::make_unique<Recovery_Copy>(
        Config().Setting_Dir, [this](const std::filesystem::path& file) { return Write_Recovery_Copy(file); },
        this);
    ui->Saveas_Act->setEnabled(true);
    connect(ui->Saveas_Act, &QAction::triggered, this, &TMain_Form::Saveas_ActExecute);
    connect(Undo_Stack, &QUndoStack::indexChanged, this, [this] { Unsaved_State_Changed(); });
    connect(Undo_Stack, &QUndoStack::cleanChanged, this, [this] { Unsaved_State_Changed(); });
    Saved_Details = Details_Of(*Project_);
    Update_Title();
}

void TMain_Form::Set_Project_File(const QString& name, bool unsaved) {
    Project_File = name;
    Detached_Changes = unsaved;
    Saved_Details = Shown_Details();
    Details_Edited = false;
    Undo_Stack->setClean();
    Unsaved_State_Changed();
}

bool TMain_Form::Has_Unsaved_Changes() {
    Details_Edited = Shown_Details() != Saved_Details;
    return Unsaved();
}

bool TMain_Form::Unsaved() const {
    return Detached_Changes || Details_Edited || !Undo_Stack->isClean();
}

std::string TMain_Form::Shown_Details() const {
    // The details dialog is the working copy: what it shows, without taking it over yet.
    if (!Project_Info_Form || !Info_Form_Loaded)
        return Details_Of(*Project_);
    Rebound_Project shown;
    for (S_String Rebound_Project::*text : Rebound_Project::Detail_Texts())
        shown.*text = (*Project_).*text;
    shown.Architecture_Type = Project_->Architecture_Type;
    Project_Info_Form()->Store_Project(shown);
    return Details_Of(shown);
}

void TMain_Form::Unsaved_State_Changed() {
    // The details are compared where they can change (their dialog), not at every keystroke.
    if (Recovery_) {
        if (Unsaved())
            Recovery_->Changed(Project_File);
        else
            Recovery_->Discard();
    }
    Update_Title();
}

void TMain_Form::Update_Title() {
    const QString name =
        Project_File.isEmpty() ? QStringLiteral("未命名工程") : QFileInfo(Project_File).fileName();
    setWindowTitle(name + (Unsaved() ? QStringLiteral(" *") : QString()) + QStringLiteral(" — ") + App_Title);
}

bool TMain_Form::Write_Recovery_Copy(const std::filesystem::path& file) {
    // The copy carries the details as their dialog shows them, but the project takes them over
    // only where it always does (save, print): the copy must not change what the window holds.
    std::vector<S_String> kept;
    for (S_String Rebound_Project::*text : Rebound_Project::Detail_Texts())
        kept.push_back((*Project_).*text);
    const int32_t kept_type = Project_->Architecture_Type;
    Store_Project_Info();
    const bool written = Project_->Save(file);
    for (std::size_t i = 0; i < kept.size(); ++i)
        (*Project_).*Rebound_Project::Detail_Texts()[i] = kept[i];
    Project_->Architecture_Type = kept_type;
    return written;
}

void TMain_Form::Offer_Recovery() {
    if (!Recovery_ || !Recovery_->Exists())
        return;
    const auto answer = Ui_Prompts::Get().Question(
        QStringLiteral("提示"), QStringLiteral("上次未正常退出，是否恢复未保存的工程？"), false);
    if (answer != Ui_Prompts::Answer::Yes) {
        // Kept aside, never deleted unasked: the next copy of this run would overwrite it.
        Recovery_->Set_Aside();
        return;
    }
    const QString original = Recovery_->Original_Name();
    Rebound_Project loaded;
    if (!loaded.Load(Recovery_->File())) {
        Ui_Prompts::Get().Message(
            QStringLiteral("工程文件[%1]导入失败！")
                .arg(QDir::toNativeSeparators(QString::fromStdU16String(Recovery_->File().u16string()))));
        Recovery_->Set_Aside();
        return;
    }
    Project_->Clear_Components();
    Project_->Take_Over_Loaded(loaded);
    Forget_History();
    // The copy keeps the results but not whether they were still current: a component edited after
    // its last F9 would show figures its readings no longer give. Every result asks for F9 again.
    for (int i = 0; i < Project_->Components_Number(); ++i)
        if (const R_Component& c = *Project_->Get_Component(i); !Never_Evaluated(c))
            Freshness->Inputs_Changed(c);
    Show_Project();
    // The changes are still not on disk: the project stays unsaved under its own name.
    Set_Project_File(original, true);
}
