#include "Window_fixture.h"

#include "reports/Report_Setting_Form_Unit.h"
#include "ui/app/Guarded_application.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "util/Gbk_codec.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QToolBar>

#include <stdexcept>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace {

// The delegate's own description of a cell, to find its check box as it is drawn.
struct Open_Delegate : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

QPoint Check_Box_Centre(QTreeView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(index);
    Open_Delegate().initStyleOption(&option, index);
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

} // namespace

class Test_Main_Form : public QObject {
    Q_OBJECT
private slots:
    void window_layout_and_actions();
    void menu_entries_have_keys_of_their_own();
    void curve_list_without_folder();
    void curve_selector_matches_exactly();
    void reading_entry_data();
    void reading_entry();
    void forced_entry_keeps_low_eight_bits();
    void sixteenth_reading_moves_to_next_row_or_stays();
    void editor_on_the_next_cell_starts_afresh();
    void letter_restores_the_stored_reading();
    void computed_columns_take_no_typing();
    void selectors_store_their_index();
    void list_check_box_and_label();
    void renaming_updates_the_list_row();
    void core_factor_field();
    void text_fields_refuse_what_gbk_cannot_hold();
    void panel_nudges_and_grid_does_not();
    void grid_rows_for_area_counts();
    void bad_date_is_reported_and_left_blank();
    void empty_project_blanks_the_views();
    void grid_cells_show_their_whole_text();
    void headers_keep_the_standard_height();
    void program_survives_a_file_size_limit();
    void uncaught_error_is_shown_and_window_stays();
    void report_settings_settle_at_first_showing_without_their_dialog();
};

// Alt, a menu's key, then an entry's key runs that entry only when no two entries share it.
void Test_Main_Form::menu_entries_have_keys_of_their_own() {
    Window_Fixture f;
    QMap<QString, QString> bar_keys;
    for (QAction* a : f.Form->menuBar()->actions()) {
        if (!a->isVisible())
            continue;
        const QString key = QKeySequence::mnemonic(a->text()).toString();
        QVERIFY2(!key.isEmpty() && !bar_keys.contains(key), qPrintable(a->text()));
        bar_keys.insert(key, a->text());
    }
    for (QMenu* menu : f.Form->findChildren<QMenu*>()) {
        if (!menu->menuAction()->isVisible())
            continue;
        QMap<QString, QString> keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            QVERIFY2(!key.isEmpty(), qPrintable(menu->title() + " " + a->text()));
            QVERIFY2(!keys.contains(key),
                     qPrintable(menu->title() + ": " + keys.value(key) + ", " + a->text()));
            keys.insert(key, a->text());
        }
    }
}

void Test_Main_Form::window_layout_and_actions() {
    Window_Fixture f;
    TMain_Form* w = f.Form;
    QCOMPARE(w->windowTitle(), QStringLiteral("未命名工程 — QX580 数显回弹仪分析程序"));
    QCOMPARE(w->ui->Component_List->width() > 0, true);
    QCOMPARE(w->ui->sStatusBar1->height(), 57);
    QCOMPARE(w->ui->Bat_Hint_Lbl->text(), QStringLiteral("0/0"));
    QCOMPARE(w->ui->Areas_Grid->columnCount(), 29);
    QCOMPARE(w->ui->Areas_Grid->horizontalHeaderItem(25)->text(), QStringLiteral("修正后\n强度"));
    // The standard width, or wider where the grid's font needs it (fonts differ between machines).
    QVERIFY(w->ui->Areas_Grid->columnWidth(15) >= 33);
    QCOMPARE(w->ui->Caculate_Act->text(), QStringLiteral("计算构件(&U)"));
    QCOMPARE(w->ui->Import_Data_From_Dev_Act->toolTip(), QStringLiteral("导入数据"));
    QVERIFY(w->ui->Saveas_Act->isEnabled());
    QVERIFY(!w->ui->Permission_Act->isVisible() && !w->ui->Permission_Act->isEnabled());
    QVERIFY(!w->ui->Load_Curve_Act->isVisible());
    QVERIFY(!w->ui->Export_Menu->menuAction()->isVisible());
    // Hints are tool tips only: a status message would cover the batch controls.
    QVERIFY(w->ui->Save_Act->statusTip().isEmpty());
    QCOMPARE(w->ui->sToolBar1->iconSize(), QSize(24, 24));
    // The toolbar groups: a gap between each.
    QStringList toolbar;
    for (QAction* a : w->ui->sToolBar1->actions())
        toolbar << (a->isSeparator() ? "|" : a->objectName());
    QCOMPARE(toolbar.join(' '),
             QStringLiteral(
                 "New_Project_Act Open_Act Save_Act | Print_Act Print_Preview_Act Export_Xlsx_Act | Create_Component_Act "
                 "Remove_Component_Act Create_Area_Act Remove_Area_Act | Import_Data_From_Dev_Act | "
                 "Caculate_Act Caculate_All_Act Load_Curve_Act Modify_Strength_Curve_Act | Exit_Act"));
    QCOMPARE(w->ui->Caculate_All_Act->text(), QStringLiteral("计算全部构件(&L)"));
    QCOMPARE(w->ui->Caculate_All_Act->shortcut(), QKeySequence(QStringLiteral("Shift+F9")));
    QCOMPARE(w->ui->Caculate_Menu->actions(), (QList<QAction*>{w->ui->Caculate_Act, w->ui->Caculate_All_Act}));
    QStringList menus;
    for (QAction* m : w->ui->Main_Menu->actions())
        menus << m->text();
    QCOMPARE(menus.join(' '), QStringLiteral("文件(&F) 编辑(&E) 操作(&O) 计算(&C) 帮助(&H)"));
    QStringList list_popup;
    for (QAction* a : w->ui->Component_List->actions())
        list_popup << (a->isSeparator() ? "-" : a->objectName());
    QCOMPARE(list_popup.join(' '),
             QStringLiteral("Import_Data_From_Dev_Act - Create_Component_Act Remove_Component_Act"));
    QCOMPARE(w->ui->Strength_Curve_Cb->currentText(), QStringLiteral("统一2011"));
    QVERIFY(f.Prompts.Shown.isEmpty());
}

