/*
 * Edits the four tables of a strength curve in a grid, with a plot below it when charts are built
 * in. The curve itself lives in the config form, and Shown_Table points at whichever of its tables
 * the combo box names. Typing, fills and imports write into that table; Redraw or Show_Cell then
 * bring the grid back in line with it, and Refresh_Plot marks the faults. Unsaved edits are found
 * by comparing the curve's written bytes with those kept by Mark_Clean, and Ask_Save must agree
 * before the curve is replaced or the dialog closed.
 */
#include "ui/curve_editor/Modify_Strength_Curve_Form_Unit.h"

#include "ui/app/App_look.h"

#include "curves/Curve_table_text.h"
#include "curves/Strength_curve2.h"
#include "ui/curve_editor/Curve_Grid_Delegate.h"
#if QX580_CHARTS
#include "ui/curve_editor/Curve_plot.h"
#endif
#include "prompts/Gbk_qt.h"
#include "ui/curve_editor/Strength_Curve_Auto_Linear_Fill_Form_Unit.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "prompts/Ui_Prompts.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace {

const QString Curve_Filter = QStringLiteral("测强曲线(*.cur)|*.cur");
const QString Table_Filter = QStringLiteral("表格(*.csv)|*.csv");
// A table file is at most a few megabytes; anything far larger is not one.
constexpr std::uintmax_t Max_Table_File_Size = 64u * 1024u * 1024u;

// Going through UTF-16 lets the library convert to the platform's own path encoding, so Chinese
// names do not depend on the Windows code page.
std::filesystem::path To_Path(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// The extension as the save rule sees it: from the last dot of the file name part.
QString Extension_Of(const QString& path) {
    // A dot in a folder name does not count: in "D:/a.b/curve" the last dot is at 4 and the name
    // starts at 7, so the result is empty. Without a separator the name starts at 0.
    qsizetype name_start = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1;
    qsizetype dot = path.lastIndexOf('.');
    return dot >= name_start ? path.mid(dot) : QString();
}

QFont Grid_Font() {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    return font;
}

} // namespace

// With no config form given, the dialog makes one as its own child, so Curve() has a curve to
// refer to. The delegate is made in the initialiser list because Setup_Grid installs it and
// Connect_Actions listens to it.
TModify_Strength_Curve_Form::TModify_Strength_Curve_Form(QWidget* parent, TStrength_Curve_Config_Form* config)
    : QDialog(parent), Config_Form(config ? config : new TStrength_Curve_Config_Form(this)),
      Fill_Form(new TStrength_Curve_Auto_Linear_Fill_Form(this)), Grid_Menu(new QMenu(this)),
      Delegate(new Curve_Grid_Delegate(this)) {
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(739, 625);
    Create_Strength_Curve_Act->setIcon(App_Look::Icon_Later(QStyle::SP_FileIcon));
    Open_Strength_Curve_Act->setIcon(App_Look::Icon_Later(QStyle::SP_DialogOpenButton));
    Save_Strength_Curve_Act->setIcon(App_Look::Icon_Later(QStyle::SP_DialogSaveButton));
    // The style's drive image has no large size: beside the 32-pixel images it sat small and high.
    Save_As_Strength_Curve_Act->setIcon(App_Look::Icon_Later(QStyle::SP_DialogSaveButton));
    Config_Info_Act->setIcon(App_Look::Icon_Later(QStyle::SP_FileDialogDetailedView));
    Import_Table_Act->setIcon(App_Look::Icon_Later(QStyle::SP_ArrowDown));
    Export_Table_Act->setIcon(App_Look::Icon_Later(QStyle::SP_ArrowUp));
    Create_Strength_Curve_Act->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    Open_Strength_Curve_Act->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    Save_Strength_Curve_Act->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // A shortcut needs its action to belong to a widget of the active window, so the actions are
    // added to the dialog itself unless they are there already.
    for (QAction* action : {Create_Strength_Curve_Act, Open_Strength_Curve_Act, Save_Strength_Curve_Act}) {
        action->setShortcutContext(Qt::WindowShortcut);
        if (!actions().contains(action))
            addAction(action);
    }
    Setup_Grid();
    Setup_Plot();
    Build_Grid_Menu();
    Connect_Actions();
    Mark_Clean();
}

namespace {

// The curve exactly as it would be saved, used as the measure of whether it has changed.
std::string Curve_Bytes(const Strength_Curve2& curve) {
    std::ostringstream out(std::ios::binary);
    curve.Write(out);
    return std::move(out).str();
}

} // namespace

