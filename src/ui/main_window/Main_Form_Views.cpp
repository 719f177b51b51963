// The component list and the component panel of the main window.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Core_correction.h"
#include "evaluation/Curve_loading.h"
#include "evaluation/Curve_range.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "ui/dialogs/Date_edit_text.h"
#include "prompts/Gbk_qt.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Areas_grid_view.h"
#include "ui/main_window/Component_list_model.h"
#include "ui/main_window/Component_list_ticks.h"
#include "ui/main_window/Edit_history.h"
#include "ui/main_window/Result_freshness.h"
#include "ui_Main_Form_Unit.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

QString Q(const std::string& gbk) {
    return Qt_From_Gbk(gbk);
}

// Keeps a stored choice only when the list has an entry for it; anything else becomes -1, which a
// QComboBox shows as no selection. With 3 entries, 2 stays 2, while 3 or -5 gives -1.
int Index_Or_None(int index, int count) {
    return index >= 0 && index < count ? index : -1;
}

} // namespace

// Builds the list in a fixed order: model, then header, then column widths, then the selection
// signal. The model reads the project directly, and a tick made in it goes through Tick_Hook to
// Component_ListChange, which stores it and records the undo step.
void TMain_Form::Set_Up_Component_List() {
    List_Model = new Component_List_Model(*Project_, this);
    List_Model->Tick_Hook = [this](int row, bool checked) { Component_ListChange(row, checked); };
    Component_List_View* list = ui->Component_List;
    list->setModel(List_Model);
    // The list's header as QTreeView makes it, sized in the font it is drawn with.
    auto* header = new Plain_Header(Qt::Horizontal, list);
    header->setSectionsMovable(true);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setHeader(header);
    list->setColumnWidth(0, 55);
    list->setColumnWidth(1, 100);
    list->setColumnWidth(2, 100);
    // Must follow setModel, because QAbstractItemView makes a new selection model for each model
    // it is given; a connection made earlier would be to the wrong object.
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Component_ListSelectItem(); });
    new Component_List_Ticks(list);
}

// Calling the stored getter makes the dialog if it does not exist yet. Info_Form_Loaded is set
// even when some fields reported errors, since the dialog has then been filled from this project;
// without a getter nothing happens and the flag stays as it was.
void TMain_Form::Load_Project_Info() {
    if (Project_Info_Form) {
        for (const QString& error : Project_Info_Form()->Load_Project(*Project_))
            Ui_Prompts::Get().Error_Box(error);
        Info_Form_Loaded = true;
    }
}

void TMain_Form::Show_Project() {
    Load_Project_Info();
    // The one place the whole list is read again: a new or opened project.
    Freshness->Keep_Only(*Project_);
    // Cleared before the model is reset, so no index from the old rows survives; while it is
    // invalid Component_ListChange ignores ticks. Select_Component then sets it again, or leaves
    // it invalid for an empty project.
    Cur_Component_Item = QPersistentModelIndex();
    List_Model->Reset();
    Select_Component(0);
}

void TMain_Form::Select_Component(int row) {
    if (List_Model->rowCount() == 0) {
        // Nothing is selected, so the panel and grid show nothing rather than a removed component.
        Cur_Component_Item = QPersistentModelIndex();
        ui->Component_List->setCurrentIndex(QModelIndex());
        Blank_Views();
        Update_Bat_Hint();
        Show_Stale();
        return;
    }
    // A row outside the list falls back to the first one: with 3 components, both -1 and 3 select
    // row 0. The empty list has already been dealt with, so row 0 exists.
    if (row < 0 || row >= List_Model->rowCount())
        row = 0;
    // Making the current row current again emits no currentRowChanged, so the slot is called by
    // hand to refresh the panel. In the other case the signal brings control to the same slot.
    if (ui->Component_List->Current_Row() == row)
        Component_ListSelectItem();
    else
        ui->Component_List->Select_Row(row);
}

void TMain_Form::Component_Changed(int position) {
    List_Model->Row_Changed(position);
}