void Test_Main_Form::curve_list_without_folder() {
    Window_Fixture f(QStringList{});
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("没有发现曲线文件")});
    QCOMPARE(f.Form->ui->Strength_Curve_Cb->count(), 0);
}

void Test_Main_Form::curve_selector_matches_exactly() {
    Window_Fixture f({QStringLiteral("统一2011.CUR"), QStringLiteral("local.cur"), QStringLiteral("abc")});
    QComboBox* cb = f.Form->ui->Strength_Curve_Cb;
    QStringList items;
    for (int i = 0; i < cb->count(); ++i)
        items << cb->itemText(i);
    QVERIFY(items.contains(QStringLiteral("local")));
    QVERIFY(items.contains(QString()));
    R_Component& c = f.Add_Component(1);
    c.Curve_File = "local.cur";
    f.Form->Show_Project();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("曲线[local.cur]不存在")});
    // Choosing an item stores its name with ".CUR"; results stay.
    c.Strength_E = 33.0f;
    const int local = cb->findText(QStringLiteral("local"));
    cb->setCurrentIndex(local);
    f.Form->Strength_Curve_CbSelect(local);
    QCOMPARE(c.Curve_File.str(), std::string("local.CUR"));
    QCOMPARE(c.Strength_E, 33.0f);
    // The curve editor saves a curve that sorts first: the list read again still shows the
    // component's own curve, which the next change of the selector would otherwise replace.
    f.Prompts.Shown.clear();
    f.Form->Modify_Strength_Curve_Hook = [&f] { std::ofstream(f.Home / "curve" / "0mine.CUR") << "x"; };
    f.Form->Modify_Strength_Curve_ActExecute();
    QCOMPARE(cb->itemText(0), QStringLiteral("0mine"));
    QCOMPARE(cb->currentText(), QStringLiteral("local"));
    QVERIFY(f.Prompts.Shown.isEmpty());
}

void Test_Main_Form::reading_entry_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("stored"); // readings 3.. after typing, from the reading typed into
    QTest::addColumn<int>("cursor_column");
    QTest::newRow("4 then 7") << "47" << QList<int>{47, 0} << 4;
    QTest::newRow("4 alone") << "4" << QList<int>{0} << 3;
    QTest::newRow("5n forced") << "5n" << QList<int>{5, 0} << 4;
    QTest::newRow("99 refused") << "99" << QList<int>{0} << 3;
    QTest::newRow("99n forced") << "99n" << QList<int>{99, 0} << 4;
    QTest::newRow("-1n low bits") << "-1n" << QList<int>{255, 0} << 4;
    QTest::newRow("10 and 98") << "1098" << QList<int>{10, 98, 0} << 5;
    QTest::newRow("stream of four") << "35363738" << QList<int>{35, 36, 37, 38, 0} << 7;
}