void TModify_Strength_Curve_Form::Mark_Clean() {
    Clean_Bytes = Curve_Bytes(Curve());
}

// Compares contents instead of keeping a flag, so an edit that is typed and then undone by hand
// does not count as a change. It writes the whole curve to memory on each call.
bool TModify_Strength_Curve_Form::Is_Changed() const {
    return Curve_Bytes(Curve()) != Clean_Bytes;
}

// True means the caller may drop the current curve. Choosing to save is not enough: if the name
// dialog is cancelled or the write fails, Save_Curve returns false and the caller stops, so the
// edits are kept.
bool TModify_Strength_Curve_Form::Ask_Save() {
    if (!Is_Changed())
        return true;
    switch (Ui_Prompts::Get().Question(QStringLiteral("提示"), QStringLiteral("曲线已修改，是否保存？"), true)) {
    case Ui_Prompts::Answer::Yes:
        return Save_Curve();
    case Ui_Prompts::Answer::No:
        return true;
    case Ui_Prompts::Answer::Cancel:
        break;
    }
    return false;
}

// The window's close button ends here as well as Escape, since QDialog's close event calls reject.
void TModify_Strength_Curve_Form::reject() {
    // A value still in the cell editor is part of the curve the question is about.
    if (QLineEdit* editor = Cell_Editor())
        Curve_GridSetEditText(Editor_C, Editor_R, editor->text());
    if (Ask_Save())
        QDialog::reject();
}

// Only a showing asked for by the program sets a new clean state. A spontaneous one, such as a
// minimised window coming back, must not, or unsaved edits would pass as saved.
void TModify_Strength_Curve_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Mark_Clean();
}

// The grid and the settings dialog work on this one object, so neither has to copy changes to the
// other. It is a writable reference even from const methods.
Strength_Curve2& TModify_Strength_Curve_Form::Curve() const {
    return Config_Form->Curve;
}

void TModify_Strength_Curve_Form::setVisible(bool visible) {
    // Matching the grid's font families is a font-configuration search: done when the editor first
    // opens, not at start-up.
    if (visible && !Grid_Font_Set) {
        Grid_Font_Set = true;
        const QFont font = Grid_Font();
        Curve_Grid->setFont(font);
        Curve_Grid->horizontalHeader()->setFont(font);
        Curve_Grid->verticalHeader()->setFont(font);
    }
    QDialog::setVisible(visible);
}

void TModify_Strength_Curve_Form::Setup_Grid() {
    Curve_Grid->horizontalHeader()->setMinimumSectionSize(20);
    Curve_Grid->horizontalHeader()->setDefaultSectionSize(40);
    Curve_Grid->verticalHeader()->setMinimumSectionSize(20);
    Curve_Grid->verticalHeader()->setDefaultSectionSize(20);
    Curve_Grid->verticalHeader()->setMinimumWidth(40);
    Curve_Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Curve_Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Curve_Grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Curve_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click selects without editing, so the fill commands can use a cell without opening
    // its editor.
    Curve_Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    Curve_Grid->setItemDelegate(Delegate);
    Curve_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A placeholder size until Redraw fits the grid to a table. While no table is shown Inside is
    // false, so text typed here is stored nowhere.
    Curve_Grid->setColumnCount(4);
    Curve_Grid->setRowCount(4);
}

void TModify_Strength_Curve_Form::Setup_Plot() {
#if QX580_CHARTS
    // The plot under the grid, in a splitter so either can be given the room.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Curve_Splitter"));
    splitter->setChildrenCollapsible(false);
    // The splitter takes the grid's place in the layout. The index has to be read before the grid
    // moves into the splitter, as that takes it out of the layout.
    Main_Layout->insertWidget(Main_Layout->indexOf(Curve_Grid), splitter, 1);
    splitter->addWidget(Curve_Grid);
    Plot = new Curve_Plot(splitter);
    Plot->setMinimumHeight(160);
    splitter->addWidget(Plot);
    splitter->setSizes({320, 220});
#endif
    Fault_Lbl = new QLabel(Status_Bar);
    Fault_Lbl->setObjectName(QStringLiteral("Fault_Lbl"));
    Fault_Lbl->setStyleSheet(QStringLiteral("color: #c00000;"));
    Fault_Lbl->hide();
    // A permanent widget is not covered by showMessage, so the fault count stays visible beside
    // the row and column message.
    Status_Bar->addPermanentWidget(Fault_Lbl);
}

