// The main window's daily use wired to its units: the edit history (undo and redo of every edit),
// the freshness of results, the recent projects, shortcuts, and files given by the desktop.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Component_list_model.h"
#include "ui/main_window/Desktop_files.h"
#include "ui/main_window/Edit_history.h"
#include "ui/main_window/Recent_projects_menu.h"
#include "ui/main_window/Result_freshness.h"
#include "ui/main_window/Window_shortcuts.h"
#include "ui_Main_Form_Unit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QUndoStack>

// Keeps the edit history, the marking of outdated results and the entry points for opening files
// working together. A field edit reaches Note_Component_Edit after it has been stored, while
// larger changes run inside one of the Record_ methods, which capture the component's state around
// them. Undo and redo come back through Restore_Component or Replace_Components, which rebuild
// components from saved bytes together with their freshness mark. Show_Stale then greys the
// results whose inputs have changed, and Settle_Stale_Results asks about them before output.
// Set_Up_Daily_Use must run before any of the menu entries and field connections exist.
const QString TMain_Form::Stale_Tip = QStringLiteral("数据已修改，请重新计算");

namespace {

// Both ends are included, so the results span nine columns, 20 to 28. Column 27 lies inside that
// span but holds input, so Show_Stale greys the other eight.
constexpr int First_Result_Column = 20, Last_Result_Column = 28, Core_Input_Column = 27;
const QColor Stale_Colour(0x9a, 0xa3, 0xae);

// The tooltip doubles as the record of the state: a field counts as stale exactly when its tooltip
// equals Stale_Tip, and no separate flag is kept. Clearing the state empties both style sheet and
// tooltip, so a field passed here cannot keep either of its own.
void Show_Field_Stale(QWidget* field, bool stale) {
    // A style sheet is costly to apply: only a change of state touches it (this runs per keystroke).
    if ((field->toolTip() == TMain_Form::Stale_Tip) == stale)
        return;
    field->setStyleSheet(stale ? QStringLiteral("color: #9aa3ae;") : QString());
    field->setToolTip(stale ? TMain_Form::Stale_Tip : QString());
}

} // namespace

// The order matters. Build_Undo_Entries creates Undo_Act and Redo_Act, which the shortcut table
// and Window_Undo_Keys then take, and Connect_Edit_Notes calls Undo_Keys, so it comes after that
// object is made. Undo_Stack must already exist, as the undo entries connect to it.
void TMain_Form::Set_Up_Daily_Use() {
    Recent_ = std::make_unique<Recent_Projects_Menu>(Config().Setting_Dir / "Recent_Projects.txt", this);
    Recent_->Open_Hook = [this](const QString& name) { Open_Project_File(name); };
    Recent_Menu = Recent_->Menu();
    Build_Undo_Entries();
    // The submenu goes in front of the entry that follows the import action. If import is the last
    // entry, value() yields null and Qt appends the submenu at the end.
    const QList<QAction*> file_entries = ui->File_Menu->actions();
    ui->File_Menu->insertMenu(file_entries.value(file_entries.indexOf(ui->Import_Data_From_Dev_Act) + 1),
                              Recent_Menu);
    User_Guide_Act = new QAction(QStringLiteral("使用说明(&M)"), this);
    User_Guide_Act->setObjectName(QStringLiteral("User_Guide_Act"));
    ui->Help_Menu->insertAction(ui->About_Act, User_Guide_Act);
    connect(User_Guide_Act, &QAction::triggered, this, &TMain_Form::User_Guide_ActExecute);
    Window_Shortcuts::Assign(this, {{ui->New_Project_Act, "Ctrl+N"},
                                    {ui->Open_Act, "Ctrl+O"},
                                    {ui->Save_Act, "Ctrl+S"},
                                    {ui->Saveas_Act, "Ctrl+Shift+S"},
                                    {ui->Print_Act, "Ctrl+P"},
                                    {ui->Import_Data_From_Dev_Act, "Ctrl+I"},
                                    {ui->Caculate_Act, "F9"},
                                    {ui->Caculate_All_Act, "Shift+F9"},
                                    {Undo_Act, "Ctrl+Z"},
                                    {Redo_Act, "Ctrl+Y"},
                                    {User_Guide_Act, "F1"}});
    Undo_Keys = new Window_Undo_Keys(Undo_Act, Redo_Act, this);
    Connect_Edit_Notes();
    setAcceptDrops(true);
}