void Test_Main_Form::reading_entry() {
    QFETCH(QString, keys);
    QFETCH(QList<int>, stored);
    QFETCH(int, cursor_column);
    Window_Fixture f;
    R_Component& c = f.Add_Component(2);
    f.Form->Show_Project();
    QVERIFY(f.Edit_Cell(0, 3));
    f.Type(keys);
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(int(c.Area(0).Rebounds[2 + i]), stored[i]);
    QCOMPARE(f.Grid()->currentColumn(), cursor_column);
    QCOMPARE(f.Grid()->currentRow(), 0);
    // The editor is open on the new cell, so typing goes on without a click.
    QCOMPARE(f.Form->Grid_Delegate->Editor_Index().column(), cursor_column);
    if (cursor_column > 3)
        QCOMPARE(f.Cell(0, 3), QString::number(stored[0]));
    // Entering readings leaves the results as they were.
    QCOMPARE(c.Strength_E, 0.0f);
}

void Test_Main_Form::forced_entry_keeps_low_eight_bits() {
    // Typed straight on, "30" is taken at its second digit, so "300n" arrives as one pasted change.
    Window_Fixture f;
    R_Component& c = f.Add_Component(1);
    f.Form->Show_Project();
    QLineEdit* editor = f.Edit_Cell(0, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("300n"));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(int(c.Area(0).Rebounds[2]), 44);
    QCOMPARE(f.Cell(0, 3), QStringLiteral("44"));
    QCOMPARE(f.Grid()->currentColumn(), 4);
    // Without "n" the low eight bits decide too: 300 is 44, inside 10 to 98, so it is taken.
    f.Type("00");
    QTest::keyClick(f.Form->Grid_Delegate->Editor(), Qt::Key_Home);
    f.Type("3");
    QCOMPARE(int(c.Area(0).Rebounds[3]), 44);
}

void Test_Main_Form::sixteenth_reading_moves_to_next_row_or_stays() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(2);
    f.Form->Show_Project();
    f.Edit_Cell(0, 16);
    f.Type("41");
    QCOMPARE(int(c.Area(0).Rebounds[15]), 41);
    QCOMPARE(f.Grid()->currentRow(), 1);
    QCOMPARE(f.Grid()->currentColumn(), 1);
    f.Type("42");
    QCOMPARE(int(c.Area(1).Rebounds[0]), 42);
    f.Edit_Cell(1, 16);
    f.Type("43");
    QCOMPARE(int(c.Area(1).Rebounds[15]), 43);
    QCOMPARE(f.Grid()->currentRow(), 1);
    QCOMPARE(f.Grid()->currentColumn(), 16);
    // Typing goes on where nothing follows ("4344", a lone digit): once the editor closes, each
    // cell shows what the component holds.
    f.Type("44");
    QCOMPARE(f.Form->Grid_Delegate->Editor()->text(), QStringLiteral("4344"));
    f.Grid()->setCurrentCell(0, 1);
    QTRY_COMPARE(f.Cell(1, 16), QStringLiteral("43"));
    QCOMPARE(int(c.Area(1).Rebounds[15]), 43);
    f.Edit_Cell(0, 3);
    f.Type("7");
    f.Grid()->setCurrentCell(0, 1);
    QTRY_COMPARE(f.Cell(0, 3), QStringLiteral("0"));
}

void Test_Main_Form::editor_on_the_next_cell_starts_afresh() {
    // The editor that moves on shows the new cell's text, all selected, and keeps nothing of the
    // cell before: undo there brings back no earlier typing.
    Window_Fixture f;
    R_Component& c = f.Add_Component(1, 33);
    f.Form->Show_Project();
    f.Edit_Cell(0, 3);
    f.Type("45");
    QCOMPARE(f.Grid()->currentColumn(), 4);
    QLineEdit* editor = f.Form->Grid_Delegate->Editor();
    QVERIFY(editor && editor->isVisible());
    // It covers the cell, as Qt's own placing of a table's editor does.
    QCOMPARE(editor->geometry(), f.Grid()->visualRect(f.Grid()->model()->index(0, 4)));
    QCOMPARE(editor->text(), QStringLiteral("33"));
    QCOMPARE(editor->selectedText(), QStringLiteral("33"));
    QVERIFY(!editor->isUndoAvailable());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("33"));
    QCOMPARE(int(c.Area(0).Rebounds[2]), 45);
    QCOMPARE(int(c.Area(0).Rebounds[3]), 33);
    // Leaving the grid's editing closes it: no editor is reported open.
    f.Grid()->setCurrentCell(0, 20);
    QTRY_COMPARE(f.Form->Grid_Delegate->Editor(), nullptr);
    QCOMPARE(f.Cell(0, 4), QStringLiteral("33"));
}