// Finds the faults again from the stored values, colours their cells and hands the same list to
// the plot. The colouring and the count in the status bar work without the chart code too.
void TModify_Strength_Curve_Form::Refresh_Plot() {
    Strength_Curve2& curve = Curve();
    const bool strength = Shown_Table == &curve.Strength_Table;
    // The order rule belongs to the strength table; the correction tables have none.
    std::vector<Table_Cell> faults = strength && Shown_Table ? Monotony_Faults(*Shown_Table) : std::vector<Table_Cell>{};
    // The previous faults are uncoloured before the list is replaced, or cells since put right
    // would stay red. An item can be missing when the grid has shrunk in between.
    for (const Table_Cell& cell : Faults)
        if (QTableWidgetItem* item = Curve_Grid->item(cell.Row, cell.Column))
            item->setBackground(QBrush());
    Faults = std::move(faults);
    static const QColor fault_fill(0xff, 0xc4, 0xc4);
    for (const Table_Cell& cell : Faults)
        if (QTableWidgetItem* item = Curve_Grid->item(cell.Row, cell.Column))
            item->setBackground(fault_fill);
    Fault_Lbl->setText(QStringLiteral("发现%1处数值不单调").arg(Faults.size()));
    Fault_Lbl->setVisible(!Faults.empty());
#if QX580_CHARTS
    const Curve_Plot::Kind kind = strength                           ? Curve_Plot::Kind::Strength
                                  : Shown_Table == &curve.Angle_Table ? Curve_Plot::Kind::Angle
                                  : Shown_Table == &curve.Side_Table  ? Curve_Plot::Kind::Side
                                                                      : Curve_Plot::Kind::Pump;
    Plot->Show_Table(Shown_Table, kind, Faults);
    // Must follow Show_Table, which clears the ring.
    Plot->Mark_Cell(Cur_Row, Cur_Cow);
#endif
}

void TModify_Strength_Curve_Form::Build_Grid_Menu() {
    // A table's rows are evenly spaced from its minimum to its maximum and its columns are the
    // depth columns, both set in 参数设置: a row or column cannot be inserted or removed here.
    for (QAction* fixed : {Insert_New_Row_Act, Remove_Row_Act, Insert_New_Cow_Act, Remove_Cow_Act})
        fixed->setVisible(false);
    Grid_Menu->addAction(Fill_Row_Act);
    Grid_Menu->addAction(Linear_Fill_Row_Act);
    Grid_Menu->addSeparator();
    Grid_Menu->addAction(Fill_Cow_Act);
    Grid_Menu->addAction(Linear_Fill_Cow_Act);
    Grid_Menu->addSeparator();
    Grid_Menu->addAction(Import_Table_Act);
    Grid_Menu->addAction(Export_Table_Act);
    connect(Curve_Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Grid_Menu->popup(Curve_Grid->viewport()->mapToGlobal(pos)); });
}