void TMain_Form::Component_ListSelectItem() {
    const QModelIndex row = ui->Component_List->currentIndex();
    // While rows come and go the current row moves on its own; the change then selects again.
    if (!row.isValid() || Closing || List_Model->Changing())
        return;
    // Taken at column 0 whichever cell of the row is current, so the selected component is
    // identified by its row alone.
    Cur_Component_Item = List_Model->index(row.row(), 0);
    if (Cur_Component())
        Show_Component();
    Update_Bat_Hint();
}

// Works on the component at `row`, which need not be the selected one. A tick equal to the stored
// one is dropped, so it leaves no undo step, and ticks that arrive while the history is restoring
// are not recorded as new edits.
void TMain_Form::Component_ListChange(int row, bool checked) {
    if (Closing || History->Restoring())
        return;
    R_Component* component = Project_->Get_Component(row);
    if (!component || !Cur_Component_Item.isValid() || component->Get_Checked() == checked)
        return;
    // The earlier state has to be captured before Set_Checked; Record then pairs it with the
    // component as it is afterwards.
    const Edit_History::Before before = History->Begin(*component, row);
    component->Set_Checked(checked);
    History->Record(before, *component, checked ? QStringLiteral("勾选构件") : QStringLiteral("取消勾选构件"));
    Component_Changed(row);
    Update_Bat_Hint();
    Show_Stale();
}

// Shows ticked over total, so 2 ticked of 5 components reads "2/5". Callers run it after a tick or
// a change of selection.
void TMain_Form::Update_Bat_Hint() {
    ui->Bat_Hint_Lbl->setText(
        QStringLiteral("%1/%2").arg(List_Model->Checked_Number()).arg(Project_->Components_Number()));
}

void TMain_Form::Show_Component() {
    R_Component* c = Cur_Component();
    if (!c)
        return;
    // Filling the fields fires their change signals. While this flag is up Editable_Component
    // returns null, so the slots built on it store nothing back; without it a shown value, such as
    // a grade turned to -1, would overwrite the component's own.
    Writing_Panel = true;
    ui->Component_Name->setText(Q(c->Name.str()));
    ui->Strength_Grade_Cb->setCurrentIndex(Index_Or_None(c->Strength_Grade, ui->Strength_Grade_Cb->count()));
    ui->Pump_Tag->setCurrentIndex(Index_Or_None(c->Pump_Tag, ui->Pump_Tag->count()));
    ui->Device_Type->setText(Q(c->Device_Type.str()));
    ui->Areas_Number->setText(Q(Result_Text::Count(c->Areas_Number)));
    ui->Strength_Avg->setText(Q(Result_Text::Mean(c->Strength_Avg, true)));
    ui->Strength_Min->setText(Q(Strength_Text_Of(*c, c->Strength_Min, true)));
    ui->Strength_Sd->setText(Q(Result_Text::Deviation(c->Strength_Sd, true)));
    ui->Device_num->setText(Q(c->Device_Num.str()));
    ui->Strength_E->setText(Q(Strength_Text_Of(*c, c->Strength_E, true)));
    ui->Depth_Avg->setText(Q(c->Depth_Avg_Text()));
    ui->Tester->setText(Q(c->Tester.str()));
    ui->Examine_Basis->setText(Q(c->Examine_Basis.str()));
    ui->Depth_Input_Style_Cb->setCurrentIndex(
        Index_Or_None(c->Depth_Input_Style, ui->Depth_Input_Style_Cb->count()));
    ui->Core_Strength_Corr->setText(Q(Core_Correction::Factor_Text(c->Core_Strength_Corr)));
    ui->Bak_Info->setText(Q(c->Bak_Info.str()));
    ui->Certificate_Serial->setText(Q(c->Certificate_Serial.str()));
    QStringList date_errors;
    // A date that does not parse leaves its edit blank, so no later edit lands on another value.
    if (!Date_Edit_Text::Show(ui->Produced_Date, c->Produced_Date))
        date_errors << Date_Edit_Text::Error_Text(c->Produced_Date);
    if (!Date_Edit_Text::Show(ui->Component_Date, c->Test_Date))
        date_errors << Date_Edit_Text::Error_Text(c->Test_Date);
    Writing_Panel = false;
    Show_Range_Warning(c);
    Show_Core_Correction(c);
    Show_Curve_Of(*c);
    // An open selector belongs to the component shown before.
    Deep_Selector->hide();
    Angle_Selector->hide();
    Side_Selector->hide();
    Cur_Area_Index = -1;
    Show_Areas(*c);
    Show_Area_Chart();
    Take_Edit_Baseline();
    Show_Stale();
    // Reported last, when the panel, grid and chart already show this component and Writing_Panel
    // is down again, so a message box does not interrupt a half-filled window.
    for (const QString& error : date_errors)
        Ui_Prompts::Get().Error_Box(error);
}