void Test_Main_Form::letter_restores_the_stored_reading() {
    Window_Fixture f;
    QStringList trace;
    auto old_sink = TMain_Form::Trace_Sink;
    TMain_Form::Trace_Sink = [&trace](const char* line) { trace << line; };
    R_Component& c = f.Add_Component(1, 33);
    f.Form->Show_Project();
    QLineEdit* editor = f.Edit_Cell(0, 5);
    f.Type("4x");
    TMain_Form::Trace_Sink = old_sink;
    QCOMPARE(trace, QStringList{"Areas grid data 2 int convert error."});
    QCOMPARE(int(c.Area(0).Rebounds[4]), 33);
    QCOMPARE(f.Cell(0, 5), QStringLiteral("33"));
    QCOMPARE(editor->text(), QStringLiteral("33"));
    // Closing the editor leaves the stored value in the cell.
    f.Grid()->setCurrentCell(0, 1);
    QCoreApplication::processEvents();
    QCOMPARE(f.Cell(0, 5), QStringLiteral("33"));
}

void Test_Main_Form::computed_columns_take_no_typing() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(1);
    c.Area(0).Rebound_Avg = 36.25f;
    f.Form->Show_Project();
    for (int column : {20, 21, 22, 23, 24, 25, 26, 28}) {
        const QString before = f.Cell(0, column);
        QLineEdit* editor = f.Edit_Cell(0, column);
        QTest::keyClicks(editor, "77");
        QCOMPARE(editor->text(), before);
        f.Grid()->setCurrentCell(0, 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.Cell(0, column), before);
    }
    QCOMPARE(c.Area(0).Rebound_Avg, 36.25f);
}

void Test_Main_Form::selectors_store_their_index() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(3);
    f.Form->Show_Project();
    struct Case {
        int column;
        QComboBox* selector;
        int index;
        QString text;
    } cases[] = {{17, f.Form->Deep_Selector, 13, QStringLiteral(">6.0")},
                 {18, f.Form->Angle_Selector, 4, QStringLiteral("-45")},
                 {19, f.Form->Side_Selector, 2, QStringLiteral("底面")}};
    for (const Case& k : cases) {
        f.Grid()->setCurrentCell(1, k.column);
        QVERIFY(k.selector->isVisible());
        QCOMPARE(f.Form->Cur_Area_Index, 1);
        QCOMPARE(k.selector->currentIndex(), 0);
        k.selector->setCurrentIndex(k.index);
        emit k.selector->activated(k.index);
        QCOMPARE(f.Cell(1, k.column), k.text);
    }
    QCOMPARE(int(c.Area(1).Depth_Index), 13);
    QCOMPARE(int(c.Area(1).Angle_Index), 4);
    QCOMPARE(int(c.Area(1).Side_Index), 2);
    // The selector stays open until another cell is selected; then Cur_Area_Index is -1 again.
    QVERIFY(f.Form->Side_Selector->isVisible());
    f.Grid()->setCurrentCell(1, 3);
    QVERIFY(!f.Form->Side_Selector->isVisible());
    QCOMPARE(f.Form->Cur_Area_Index, -1);
    // Another component shown closes an open selector.
    f.Grid()->setCurrentCell(0, 17);
    f.Form->Show_Project();
    QVERIFY(!f.Form->Deep_Selector->isVisible());
}

void Test_Main_Form::list_check_box_and_label() {
    Window_Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Add_Component(1);
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    QCOMPARE(list->Row_Count(), 5);
    QCOMPARE(list->Text(4, 0), QStringLiteral("5"));
    list->Set_Check_State(1, Qt::Checked);
    list->Set_Check_State(3, Qt::Checked);
    QVERIFY(f.Form->Project().Get_Component(3)->Get_Checked());
    QCOMPARE(f.Form->ui->Bat_Hint_Lbl->text(), QStringLiteral("2/5"));
    list->Set_Check_State(1, Qt::Unchecked);
    QVERIFY(!f.Form->Project().Get_Component(1)->Get_Checked());
    QCOMPARE(f.Form->ui->Bat_Hint_Lbl->text(), QStringLiteral("1/5"));
    // A click on a check box ticks that row and leaves the selection where it was; a click beside
    // it selects the row.
    list->Select_Row(0);
    f.Prompts.Shown.clear();
    for (Qt::CheckState expected : {Qt::Checked, Qt::Unchecked}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Check_Box_Centre(list, 2));
        QCOMPARE(list->Check_State(2), expected);
        QCOMPARE(f.Form->Project().Get_Component(2)->Get_Checked(), expected == Qt::Checked);
        QCOMPARE(list->Current_Row(), 0);
        QCOMPARE(f.Form->Cur_Component_Position(), 0);
    }
    QVERIFY(f.Prompts.Shown.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(4, 1)).center());
    QCOMPARE(f.Form->Cur_Component_Position(), 4);
    // Once closing, tick changes reach no component.
    f.Form->Closing = true;
    list->Set_Check_State(0, Qt::Checked);
    QVERIFY(!f.Form->Project().Get_Component(0)->Get_Checked());
}