void TModify_Strength_Curve_Form::Connect_Actions() {
    using F = TModify_Strength_Curve_Form;
    connect(Create_Strength_Curve_Act, &QAction::triggered, this, &F::Create_Strength_Curve_ActExecute);
    connect(Open_Strength_Curve_Act, &QAction::triggered, this, &F::Open_Strength_Curve_ActExecute);
    connect(Save_Strength_Curve_Act, &QAction::triggered, this, &F::Save_Strength_Curve_ActExecute);
    connect(Save_As_Strength_Curve_Act, &QAction::triggered, this, &F::Save_As_Strength_Curve_ActExecute);
    connect(Config_Info_Act, &QAction::triggered, this, &F::Config_Info_ActExecute);
    connect(Fill_Row_Act, &QAction::triggered, this, &F::Fill_Row_ActExecute);
    connect(Fill_Cow_Act, &QAction::triggered, this, &F::Fill_Cow_ActExecute);
    connect(Linear_Fill_Row_Act, &QAction::triggered, this, &F::Linear_Fill_Row_ActExecute);
    connect(Linear_Fill_Cow_Act, &QAction::triggered, this, &F::Linear_Fill_Cow_ActExecute);
    connect(Import_Table_Act, &QAction::triggered, this, &F::Import_Table_ActExecute);
    connect(Export_Table_Act, &QAction::triggered, this, &F::Export_Table_ActExecute);
    // activated comes from the user's choice and not from setCurrentIndex, so code that sets the
    // index calls Curve_Selected_CbSelect itself.
    connect(Curve_Selected_Cb, &QComboBox::activated, this, &F::Curve_Selected_CbSelect);
    connect(Curve_Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { Grid_Current_Changed(row, column); });
    // Qt says nothing for a click on the cell that is already current: that click selects it too.
    connect(Curve_Grid, &QTableWidget::cellPressed, this, &F::Grid_Current_Changed);
    connect(Delegate, &Curve_Grid_Delegate::Editor_Opened, this, &F::Grid_Editor_Opened);
    // The delegate counts from 0 with the row first; the grid methods taking C and R count from 1
    // with the column first, as 0 stands for the headers.
    connect(Delegate, &Curve_Grid_Delegate::Text_Edited, this,
            [this](int row, int column, const QString& text) {
                Curve_GridSetEditText(column + 1, row + 1, text);
            });
    // The next cell's editor may be open before the old one reports its end, so the position is
    // cleared only if it is still this cell's. The stored value then replaces whatever text was
    // left, and the faults are worked out once per edit, not per keystroke.
    connect(Delegate, &Curve_Grid_Delegate::Editing_Ended, this, [this](int row, int column) {
        if (Editor_R == row + 1 && Editor_C == column + 1)
            Editor_C = Editor_R = -1;
        Show_Cell(row, column);
        Refresh_Plot();
    });
}

void TModify_Strength_Curve_Form::Enable_File_Commands() {
    Save_Strength_Curve_Act->setEnabled(true);
    Save_As_Strength_Curve_Act->setEnabled(true);
    Config_Info_Act->setEnabled(true);
}

// ---- drawing ----

bool TModify_Strength_Curve_Form::Inside(int row, int column) const {
    // The guard before cells are read or written, with zero-based indices. It also checks the
    // value count against the shape, so a table whose sizes disagree has no cell inside.
    return Shown_Table && row >= 0 && column >= 0 && row < Shown_Table->Row_Count &&
           column < Shown_Table->Column_Count &&
           Shown_Table->Values.size() ==
               std::size_t(Shown_Table->Row_Count) * std::size_t(Shown_Table->Column_Count);
}

void TModify_Strength_Curve_Form::Show_Cell(int row, int column) {
    QTableWidgetItem* item = Curve_Grid->item(row, column);
    if (!item)
        return;
    item->setText(Inside(row, column)
                      ? QString::fromStdString(Curve_Value_Text(Shown_Table->Get_Value(row, column)))
                      : QString());
}

// Fits the grid to the shown table and rewrites headers, cells, selection and plot from it. Code
// that changes the table beyond a single cell calls this afterwards.
void TModify_Strength_Curve_Form::Redraw() {
    if (!Shown_Table)
        return;
    const S_Table& table = *Shown_Table;
    // Resizing can move the current cell and emit currentCellChanged; the flag makes
    // Grid_Current_Changed ignore that, so Cur_Row and Cur_Cow survive until they are selected
    // again below.
    Redrawing = true;
    // An empty table still gets one cell, blank and not editable. Select_Grid_Cell relies on it:
    // with no rows its clamp would have an upper bound below the lower one.
    Curve_Grid->setColumnCount(std::max(table.Column_Count, 1));
    Curve_Grid->setRowCount(std::max(table.Row_Count, 1));
    QStringList labels;
    for (int c = 0; c < Curve_Grid->columnCount(); ++c)
        labels << (c < table.Column_Count ? Qt_From_Gbk(table.Get_Title(c).str()) : QString());
    Curve_Grid->setHorizontalHeaderLabels(labels);
    QStringList rows;
    for (int r = 0; r < Curve_Grid->rowCount(); ++r)
        rows << (r < table.Row_Count ? QString::fromStdString(Curve_Value_Text(Curve_Row_Value(table, r)))
                                     : QString());
    Curve_Grid->setVerticalHeaderLabels(rows);
    for (int r = 0; r < Curve_Grid->rowCount(); ++r) {
        for (int c = 0; c < Curve_Grid->columnCount(); ++c) {
            QTableWidgetItem* item = Curve_Grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                Curve_Grid->setItem(r, c, item);
            }
            // Items are reused between tables, so the flags are set afresh for every cell.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            item->setFlags(Inside(r, c) ? flags | Qt::ItemIsEditable : flags);
            Show_Cell(r, c);
        }
    }
    Redrawing = false;
    // The grid may have moved or dropped its current cell while it was resized.
    Select_Grid_Cell(Cur_Row, Cur_Cow);
    bool has_cells = table.Row_Count > 0 && table.Column_Count > 0;
    Import_Table_Act->setEnabled(has_cells);
    Export_Table_Act->setEnabled(has_cells);
    Refresh_Plot();
}