void TMain_Form::Build_Undo_Entries() {
    Undo_Act = new QAction(this);
    Undo_Act->setObjectName(QStringLiteral("Undo_Act"));
    Redo_Act = new QAction(this);
    Redo_Act->setObjectName(QStringLiteral("Redo_Act"));
    // Puts the name of the step into the menu text, or the plain caption when there is no step to
    // name, and enables each entry only while the stack can move that way.
    auto update = [this] {
        const QString undo = Undo_Stack->undoText(), redo = Undo_Stack->redoText();
        Undo_Act->setText(undo.isEmpty() ? QStringLiteral("撤销(&Z)")
                                         : QStringLiteral("撤销 %1(&Z)").arg(undo));
        Redo_Act->setText(redo.isEmpty() ? QStringLiteral("重做(&Y)")
                                         : QStringLiteral("重做 %1(&Y)").arg(redo));
        Undo_Act->setEnabled(Undo_Stack->canUndo());
        Redo_Act->setEnabled(Undo_Stack->canRedo());
    };
    connect(Undo_Stack, &QUndoStack::indexChanged, this, update);
    connect(Undo_Stack, &QUndoStack::cleanChanged, this, update);
    connect(Undo_Act, &QAction::triggered, this, [this] {
        Close_Cell_Editor();
        Undo_Stack->undo();
    });
    connect(Redo_Act, &QAction::triggered, this, [this] {
        Close_Cell_Editor();
        Undo_Stack->redo();
    });
    // No signal has fired yet, so this first call gives the two new actions their captions and
    // enabled state.
    update();
    // All three inserts go in front of the same old first entry, which leaves undo, redo,
    // separator, then that entry. In an empty menu it is null and they are simply appended.
    QAction* first = ui->Edit_Menu->actions().value(0);
    ui->Edit_Menu->insertAction(first, Undo_Act);
    ui->Edit_Menu->insertAction(first, Redo_Act);
    ui->Edit_Menu->insertSeparator(first);
}