void Test_Main_Form::renaming_updates_the_list_row() {
    Window_Fixture f;
    f.Add_Component(1);
    R_Component& second = f.Add_Component(1);
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(1);
    QLineEdit* name = f.Form->ui->Component_Name;
    name->selectAll();
    QTest::keyClicks(name, "B1");
    QCOMPARE(list->Text(1, 1), QStringLiteral("B1"));
    QCOMPARE(second.Name.str(), std::string("B1"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(list->Text(1, 1), QStringLiteral("B"));
    // The test date goes to the record and the list's date column.
    f.Form->ui->Component_Date->setDate(QDate(2023, 7, 8));
    QCOMPARE(second.Test_Date.str(), std::string("2023-07-08"));
    QCOMPARE(list->Text(1, 2), QStringLiteral("2023-07-08"));
    f.Form->ui->Tester->setText(QStringLiteral("ignored")); // not a user edit: nothing stored
    QVERIFY(second.Tester.empty());
}

void Test_Main_Form::core_factor_field() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(1);
    c.Core_Strength_Corr = 0.95f;
    f.Form->Show_Project();
    QLineEdit* core = f.Form->ui->Core_Strength_Corr;
    QCOMPARE(core->text(), QStringLiteral("0.95")); // shown with the decimals it has
    auto enter = [&](const QString& text) {
        core->selectAll();
        QTest::keyClick(core, Qt::Key_Delete);
        QTest::keyClicks(core, text);
        QTest::keyClick(core, Qt::Key_Return);
    };
    // Nothing is taken while typing: clearing to retype does not snap back.
    core->selectAll();
    QTest::keyClick(core, Qt::Key_Delete);
    QCOMPARE(core->text(), QString());
    QCOMPARE(c.Core_Strength_Corr, 0.95f);
    QTest::keyClicks(core, "1.05");
    QCOMPARE(c.Core_Strength_Corr, 0.95f);
    QTest::keyClick(core, Qt::Key_Return);
    QCOMPARE(c.Core_Strength_Corr, 1.05f);
    QCOMPARE(core->text(), QStringLiteral("1.05"));
    QVERIFY(f.Prompts.Shown.isEmpty());
    enter(QStringLiteral("1.005"));
    QCOMPARE(c.Core_Strength_Corr, 1.005f);
    QCOMPARE(core->text(), QStringLiteral("1.005"));
    // Refused, with the field restored and a note: never a silent 1.0.
    for (const char* typed : {"abc", "0", "-1.2", "", "inf", "nan", "1e39", "0.0001"}) {
        f.Prompts.Shown.clear();
        enter(QString::fromLatin1(typed));
        QCOMPARE(c.Core_Strength_Corr, 1.005f);
        QCOMPARE(core->text(), QStringLiteral("1.005"));
        QCOMPARE(f.Prompts.Shown, QStringList{TMain_Form::Factor_Invalid_Message});
    }
    // A pasted text is taken the same way, when the editing finishes.
    core->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1.2"));
    core->paste();
    QCOMPARE(c.Core_Strength_Corr, 1.005f);
    QTest::keyClick(core, Qt::Key_Return);
    QCOMPARE(c.Core_Strength_Corr, 1.2f);
}

namespace {

// Key presses carrying any characters (QTest's key clicks take ASCII only); a surrogate pair
// goes as one press, as a keyboard or an input method sends it.
void Type_Text(QWidget* field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QCoreApplication::sendEvent(field, &press);
        i += n - 1;
    }
}

} // namespace