// Null clears the warning and hides its label. Otherwise the label appears only when at least one
// area is flagged, with the area numbers in its tooltip.
void TMain_Form::Show_Range_Warning(const R_Component* c) {
    std::vector<unsigned> flagged;
    if (c) {
        // The results are judged against the curve they name; without it, by the readings alone.
        Strength_Curve2 curve;
        std::filesystem::path path;
        // The curve is loaded into a local on each call, so Calculation_Curve is left alone. Any
        // outcome other than Ok passes null on to Flagged_Areas.
        const bool read =
            Load_Curve_File(Config().Curve_Dir(), c->Curve_File.str(), curve, path) == Curve_Load::Ok;
        flagged = Curve_Range::Flagged_Areas(*c, read ? &curve : nullptr);
    }
    Range_Warning_Lbl->setText(flagged.empty() ? QString() : Q(Curve_Range::Warning_Text()));
    Range_Warning_Lbl->setToolTip(
        flagged.empty() ? QString() : QStringLiteral("测区：") + Q(Curve_Range::Numbers_Text(flagged)));
    Range_Warning_Lbl->setVisible(!flagged.empty());
}

// List entries carry no suffix while the component stores the file name with it, so entry "A"
// matches "A.CUR". The comparison is exact, in GBK bytes and in case: "A.cur" would not match and
// ends in the message.
void TMain_Form::Show_Curve_Of(const R_Component& component) {
    for (int i = 0; i < ui->Strength_Curve_Cb->count(); ++i) {
        if (Gbk_From_Qt(ui->Strength_Curve_Cb->itemText(i)) + ".CUR" == component.Curve_File.str()) {
            ui->Strength_Curve_Cb->setCurrentIndex(i);
            return;
        }
    }
    Ui_Prompts::Get().Message(QStringLiteral("曲线[%1]不存在").arg(Q(component.Curve_File.str())));
}

// The counterpart of Show_Component for a project without components; Select_Component calls it
// after clearing the current item.
void TMain_Form::Blank_Views() {
    Show_Range_Warning(nullptr);
    Show_Core_Correction(nullptr);
    Writing_Panel = true;
    for (QLineEdit* edit : ui->Component_Panel->findChildren<QLineEdit*>()) {
        // Date edits are spin boxes with a QLineEdit inside, which the recursive findChildren also
        // returns. They are skipped here and set through setDate below, as a date edit cannot hold
        // an empty date.
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            edit->clear();
    }
    for (QComboBox* list : {ui->Strength_Grade_Cb, ui->Pump_Tag, ui->Depth_Input_Style_Cb})
        list->setCurrentIndex(-1);
    ui->Produced_Date->setDate(ui->Produced_Date->minimumDate());
    ui->Component_Date->setDate(ui->Component_Date->minimumDate());
    Writing_Panel = false;
    Deep_Selector->hide();
    Angle_Selector->hide();
    Side_Selector->hide();
    Cur_Area_Index = -1;
    // With no component the grid takes no typing: a typed text would stay shown, stored nowhere.
    ui->Areas_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->Areas_Grid->setRowCount(1);
    // Column 0 is left as it is. A cell that was never given an item returns null, hence the
    // check.
    for (int column = 1; column < ui->Areas_Grid->columnCount(); ++column)
        if (auto* item = ui->Areas_Grid->item(0, column))
            item->setText(QString());
    Show_Area_Chart();
}

