// Core correction in the main window: the core column of the area grid, the panel's and the batch
// strip's correction lines, and the older factor field, taken when its editing finishes.
#include "ui/main_window/Main_Form_Unit.h"

#include "evaluation/Core_correction.h"
#include "evaluation/Result_text.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui_Main_Form_Unit.h"

#include <QAction>

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int Core_Column = 27;
const QString Core_Colour = QStringLiteral("color: #1f4e79;");
const QString Stale_Colour = QStringLiteral("color: #9aa3ae;");

// Grey with the stale tip while the figures it was made from are out of date, as the results are.
void Show_Label_Stale(QLabel* label, bool stale, const QString& tip) {
    const QString sheet = stale ? Stale_Colour : Core_Colour;
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
    label->setToolTip(stale ? TMain_Form::Stale_Tip : tip);
}

QString Q(const std::string& gbk) {
    return Qt_From_Gbk(gbk);
}

// The line under the panel or beside the batch figures.
QString Correction_Line(const Core_Correction::Result& r) {
    const Core_Correction::Texts t = Core_Correction::Texts_Of(r, true);
    QString line = Q(t.Summary);
    if (r.Applied)
        line += QStringLiteral("\n修正后：平均值 %1  标准差 %2\n　　　　最小值 %3  推定值 %4")
                    .arg(Q(t.Strength_Avg), Q(t.Strength_Sd), Q(t.Strength_Min), Q(t.Strength_E));
    return line;
}

} // namespace

const QString TMain_Form::Core_Range_Message = QStringLiteral("芯样强度应大于0且不超过150MPa");
const QString TMain_Form::Core_With_Factor_Message =
    QStringLiteral("本构件已使用芯样强度修正系数，不能同时录入芯样强度；请先将修正系数改为1.0");
const QString TMain_Form::Factor_With_Cores_Message =
    QStringLiteral("本构件已录入芯样强度，按芯样修正量修正，不能同时使用芯样强度修正系数");
const QString TMain_Form::Factor_Invalid_Message = QStringLiteral("芯样强度修正系数应为大于0的数，未修改");

void TMain_Form::Add_Core_Labels() {
    auto make = [](QWidget* parent, const char* name) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(Core_Colour);
        label->hide();
        return label;
    };
    // Above the range warning, in its column: the warning keeps its room, so a column of their
    // own would leave the window too narrow for the correction's lines.
    Core_Correction_Lbl = make(ui->Component_Panel, "Core_Correction_Lbl");
    Core_Correction_Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->Component_Panel_Layout->addWidget(Core_Correction_Lbl, 0, 10, 3, 1);
    // A command started by a shortcut or a toolbar button leaves the focus where it is: the core
    // or factor typed there is taken first, so the command never works on the value before it.
    // Connected before the commands' own handlers, so it runs first.
    for (QAction* action : findChildren<QAction*>())
        connect(action, &QAction::triggered, this, [this] { Commit_Pending_Core_Edits(); });
    // After the batch checks, before the strip's spacer.
    Batch_Core_Lbl = make(ui->Status_Panel, "Batch_Core_Lbl");
    ui->Status_Layout->removeItem(ui->Status_Spacer);
    ui->Status_Layout->addWidget(Batch_Core_Lbl, 0, 7, 2, 1);
    ui->Status_Layout->addItem(ui->Status_Spacer, 0, 8, 2, 1);
}

void TMain_Form::Show_Core_Correction(const R_Component* c) {
    QString line;
    if (c && Core_Correction::Uses_Factor(*c) && !Core_Correction::Has_Cores(*c)) {
        line = QStringLiteral("修正方法：芯样强度修正系数 %1（只用于“系数修正强度”一列）")
                   .arg(Q(Core_Correction::Factor_Text(c->Core_Strength_Corr)));
    } else if (c) {
        line = Correction_Line(Core_Correction::Of_Component(*c));
    }
    Core_Correction_Lbl->setText(line);
    Core_Correction_Lbl->setVisible(!line.isEmpty());
}