// C and R count from 1; R of 0 reads a column title, C of 0 a row label, and the corner is empty.
QString TModify_Strength_Curve_Form::Cell_Text(int C, int R) const {
    if (C <= 0 && R <= 0)
        return QString();
    if (R == 0) {
        QTableWidgetItem* header = Curve_Grid->horizontalHeaderItem(C - 1);
        return header ? header->text() : QString();
    }
    if (C == 0) {
        QTableWidgetItem* header = Curve_Grid->verticalHeaderItem(R - 1);
        return header ? header->text() : QString();
    }
    // While a cell is being edited its item still holds the older text, so the editor is asked
    // instead.
    if (Editor && Editor_C == C && Editor_R == R)
        return Editor->text();
    QTableWidgetItem* item = Curve_Grid->item(R - 1, C - 1);
    return item ? item->text() : QString();
}

// ---- table and cell selection ----

void TModify_Strength_Curve_Form::Curve_Selected_CbSelect() {
    // The table is chosen by the entry's text, not its index, so these strings must match the
    // combo box entries exactly. Any other text leaves the shown table as it was.
    const QString text = Curve_Selected_Cb->currentText();
    Strength_Curve2& curve = Curve();
    if (text == QStringLiteral("强度换算表"))
        Shown_Table = &curve.Strength_Table;
    else if (text == QStringLiteral("角度修正表"))
        Shown_Table = &curve.Angle_Table;
    else if (text == QStringLiteral("测试面修正表"))
        Shown_Table = &curve.Side_Table;
    else if (text == QStringLiteral("泵送修正表"))
        Shown_Table = &curve.Pump_Table;
    Redraw();
}

// Qt reports -1 when there is no current cell, and that must not overwrite the remembered
// position.
void TModify_Strength_Curve_Form::Grid_Current_Changed(int row, int column) {
    if (Redrawing || row < 0 || column < 0)
        return;
    Curve_GridSelectCell(column + 1, row + 1);
}

// Brings a remembered position into the present grid: row 11 in a grid of 4 rows becomes row 3.
// The signal is muted during the move because the last line records the cell in any case, even
// when it was already current.
void TModify_Strength_Curve_Form::Select_Grid_Cell(int row, int column) {
    row = std::clamp(row, 0, Curve_Grid->rowCount() - 1);
    column = std::clamp(column, 0, Curve_Grid->columnCount() - 1);
    if (Curve_Grid->currentRow() != row || Curve_Grid->currentColumn() != column) {
        Redrawing = true;
        Curve_Grid->setCurrentCell(row, column);
        Redrawing = false;
    }
    Curve_GridSelectCell(column + 1, row + 1);
}

// Stores the position from 0 for table access, while the status bar shows it from 1.
void TModify_Strength_Curve_Form::Curve_GridSelectCell(int C, int R) {
    Cur_Row = R - 1;
    Cur_Cow = C - 1;
    Status_Bar->showMessage(QStringLiteral("行:%1    列:%2").arg(R).arg(C));
#if QX580_CHARTS
    if (Plot)
        Plot->Mark_Cell(Cur_Row, Cur_Cow);
#endif
}

// ---- typing ----

void TModify_Strength_Curve_Form::Grid_Editor_Opened(int row, int column, QLineEdit* editor) {
    // From here Cell_Text and Set_Cell_Text use this editor for its cell, in place of the grid
    // item.
    Editor = editor;
    Editor_C = column + 1;
    Editor_R = row + 1;
}

void TModify_Strength_Curve_Form::Set_Cell_Text(int C, int R, const QString& text) {
    if (Editor && Editor_C == C && Editor_R == R) {
        // setText does not emit textEdited, so correcting the text does not call
        // Curve_GridSetEditText again.
        Editor->setText(text);
    } else if (QTableWidgetItem* item = Curve_Grid->item(R - 1, C - 1)) {
        item->setText(text);
    }
}

