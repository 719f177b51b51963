/*
 * Edits the name and the four table layouts of one curve, which the dialog holds itself.
 * Show_Settings carries the curve into the fields; Ok_ButtonClick carries the fields back through
 * the four Rebuild methods, which write straight into Curve. Each Rebuild either installs a
 * built-in table, when its box is ticked, or reads a typed range with Read_Range and passes it to
 * the curve's setter. Confirmed links the button handlers to Execute: showEvent clears it, a
 * successful OK sets it, and Execute returns it once exec() ends.
 */
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_table_text.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "util/Gbk_codec.h"

#include <optional>

namespace {

// A table's range as typed: refused unless every field reads and the range gives a usable table.
struct Range {
    float Min = 0.0f;
    float Max = 0.0f;
    float Step = 0.0f;
    // Stays 0 for the angle and side tables, whose setters take no column count.
    int Columns = 0;
};

// Gives an empty optional when the text can't be read as a number, which Read_Range turns into a
// refusal of the whole range.
std::optional<float> Field_Float(const QLineEdit* edit) {
    return Read_Float_Text(edit->text().toStdString());
}

QString Field_Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TStrength_Curve_Config_Form::TStrength_Curve_Config_Form(QWidget* parent)
    : QDialog(parent), Angle_Group_Fields{}, Side_Group_Fields{}, Pump_Group_Fields{},
      Strength_Group_Fields{} {
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(560, 424);
    // The groups can be filled only after setupUi, which creates the widgets they point to. Each
    // holds its edits, its box and the texts that Default_Click writes, in the order minimum,
    // maximum, step, columns. Angle and side have no column edit, so their fourth text is not
    // used.
    Angle_Group_Fields = {Angle_Min_Edit, Angle_Max_Edit,       Angle_Interval_Edit,
                          nullptr,        Angle_Default_Chkbox, {"20.0", "50.0", "1.0", ""}};
    Side_Group_Fields = {Side_Min_Edit, Side_Max_Edit,       Side_Interval_Edit,
                         nullptr,       Side_Default_Chkbox, {"20.0", "50.0", "1.0", ""}};
    Pump_Group_Fields = {Pump_Min_Edit, Pump_Max_Edit,       Pump_Interval_Edit,
                         Pump_Cow_Edit, Pump_Default_Chkbox, {"20.0", "60.0", "5.0", "5"}};
    Strength_Group_Fields = {Strength_Min_Edit, Strength_Max_Edit,       Strength_Interval_Edit,
                             Strength_Cow_Edit, Strength_Default_Chkbox, {"20.0", "50.0", "0.2", "13"}};
    // The built-in conversion table is partly reconstructed; say so where the user chooses it.
    const std::string notice = Builtin_Strength_Table_Notice();
    Strength_Default_Note->setText(Qt_From_Gbk(notice));
    // A hidden widget takes no room in a layout, so without a notice the row stays closed.
    Strength_Default_Note->setVisible(!notice.empty());
    // A line of its own above the buttons, across the dialog: beside the fields it had a finger's
    // width and broke the standard's number.
    Strength_Group_Layout->removeWidget(Strength_Default_Note);
    // Lifts any width limit on the label, so that it can fill both grid columns; word wrap then
    // folds a long notice within the fixed dialog width.
    Strength_Default_Note->setMaximumWidth(QWIDGETSIZE_MAX);
    Strength_Default_Note->setWordWrap(true);
    // removeItem takes the button layout out of the grid without deleting it, so the same object
    // can go back in at row 4, leaving row 3 to the note.
    Main_Layout->removeItem(Button_Layout);
    Main_Layout->addWidget(Strength_Default_Note, 3, 0, 1, 2);
    Main_Layout->addLayout(Button_Layout, 4, 0, 1, 2);
    // The conversion table's rows are rebound values, as the angle and face tables' are.
    Strength_Min_Edit_Label->setText(QStringLiteral("最小回弹值："));
    Strength_Max_Edit_Label->setText(QStringLiteral("最大回弹值："));
    Strength_Interval_Edit_Label->setText(QStringLiteral("回弹值间隔："));

    connect(Ok_Button, &QPushButton::clicked, this, &TStrength_Curve_Config_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TStrength_Curve_Config_Form::Cancel_ButtonClick);
    // clicked comes from the user's action and not from setChecked, so ticking a box from code
    // would neither fill nor disable its fields.
    connect(Angle_Default_Chkbox, &QCheckBox::clicked, this,
            &TStrength_Curve_Config_Form::Angle_Default_ChkboxClick);
    connect(Side_Default_Chkbox, &QCheckBox::clicked, this,
            &TStrength_Curve_Config_Form::Side_Default_ChkboxClick);
    connect(Pump_Default_Chkbox, &QCheckBox::clicked, this,
            &TStrength_Curve_Config_Form::Pump_Default_ChkboxClick);
    connect(Strength_Default_Chkbox, &QCheckBox::clicked, this,
            &TStrength_Curve_Config_Form::Strength_Default_ChkboxClick);

    // Reset comes first because Show_Settings reads its texts from the curve's tables and name.
    Curve.Reset();
    Show_Settings();
}

// Shows the layout the table has now, not what was last typed. The enabled state of the fields is
// left alone; that belongs to Default_Click.
void TStrength_Curve_Config_Form::Show_Range(const Group& group, const S_Table& table) {
    group.Min->setText(Field_Text(Curve_Value_Text(table.Row_Min)));
    group.Max->setText(Field_Text(Curve_Value_Text(table.Row_Max)));
    group.Interval->setText(Field_Text(Curve_Value_Text(table.Row_Step)));
    if (group.Columns)
        group.Columns->setText(QString::number(table.Column_Count));
}

void TStrength_Curve_Config_Form::Show_Settings() {
    Show_Range(Angle_Group_Fields, Curve.Angle_Table);
    Show_Range(Side_Group_Fields, Curve.Side_Table);
    Show_Range(Pump_Group_Fields, Curve.Pump_Table);
    Show_Range(Strength_Group_Fields, Curve.Strength_Table);
    Curve_Name->setText(Qt_From_Gbk(Curve.Name.str()));
}

// These ranges repeat the default texts given to the groups in the constructor, for example 5
// columns and rows from 20 to 60 in steps of 5 for the pump table. Change both places together, or
// a new curve and a ticked box will show different figures.
void TStrength_Curve_Config_Form::Prepare_New_Curve() {
    Curve.Set_Angle_Table(20.0f, 50.0f, 1.0f);
    Curve.Set_Side_Table(20.0f, 50.0f, 1.0f);
    Curve.Set_Pump_Table(5, 20.0f, 60.0f, 5.0f);
    Curve.Set_Strength_Table(13, 20.0f, 50.0f, 0.2f);
    Curve.Name = Gbk("测强曲线");
    Show_Settings();
}

// Leaving by Esc or the close box passes neither button handler, yet still gives false, because
// showEvent cleared Confirmed when the dialog opened.
bool TStrength_Curve_Config_Form::Execute() {
    exec();
    return Confirmed;
}

void TStrength_Curve_Config_Form::showEvent(QShowEvent* event) {
    Confirmed = false;
    QDialog::showEvent(event);
}

void TStrength_Curve_Config_Form::Default_Click(const Group& group) {
    bool ticked = group.Default->isChecked();
    QLineEdit* fields[4] = {group.Min, group.Max, group.Interval, group.Columns};
    for (int i = 0; i < 4; ++i) {
        if (!fields[i])
            continue;
        fields[i]->setEnabled(!ticked);
        if (ticked)
            fields[i]->setText(QString::fromUtf8(group.Default_Texts[i]));
    }
}

void TStrength_Curve_Config_Form::Angle_Default_ChkboxClick() {
    Default_Click(Angle_Group_Fields);
}
void TStrength_Curve_Config_Form::Side_Default_ChkboxClick() {
    Default_Click(Side_Group_Fields);
}
void TStrength_Curve_Config_Form::Pump_Default_ChkboxClick() {
    Default_Click(Pump_Group_Fields);
}
void TStrength_Curve_Config_Form::Strength_Default_ChkboxClick() {
    Default_Click(Strength_Group_Fields);
}

namespace {

// Reads a group's fields in their order; a range that could only fail half-way through a layout
// (step not above 0, maximum below minimum, no column) is refused here.
std::optional<Range> Read_Range(QLineEdit* min, QLineEdit* max, QLineEdit* interval, QLineEdit* columns) {
    Range range;
    auto lo = Field_Float(min);
    if (!lo)
        return std::nullopt;
    auto hi = Field_Float(max);
    if (!hi)
        return std::nullopt;
    auto step = Field_Float(interval);
    if (!step)
        return std::nullopt;
    range.Min = *lo;
    range.Max = *hi;
    range.Step = *step;
    // A null edit marks a table of fixed width, so no count is asked for and none is checked.
    if (columns) {
        auto count = Read_Whole_Text(columns->text().toStdString());
        if (!count)
            return std::nullopt;
        range.Columns = *count;
        if (range.Columns < 1)
            return std::nullopt;
    }
    // Written as "not above 0" so that a NaN step is refused too, which "step <= 0" would let
    // through. Equal ends pass: 20 to 20 is accepted here, 50 to 20 is not.
    if (!(range.Step > 0.0f) || range.Max < range.Min)
        return std::nullopt;
    return range;
}

} // namespace

// The other three Rebuild methods follow the same pattern. The && calls the setter only when a
// range was read, so unreadable fields leave this table as it was; a false from the setter is
// passed on like a failed read.
bool TStrength_Curve_Config_Form::Rebuild_Angle() {
    if (Angle_Default_Chkbox->isChecked())
        return Install_Builtin_Angle_Table(Curve);
    auto range = Read_Range(Angle_Min_Edit, Angle_Max_Edit, Angle_Interval_Edit, nullptr);
    return range && Curve.Set_Angle_Table(range->Min, range->Max, range->Step);
}

bool TStrength_Curve_Config_Form::Rebuild_Side() {
    if (Side_Default_Chkbox->isChecked())
        return Install_Builtin_Side_Table(Curve);
    auto range = Read_Range(Side_Min_Edit, Side_Max_Edit, Side_Interval_Edit, nullptr);
    return range && Curve.Set_Side_Table(range->Min, range->Max, range->Step);
}

bool TStrength_Curve_Config_Form::Rebuild_Pump() {
    if (Pump_Default_Chkbox->isChecked())
        return Install_Builtin_Pump_Table(Curve);
    auto range = Read_Range(Pump_Min_Edit, Pump_Max_Edit, Pump_Interval_Edit, Pump_Cow_Edit);
    return range && Curve.Set_Pump_Table(range->Columns, range->Min, range->Max, range->Step);
}

bool TStrength_Curve_Config_Form::Rebuild_Strength() {
    if (Strength_Default_Chkbox->isChecked())
        return Install_Builtin_Strength_Table(Curve);
    auto range = Read_Range(Strength_Min_Edit, Strength_Max_Edit, Strength_Interval_Edit, Strength_Cow_Edit);
    return range && Curve.Set_Strength_Table(range->Columns, range->Min, range->Max, range->Step);
}

void TStrength_Curve_Config_Form::Ok_ButtonClick() {
    // The tables are rebuilt in this order; one that is refused stops the rest.
    if (!Rebuild_Angle() || !Rebuild_Side() || !Rebuild_Pump() || !Rebuild_Strength()) {
        Confirmed = false;
        Ui_Prompts::Get().Message(QStringLiteral("输入有误"));
        return;
    }
    // Reached only when all four tables were accepted. The curve keeps its name in GBK, so it is
    // converted here and back again in Show_Settings.
    Curve.Name = Gbk_From_Qt(Curve_Name->text());
    Confirmed = true;
    accept();
}

// The fields are not read on this path, so typed text doesn't reach Curve; reject() ends the
// exec() that Execute is waiting in.
void TStrength_Curve_Config_Form::Cancel_ButtonClick() {
    Confirmed = false;
    reject();
}
