// The Excel export of the main window: the project as the window holds it, as one workbook.
#include "ui/main_window/Main_Form_Unit.h"

#include "export/Project_workbook.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui_Main_Form_Unit.h"

#include <QDir>
#include <QFileInfo>

const QString Workbook_Filter = QStringLiteral("Excel工作簿(*.xlsx)|*.xlsx");

void TMain_Form::Export_Xlsx_ActExecute() {
    // The workbook holds every component.
    if (!Settle_Stale_Results(true))
        return;
    Ui_Prompts& prompts = Ui_Prompts::Get();
    QString name = prompts.Save_File_Name(QStringLiteral("导出Excel"), Workbook_Filter);
    if (name.isEmpty())
        return;
    // The dialog's details are part of the workbook, as they are of a saved project.
    Store_Project_Info();
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    const QString native = QDir::toNativeSeparators(name);
    if (QFileInfo::exists(name)) {
        const auto answer = prompts.Question(QStringLiteral("提示"),
                                             QStringLiteral("文件%1已存在，是否覆盖？").arg(native), false);
        if (answer != Ui_Prompts::Answer::Yes)
            return;
    }
    Workbook_Options options;
    std::optional<Workbook_Batch> batch;
    if (ui->Group_Caculate_Btn->isChecked() && Shown_Batch) {
        // The figures as the status strip shows them now.
        batch = *Shown_Batch;
        batch->Strength_Avg = Gbk_From_Qt(ui->Group_Strength_Avg->text());
        batch->Strength_Sd = Gbk_From_Qt(ui->Group_Strength_Sd->text());
        batch->Strength_Min = Gbk_From_Qt(ui->Group_Strength_Min->text());
        batch->Strength_E = Gbk_From_Qt(ui->Group_Strength_E->text());
        batch->Strength_Grade = Gbk_From_Qt(ui->Group_Strength_Grade_Cb->currentText());
        batch->Stale = Batch_Is_Stale();
        options.Batch = &*batch;
    }
    options.Stale = [this](const R_Component& component) { return Is_Stale(component); };
    if (!Write_Project_Workbook(std::filesystem::path(name.toStdU16String()), *Project_, options))
        prompts.Message(Qt_With_Write_Reason(QStringLiteral("Excel文件[%1]导出失败！").arg(native)));
}