void Test_Main_Form::text_fields_refuse_what_gbk_cannot_hold() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(1);
    f.Form->Show_Project();
    auto* note = f.Form->findChild<QLabel*>(QStringLiteral("Gbk_Note_Lbl"));
    QVERIFY(note && !note->isVisibleTo(f.Form));
    // Typed: "ğ" and "😀" are refused as they come, "€" is GBK's 0x80.
    Type_Text(f.Form->ui->Bak_Info, QStringLiteral("复测ğ€😀"));
    QCOMPARE(f.Form->ui->Bak_Info->text(), QStringLiteral("复测€"));
    QCOMPARE(c.Bak_Info.str(), Gbk("复测€"));
    QVERIFY(note->isVisibleTo(f.Form));
    QCOMPARE(note->text(), QStringLiteral("含有不能保存的字符"));
    QTest::keyClicks(f.Form->ui->Bak_Info, QStringLiteral("1"));
    QVERIFY(!note->isVisibleTo(f.Form));
    // Pasted: the whole paste is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("王ğ"));
    f.Form->ui->Tester->setFocus();
    QTest::keySequence(f.Form->ui->Tester, QKeySequence::Paste);
    QCOMPARE(f.Form->ui->Tester->text(), QString::fromStdString(Gbk_To_Utf8(c.Tester.str())));
    QVERIFY(note->isVisibleTo(f.Form));
    // The project dialog's fields too, with the note on the window's strip beneath it.
    QTest::keyClicks(f.Form->ui->Bak_Info, QStringLiteral("2"));
    auto* name = f.Windows->Project_Info_Form()->findChild<QLineEdit*>(QStringLiteral("Project_Name"));
    QVERIFY(name);
    name->clear();
    Type_Text(name, QStringLiteral("桥ğ"));
    QCOMPARE(name->text(), QStringLiteral("桥"));
    QVERIFY(note->isVisibleTo(f.Form));
    // And a curve's name, kept as GBK in its file.
    auto* curve_name =
        f.Windows->Strength_Curve_Config_Form()->findChild<QLineEdit*>(QStringLiteral("Curve_Name"));
    QVERIFY(curve_name);
    curve_name->clear();
    Type_Text(curve_name, QStringLiteral("曲😀"));
    QCOMPARE(curve_name->text(), QStringLiteral("曲"));
    // A message naming a file shows the name as the system spells it.
    f.Prompts.Shown.clear();
    const QString missing = QString::fromStdU16String((f.Home / "缺ğ.cmp").u16string());
    f.Prompts.Open_Names << QStringList{missing};
    f.Form->ui->Import_Data_From_Dev_Act->trigger();
    QCOMPARE(f.Prompts.Shown,
             QStringList{QStringLiteral("构件文件[%1]打开失败！").arg(QDir::toNativeSeparators(missing))});
}

void Test_Main_Form::panel_nudges_and_grid_does_not() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(3);
    c.Strength_Avg = 35.05f; // held as 35.049999
    c.Strength_Sd = 3.0276504f;
    c.Strength_Min = 9.9f;
    c.Strength_E = 29.519516f;
    c.Depth_Avg_Index = 5;
    c.Area(0).Strength_Corrected = 35.0f;
    c.Area(0).Pump_Corr = 2.5f;
    c.Area(1).Strength_Corrected = 35.05f;
    c.Area(1).Rebound_Avg = 36.05f;
    c.Area(2).Strength_Corrected = 50.0f;
    c.Core_Strength_Corr = 1.3f;
    f.Form->Show_Project();
    auto* ui = f.Form->ui.get();
    QCOMPARE(ui->Strength_Avg->text(), QStringLiteral("35.1"));
    QCOMPARE(ui->Strength_Sd->text(), QStringLiteral("3.03"));
    QCOMPARE(ui->Strength_Min->text(), QStringLiteral("<10.0"));
    QCOMPARE(ui->Strength_E->text(), QStringLiteral("29.5"));
    QCOMPARE(ui->Depth_Avg->text(), QStringLiteral("2.0"));
    QCOMPARE(ui->Areas_Number->text(), QStringLiteral("3"));
    QCOMPARE(f.Cell(0, 24), QStringLiteral("32.5"));
    QCOMPARE(c.Area(0).Strength_Converted, 32.5f);
    QCOMPARE(f.Cell(1, 25), QStringLiteral("35.0"));
    QCOMPARE(f.Cell(1, 20), QStringLiteral("36.0"));
    QCOMPARE(f.Cell(2, 26), QStringLiteral(">60.0"));
    QCOMPARE(f.Cell(2, 17), QStringLiteral("-.-"));
    QCOMPARE(f.Cell(2, 19), QStringLiteral("侧面"));
    c.Strength_Avg = 0.0f;
    c.Strength_Sd = 0.0f;
    f.Form->Show_Project();
    QCOMPARE(ui->Strength_Avg->text(), QStringLiteral("-.-"));
    QCOMPARE(ui->Strength_Sd->text(), QStringLiteral("-.-"));
    // Never evaluated (every result and area value 0.0): nothing was computed, nothing "<10.0".
    R_Component& fresh = f.Add_Component(2, 35);
    f.Form->Show_Project();
    f.Form->ui->Component_List->Select_Row(1);
    QCOMPARE(f.Form->Cur_Component(), &fresh);
    QCOMPARE(ui->Strength_Min->text(), QStringLiteral("-.-"));
    QCOMPARE(ui->Strength_E->text(), QStringLiteral("-.-"));
    for (int column : {24, 25, 26})
        QCOMPARE(f.Cell(1, column), QStringLiteral("-.-"));
}