// Runs on every keystroke, so a readable number is in the table before the editor closes. An empty
// text stores nothing: clearing a cell and leaving it brings the old number back.
void TModify_Strength_Curve_Form::Curve_GridSetEditText(int C, int R, const QString& text) {
    if (text.isEmpty())
        return;
    // A trailing n means store and go on to the next cell: "12.5n" stores 12.5, leaves "12.5" in
    // the editor and moves.
    bool advance = text.endsWith('n') || text.endsWith('N');
    QString number_text = advance ? text.chopped(1) : text;
    auto number = Read_Decimal_Text(number_text.toStdString());
    if (!number) {
        // A leading minus may be typed before the digits.
        if (!text.startsWith('-'))
            Set_Cell_Text(C, R, QStringLiteral("0.0"));
        return;
    }
    double value = *number;
    // A number beyond the bound is replaced in the editor as well as in the value to be stored, so
    // the two agree.
    if (value < -double(Curve_Cell_Bound)) {
        Set_Cell_Text(C, R, QStringLiteral("-99.0"));
        value = -99.0;
    } else if (value > double(Curve_Cell_Bound)) {
        Set_Cell_Text(C, R, QStringLiteral("99.0"));
        value = 99.0;
    }
    // The grid may still show an earlier, larger table: only cells of the shown table are stored.
    if (Inside(R - 1, C - 1))
        Shown_Table->Set_Value(R - 1, C - 1, static_cast<float>(value));
    if (advance) {
        Set_Cell_Text(C, R, number_text);
        Advance(C, R);
    }
}

// Moves right, then to the start of the next row: in a grid of 4 columns, column 4 of row 2 leads
// to column 1 of row 3. The last cell of the grid leads nowhere.
void TModify_Strength_Curve_Form::Advance(int C, int R) {
    int to_c = C;
    int to_r = R;
    if (C < Curve_Grid->columnCount()) {
        to_c = C + 1;
    } else if (R < Curve_Grid->rowCount()) {
        to_c = 1;
        to_r = R + 1;
    } else {
        return;
    }
    // Moving closes the editor that is emitting right now, so the move waits for the event loop.
    QMetaObject::invokeMethod(
        this,
        [this, to_c, to_r] {
            // The move emits currentCellChanged, which updates Cur_Row and Cur_Cow. The item is
            // looked up now because the grid may have changed since the call was queued.
            Curve_Grid->setCurrentCell(to_r - 1, to_c - 1);
            if (QTableWidgetItem* item = Curve_Grid->item(to_r - 1, to_c - 1))
                if (item->flags() & Qt::ItemIsEditable)
                    Curve_Grid->editItem(item);
        },
        Qt::QueuedConnection);
}

// ---- fills ----

void TModify_Strength_Curve_Form::Fill_Row_ActExecute() {
    // The remembered cell can lie outside the table, for instance in the blank cell of an empty
    // one, and then there is no value to copy.
    if (!Inside(Cur_Row, Cur_Cow))
        return;
    float value = Shown_Table->Get_Value(Cur_Row, Cur_Cow);
    for (int c = 0; c < Shown_Table->Column_Count; ++c)
        Shown_Table->Set_Value(Cur_Row, c, value);
    Redraw();
}

void TModify_Strength_Curve_Form::Fill_Cow_ActExecute() {
    if (!Inside(Cur_Row, Cur_Cow))
        return;
    float value = Shown_Table->Get_Value(Cur_Row, Cur_Cow);
    for (int r = 0; r < Shown_Table->Row_Count; ++r)
        Shown_Table->Set_Value(r, Cur_Cow, value);
    Redraw();
}

namespace {

// Keeps a filled value between 0 and 99: 98 plus 2 gives 99, 1 minus 3 gives 0. The negated
// comparison is also true for NaN, which becomes 0.
float Linear_Value(float start, float sum) {
    float value = start + sum;
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 99.0f ? 99.0f : value;
}

} // namespace

void TModify_Strength_Curve_Form::Linear_Fill_Row_ActExecute() {
    if (!Fill_Form->Execute())
        return;
    // The form counts positions from 1. Positions 2 to 4 with start value 10 and interval 0.5 put
    // 10, 10.5 and 11 into columns 1, 2 and 3.
    int s = Fill_Form->Start_Pos - 1;
    int e = Fill_Form->End_Pos - 1;
    // Both ends are checked before anything is written, so a position past the table changes no
    // cell. A start after the end passes here, but the loop then does nothing.
    if (!Inside(Cur_Row, 0) || !Inside(Cur_Row, s) || !Inside(Cur_Row, e))
        return;
    float sum = 0.0f;
    for (int c = s; c <= e; ++c) {
        Shown_Table->Set_Value(Cur_Row, c, Linear_Value(Fill_Form->Start_Value, sum));
        sum += Fill_Form->Interval;
    }
    Redraw();
}