void TMain_Form::Show_Batch_Cores(const Core_Correction::Texts& cores) {
    QString line;
    if (!cores.Summary.empty()) {
        line = QStringLiteral("批") + Q(cores.Summary);
        if (!cores.Strength_E.empty())
            line += QStringLiteral("\n修正后：平均值 %1  标准差 %2  最小值 %3  推定值 %4")
                        .arg(Q(cores.Strength_Avg), Q(cores.Strength_Sd), Q(cores.Strength_Min),
                             Q(cores.Strength_E));
    }
    Batch_Core_Lbl->setText(line);
    Batch_Core_Lbl->setVisible(!line.isEmpty());
    Show_Label_Stale(Batch_Core_Lbl, Batch_Is_Stale(), line);
}

void TMain_Form::Show_Cores_Stale(bool component, bool batch) {
    Show_Label_Stale(Core_Correction_Lbl, component, QString());
    Show_Label_Stale(Batch_Core_Lbl, batch, Batch_Core_Lbl->text());
}

void TMain_Form::Commit_Pending_Core_Edits() {
    if (ui->Core_Strength_Corr->isModified())
        Core_Strength_CorrFinished();
    QLineEdit* editor = Grid_Delegate ? Grid_Delegate->Editor() : nullptr;
    const QModelIndex at = Grid_Delegate ? Grid_Delegate->Editor_Index() : QModelIndex();
    if (!editor || !at.isValid() || at.column() != Core_Column || ui->Areas_Grid->indexWidget(at) != editor)
        return;
    const QString text = editor->text();
    emit Grid_Delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    Store_Core(at.row(), text);
}

void TMain_Form::Store_Core(int row, const QString& text) {
    R_Component* c = Cur_Component();
    if (!c)
        return;
    const bool in_use = row >= 0 && row < static_cast<int>(std::min(c->Areas_Number, R_Component::Max_Areas));
    auto refuse = [this, c](const QString& message) {
        Show_Areas(*c);
        Show_Stale();
        if (!message.isEmpty())
            Ui_Prompts::Get().Message(message);
    };
    if (!in_use)
        return refuse(QString());
    float& core = c->Area(static_cast<unsigned>(row)).Reserved;
    float value = 0.0f;
    if (!text.trimmed().isEmpty()) {
        const auto parsed = Core_Correction::Parse_Plain_Number(text.trimmed().toStdString());
        // Not a number: the grid shows what is stored, as for a reading.
        if (!parsed)
            return refuse(QString());
        // Kept to the one decimal the column shows, so what is seen is what counts.
        value = float(std::round(*parsed * 10.0) / 10.0);
        if (!Core_Correction::Is_Valid_Core(value) || !(*parsed > 0.0))
            return refuse(Core_Range_Message);
        if (Core_Correction::Uses_Factor(*c))
            return refuse(Core_With_Factor_Message);
    }
    if (core == value)
        return refuse(QString());
    core = value;
    Show_Areas(*c);
    Show_Core_Correction(c);
    Note_Component_Edit(QStringLiteral("输入芯样强度"), -1);
}

void TMain_Form::Core_Strength_CorrFinished() {
    R_Component* c = Editable_Component();
    // A message box takes the focus and would finish the editing a second time.
    if (!c || Taking_Core_Factor)
        return;
    Taking_Core_Factor = true;
    const auto factor = Core_Correction::Parse_Factor(ui->Core_Strength_Corr->text().toStdString());
    QString refused;
    if (!factor)
        refused = Factor_Invalid_Message;
    else if (*factor != 1.0f && Core_Correction::Has_Cores(*c))
        refused = Factor_With_Cores_Message;
    if (refused.isEmpty())
        c->Core_Strength_Corr = *factor;
    Writing_Panel = true;
    ui->Core_Strength_Corr->setText(Q(Core_Correction::Factor_Text(c->Core_Strength_Corr)));
    Writing_Panel = false;
    if (refused.isEmpty()) {
        Show_Areas(*c);
        Show_Core_Correction(c);
        // Each value taken is a step of its own: it was confirmed, not typed on.
        Note_Component_Edit(QStringLiteral("修改芯样强度修正"), -1);
    } else {
        Ui_Prompts::Get().Message(refused);
    }
    Taking_Core_Factor = false;
}