void Test_Main_Form::grid_rows_for_area_counts() {
    Window_Fixture f;
    R_Component& five = f.Add_Component(5, 40);
    R_Component& none = f.Add_Component(0);
    f.Add_Component(1, 20);
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    QCOMPARE(f.Grid()->rowCount(), 5);
    QCOMPARE(f.Cell(4, 0), QStringLiteral("5"));
    QCOMPARE(f.Cell(4, 16), QStringLiteral("40"));
    list->Select_Row(2);
    QCOMPARE(f.Grid()->rowCount(), 1);
    QCOMPARE(f.Cell(0, 1), QStringLiteral("20"));
    // A component without areas shows no row, so there is nothing to type into; 新增测区 adds one.
    list->Select_Row(1);
    QCOMPARE(f.Grid()->rowCount(), 0);
    QCOMPARE(none.Get_Areas_Number(), 0u);
    f.Form->ui->Create_Area_Act->trigger();
    QCOMPARE(f.Grid()->rowCount(), 1);
    QCOMPARE(none.Get_Areas_Number(), 1u);
    QCOMPARE(five.Get_Areas_Number(), 5u);
}

void Test_Main_Form::bad_date_is_reported_and_left_blank() {
    Window_Fixture f;
    R_Component& good = f.Add_Component(1);
    R_Component& bad = f.Add_Component(1);
    good.Produced_Date = "2021-03-04";
    bad.Produced_Date = "2021-13-45";
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(1);
    QCOMPARE(f.Prompts.Errors.size(), 1);
    QVERIFY(f.Prompts.Errors[0].contains("2021-13-45"));
    QDateEdit* produced = f.Form->ui->Produced_Date;
    QCOMPARE(produced->text().trimmed(), QString());
    // The rest of the component is shown completely.
    QCOMPARE(f.Form->ui->Component_Date->date(), QDate(2024, 5, 6));
    QCOMPARE(bad.Produced_Date.str(), std::string("2021-13-45"));
    f.Form->ui->Produced_Date->setDate(QDate(2022, 1, 2));
    QCOMPARE(bad.Produced_Date.str(), std::string("2022-01-02"));
    QCOMPARE(good.Produced_Date.str(), std::string("2021-03-04"));
}

void Test_Main_Form::empty_project_blanks_the_views() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(2, 30);
    c.Name = "A";
    f.Form->Show_Project();
    QCOMPARE(f.Form->ui->Component_Name->text(), QStringLiteral("A"));
    f.Form->Project().Clear_Components();
    f.Form->Show_Project();
    QCOMPARE(f.Form->Cur_Component_Position(), -1);
    QCOMPARE(f.Form->ui->Component_Name->text(), QString());
    QCOMPARE(f.Grid()->rowCount(), 1);
    QCOMPARE(f.Cell(0, 1), QString());
    // With nothing selected, panel edits and selector choices reach nothing.
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    f.Grid()->setCurrentCell(0, 18);
    emit f.Form->Angle_Selector->activated(1);
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("未选择构件")});
    // Nor does the grid take typing, in a reading column or any other.
    for (int column : {1, 16, 20, 26}) {
        f.Grid()->setCurrentCell(0, column);
        f.Grid()->setFocus();
        QTest::keyClicks(f.Grid(), "4545");
        QTest::keyClick(f.Grid(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f.Cell(0, column), QString());
        QCOMPARE(f.Form->Grid_Delegate->Editor(), nullptr);
    }
    // A component shown again takes typing again.
    f.Add_Component(1);
    f.Form->Show_Project();
    QVERIFY(f.Edit_Cell(0, 1));
}

void Test_Main_Form::grid_cells_show_their_whole_text() {
    Window_Fixture f;
    // Every kind of text a cell can hold at its widest: readings of three digits, the longest labels,
    // one-decimal values with a sign, and the strength texts with their marks.
    R_Component& c = f.Add_Component(3, 255);
    c.Core_Strength_Corr = 1.3f;
    const struct {
        uint8_t depth, angle, side;
        float avg, corr, strength;
    } areas[] = {
        {13, 8, 0, 255.0f, -99.0f, 5.0f}, {0, 3, 1, 188.8f, -8.8f, 55.8f}, {12, 1, 2, 48.8f, 8.8f, 70.0f}};
    for (unsigned a = 0; a < 3; ++a) {
        R_Area& area = c.Area(a);
        area.Depth_Index = areas[a].depth;
        area.Angle_Index = areas[a].angle;
        area.Side_Index = areas[a].side;
        area.Rebound_Avg = areas[a].avg;
        area.Angle_Corr = area.Side_Corr = area.Pump_Corr = areas[a].corr;
        area.Strength_Corrected = areas[a].strength;
    }
    f.Form->Show_Project();
    QTableWidget* grid = f.Grid();
    const QFontMetrics cell(grid->font());
    const QFontMetrics head(grid->horizontalHeader()->font());
    const int head_margin =
        2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    QStringList seen;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const int width = grid->columnWidth(column);
        for (const QString& line : grid->horizontalHeaderItem(column)->text().split('\n'))
            QVERIFY2(head.horizontalAdvance(line) + head_margin <= width, qPrintable(line));
        for (int row = 0; row < 3; ++row) {
            const QString text = f.Cell(row, column);
            seen << text;
            // One pixel each side for the grid line and the focus frame.
            QVERIFY2(cell.horizontalAdvance(text) + 4 <= width,
                     qPrintable(QString("column %1: '%2' needs %3 of %4")
                                    .arg(column)
                                    .arg(text)
                                    .arg(cell.horizontalAdvance(text))
                                    .arg(width)));
        }
    }
    for (const char* text : {"255", ">6.0", "-.-", "-90", "+45", "侧面", "255.0", "-99.0", "<10.0", ">60.0"})
        QVERIFY2(seen.contains(QString::fromUtf8(text)), text);
}

