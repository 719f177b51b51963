/*
 * Collects the four numbers of a linear fill in a modal dialog and hands them back in its public
 * fields. Execute clears Confirmed, fills the edits and waits in exec(). Ok_ButtonClick is the one
 * place here that moves typed text into the fields and sets Confirmed, so a caller reads them
 * after Execute returns true.
 */
#include "ui/curve_editor/Strength_Curve_Auto_Linear_Fill_Form_Unit.h"

#include "curves/Curve_table_text.h"
#include "prompts/Ui_Prompts.h"

TStrength_Curve_Auto_Linear_Fill_Form::TStrength_Curve_Auto_Linear_Fill_Form(QWidget* parent)
    : QDialog(parent) {
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(Ok_Button, &QPushButton::clicked, this, &TStrength_Curve_Auto_Linear_Fill_Form::Ok_ButtonClick);
    Show_Values();
}

void TStrength_Curve_Auto_Linear_Fill_Form::Show_Values() {
    Start_Pos_Edit->setText(QString::number(Start_Pos));
    End_Pos_Edit->setText(QString::number(End_Pos));
    Start_Value_Edit->setText(QString::fromStdString(Curve_Value_Text(Start_Value)));
    Interval_Edit->setText(QString::fromStdString(Curve_Value_Text(Interval)));
}

bool TStrength_Curve_Auto_Linear_Fill_Form::Execute() {
    Confirmed = false;
    // Refilling the edits drops text left over from an earlier showing that was closed
    // unconfirmed.
    Show_Values();
    exec();
    return Confirmed;
}

void TStrength_Curve_Auto_Linear_Fill_Form::Ok_ButtonClick() {
    auto start_value = Read_Float_Text(Start_Value_Edit->text().toStdString());
    auto interval = Read_Float_Text(Interval_Edit->text().toStdString());
    auto start_pos = Read_Whole_Text(Start_Pos_Edit->text().toStdString());
    auto end_pos = Read_Whole_Text(End_Pos_Edit->text().toStdString());
    if (!start_value || !interval || !start_pos || !end_pos) {
        Ui_Prompts::Get().Message(QStringLiteral("输入有误"));
        return;
    }
    // Values are kept only as a whole, so a refused entry never leaves half of it behind.
    Start_Value = *start_value;
    Interval = *interval;
    // A position of 0 is stored as 1: typed 0 and 7 are kept as 1 and 7.
    Start_Pos = *start_pos == 0 ? 1 : *start_pos;
    End_Pos = *end_pos == 0 ? 1 : *end_pos;
    Confirmed = true;
    accept();
}
