// The project commands of the main window: new, open, save, import, components and areas,
// calculate and the batch.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Result_text.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Component_list_model.h"
#include "ui/main_window/Edit_history.h"
#include "ui/main_window/Result_freshness.h"
#include "ui_Main_Form_Unit.h"
#include "util/Gbk_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <filesystem>

namespace {

// Carries out the project commands: each checks that it can run, asks or reports through the
// prompts, changes Project_ and then refreshes the list, the grid or the labels. Opening and
// saving both end in Remember_Project and Set_Project_File, which keep the recent list and the
// window's idea of its own file in step. Calculation goes through two hooks filled by Use_Engine;
// until then a component calculation reports a curve failure and the batch does nothing. Pointers
// to components are good only until the project drops them, so commands fetch them afresh by
// position.
Ui_Prompts& Prompts() {
    return Ui_Prompts::Get();
}

// Goes through UTF-16 so that Chinese file names do not depend on the system's narrow code page.
std::filesystem::path Path_Of(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

QString Native(const QString& name) {
    return QDir::toNativeSeparators(name);
}

} // namespace

// Binds the evaluation to the window. The component hook returns an empty text for success, which
// is what Caculate_ActExecute tests; the batch hook flattens the result into the texts and numbers
// the window shows.
void TMain_Form::Use_Engine() {
    Evaluate_Component_Hook = [](R_Component& component, Strength_Curve2& curve) {
        return Evaluate_Component(component, Config().Curve_Dir(), Engine(), curve).value_or(std::string());
    };
    Evaluate_Batch_Hook = [](const Rebound_Project& project, Strength_Curve2& curve,
                             const std::function<bool(const std::string&)>& ask) {
        const Batch_Result result = Run_Batch(project, Config().Curve_Dir(), ask, Engine(), curve);
        Batch_Figures figures;
        // Only Done counts as a run. Message and Missing_Curve are filled for the other outcomes
        // too, so the caller can say why there are no figures.
        figures.Ran = result.Outcome == Batch_Outcome::Done;
        figures.Message = result.Message.value_or(std::string());
        figures.Missing_Curve = result.Missing_Curve;
        figures.Avg = result.Texts.Group_Strength_Avg;
        figures.Sd = result.Texts.Group_Strength_Sd;
        figures.Min = result.Texts.Group_Strength_Min;
        figures.E = result.Texts.Group_Strength_E;
        figures.Grade = result.Strength_Grade;
        figures.Warnings = result.Checks.Messages;
        // A report is made only from a batch that ran; otherwise the field keeps its default.
        if (figures.Ran)
            figures.Report = Batch_Report(result);
        figures.Areas = result.Areas;
        figures.Components = result.Components;
        figures.Curve_Files = result.Curve_Files;
        figures.Cores = Core_Correction::Texts_Of(result.Cores, true);
        figures.Area_Strengths = result.Area_Strengths;
        figures.Component_Estimates = result.Component_Estimates;
        figures.E_Value = result.Strength_E;
        figures.Avg_Value = result.Strength_Avg;
        return figures;
    };
}

void TMain_Form::New_Project_ActExecute() {
    // Only a project with changes not on disk is worth the question.
    if (Has_Unsaved_Changes()) {
        const auto answer =
            Prompts().Question(QStringLiteral("提示"), QStringLiteral("是否保存当前工程？"), true);
        if (answer == Ui_Prompts::Answer::Cancel)
            return;
        // Yes goes on only when the save succeeded or there was nothing to write, so a cancelled
        // file dialog or a failed write keeps the project. No falls through and drops the changes.
        if (answer == Ui_Prompts::Answer::Yes && !Saved_Before_Dropping())
            return;
    }
    Project_->Clear_Components();
    Forget_History();
    Show_Project();
    Set_Project_File(QString(), false);
}

void TMain_Form::Open_ActExecute() {
    const QStringList names = Prompts().Open_File_Names(QStringLiteral("打开"), Project_Filter, false);
    if (names.isEmpty())
        return;
    Open_Project_File(names.first());
}

bool TMain_Form::Open_Project_File(const QString& name) {
    // Read into a fresh project, taken over only whole: a damaged file changes nothing.
    Rebound_Project loaded;
    if (!loaded.Load(Path_Of(name))) {
        Prompts().Message(QStringLiteral("工程文件[%1]导入失败！").arg(Native(name)));
        return false;
    }
    // Into an empty project the file becomes the project's own; into one with components the two
    // merge, and the merged project has no file of its own until it is saved.
    const bool merging = Project_->Components_Number() > 0;
    const bool was_unsaved = merging && Has_Unsaved_Changes();
    // The component count behind the merge decision is read before this call, because the call
    // changes it.
    Project_->Take_Over_Loaded(loaded);
    Forget_History();
    Remember_Project(name);
    Show_Project();
    // With two components listed, opening B.prj leaves the project without a file and marked as
    // changed. Into an empty project, B.prj becomes its file and it counts as unchanged.
    Set_Project_File(merging ? QString() : name, merging || was_unsaved);
    return true;
}

void TMain_Form::Save_ActExecute() {
    Save_Project(false);
}

void TMain_Form::Saveas_ActExecute() {
    Save_Project(true);
}

// Returns true only after the file has been written. The optional attempted flag tells two kinds
// of false apart: it stays false when there was nothing to save or the user backed out, and is
// true when the write itself failed.
bool TMain_Form::Save_Project(bool ask_name, bool* attempted) {
    if (attempted)
        *attempted = false;
    if (Project_->Components_Number() == 0) {
        Prompts().Message(QStringLiteral("没有要保存的数据！"));
        return false;
    }
    // The project's own file is written again without a dialog and without the overwrite question.
    const bool own_file = !ask_name && !Project_File.isEmpty();
    QString name = own_file ? Project_File : Prompts().Save_File_Name(QStringLiteral("保存"), Project_Filter);
    if (name.isEmpty())
        return false;
    // Runs before the write, so what it stores goes into the file, and after the name dialog, so a
    // cancelled dialog never reaches it.
    Store_Project_Info();
    // The test is case-sensitive: "report" becomes "report.prj", and "report.PRJ" becomes
    // "report.PRJ.prj". The suffix is added before the existence check, so the overwrite question
    // is about the name really written.
    if (!own_file && !name.endsWith(QStringLiteral(".prj"), Qt::CaseSensitive))
        name += QStringLiteral(".prj");
    if (!own_file && QFileInfo::exists(name)) {
        const auto answer = Prompts().Question(
            QStringLiteral("提示"), QStringLiteral("文件%1已存在，是否覆盖？").arg(Native(name)), false);
        if (answer != Ui_Prompts::Answer::Yes)
            return false;
    }
    if (attempted)
        *attempted = true;
    if (Project_->Save(Path_Of(name))) {
        // The history stays: its clean point is what is on disk now.
        Remember_Project(name);
        Set_Project_File(name, false);
        return true;
    }
    Prompts().Message(Qt_With_Write_Reason(QStringLiteral("工程文件[%1]导出失败！").arg(Native(name))));
    return false;
}

// Save_Project returns false for an empty project, after its message. That must not block the
// caller, so having no components counts as saved; a cancelled or failed save of a filled project
// still gives false.
bool TMain_Form::Saved_Before_Dropping() {
    const bool nothing_to_save = Project_->Components_Number() == 0;
    return Save_Project(false) || nothing_to_save;
}

void TMain_Form::Import_Data_From_Dev_ActExecute() {
    const QStringList names = Prompts().Open_File_Names(QStringLiteral("导入构件"), Component_Filter, true);
    if (!names.isEmpty())
        Import_Component_Files(names);
}

void TMain_Form::Import_Component_Files(const QStringList& names) {
    bool whole = true;
    for (const QString& name : names) {
        // The message names the file as the system spells it: GBK would turn what it lacks into "?".
        const std::string gbk_name = Gbk_From_Qt(Native(name));
        // The message carries the name after its trip through GBK, so a character GBK lacks is
        // already "?" there. Decoding gbk_name the same way gives the exact text to look for, and
        // the real name is put in its place.
        auto report = [&gbk_name, &name](const std::string& message) {
            Prompts().Message(Qt_From_Gbk(message).replace(Qt_From_Gbk(gbk_name), Native(name)));
        };
        // "构件新建失败！" ends the whole import; what came in before it stays listed.
        if (!Import_Component_File(*Project_, Path_Of(name), gbk_name, report)) {
            whole = false;
            break;
        }
    }
    // Also runs after a break, since files imported before the failing one have already added
    // their components. Only a complete import moves the selection to the first component.
    List_Model->Rows_Appended();
    if (whole)
        Select_Component(0);
}

void TMain_Form::Create_Component_ActExecute() {
    R_Component* component = Project_->New_Component();
    if (!component)
        return;
    // The component keeps the curve as a GBK file name with its extension, while the combo's entry
    // comes without one.
    component->Curve_File = Gbk_From_Qt(ui->Strength_Curve_Cb->currentText()) + ".CUR";
    List_Model->Rows_Appended();
    Select_Component(0);
}

void TMain_Form::Remove_Component_ActExecute() {
    if (!Cur_Component_Item.isValid())
        return;
    Store_Project_Info();
    const int position = Cur_Component_Position();
    R_Component* component = Project_->Get_Component(position);
    if (!component) {
        Prompts().Message(QStringLiteral("构件[%1]删除失败").arg(position + 1));
        return;
    }
    // An unnamed component is called by its one-based place: position 2 is asked about as 3.
    const QString label = component->Name.empty() ? QString::number(position + 1) : Qt_From_Gbk(component->Name.str());
    if (Prompts().Question(QStringLiteral("提示"), QStringLiteral("确定移除构件[%1]？").arg(label), false) !=
        Ui_Prompts::Answer::Yes)
        return;
    // The project's removal is handed to the list model as a callback, so the model controls the
    // moment at which the rows and the project change together.
    List_Model->Remove_Rows(position, 1, [&] {
        // Comes before the removal, while the reference still points at a live component; nothing
        // may use it afterwards.
        Freshness->Forget(*component);
        Project_->Remove_Component(position);
    });
    Select_Component(0);
}

void TMain_Form::Create_Area_ActExecute() {
    if (!Cur_Component_Item.isValid())
        return;
    Store_Project_Info();
    R_Component* component = Cur_Component();
    if (!component)
        return;
    if (!component->Add_Area()) {
        Prompts().Message(QStringLiteral("构件创建失败！构件最多只能创建50个"));
        return;
    }
    Show_Areas(*component);
    // The panel's count follows the grid at once.
    ui->Areas_Number->setText(Qt_From_Gbk(Result_Text::Count(component->Areas_Number)));
}

void TMain_Form::Remove_Area_ActExecute() {
    if (!Cur_Component_Item.isValid())
        return;
    Store_Project_Info();
    R_Component* component = Cur_Component();
    if (!component) {
        Select_Component(0);
        return;
    }
    // A component keeps at least one area, so the last one is refused here before any row is
    // looked at.
    if (component->Areas_Number <= 1) {
        Prompts().Message(QStringLiteral("测区删除失败！测区不能少于1个"));
        return;
    }
    // The area of the grid's current row goes, not always the first: the user chose that row.
    const int row = ui->Areas_Grid->currentRow();
    // With 10 areas, rows 0 to 9 count. With no current row (-1), or a row past the areas in use,
    // area 0 is removed instead.
    const bool row_is_area = row >= 0 && row < static_cast<int>(component->Areas_Number);
    component->Remove_Area(row_is_area ? static_cast<unsigned>(row) : 0u);
    Select_Component(0);
}

void TMain_Form::Caculate_ActExecute() {
    if (!Cur_Component_Item.isValid()) {
        Prompts().Message(QStringLiteral("未选择构件"));
        return;
    }
    const int position = Cur_Component_Position();
    R_Component* component = Project_->Get_Component(position);
    if (!component) {
        Prompts().Message(QStringLiteral("没有有效的测区数据，或者测试数据少于2条！"));
        return;
    }
    // An open cell editor is closed before the state is taken, so the grid is not being edited
    // while the results are written.
    Close_Cell_Editor();
    // One undoable step: the component with its results before and after.
    const Edit_History::Before before = History->Begin(*component, position);
    const std::string message = Evaluate_Component_Hook
                                    ? Evaluate_Component_Hook(*component, Calculation_Curve)
                                    : Gbk("测强曲线读取失败！");
    // A text means failure. Returning here leaves the component unmarked and records no step, so
    // results are not taken as fresh.
    if (!message.empty()) {
        Prompts().Message(Qt_From_Gbk(message));
        return;
    }
    Mark_Evaluated(*component);
    History->Record(before, *component, QStringLiteral("计算构件"), true);
    Component_Changed(position);
    Select_Component(position);
}

// The box stands for "batch figures are shown". Unticking it empties the fields, warnings, report,
// core line and chart; ticking it runs the batch and fills them again.
void TMain_Form::Group_Caculate_BtnClick() {
    if (!ui->Group_Caculate_Btn->isChecked()) {
        for (QLineEdit* field :
             {ui->Group_Strength_Avg, ui->Group_Strength_Min, ui->Group_Strength_E, ui->Group_Strength_Sd})
            field->clear();
        Batch_Warning_Lbl->clear();
        Batch_Warning_Lbl->setToolTip(QString());
        Batch_Warning_Lbl->hide();
        Batch_Report_.reset();
        Show_Batch_Cores(Core_Correction::Texts());
        Shown_Batch.reset();
        Freshness->Batch_Cleared();
        Show_Batch_Chart(nullptr);
        // Comes last in this branch, once everything that belonged to the batch has been cleared.
        Show_Stale();
        return;
    }
    if (!Evaluate_Batch_Hook)
        return;
    // Questions raised during the batch come as GBK text; any answer but Yes counts as a refusal.
    auto ask = [](const std::string& question) {
        return Prompts().Question(QStringLiteral("提示"), Qt_From_Gbk(question), false) ==
               Ui_Prompts::Answer::Yes;
    };
    const Batch_Figures figures = Evaluate_Batch_Hook(*Project_, Calculation_Curve, ask);
    // A missing curve file is reported by name and takes the place of the general message, so the
    // user sees one box and not two.
    if (!figures.Missing_Curve.empty())
        Prompts().Message(QStringLiteral("测强曲线[%1]文件打开失败！")
                              .arg(Native(QString::fromStdU16String(figures.Missing_Curve.u16string()))));
    else if (!figures.Message.empty())
        Prompts().Message(Qt_From_Gbk(figures.Message));
    if (!figures.Ran) {
        // Declined or stopped: no figures are shown, so the box does not claim a batch either.
        if (!Shown_Batch) {
            // setChecked does not emit clicked, so the handler is called directly. It now finds
            // the box unticked and takes the clearing branch, so the call goes one level deep. If
            // an earlier batch is still shown, its figures and the tick both stay.
            ui->Group_Caculate_Btn->setChecked(false);
            Group_Caculate_BtnClick();
        }
        return;
    }
    ui->Group_Strength_Avg->setText(Qt_From_Gbk(figures.Avg));
    ui->Group_Strength_Sd->setText(Qt_From_Gbk(figures.Sd));
    ui->Group_Strength_Min->setText(Qt_From_Gbk(figures.Min));
    ui->Group_Strength_E->setText(Qt_From_Gbk(figures.E));
    // A grade outside the combo's entries selects -1, which shows no grade at all and not a wrong
    // one.
    ui->Group_Strength_Grade_Cb->setCurrentIndex(
        figures.Grade >= 0 && figures.Grade < ui->Group_Strength_Grade_Cb->count() ? figures.Grade : -1);
    // The checks only inform: the figures stand and nothing is asked.
    QStringList warnings;
    for (const std::string& w : figures.Warnings)
        warnings << Qt_From_Gbk(w);
    // The strip joins the warnings into one line; the tool tip gives each its own line for when
    // the strip is too short.
    Batch_Warning_Lbl->setText(warnings.join(QStringLiteral("；")));
    Batch_Warning_Lbl->setToolTip(warnings.join('\n'));
    Batch_Warning_Lbl->setVisible(!warnings.isEmpty());
    Batch_Report_ = figures.Report;
    Show_Batch_Cores(figures.Cores);
    // Starts from an empty record, so nothing of an earlier batch survives in what is remembered
    // about the figures on screen.
    Shown_Batch.emplace();
    Shown_Batch->Components = figures.Components;
    Shown_Batch->Areas = figures.Areas;
    Shown_Batch->Curve_Files = figures.Curve_Files;
    Shown_Batch->Checks = figures.Warnings;
    Shown_Batch->Cores = figures.Cores;
    // Notes the project as it was evaluated before Show_Stale judges the figures just written.
    Freshness->Batch_Ran(*Project_);
    Show_Batch_Chart(&figures);
    Show_Stale();
}