void TMain_Form::Connect_Edit_Notes() {
    // Each connection runs after the field's own handler has stored the edit.
    auto text = [this](QLineEdit* field, const char* name, int id) {
        // textEdited fires for typing but not for setText, so showing another component in the
        // panel does not count as an edit.
        connect(field, &QLineEdit::textEdited, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
        Undo_Keys->Watch(field);
    };
    auto list = [this](QComboBox* field, const char* name, int id) {
        // activated also reports only the user's choice, not an index set by code.
        connect(field, &QComboBox::activated, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
    };
    auto date = [this](QDateEdit* field, const char* name, int id) {
        // Unlike the signals used for text and lists, dateChanged also fires when code sets the
        // date. The Writing_Panel test in Note_Component_Edit is what keeps those changes out of
        // the history.
        connect(field, &QDateEdit::dateChanged, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
        // A QDateEdit is not itself a QLineEdit, so the line edit inside it is the one handed to
        // Watch.
        for (QLineEdit* inner : field->findChildren<QLineEdit*>())
            Undo_Keys->Watch(inner);
    };
    text(ui->Component_Name, "修改构件名称", 1);
    list(ui->Strength_Grade_Cb, "修改强度等级", 2);
    date(ui->Produced_Date, "修改生产日期", 3);
    list(ui->Pump_Tag, "修改泵送", 4);
    text(ui->Device_Type, "修改仪器型号", 5);
    text(ui->Device_num, "修改仪器编号", 6);
    date(ui->Component_Date, "修改检测日期", 7);
    text(ui->Tester, "修改测试人员", 8);
    text(ui->Examine_Basis, "修改检测依据", 9);
    list(ui->Depth_Input_Style_Cb, "修改碳化深度输入方式", 10);
    // The core factor notes its edit itself, once the editing finishes.
    Undo_Keys->Watch(ui->Core_Strength_Corr);
    text(ui->Bak_Info, "修改备注", 12);
    text(ui->Certificate_Serial, "修改上岗证号", 13);
    list(ui->Strength_Curve_Cb, "修改测强曲线", 14);
    // The three selectors share -1, the id that QUndoCommand reserves for commands that do not
    // merge, while each field above passes a positive id of its own.
    list(Deep_Selector, "修改碳化深度", -1);
    list(Angle_Selector, "修改弹击角度", -1);
    list(Side_Selector, "修改弹击面", -1);
}

// ---- the undo history ----

void TMain_Form::Take_Edit_Baseline() {
    History->Take_Baseline(Cur_Component(), Cur_Component_Position());
}

// Runs once the new value is already in the component, so the state before the edit has to come
// from the baseline taken earlier. That is why the Record_ methods and Forget_History take a new
// baseline when they finish.
void TMain_Form::Note_Component_Edit(const QString& text, int merge_id) {
    if (Writing_Panel || History->Restoring())
        return;
    R_Component* c = Cur_Component();
    if (!c)
        return;
    History->Note_Edit(*c, Cur_Component_Position(), text, merge_id);
    Show_Stale();
}

// Wraps a change to the current component, taking its state before the edit runs. With no current
// component the edit still runs, but nothing is recorded.
void TMain_Form::Record_Component_Edit(const QString& text, const std::function<void()>& edit) {
    const int position = Cur_Component_Position();
    R_Component* c = Cur_Component();
    if (!c) {
        edit();
        return;
    }
    const Edit_History::Before before = History->Begin(*c, position);
    edit();
    // The edit may have removed or replaced the component, leaving c dangling. The pointer is
    // therefore compared with what now stands at the position before it is dereferenced.
    if (Project_->Get_Component(position) == c)
        History->Record(before, *c, text);
    Take_Edit_Baseline();
    Show_Stale();
}

// Relies on the edit adding only at the end. With 3 components before and 5 after, those at
// indexes 3 and 4 are taken as the new ones.
void TMain_Form::Record_Appended(const QString& text, const std::function<void()>& edit) {
    const int first = Project_->Components_Number();
    const int before_selected = Cur_Component_Position();
    edit();
    std::vector<Component_State> added;
    for (int i = first; i < Project_->Components_Number(); ++i)
        added.push_back(History->State_Of(*Project_->Get_Component(i)));
    History->Record_Inserted(first, std::move(added), before_selected, Cur_Component_Position(), text);
    Take_Edit_Baseline();
    Show_Stale();
}

void TMain_Form::Record_Removal(const QString& text, const std::function<void()>& edit) {
    const int position = Cur_Component_Position();
    R_Component* c = Cur_Component();
    if (!c) {
        edit();
        return;
    }
    // Copied before the edit, because the component may no longer exist afterwards.
    Component_State state = History->State_Of(*c);
    const int before = Project_->Components_Number();
    edit();
    // Only a drop by exactly one counts as the removal: 5 to 4 is recorded, while an edit that
    // leaves 5 adds no step.
    if (Project_->Components_Number() == before - 1)
        History->Record_Removed(position, {std::move(state)}, position, Cur_Component_Position(), text);
    Take_Edit_Baseline();
    Show_Stale();
}

void TMain_Form::Close_Cell_Editor() {
    // An undo rewrites the grid: an editor left open would go on showing the text it had.
    QLineEdit* editor = Grid_Delegate->Editor();
    // The delegate's editor is closed only if the grid still shows it at that index. NoHint keeps
    // the grid from opening an editor on a neighbouring cell.
    if (editor && ui->Areas_Grid->indexWidget(Grid_Delegate->Editor_Index()) == editor)
        emit Grid_Delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Swaps in a new object built from the saved bytes. The old component is destroyed, so a pointer
// to it taken earlier must not be used after this call.
void TMain_Form::Restore_Component(int position, const Component_State& state) {
    if (position < 0 || position >= Project_->Components_Number())
        return;
    auto& slot = Project_->Components[static_cast<std::size_t>(position)];
    // Must come before the assignment below, while the old component still exists.
    Freshness->Forget(*slot);
    slot = Component_From_Bytes(state.Bytes);
    // The mark travels with the bytes, so undoing an edit also brings back whether the results
    // matched their inputs.
    Freshness->Bind(*slot, state.Mark);
    Component_Changed(position);
    Select_Component(position);
}

// Covers removal (count above 0, no states), insertion (count 0) and replacement (both) in one
// method, so a step can be run in either direction.
void TMain_Form::Replace_Components(int first, int count, const std::vector<Component_State>& states,
                                    int selected) {
    auto& list = Project_->Components;
    const int size = static_cast<int>(list.size());
    // first may equal size, which allows appending. Comparing count with size - first avoids
    // overflow in a sum: with size 5 and first 4, a count of 2 is refused because only 1 remains.
    if (first < 0 || count < 0 || first > size || count > size - first)
        return;
    if (count > 0)
        List_Model->Remove_Rows(first, count, [&] {
            // Forget needs the living objects, so it runs before erase destroys them.
            for (int i = first; i < first + count; ++i)
                Freshness->Forget(*list[static_cast<std::size_t>(i)]);
            list.erase(list.begin() + first, list.begin() + first + count);
        });
    if (!states.empty())
        List_Model->Insert_Rows(first, static_cast<int>(states.size()), [&] {
            // The components are built aside and then moved in with a single insert, since
            // unique_ptr cannot be copied.
            std::vector<std::unique_ptr<R_Component>> made;
            made.reserve(states.size());
            for (const Component_State& state : states)
                made.push_back(Component_From_Bytes(state.Bytes));
            list.insert(list.begin() + first, std::make_move_iterator(made.begin()),
                        std::make_move_iterator(made.end()));
            for (std::size_t i = 0; i < states.size(); ++i)
                Freshness->Bind(*list[static_cast<std::size_t>(first) + i], states[i].Mark);
        });
    // A selection of -1, meaning none, becomes the first row.
    Select_Component(std::max(selected, 0));
}

void TMain_Form::Forget_History() {
    // New and open replace the components the history points at; a save starts the history
    // again at what is on disk; an evaluation rewrites the results an older step would bring back.
    History->Clear();
    Take_Edit_Baseline();
}

// ---- results that no longer match their inputs ----

void TMain_Form::Mark_Evaluated(const R_Component& component) {
    Freshness->Evaluated(component);
}

bool TMain_Form::Is_Stale(const R_Component& component) const {
    return Freshness->Is_Stale(component);
}

bool TMain_Form::Batch_Is_Stale() const {
    return Freshness->Batch_Is_Stale();
}

const QString TMain_Form::Stale_Question = QStringLiteral("有构件的数据已修改但尚未重新计算，是否先计算？");

// Returns true when the caller may go on and false when it must stop. With all set, unticked
// components count too, as the Excel export needs; printing looks only at ticked ones.
bool TMain_Form::Settle_Stale_Results(bool all) {
    const bool batch = ui->Group_Caculate_Btn->isChecked() && Shown_Batch && Batch_Is_Stale();
    std::vector<int> stale;
    for (int i = 0; i < Project_->Components_Number(); ++i) {
        const R_Component& c = *Project_->Get_Component(i);
        if ((all || c.Get_Checked()) && Is_Stale(c))
            stale.push_back(i);
    }
    // An outdated batch is enough to ask, even if the list of stale components is empty.
    if (stale.empty() && !batch)
        return true;
    const auto answer = Ui_Prompts::Get().Question(QStringLiteral("提示"), Stale_Question, true);
    if (answer == Ui_Prompts::Answer::Cancel)
        return false;
    // Declining is not cancelling: the caller goes on with the results as they stand.
    if (answer == Ui_Prompts::Answer::No)
        return true;
    // As 计算全部构件 evaluates them: each curve read once, the messages in one box.
    const Evaluation_Run run = Evaluate_Components(stale);
    Show_Evaluation_Summary(run, static_cast<int>(stale.size()));
    if (run.Cancelled)
        return false;
    // The batch figures again from the components as they are now.
    if (batch)
        Group_Caculate_BtnClick();
    return true;
}

// The single fields and the grid follow the current component, the group fields follow the batch.
// Without a current component the former are shown as fresh.
void TMain_Form::Show_Stale() {
    R_Component* c = Cur_Component();
    const bool stale = c && Is_Stale(*c);
    for (QLineEdit* field :
         {ui->Strength_Avg, ui->Strength_Min, ui->Strength_Sd, ui->Strength_E, ui->Depth_Avg})
        Show_Field_Stale(field, stale);
    QTableWidget* grid = ui->Areas_Grid;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = First_Result_Column; column <= Last_Result_Column && column < grid->columnCount();
             ++column) {
            QTableWidgetItem* item = grid->item(row, column);
            // The core strengths among the results are typed in, not computed.
            if (column == Core_Input_Column)
                continue;
            // As with the fields, the tooltip tells the present state, so cells already right are
            // left untouched. Cells without an item are skipped.
            if (!item || (item->toolTip() == Stale_Tip) == stale)
                continue;
            // A default QBrush removes the override, and the cell returns to the view's normal
            // text colour.
            item->setForeground(stale ? QBrush(Stale_Colour) : QBrush());
            item->setToolTip(stale ? Stale_Tip : QString());
        }
    }
    const bool batch_stale = Batch_Is_Stale();
    for (QLineEdit* field :
         {ui->Group_Strength_Avg, ui->Group_Strength_Sd, ui->Group_Strength_Min, ui->Group_Strength_E})
        Show_Field_Stale(field, batch_stale);
    Show_Field_Stale(ui->Group_Strength_Grade_Cb, batch_stale);
    Show_Cores_Stale(stale, batch_stale);
    Show_Charts_Stale(stale, batch_stale);
}

// ---- recent projects ----

void TMain_Form::Remember_Project(const QString& name) {
    Recent_->Remember(name);
}

// ---- files from the desktop ----

void TMain_Form::Open_Files(const QStringList& names) {
    // Component files wait until the loop ends, because opening a project replaces the component
    // list. Given a component file followed by a project, the project opens first and the
    // component is then appended to it. All of them form one undo step.
    QStringList components;
    for (const QString& name : names) {
        switch (Desktop_Files::Kind_Of(name)) {
        case Desktop_Files::Kind::Project:
            Open_Project_File(name);
            break;
        case Desktop_Files::Kind::Component:
            components << name;
            break;
        case Desktop_Files::Kind::Other:
            Ui_Prompts::Get().Message(
                QStringLiteral("文件[%1]不是工程文件或构件文件").arg(QDir::toNativeSeparators(name)));
            break;
        }
    }
    if (!components.isEmpty())
        Record_Appended(QStringLiteral("导入构件"), [this, &components] { Import_Component_Files(components); });
}

void TMain_Form::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers no drop for a drag that was not accepted here, so drags without usable files are
    // refused from the start.
    if (!Desktop_Files::Dropped(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMain_Form::dropEvent(QDropEvent* event) {
    const QStringList names = Desktop_Files::Dropped(event->mimeData());
    if (names.isEmpty())
        return;
    event->acceptProposedAction();
    Open_Files(names);
}

void TMain_Form::User_Guide_ActExecute() {
    if (User_Guide_Hook)
        User_Guide_Hook();
}