// The grid's and the list's headers measure their texts in the font they draw with, not in bold
// as Qt's own header does: the header must stand as high as Qt's would.
void Test_Main_Form::headers_keep_the_standard_height() {
    Window_Fixture f;
    for (QHeaderView* header : {f.Grid()->horizontalHeader(), f.Form->ui->Component_List->header()}) {
        QHeaderView standard(Qt::Horizontal);
        standard.setModel(header->model());
        standard.setFont(header->font());
        standard.setDefaultAlignment(header->defaultAlignment());
        QVERIFY(standard.sizeHint().height() > 0);
        QCOMPARE(header->sizeHint().height(), standard.sizeHint().height());
        QCOMPARE(header->height(), std::max(header->minimumHeight(), standard.sizeHint().height()));
    }
}

void Test_Main_Form::program_survives_a_file_size_limit() {
#if defined(Q_OS_LINUX) && defined(QX580_PROGRAM_PATH)
    // The program writes its settings file at its first start; under a tiny file-size limit that
    // write must fail like any other, not kill the program, and leave no temporary file.
    QTemporaryDir home;
    QProcess program;
    program.setWorkingDirectory(home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(QX580_PROGRAM_PATH), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        QDir(home.filePath("Setting")).exists() || program.state() == QProcess::NotRunning, 20000);
    const bool ended = program.waitForFinished(1500);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(!ended, qPrintable(QString("the program ended (status %1, %2)")
                                    .arg(program.exitCode())
                                    .arg(program.exitStatus() == QProcess::CrashExit ? "killed" : "exited")));
    QCOMPARE(QDir(home.filePath("Setting")).entryList(QDir::Files | QDir::Hidden), QStringList());
#else
    QSKIP("needs the program and a file-size limit");
#endif
}

void Test_Main_Form::uncaught_error_is_shown_and_window_stays() {
    Window_Fixture f;
    f.Form->Report_Setting_Hook = [] { throw std::runtime_error("report settings broke"); };
    QMetaObject::invokeMethod(f.Form, "Report_Setting_ActExecute", Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCOMPARE(f.Prompts.Errors, QStringList{QStringLiteral("report settings broke")});
    f.Add_Component(1);
    f.Form->Show_Project();
    QCOMPARE(f.Form->ui->Component_List->Row_Count(), 1);
}

void Test_Main_Form::report_settings_settle_at_first_showing_without_their_dialog() {
    namespace fs = std::filesystem;
    Window_Fixture f;
    QVERIFY(f.Form->findChildren<TReport_Setting_Form*>().isEmpty());
    QCOMPARE(Config().Area_Template, Gbk("默认模版"));
    // The dialog, made on first use, shows the lists the first showing settled.
    std::ofstream(f.Home / "Report" / fs::path(u8"测区") / fs::path(u8"乙模版")) << "<p>b</p>";
    TReport_Setting_Form* dialog = f.Windows->Report_Setting_Form();
    QCOMPARE(dialog->Area_Template_Cb->count(), 1);
    QCOMPARE(dialog->Area_Template_Cb->currentText(), QStringLiteral("默认模版"));
    QCOMPARE(dialog->Component_Template_Cb->currentText(), QStringLiteral("默认模版"));
    QCOMPARE(f.Windows->Report_Setting_Form(), dialog);
    QVERIFY(f.Prompts.Shown.isEmpty());

    // A dialog asked for before the first showing is filled at that showing.
    Application_Windows early;
    early.Main_Form->Closing = true;
    TReport_Setting_Form* made_early = early.Report_Setting_Form();
    QCOMPARE(made_early->Area_Template_Cb->count(), 0);
    early.Main_Form->show();
    QCoreApplication::processEvents();
    QCOMPARE(made_early->Area_Template_Cb->count(), 2);
    QCOMPARE(made_early->Area_Template_Cb->currentText(), QStringLiteral("默认模版"));
}

int main(int argc, char** argv) {
    Guarded_Application app(argc, argv);
    Test_Main_Form test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Main_Form.moc"
