// Daily use of the main window: shortcuts, the undo history, recent projects, files given by the
// desktop (command line and drops), and results that no longer match their inputs.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "config/Recent_projects.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Project_edit_commands.h"
#include "ui_Main_Form_Unit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>

#include <cstring>

// Gives the window its shortcuts, undo history, recent projects and file drops, and greys results
// whose inputs have changed. Undo works on whole component snapshots: Note_Component_Edit compares
// with a kept baseline, the Record methods take the state on both sides of an edit, and
// Restore_Component and Replace_Components put states back. Staleness compares the bytes from
// Inputs_Of with those kept in Evaluated_Inputs under the component's address, so an entry must go
// before its component is freed. Set_Up_Daily_Use creates the stack, actions and menu the rest
// relies on.
const QString TMain_Form::Stale_Tip = QStringLiteral("数据已修改，请重新计算");

namespace {

// Both ends are included, so Show_Stale greys the seven columns 20 to 26 and leaves the others
// alone.
constexpr int First_Result_Column = 20, Last_Result_Column = 26;
const QColor Stale_Colour(0x9a, 0xa3, 0xae);

QString Native(const QString& name) {
    return QDir::toNativeSeparators(name);
}

// Only the part after the last dot counts, in either case: "A.PRJ" matches "prj", "a.prj.bak" does
// not.
bool Has_Suffix(const QString& name, const char* suffix) {
    return QFileInfo(name).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// Copies the value as it lies in memory. The resulting strings serve for comparison within one
// run, not for a file.
void Append_Bytes(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

// What an evaluation reads from a component: readings, codes, depth style, curve, pump, core factor.
std::string Inputs_Of(const R_Component& c) {
    std::string out;
    // Clamped so that a count above the maximum cannot lead the loop past the areas a component
    // has.
    const unsigned areas = std::min(c.Areas_Number, R_Component::Max_Areas);
    Append_Bytes(out, &areas, sizeof areas);
    Append_Bytes(out, &c.Depth_Input_Style, sizeof c.Depth_Input_Style);
    Append_Bytes(out, &c.Pump_Tag, sizeof c.Pump_Tag);
    Append_Bytes(out, &c.Core_Strength_Corr, sizeof c.Core_Strength_Corr);
    const std::string& curve = c.Curve_File.str();
    const std::size_t curve_size = curve.size();
    // The length goes in front of the name, so the end of the name cannot be mistaken for the
    // first bytes of the areas.
    Append_Bytes(out, &curve_size, sizeof curve_size);
    out += curve;
    // Only areas in use are read: a leftover value in an unused area does not make results stale.
    for (unsigned a = 0; a < areas; ++a) {
        const R_Area& area = c.Area(a);
        Append_Bytes(out, area.Rebounds, sizeof area.Rebounds);
        out += static_cast<char>(area.Depth_Index);
        out += static_cast<char>(area.Angle_Index);
        out += static_cast<char>(area.Side_Index);
    }
    return out;
}

// The tool tip doubles as the field's state: if it is the stale tip and stale is true, or neither
// holds, nothing is done. Another tool tip set on such a field would be wiped the next time it
// turns stale and back.
void Show_Field_Stale(QWidget* field, bool stale) {
    // A style sheet is costly to apply: only a change of state touches it (this runs per keystroke).
    if ((field->toolTip() == TMain_Form::Stale_Tip) == stale)
        return;
    field->setStyleSheet(stale ? QStringLiteral("color: #9aa3ae;") : QString());
    field->setToolTip(stale ? TMain_Form::Stale_Tip : QString());
}

} // namespace

void TMain_Form::Set_Up_Daily_Use() {
    // Must exist before Build_Undo_Entries, which connects to it and reads its texts at once.
    Undo_Stack = new QUndoStack(this);
    // A step holds one component before and after (a few kilobytes): a long day of typing fits.
    Undo_Stack->setUndoLimit(2000);
    Recent_ = std::make_unique<Recent_Projects>(Config().Setting_Dir / "Recent_Projects.txt");
    Recent_->Load();
    Build_Undo_Entries();
    Recent_Menu = new QMenu(QStringLiteral("最近打开的工程"), this);
    Recent_Menu->setObjectName(QStringLiteral("Recent_Menu"));
    const QList<QAction*> file_entries = ui->File_Menu->actions();
    // The entry after the import command is the insertion point. If import is the last entry,
    // value() gives null and insertMenu appends.
    ui->File_Menu->insertMenu(file_entries.value(file_entries.indexOf(ui->Import_Data_From_Dev_Act) + 1),
                              Recent_Menu);
    Fill_Recent_Menu();
    User_Guide_Act = new QAction(QStringLiteral("使用说明(&M)"), this);
    User_Guide_Act->setObjectName(QStringLiteral("User_Guide_Act"));
    ui->Help_Menu->insertAction(ui->About_Act, User_Guide_Act);
    connect(User_Guide_Act, &QAction::triggered, this, &TMain_Form::User_Guide_ActExecute);
    // Needs Undo_Act, Redo_Act and User_Guide_Act, so it comes after all three are made.
    Set_Shortcuts();
    Connect_Edit_Notes();
    setAcceptDrops(true);
}

void TMain_Form::Set_Shortcuts() {
    const std::pair<QAction*, const char*> keys[] = {{ui->New_Project_Act, "Ctrl+N"},
                                                     {ui->Open_Act, "Ctrl+O"},
                                                     {ui->Save_Act, "Ctrl+S"},
                                                     {ui->Print_Act, "Ctrl+P"},
                                                     {ui->Import_Data_From_Dev_Act, "Ctrl+I"},
                                                     {ui->Caculate_Act, "F9"},
                                                     {Undo_Act, "Ctrl+Z"},
                                                     {Redo_Act, "Ctrl+Y"},
                                                     {User_Guide_Act, "F1"}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // The window's own: the dialogs it opens keep their keys.
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget. Adding the action to the
        // window itself keeps the key independent of where else the action sits.
        if (!actions().contains(action))
            addAction(action);
    }
}

void TMain_Form::Build_Undo_Entries() {
    Undo_Act = new QAction(this);
    Undo_Act->setObjectName(QStringLiteral("Undo_Act"));
    Redo_Act = new QAction(this);
    Redo_Act->setObjectName(QStringLiteral("Redo_Act"));
    // Rewrites both entries from the stack: the text names the step that would be undone or
    // redone, and an entry with nothing to do is disabled.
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
    // The editor is closed before the step runs, because the step rewrites the cells under it.
    // Redo keeps the same order.
    connect(Undo_Act, &QAction::triggered, this, [this] {
        Close_Cell_Editor();
        Undo_Stack->undo();
    });
    connect(Redo_Act, &QAction::triggered, this, [this] {
        Close_Cell_Editor();
        Undo_Stack->redo();
    });
    // The stack has not signalled anything yet, so the first texts and the disabled state are set
    // by hand.
    update();
    // All three insertions go in front of the same old first entry, which gives undo, redo,
    // separator. In an empty menu the null entry makes them append in that order.
    QAction* first = ui->Edit_Menu->actions().value(0);
    ui->Edit_Menu->insertAction(first, Undo_Act);
    ui->Edit_Menu->insertAction(first, Redo_Act);
    ui->Edit_Menu->insertSeparator(first);
}

void TMain_Form::Connect_Edit_Notes() {
    // Each connection runs after the field's own handler has stored the edit.
    auto text = [this](QLineEdit* field, const char* name, int id) {
        // textEdited comes from the user's typing and not from setText, so filling the panel does
        // not produce steps through this signal.
        connect(field, &QLineEdit::textEdited, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
        field->installEventFilter(this);
    };
    auto list = [this](QComboBox* field, const char* name, int id) {
        connect(field, &QComboBox::activated, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
    };
    auto date = [this](QDateEdit* field, const char* name, int id) {
        // Unlike textEdited, dateChanged also fires when the program sets the date; the
        // Writing_Panel and Restoring checks in Note_Component_Edit hold those back.
        connect(field, &QDateEdit::dateChanged, this,
                [this, name, id] { Note_Component_Edit(QString::fromUtf8(name), id); });
        // Typing in a date field goes to its inner line edit, so the key filter has to sit there
        // and not on the date field.
        for (QLineEdit* inner : field->findChildren<QLineEdit*>())
            inner->installEventFilter(this);
    };
    // Each panel field has an id of its own, so that steps of one field can be told from those of
    // another when merging. The three grid selectors pass -1, Qt's id for a command that is not
    // merged.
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
    text(ui->Core_Strength_Corr, "修改芯样强度修正", 11);
    text(ui->Bak_Info, "修改备注", 12);
    text(ui->Certificate_Serial, "修改上岗证号", 13);
    list(ui->Strength_Curve_Cb, "修改测强曲线", 14);
    list(Deep_Selector, "修改碳化深度", -1);
    list(Angle_Selector, "修改弹击角度", -1);
    list(Side_Selector, "修改弹击面", -1);
}

// Watches the panel's text fields for Qt's question whether the focused field wants a key for
// itself.
bool TMain_Form::eventFilter(QObject* watched, QEvent* event) {
    // A panel field's own undo would change its text behind the component's back: Ctrl+Z and
    // Ctrl+Y there are the window's undo and redo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (pressed == Undo_Act->shortcut() || pressed == Redo_Act->shortcut()) {
            // An unaccepted override lets Qt go on to the window's shortcut; returning true keeps
            // the field from seeing the event and claiming the key.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- the undo history ----

Component_State TMain_Form::State_Of(const R_Component& component) const {
    // The evaluated inputs travel with the bytes, so undoing a step also brings back whether the
    // results were fresh. Without an entry the optional stays empty.
    Component_State state{Component_Bytes(component), std::nullopt};
    if (auto it = Evaluated_Inputs.find(&component); it != Evaluated_Inputs.end())
        state.Evaluated_Inputs = it->second;
    return state;
}

std::vector<Component_State> TMain_Form::States_Of_All() const {
    std::vector<Component_State> states;
    states.reserve(Project_->Components.size());
    for (const auto& component : Project_->Components)
        states.push_back(State_Of(*component));
    return states;
}

// Records what the current component looks like now, as the "before" of the next panel edit. With
// no component the live pointer becomes null and the old bytes are left unused.
void TMain_Form::Take_Edit_Baseline() {
    const R_Component* c = Cur_Component();
    Baseline_Live = c;
    Baseline_Position = Cur_Component_Position();
    if (!c)
        return;
    Component_State state = State_Of(*c);
    Baseline_Bytes = std::move(state.Bytes);
    Baseline_Evaluated = std::move(state.Evaluated_Inputs);
}

void TMain_Form::Note_Component_Edit(const QString& text, int merge_id) {
    // Changes the program itself makes while filling the panel or restoring a step are not edits,
    // and before the setup there is no stack to push to.
    if (Writing_Panel || Restoring || !Undo_Stack)
        return;
    R_Component* c = Cur_Component();
    if (!c)
        return;
    // The baseline belongs to another component or another place, so it cannot serve as this one's
    // "before"; a new one is taken for the edits that follow.
    if (c != Baseline_Live || Cur_Component_Position() != Baseline_Position) {
        Take_Edit_Baseline();
        return;
    }
    Component_State now = State_Of(*c);
    if (now.Bytes != Baseline_Bytes) {
        // The old bytes are moved out, so the baseline is refilled at once. That happens before
        // the push because QUndoStack runs the command's redo within push. Typing "AB" into an
        // empty name gives "" to "A", then "A" to "AB", both with id 1.
        Component_State before{std::move(Baseline_Bytes), Baseline_Evaluated};
        Baseline_Bytes = now.Bytes;
        Baseline_Evaluated = now.Evaluated_Inputs;
        Undo_Stack->push(new Component_Edit_Command(*this, Baseline_Position, std::move(before),
                                                    std::move(now), text, merge_id));
    }
    Show_Stale();
}

// Wraps an edit that may add, remove or replace components. The whole list is captured before and
// after, together with the selected position on each side.
void TMain_Form::Record_List_Edit(const QString& text, const std::function<void()>& edit) {
    std::vector<Component_State> before = States_Of_All();
    const int before_selected = Cur_Component_Position();
    edit();
    std::vector<Component_State> after = States_Of_All();
    const auto same = [](const Component_State& a, const Component_State& b) { return a.Bytes == b.Bytes; };
    // The sizes are compared first, because this form of std::equal would read past a shorter
    // second list. An edit that changed no bytes leaves no step.
    if (before.size() != after.size() || !std::equal(before.begin(), before.end(), after.begin(), same))
        Undo_Stack->push(new Component_List_Command(*this, std::move(before), std::move(after),
                                                    before_selected, Cur_Component_Position(), text));
    // The edit may have replaced or moved the current component, so the old baseline cannot be
    // trusted for the next keystroke.
    Take_Edit_Baseline();
    Show_Stale();
}

void TMain_Form::Record_Area_Edit(const QString& text, const std::function<void()>& edit) {
    const int position = Cur_Component_Position();
    R_Component* c = Cur_Component();
    if (!c) {
        // Without a component there is nothing to compare, so the edit runs but leaves no step.
        edit();
        return;
    }
    Component_State before = State_Of(*c);
    edit();
    // Looked up again by position, since the pointer taken before the edit may no longer be the
    // component there.
    if (R_Component* now = Project_->Get_Component(position)) {
        Component_State after = State_Of(*now);
        if (after.Bytes != before.Bytes)
            Undo_Stack->push(
                new Component_Edit_Command(*this, position, std::move(before), std::move(after), text, -1));
    }
    Take_Edit_Baseline();
    Show_Stale();
}

void TMain_Form::Record_Tick(QTreeWidgetItem* item) {
    const int position = item ? ui->Component_List->indexOfTopLevelItem(item) : -1;
    R_Component* c = Project_->Get_Component(position);
    // A step is due only if the item's box differs from the tick the component holds; an item
    // change that leaves the box alone passes through unrecorded.
    const bool ticking =
        c && !Restoring && !Closing && (item->checkState(0) == Qt::Checked) != c->Get_Checked();
    std::optional<Component_State> before;
    // Has to be taken before Component_ListChange, which may carry the new tick into the
    // component.
    if (ticking)
        before = State_Of(*c);
    Component_ListChange(item);
    if (!before || !Project_->Get_Component(position))
        return;
    Component_State after = State_Of(*c);
    if (after.Bytes == before->Bytes)
        return;
    const QString text = c->Get_Checked() ? QStringLiteral("勾选构件") : QStringLiteral("取消勾选构件");
    Undo_Stack->push(
        new Component_Edit_Command(*this, position, std::move(*before), std::move(after), text, -1));
    // The baseline describes the current component only, so a tick on another row leaves it valid.
    if (c == Cur_Component())
        Take_Edit_Baseline();
    Show_Stale();
}

void TMain_Form::Close_Cell_Editor() {
    // An undo rewrites the grid: an editor left open would go on showing the text it had.
    QLineEdit* editor = Grid_Delegate->Editor();
    // The delegate may still name an editor that is no longer the one in that cell; only the
    // editor really in place is closed.
    if (editor && ui->Areas_Grid->indexWidget(Grid_Delegate->Editor_Index()) == editor)
        emit Grid_Delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TMain_Form::Restore_Component(int position, const Component_State& state) {
    if (position < 0 || position >= Project_->Components_Number())
        return;
    // Set while the component is swapped and the list redrawn, so the signals this causes are not
    // recorded as new edits.
    Restoring = true;
    auto& slot = Project_->Components[static_cast<std::size_t>(position)];
    // The record is keyed by address and the next assignment frees the old component, so it is
    // erased while the address is still valid.
    Evaluated_Inputs.erase(slot.get());
    slot = Component_From_Bytes(state.Bytes);
    // Without stored inputs the new component gets no entry, and Is_Stale takes its results as
    // current at first sight.
    if (state.Evaluated_Inputs)
        Evaluated_Inputs[slot.get()] = *state.Evaluated_Inputs;
    Show_Component_List(position);
    Restoring = false;
    Update_Bat_Hint();
}

// Swaps the count components from first on for those built from states. An empty states removes
// them, and a count of 0 only inserts.
void TMain_Form::Replace_Components(std::size_t first, std::size_t count, const std::vector<Component_State>& states,
                                    int selected) {
    auto& list = Project_->Components;
    // Written as a subtraction so that first + count cannot overflow. With 5 components, first 3
    // and count 3 is refused, as only 2 follow.
    if (first > list.size() || count > list.size() - first)
        return;
    Restoring = true;
    for (std::size_t i = first; i < first + count; ++i)
        Evaluated_Inputs.erase(list[i].get());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
               list.begin() + static_cast<std::ptrdiff_t>(first + count));
    std::vector<std::unique_ptr<R_Component>> made;
    made.reserve(states.size());
    for (const Component_State& state : states) {
        made.push_back(Component_From_Bytes(state.Bytes));
        // The key stays right after the move into the list: moving a unique_ptr does not move the
        // component it owns.
        if (state.Evaluated_Inputs)
            Evaluated_Inputs[made.back().get()] = *state.Evaluated_Inputs;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(made.begin()),
                std::make_move_iterator(made.end()));
    // A step recorded with nothing selected holds -1, which becomes the first component here.
    Show_Component_List(std::max(selected, 0));
    Restoring = false;
    Update_Bat_Hint();
}

void TMain_Form::Forget_History() {
    // New and open replace the components the history points at; a save starts the history
    // again at what is on disk; an evaluation rewrites the results an older step would bring back.
    if (Undo_Stack)
        Undo_Stack->clear();
    Take_Edit_Baseline();
}

// ---- results that no longer match their inputs ----

void TMain_Form::Mark_Evaluated(const R_Component& component) {
    // Keeps the inputs and not the results: the results count as current as long as these bytes
    // come out the same.
    Evaluated_Inputs[&component] = Inputs_Of(component);
    Forget_History();
}

void TMain_Form::Forget_Removed_Components() {
    // A freed component's address may come back for a new one: only live components keep a record.
    std::unordered_map<const R_Component*, std::string> kept;
    // Builds a new map from the live components and swaps it in, which drops every other record in
    // one go.
    for (const auto& component : Project_->Components)
        if (auto it = Evaluated_Inputs.find(component.get()); it != Evaluated_Inputs.end())
            kept.emplace(component.get(), std::move(it->second));
    Evaluated_Inputs.swap(kept);
}

// Not a pure question: the first call for a component stores its present inputs as the reference.
// If a loaded component is then changed from pump tag 0 to 1, the bytes differ and the next call
// returns true.
bool TMain_Form::Is_Stale(const R_Component& component) {
    // Results met for the first time (a loaded or imported component) are taken as current.
    auto [it, first] = Evaluated_Inputs.try_emplace(&component, std::string());
    if (first) {
        it->second = Inputs_Of(component);
        return false;
    }
    return it->second != Inputs_Of(component);
}

// Joins the inputs of the ticked components, each with its position and length in front. With
// components 0 and 2 ticked, unticking 2 shortens the string, so a change of selection makes the
// batch stale just as a changed reading does.
std::string TMain_Form::Batch_Inputs_Now() const {
    std::string out;
    for (int i = 0; i < Project_->Components_Number(); ++i) {
        const R_Component& c = *Project_->Get_Component(i);
        if (!c.Get_Checked())
            continue;
        Append_Bytes(out, &i, sizeof i);
        const std::string inputs = Inputs_Of(c);
        const std::size_t size = inputs.size();
        Append_Bytes(out, &size, sizeof size);
        out += inputs;
    }
    return out;
}

bool TMain_Form::Batch_Is_Stale() {
    // With no batch recorded there is nothing to be out of date, so the answer is false and no
    // comparison is made.
    return Batch_Inputs && *Batch_Inputs != Batch_Inputs_Now();
}

void TMain_Form::Show_Stale() {
    R_Component* c = Cur_Component();
    // With no component selected the fields go back to their normal look.
    const bool stale = c && Is_Stale(*c);
    for (QLineEdit* field :
         {ui->Strength_Avg, ui->Strength_Min, ui->Strength_Sd, ui->Strength_E, ui->Depth_Avg})
        Show_Field_Stale(field, stale);
    QTableWidget* grid = ui->Areas_Grid;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = First_Result_Column; column <= Last_Result_Column && column < grid->columnCount();
             ++column) {
            QTableWidgetItem* item = grid->item(row, column);
            // As with the fields, the tool tip is the cell's state, so a cell already right is
            // skipped and the grid is not repainted for it.
            if (!item || (item->toolTip() == Stale_Tip) == stale)
                continue;
            // An empty brush gives the cell its default colour back.
            item->setForeground(stale ? QBrush(Stale_Colour) : QBrush());
            item->setToolTip(stale ? Stale_Tip : QString());
        }
    }
    const bool batch_stale = Batch_Is_Stale();
    for (QLineEdit* field :
         {ui->Group_Strength_Avg, ui->Group_Strength_Sd, ui->Group_Strength_Min, ui->Group_Strength_E})
        Show_Field_Stale(field, batch_stale);
    Show_Field_Stale(ui->Group_Strength_Grade_Cb, batch_stale);
}

// ---- recent projects ----

void TMain_Form::Remember_Project(const QString& name) {
    // The absolute path keeps the entry usable when a later start has another working directory.
    Recent_->Add(QFileInfo(name).absoluteFilePath().toStdString());
    Recent_->Save();
    Fill_Recent_Menu();
}

void TMain_Form::Fill_Recent_Menu() {
    Recent_Menu->clear();
    int number = 0;
    for (const std::string& path : Recent_->Paths()) {
        const QString name = QString::fromStdString(path);
        // The number is filled in before the name, so a "%1" inside a file name is not taken for a
        // placeholder. The "&" makes the number the entry's access key.
        QAction* entry = Recent_Menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(Native(name)));
        entry->setData(name);
        // The name is captured by value, because the loop's variables are gone when the entry is
        // clicked.
        connect(entry, &QAction::triggered, this, [this, name] { Open_Recent(name); });
    }
    Recent_Menu->setEnabled(number > 0);
}

void TMain_Form::Open_Recent(const QString& name) {
    // A file that has vanished is reported and taken off the list. One that exists but fails to
    // load is reported by Open_Project_File and stays listed.
    if (!QFileInfo::exists(name)) {
        Ui_Prompts::Get().Message(QStringLiteral("工程文件[%1]导入失败！").arg(Native(name)));
        Recent_->Remove(name.toStdString());
        Recent_->Save();
        Fill_Recent_Menu();
        return;
    }
    Open_Project_File(name);
}

// ---- files from the desktop ----

void TMain_Form::Open_Files(const QStringList& names) {
    QStringList components;
    // Projects are opened as they come, so a second one merges into the first. Component files are
    // only collected here.
    for (const QString& name : names) {
        if (Has_Suffix(name, "prj"))
            Open_Project_File(name);
        else if (Has_Suffix(name, "cmp"))
            components << name;
        else
            Ui_Prompts::Get().Message(QStringLiteral("文件[%1]不是工程文件或构件文件").arg(Native(name)));
    }
    // Imported after the projects, because opening one clears the undo history and would take this
    // step with it. All component files together form one step.
    if (!components.isEmpty())
        Record_List_Edit(QStringLiteral("导入构件"),
                         [this, &components] { Import_Component_Files(components); });
}

namespace {

QStringList Dropped_Files(const QMimeData* data) {
    QStringList names;
    if (!data)
        return names;
    // Web addresses and other file types are left out without a message, so a mixed drop brings in
    // just the files that fit.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            (Has_Suffix(url.toLocalFile(), "prj") || Has_Suffix(url.toLocalFile(), "cmp")))
            names << url.toLocalFile();
    return names;
}

} // namespace

void TMain_Form::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only when at least one file fits lets the cursor show beforehand that other drops
    // are refused.
    if (!Dropped_Files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMain_Form::dropEvent(QDropEvent* event) {
    const QStringList names = Dropped_Files(event->mimeData());
    if (names.isEmpty())
        return;
    event->acceptProposedAction();
    Open_Files(names);
}

// Does nothing until a hook is set.
void TMain_Form::User_Guide_ActExecute() {
    if (User_Guide_Hook)
        User_Guide_Hook();
}