// Works down the current column, with the form's positions taken as rows. Positions 1 to 3 from 97
// in steps of 1.5 give 97, 98.5 and 99, the last one capped from 100.
void TModify_Strength_Curve_Form::Linear_Fill_Cow_ActExecute() {
    if (!Fill_Form->Execute())
        return;
    int s = Fill_Form->Start_Pos - 1;
    int e = Fill_Form->End_Pos - 1;
    if (!Inside(0, Cur_Cow) || !Inside(s, Cur_Cow) || !Inside(e, Cur_Cow))
        return;
    float sum = 0.0f;
    for (int r = s; r <= e; ++r) {
        Shown_Table->Set_Value(r, Cur_Cow, Linear_Value(Fill_Form->Start_Value, sum));
        sum += Fill_Form->Interval;
    }
    Redraw();
}

// ---- curve files ----

void TModify_Strength_Curve_Form::Create_Strength_Curve_ActExecute() {
    if (!Ask_Save())
        return;
    // The tables are emptied in place, so Shown_Table stays a valid pointer into the same curve
    // throughout.
    Strength_Curve2& curve = Curve();
    curve.Angle_Table.Reset();
    curve.Side_Table.Reset();
    curve.Strength_Table.Reset();
    curve.Pump_Table.Reset();
    Config_Form->Prepare_New_Curve();
    // A new curve starts clean; what its configuration then sets is an edit worth asking about.
    Mark_Clean();
    if (Config_Form->Execute()) {
        Curve_Selected_Cb->setCurrentIndex(0);
        Curve_Selected_CbSelect();
        Enable_File_Commands();
    } else {
        // The curve now holds the new, empty tables: the grid must not go on showing the old values.
        Redraw();
    }
}

void TModify_Strength_Curve_Form::Open_Strength_Curve_ActExecute() {
    if (!Ask_Save())
        return;
    QStringList names =
        Ui_Prompts::Get().Open_File_Names(QStringLiteral("打开测强曲线"), Curve_Filter, false);
    if (names.isEmpty())
        return;
    const QString path = names.first();
    std::ifstream in;
    if (!Open_Input_File(To_Path(path), in)) {
        // With the name forgotten, the next save asks for one.
        File_Name.clear();
        return;
    }
    // Read into a copy: a damaged file must not destroy the curve being edited.
    Strength_Curve2 read;
    bool ok = false;
    // An exception while reading counts as a failed read, like a false result, so both end in the
    // same message.
    try {
        ok = read.Read(in);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        File_Name.clear();
        Ui_Prompts::Get().Message(QStringLiteral("曲线读取失败！"));
        return;
    }
    // Assigning into the existing object keeps its tables at their addresses, so pointers to them
    // held by this dialog and the plot remain valid. Mark_Clean has to come after it, or the
    // opened file would count as edited.
    Curve() = read;
    Mark_Clean();
    File_Name = path;
    setWindowTitle(QStringLiteral("编辑测强曲线 - ") + QDir::toNativeSeparators(path));
    // Set before the table is chosen, because Redraw selects the remembered cell again.
    Cur_Row = 0;
    Cur_Cow = 0;
    Curve_Selected_Cb->setCurrentIndex(0);
    Curve_Selected_CbSelect();
    Enable_File_Commands();
}

// The comparison is exact, so "a.cur" is kept while "a.txt" becomes "a.txt.cur" and "a.CUR"
// becomes "a.CUR.cur".
QString TModify_Strength_Curve_Form::With_Cur_Extension(const QString& path) {
    return Extension_Of(path) == QStringLiteral(".cur") ? path : path + QStringLiteral(".cur");
}

// Turns an exception into false and shows no message; the callers report the failure in their own
// words.
bool TModify_Strength_Curve_Form::Write_Curve(const QString& path) const {
    try {
        return Write_File_Atomic(To_Path(path), [this](std::ostream& out) { return Curve().Write(out); });
    } catch (...) {
        return false;
    }
}

void TModify_Strength_Curve_Form::Save_Strength_Curve_ActExecute() {
    Save_Curve();
}