// The gate for panel edits: null while the panel is being filled and when no component is
// selected, so a slot needs only this one check before it writes.
R_Component* TMain_Form::Editable_Component() const {
    return Writing_Panel ? nullptr : Cur_Component();
}

void TMain_Form::Store_Text(S_String R_Component::*field, const QString& text) {
    if (R_Component* c = Editable_Component())
        c->*field = Gbk_From_Qt(text);
}

// The name is also shown in the list, so its row is refreshed after the store. The check comes
// first, although Store_Text repeats it, to keep the refresh from running while the panel is being
// filled.
void TMain_Form::Component_NameChange(const QString& text) {
    if (!Editable_Component())
        return;
    Store_Text(&R_Component::Name, text);
    Component_Changed(Cur_Component_Position());
}

void TMain_Form::Device_TypeChange(const QString& text) {
    Store_Text(&R_Component::Device_Type, text);
}
void TMain_Form::Device_numChange(const QString& text) {
    Store_Text(&R_Component::Device_Num, text);
}
void TMain_Form::TesterChange(const QString& text) {
    Store_Text(&R_Component::Tester, text);
}
void TMain_Form::Examine_BasisChange(const QString& text) {
    Store_Text(&R_Component::Examine_Basis, text);
}
void TMain_Form::Bak_InfoChange(const QString& text) {
    Store_Text(&R_Component::Bak_Info, text);
}
void TMain_Form::Certificate_SerialChange(const QString& text) {
    Store_Text(&R_Component::Certificate_Serial, text);
}

void TMain_Form::Strength_Grade_CbChange(int index) {
    if (R_Component* c = Editable_Component())
        c->Strength_Grade = index;
}

void TMain_Form::Pump_TagChange(int index) {
    // The -1 that Blank_Views or Show_Component may set does not get this far, because
    // Writing_Panel is up then; the cast would turn it into 255.
    if (R_Component* c = Editable_Component())
        c->Pump_Tag = static_cast<uint8_t>(index);
}

void TMain_Form::Depth_Input_Style_CbSelect(int index) {
    if (R_Component* c = Editable_Component())
        c->Depth_Input_Style = index;
}

// `list_column` serves only as a switch: above 0 the component's whole list row is refreshed,
// while 0 means the list needs no update.
void TMain_Form::Store_Date(QDateEdit* edit, S_String R_Component::*field, int list_column) {
    R_Component* c = Editable_Component();
    if (!c)
        return;
    // When the edit yields no date text the stored value stays untouched, so a date that could not
    // be parsed and was shown blank is not lost.
    auto text = Date_Edit_Text::Text(edit);
    if (!text)
        return;
    c->*field = *text;
    if (list_column > 0)
        Component_Changed(Cur_Component_Position());
}

void TMain_Form::Produced_DateChange() {
    Store_Date(ui->Produced_Date, &R_Component::Produced_Date, 0);
}
void TMain_Form::Component_DateChange() {
    Store_Date(ui->Component_Date, &R_Component::Test_Date, 2);
}

// Asks Cur_Component rather than Editable_Component, so Writing_Panel plays no part. A selection
// made by Show_Curve_Of would write back the same name, since the entry plus ".CUR" is exactly
// what it matched. An index of -1 means no entry and stores nothing.
void TMain_Form::Strength_Curve_CbSelect(int index) {
    R_Component* c = Cur_Component();
    if (!c || index < 0)
        return;
    c->Curve_File = Gbk_From_Qt(ui->Strength_Curve_Cb->itemText(index)) + ".CUR";
}