// True only when the curve has been written. Ask_Save depends on this: a cancelled name dialog
// returns false without a message, a failed write returns false after one.
bool TModify_Strength_Curve_Form::Save_Curve() {
    if (File_Name.isEmpty()) {
        QString name = Ui_Prompts::Get().Save_File_Name(QStringLiteral("保存测强曲线"), Curve_Filter);
        if (name.isEmpty())
            return false;
        File_Name = With_Cur_Extension(name);
    }
    // Every failure is reported, a file that cannot be created included; the old file survives it.
    if (!Write_Curve(File_Name)) {
        // Forgetting the name makes the next attempt ask for a place instead of failing at the
        // same one again.
        File_Name.clear();
        Ui_Prompts::Get().Message(Qt_With_Write_Reason(QStringLiteral("曲线保存失败！")));
        return false;
    }
    Mark_Clean();
    return true;
}

void TModify_Strength_Curve_Form::Save_As_Strength_Curve_ActExecute() {
    QString name = Ui_Prompts::Get().Save_File_Name(QStringLiteral("另存测强曲线"), Curve_Filter);
    if (name.isEmpty())
        return;
    QString target = With_Cur_Extension(name);
    if (Write_Curve(target)) {
        // The new name is taken over only after the write has succeeded, and later saves then go
        // to that file.
        Mark_Clean();
        File_Name = target;
    } else {
        File_Name.clear();
        Ui_Prompts::Get().Message(Qt_With_Write_Reason(QStringLiteral("曲线另存失败！")));
    }
}

void TModify_Strength_Curve_Form::Config_Info_ActExecute() {
    Config_Form->Show_Settings();
    Config_Form->Execute();
    // Execute's answer is not looked at: the settings can change the shape and titles of a table,
    // so the grid is rebuilt either way.
    Curve_Selected_CbSelect();
}

// ---- table files ----

void TModify_Strength_Curve_Form::Export_Table_ActExecute() {
    if (!Shown_Table)
        return;
    QString suggested = Curve_Selected_Cb->currentText() + QStringLiteral(".csv");
    QString name = Ui_Prompts::Get().Save_File_Name(QStringLiteral("导出表格"), Table_Filter, suggested);
    if (name.isEmpty())
        return;
    // Case does not matter here: "t.CSV" is kept, while "t.txt" becomes "t.txt.csv".
    if (Extension_Of(name).toLower() != QStringLiteral(".csv"))
        name += QStringLiteral(".csv");
    // The corner cell names what the row labels are: strengths in the pump table, rebound values
    // in the others.
    const char* corner = Shown_Table == &Curve().Pump_Table ? "强度值" : "回弹值";
    // The whole text is made before the file is opened, so the writer below has nothing to do but
    // copy bytes and return the state of the stream.
    std::string text = Export_Table_Csv(*Shown_Table, Gbk(corner));
    bool ok = false;
    try {
        ok = Write_File_Atomic(To_Path(name), [&text](std::ostream& out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            return bool(out);
        });
    } catch (...) {
        ok = false;
    }
    if (!ok)
        Ui_Prompts::Get().Message(Qt_With_Write_Reason(QStringLiteral("表格导出失败！")));
}

void TModify_Strength_Curve_Form::Import_Table_ActExecute() {
    if (!Shown_Table)
        return;
    QStringList names = Ui_Prompts::Get().Open_File_Names(QStringLiteral("导入表格"), Table_Filter, false);
    if (names.isEmpty())
        return;
    std::error_code ec;
    std::filesystem::path path = To_Path(names.first());
    // The size is checked before reading because the whole file goes into memory. A size that
    // cannot be read, as for a missing file, sets ec and ends in the same message.
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in;
    if (ec || size > Max_Table_File_Size || !Open_Input_File(path, in)) {
        Ui_Prompts::Get().Message(QStringLiteral("表格读取失败！"));
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Table_Csv_Error error = Import_Table_Csv(bytes, *Shown_Table);
    if (error.kind != Table_Csv_Error::Kind::None) {
        // The error text is GBK, so it is converted before Qt shows it.
        Ui_Prompts::Get().Message(Qt_From_Gbk(Table_Csv_Error_Text(error)));
        return;
    }
    // Rebuilds the cells and the fault marks from the imported values. There is no Mark_Clean, so
    // an import that alters the curve counts as an unsaved edit.
    Redraw();
}
