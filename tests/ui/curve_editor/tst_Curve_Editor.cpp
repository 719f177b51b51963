/*
 * Tests the curve editor window from the outside: it runs the form's commands, types and clicks in
 * its grid, and compares the curve, the cell texts, the status bar and the files written. File
 * names and answers are queued in Scripted_Prompts before a command runs, and the texts shown to
 * the user are read from it afterwards. The configuration and fill dialogs are real windows, so
 * On_Modal has to be set up before the command that opens one. Grid positions are given as column
 * and row counted from 1, with 0 for the headings, while the tables count row and column from 0.
 */
#include "Scripted_prompts.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_table_text.h"
#include "curves/Strength_curve2.h"
#include "ui/curve_editor/Modify_Strength_Curve_Form_Unit.h"
#include "ui/curve_editor/Strength_Curve_Auto_Linear_Fill_Form_Unit.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "util/Gbk_codec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sstream>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// On_Modal gives its waiters this name, and cleanup finds those that never fired by it.
const QString Modal_Waiter_Name = QStringLiteral("On_Modal waiter");

// Acts on the next modal dialog once it is the focus window, and so Qt's active window. Acting on it
// any sooner leaves its activation to arrive after it has closed: the closed dialog then stays the
// active window and the editor's shortcuts go nowhere.
void On_Modal(std::function<void(QWidget*)> act) {
    // The application owns the waiter while it waits, which lets cleanup find it among the direct
    // children of qApp.
    auto* waiter = new QObject(qApp);
    waiter->setObjectName(Modal_Waiter_Name);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, waiter, [waiter, act](QWindow* window) {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        // Focus may leave the program, giving a null window, or go to a window other than the
        // modal dialog. The waiter ignores both and goes on waiting.
        if (!window || !dialog || dialog->windowHandle() != window)
            return;
        // One waiter serves one dialog. Without the disconnect, a later focus change would run the
        // action again before the queued call has deleted the waiter.
        QObject::disconnect(qApp, nullptr, waiter, nullptr);
        // From here on the waiter no longer counts as unanswered in cleanup; the queued call below
        // has to delete it.
        waiter->setParent(nullptr);
        // Not from inside the focus change, which Qt is still reporting.
        QMetaObject::invokeMethod(
            waiter,
            [waiter, act, dialog] {
                waiter->deleteLater();
                // The dialog may be gone by the time the queued call runs; the QPointer is then
                // null and the action is left out.
                if (dialog)
                    act(dialog);
            },
            Qt::QueuedConnection);
    });
}

// Queues the answer to a configuration dialog that is yet to open. A click toggles a box, so a box
// that is already ticked is left alone; clicking it would take the tick away.
void Confirm_Config(bool all_defaults) {
    On_Modal([all_defaults](QWidget* w) {
        auto* config = qobject_cast<TStrength_Curve_Config_Form*>(w);
        QVERIFY(config);
        if (all_defaults) {
            for (QCheckBox* box : {config->Angle_Default_Chkbox, config->Side_Default_Chkbox,
                                   config->Pump_Default_Chkbox, config->Strength_Default_Chkbox})
                if (!box->isChecked())
                    box->click();
        }
        config->Ok_Button->click();
    });
}

// The texts are captured by value, because the action runs long after this function has returned.
// Start and end are positions counted from 1, as the user types them.
void Answer_Fill(QString start, QString end, QString value, QString interval) {
    On_Modal([=](QWidget* w) {
        auto* fill = qobject_cast<TStrength_Curve_Auto_Linear_Fill_Form*>(w);
        QVERIFY(fill);
        fill->Start_Pos_Edit->setText(start);
        fill->End_Pos_Edit->setText(end);
        fill->Start_Value_Edit->setText(value);
        fill->Interval_Edit->setText(interval);
        fill->Ok_Button->click();
    });
}

// A file that cannot be opened gives the same empty array as an empty file, so tests compare the
// result with bytes they expect to find.
QByteArray File_Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties an existing file first. The result is true when the file opened and
// write took as many bytes as were given.
bool Write_Bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class Curve_Editor_Test : public QObject {
    Q_OBJECT

    Scripted_Prompts* Prompts = nullptr;
    // Usually made by init and deleted by cleanup. A test that replaces it must store the new form
    // here, so that cleanup deletes the right one.
    TModify_Strength_Curve_Form* Form = nullptr;

    // Shown_Table is null until a curve has been made or opened, so this may be called only after
    // New_Curve or an open. It follows the table chosen in the box, so the same call gives another
    // table after Show_Table.
    S_Table& Shown() { return *Form->Shown_Table; }

    // A new curve, confirmed with no default box, showing the conversion table.
    void New_Curve(bool all_defaults = false) {
        // The answer must be waiting before the next line, which opens the dialog and has the
        // finished curve when it returns.
        Confirm_Config(all_defaults);
        Form->Create_Strength_Curve_ActExecute();
        QVERIFY(Form->Shown_Table == &Form->Curve().Strength_Table);
    }

    // Sets the box's text and then calls the selection handler directly, which stands in for the
    // user choosing an entry.
    void Show_Table(const QString& name) {
        Form->Curve_Selected_Cb->setCurrentText(name);
        Form->Curve_Selected_CbSelect();
    }

    // Opens the editor on the cell in grid column C and row R, both from 1, and returns it, or
    // null if none opened. Its text is selected, so the first key typed replaces the old value
    // instead of being added to it.
    QLineEdit* Edit_Cell(int C, int R) {
        Form->Curve_Grid->setCurrentCell(R - 1, C - 1);
        Form->Curve_Grid->editItem(Form->Curve_Grid->item(R - 1, C - 1));
        QLineEdit* editor = Form->Cell_Editor();
        if (editor)
            editor->selectAll();
        return editor;
    }

    // Moves the grid's current cell without a mouse click or an editor; C and R count from 1 as in
    // Edit_Cell.
    void Select_Cell(int C, int R) { Form->Curve_Grid->setCurrentCell(R - 1, C - 1); }

    // A mouse click on the cell of grid column C and row R, as the user makes it.
    void Click_Cell(int C, int R) {
        QTableWidgetItem* item = Form->Curve_Grid->item(R - 1, C - 1);
        QVERIFY(item);
        // visualItemRect gives a position within the visible viewport, so a far row must be
        // scrolled into view first. At 20 pixels a row, row 101 starts about 2000 pixels down,
        // well below a window 625 pixels high.
        Form->Curve_Grid->scrollToItem(item);
        QTest::mouseClick(Form->Curve_Grid->viewport(), Qt::LeftButton, {},
                          Form->Curve_Grid->visualItemRect(item).center());
    }

private slots:
    void init() {
        Prompts = new Scripted_Prompts;
        Form = new TModify_Strength_Curve_Form;
        Form->show();
        // The tests send keys, clicks and focus to the window, which needs it on screen.
        QVERIFY(QTest::qWaitForWindowExposed(Form));
    }
    void cleanup() {
        // A dialog the test meant to answer and never saw fails this test, not a later one it opens.
        const QList<QObject*> waiting =
            qApp->findChildren<QObject*>(Modal_Waiter_Name, Qt::FindDirectChildrenOnly);
        // Waiters and objects are deleted before the check, because a failing QVERIFY2 returns at
        // once and would leave them to the next test. Only the emptiness of the list is used
        // afterwards, not the deleted pointers.
        qDeleteAll(waiting);
        delete Form;
        delete Prompts;
        QVERIFY2(waiting.isEmpty(), "a modal dialog the test meant to answer never became active");
    }

    void starts_with_the_window_of_the_editor() {
        QCOMPARE(Form->windowTitle(), QStringLiteral("编辑测强曲线"));
        QCOMPARE(Form->size(), QSize(739, 625));
        QCOMPARE(Form->Curve_Selected_Cb->count(), 4);
        QCOMPARE(Form->Curve_Selected_Cb->currentText(), QStringLiteral("强度换算表"));
        QCOMPARE(Form->Curve_Selected_Cb->itemText(3), QStringLiteral("泵送修正表"));
        QVERIFY(Form->Create_Strength_Curve_Act->isEnabled());
        QVERIFY(Form->Open_Strength_Curve_Act->isEnabled());
        QVERIFY(!Form->Save_Strength_Curve_Act->isEnabled());
        QVERIFY(!Form->Save_As_Strength_Curve_Act->isEnabled());
        QVERIFY(!Form->Config_Info_Act->isEnabled());
        QCOMPARE(Form->Save_As_Strength_Curve_Act->toolTip(), QStringLiteral("另存测强曲线"));
        // With no curve there is no table to show, which goes with the save and configuration
        // commands being disabled above.
        QVERIFY(Form->Shown_Table == nullptr);
        QCOMPARE(Form->Curve_Grid->font().pixelSize(), 14);
        QCOMPARE(Form->Curve_Grid->horizontalHeader()->defaultSectionSize(), 40);
        QCOMPARE(Form->Curve_Grid->verticalHeader()->defaultSectionSize(), 20);

        QStringList menu;
        for (QAction* action : Form->Grid_Menu->actions())
            menu << (action->isSeparator() ? "-" : action->text());
        // The tables' shapes are set in 参数设置: no insert or remove of rows and columns is offered.
        QCOMPARE(menu, QStringList({"填充行", "线性填充行", "-", "填充列", "线性填充列", "-", "导入表格...",
                                    "导出表格..."}));
        for (QAction* action :
             {Form->Insert_New_Row_Act, Form->Remove_Row_Act, Form->Insert_New_Cow_Act, Form->Remove_Cow_Act})
            QVERIFY(!action->isEnabled() && !action->isVisible());
        // Every toolbar button is as tall as the others (the same image size).
        const int height = Form->Tool_Bar->widgetForAction(Form->Create_Strength_Curve_Act)->sizeHint().height();
        QCOMPARE(Form->Tool_Bar->widgetForAction(Form->Save_As_Strength_Curve_Act)->sizeHint().height(), height);
    }

    void new_curve_with_no_default_box_shows_zeros() {
        New_Curve();
        const Strength_Curve2& curve = Form->Curve();
        // The counts are rows times columns of the prepared ranges; 20.0 to 50.0 by 0.2, for
        // example, has 151 rows.
        QCOMPARE(curve.Strength_Table.Values.size(), std::size_t(151 * 13));
        QCOMPARE(curve.Angle_Table.Values.size(), std::size_t(31 * 9));
        QCOMPARE(curve.Side_Table.Values.size(), std::size_t(31 * 3));
        QCOMPARE(curve.Pump_Table.Values.size(), std::size_t(9 * 5));
        for (const S_Table* table :
             {&curve.Angle_Table, &curve.Side_Table, &curve.Strength_Table, &curve.Pump_Table})
            for (float v : table->Values)
                QCOMPARE(v, 0.0f);
        QCOMPARE(curve.Name.str(), Gbk("测强曲线"));
        QVERIFY(Form->Save_Strength_Curve_Act->isEnabled());
        QVERIFY(Form->Save_As_Strength_Curve_Act->isEnabled());
        QVERIFY(Form->Config_Info_Act->isEnabled());
        QCOMPARE(Form->Curve_Grid->columnCount(), 13);
        QCOMPARE(Form->Curve_Grid->rowCount(), 151);
        // Row 0 and column 0 of Cell_Text are the headings. Column 13 reads 12 * 0.5 = 6.0, and
        // row 2 reads 20.0 + 0.2 = 20.2.
        QCOMPARE(Form->Cell_Text(1, 0), QStringLiteral("0.0"));
        QCOMPARE(Form->Cell_Text(13, 0), QStringLiteral("6.0"));
        QCOMPARE(Form->Cell_Text(0, 2), QStringLiteral("20.2"));
        QCOMPARE(Form->Cell_Text(0, 151), QStringLiteral("50.0"));
        QCOMPARE(Form->Cell_Text(7, 80), QStringLiteral("0.0"));
        QVERIFY(Form->File_Name.isEmpty());
    }

    void new_curve_with_all_default_boxes_holds_the_builtin_tables() {
        New_Curve(true);
        const Strength_Curve2& curve = Form->Curve();
        QCOMPARE(curve.Strength_Table.Get_Value(50, 0), 23.3f); // rebound 30.0, depth 0.0
        QCOMPARE(curve.Strength_Table.Get_Value(0, 2), 9.9f);
        QCOMPARE(curve.Angle_Table.Get_Value(1, 5), -4.9f);
        QCOMPARE(curve.Pump_Table.Get_Value(3, 3), 1.5f);
        QCOMPARE(Form->Cell_Text(1, 51), QStringLiteral("23.3"));
        QTemporaryDir dir;
        Prompts->Save_Names.enqueue(dir.filePath("unified"));
        Form->Save_Strength_Curve_ActExecute();
        QCOMPARE(Prompts->Shown, QStringList());
        // The tables hold 1963 + 279 + 93 + 45 = 2380 values. At 4 bytes each they take 9520
        // bytes, which leaves 216 for the rest of the file.
        QCOMPARE(QFileInfo(dir.filePath("unified.cur")).size(), qint64(9736));
    }

    void cancelled_new_curve_shows_the_reset_curve() {
        New_Curve();
        // The 12.0 is a mark: if cancelling brought the old curve back, it would still be there.
        Shown().Set_Value(0, 0, 12.0f);
        Form->Redraw();
        On_Modal([](QWidget* w) { qobject_cast<TStrength_Curve_Config_Form*>(w)->Cancel_Button->click(); });
        Form->Create_Strength_Curve_ActExecute();
        QCOMPARE(Shown().Get_Value(0, 0), 0.0f);
        QCOMPARE(Form->Cell_Text(1, 1), QStringLiteral("0.0"));
    }

    void selecting_a_cell_shows_its_position() {
        New_Curve();
        Select_Cell(2, 3);
        // The stored position counts from 0 and the status bar from 1, so grid column 2 and row 3
        // are kept as column 1 and row 2 and shown as 3 and 2.
        QCOMPARE(Form->Cur_Row, 2);
        QCOMPARE(Form->Cur_Cow, 1);
        QCOMPARE(Form->Status_Bar->currentMessage(), QStringLiteral("行:3    列:2"));
    }

    void typing_stores_on_every_keystroke() {
        New_Curve();
        QLineEdit* editor = Edit_Cell(2, 3);
        QVERIFY(editor);
        const struct {
            char key;
            // The value is stored after each key, not when editing ends. A point at the end still
            // reads as a number, so "12." keeps the 12 already stored.
            float stored;
        } steps[] = {{'1', 1.0f}, {'2', 12.0f}, {'.', 12.0f}, {'5', 12.5f}};
        for (const auto& step : steps) {
            QTest::keyClick(editor, step.key);
            QCOMPARE(Shown().Get_Value(2, 1), step.stored);
        }
        QCOMPARE(Form->Cell_Text(2, 3), QStringLiteral("12.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Form->Cell_Editor());
        QCOMPARE(Form->Cell_Text(2, 3), QStringLiteral("12.5"));
    }

    void typing_on_a_selected_cell_opens_its_editor() {
        New_Curve();
        Form->Curve_Grid->setFocus();
        Select_Cell(4, 2);
        // The key goes to the grid, not to an editor. It has to open the editor and also arrive in
        // it as the first character, or the 7 would be lost.
        QTest::keyClick(Form->Curve_Grid, '7');
        QTRY_VERIFY(Form->Cell_Editor());
        QCOMPARE(Shown().Get_Value(1, 3), 7.0f);
        QTest::keyClicks(Form->Cell_Editor(), ".5n");
        QCOMPARE(Shown().Get_Value(1, 3), 7.5f);
        // The move to the next cell is waited for, as it need not be finished when the key call
        // returns. The "n" itself is not part of the number: 7.5 is what stays stored.
        QTRY_COMPARE(Form->Cur_Cow, 4);
        QTRY_VERIFY(Form->Cell_Editor());
        QTest::keyClicks(Form->Cell_Editor(), "8");
        QCOMPARE(Shown().Get_Value(1, 4), 8.0f);
    }

    // The pumped table has 5 columns and 9 rows, so the end of a row and the end of the table are
    // both quickly reached. Either case of the letter moves on.
    void typing_n_advances_along_rows() {
        New_Curve();
        Show_Table("泵送修正表");
        QLineEdit* editor = Edit_Cell(2, 1);
        QTest::keyClicks(editor, "12.5n");
        QCOMPARE(Shown().Get_Value(0, 1), 12.5f);
        QTRY_COMPARE(Form->Cur_Cow, 2);
        QCOMPARE(Form->Cell_Text(2, 1), QStringLiteral("12.5"));
        // The editor is open on the next cell, so typing goes on without a click.
        QTRY_VERIFY(Form->Cell_Editor());
        QTest::keyClicks(Form->Cell_Editor(), "3n");
        QCOMPARE(Shown().Get_Value(0, 2), 3.0f);
        QTRY_COMPARE(Form->Cur_Cow, 3);

        // From the last column to the first value column of the next row.
        QTest::keyClicks(Edit_Cell(5, 1), "7N");
        QCOMPARE(Shown().Get_Value(0, 4), 7.0f);
        QTRY_COMPARE(Form->Cur_Row, 1);
        QCOMPARE(Form->Cur_Cow, 0);

        // The last cell of the table stays where it is.
        QTest::keyClicks(Edit_Cell(5, 9), "8n");
        QCOMPARE(Shown().Get_Value(8, 4), 8.0f);
        // Staying in place cannot be waited for, so a late move gets 20 ms to show itself before
        // the position is checked.
        QTest::qWait(20);
        QCOMPARE(Form->Cur_Row, 8);
        QCOMPARE(Form->Cur_Cow, 4);
        QCOMPARE(Form->Cell_Text(5, 9), QStringLiteral("8"));
    }

    void texts_that_are_not_numbers() {
        New_Curve();
        // A text starting with "-" is left as typed, since it may become a negative number. Other
        // texts that are no number turn into "0.0" on screen while the table keeps its last good
        // value: "12a" shows "0.0" but leaves 12.0 stored.
        const struct {
            const char* typed;
            const char* shown;
            float stored; // "12a" stores 1 and 12 on its way
        } cases[] = {{"-", "-", 5.0f},
                     {"a", "0.0", 5.0f},
                     {"n", "0.0", 5.0f},
                     {"12a", "0.0", 12.0f},
                     {"-x", "-x", 5.0f}};
        for (const auto& c : cases) {
            // Each case starts from 5.0, a value none of the typed texts gives, so an unwanted
            // store is noticed.
            Shown().Set_Value(0, 0, 5.0f);
            Form->Redraw();
            QLineEdit* editor = Edit_Cell(1, 1);
            QTest::keyClicks(editor, c.typed);
            QCOMPARE(Form->Cell_Text(1, 1), QString(c.shown));
            QCOMPARE(Shown().Get_Value(0, 0), c.stored);
            QTest::keyClick(editor, Qt::Key_Escape);
            // Once editing ends the cell shows the stored value again.
            QTRY_COMPARE(Form->Cell_Text(1, 1), QString::fromStdString(Curve_Value_Text(c.stored)));
        }
    }

    void typed_values_are_bounded() {
        New_Curve();
        // Values beyond 99 in either direction are cut to the limit, and the editor's text is
        // replaced with it: "150" stores 1 and 15, then becomes 99.0. The limit has a small
        // tolerance, so 99.00005 is kept as typed while 99.0001 is cut.
        const struct {
            const char* typed;
            float stored;
            const char* shown;
        } cases[] = {{"150", 99.0f, "99.0"},
                     {"-150", -99.0f, "-99.0"},
                     {"99.00005", 99.00005f, "99.00005"},
                     {"99.0001", 99.0f, "99.0"},
                     {"-99.0001", -99.0f, "-99.0"}};
        for (const auto& c : cases) {
            QLineEdit* editor = Edit_Cell(3, 4);
            QTest::keyClicks(editor, c.typed);
            QCOMPARE(Shown().Get_Value(3, 2), c.stored);
            QCOMPARE(Form->Cell_Text(3, 4), QString(c.shown));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!Form->Cell_Editor());
        }
    }

    void values_are_shown_with_the_display_offset() {
        New_Curve();
        Shown().Set_Value(0, 0, -4.95f);
        Shown().Set_Value(0, 1, 2.45f);
        Form->Redraw();
        // Both halves go upwards: -4.95 is shown as -4.9, not -5.0, and 2.45 as 2.5.
        QCOMPARE(Form->Cell_Text(1, 1), QStringLiteral("-4.9"));
        QCOMPARE(Form->Cell_Text(2, 1), QStringLiteral("2.5"));
    }

    void fill_row_and_column() {
        New_Curve();
        // The current cell is the source of a fill: its value is copied over its whole row, or
        // over its whole column.
        Shown().Set_Value(4, 6, 31.5f);
        Select_Cell(7, 5);
        Form->Fill_Row_ActExecute();
        for (int c = 0; c < 13; ++c)
            QCOMPARE(Shown().Get_Value(4, c), 31.5f);
        QCOMPARE(Form->Cell_Text(13, 5), QStringLiteral("31.5"));
        Shown().Set_Value(0, 2, 7.0f);
        Select_Cell(3, 1);
        Form->Fill_Cow_ActExecute();
        for (int r = 0; r < 151; ++r)
            QCOMPARE(Shown().Get_Value(r, 2), 7.0f);
        // The column fill replaced column 2 of this row with 7.0, and the neighbouring column 3
        // must still hold the row fill's 31.5.
        QCOMPARE(Shown().Get_Value(4, 3), 31.5f);
    }

    // The stored current cell, the grid's highlight and the status bar name one cell after every
    // step, and a fill writes into that cell's row.
    void stored_cell_highlight_and_status_agree() {
        QTemporaryDir dir;
        New_Curve();
        // The curve is saved first so that open_again has a file to read in the middle of the
        // steps.
        Prompts->Save_Names.enqueue(dir.filePath("c"));
        Form->Save_As_Strength_Curve_ActExecute();
        auto open_again = [&] {
            Prompts->Open_Names.enqueue({dir.filePath("c.cur")});
            Form->Open_Strength_Curve_ActExecute();
        };
        // The steps build on each other, so their order matters. Opening a file puts the position
        // back on the first cell. Switching from row 100 to the pumped table, which has 9 rows,
        // moves it to row 8, and switching back keeps row 8 rather than returning to 100.
        const struct {
            const char* name;
            std::function<void()> step;
            int row, column; // table row and column
        } steps[] = {
            {"click", [&] { Click_Cell(4, 6); }, 5, 3},
            {"click the current cell", [&] { Click_Cell(4, 6); }, 5, 3},
            {"open again", open_again, 0, 0},
            {"click the cell selected before the open", [&] { Click_Cell(4, 6); }, 5, 3},
            {"a far row of the conversion table", [&] { Click_Cell(2, 101); }, 100, 1},
            {"switch to the pumped table", [&] { Show_Table("泵送修正表"); }, 8, 1},
            {"click the highlighted cell", [&] { Click_Cell(2, 9); }, 8, 1},
            {"back to the conversion table", [&] { Show_Table("强度换算表"); }, 8, 1},
        };
        // Each step fills with its own value, from 10.5 in the first to 14.0 in the eighth, so a
        // row filled by an earlier step cannot pass for the present one. Steps of 0.5 are exact in
        // a float, which allows comparison without a tolerance.
        float value = 10.0f;
        for (const auto& s : steps) {
            s.step();
            QVERIFY2(Form->Cur_Row == s.row && Form->Cur_Cow == s.column, s.name);
            QVERIFY2(Form->Curve_Grid->currentRow() == s.row && Form->Curve_Grid->currentColumn() == s.column,
                     s.name);
            QCOMPARE(Form->Status_Bar->currentMessage(),
                     QStringLiteral("行:%1    列:%2").arg(s.row + 1).arg(s.column + 1));
            value += 0.5f;
            Shown().Set_Value(s.row, s.column, value);
            // The copy becomes the expected result: the row of the step is overwritten in it by
            // hand, and the whole table must then match. A fill that touched another row as well
            // would be noticed.
            auto before = Shown().Values;
            Form->Fill_Row_ActExecute();
            for (int c = 0; c < Shown().Column_Count; ++c)
                before[std::size_t(s.row) * Shown().Column_Count + c] = value;
            QVERIFY2(Shown().Values == before, s.name);
        }
    }

    void fill_row_outside_the_shown_table_changes_nothing() {
        New_Curve();
        Show_Table("泵送修正表");
        // Set directly, because the grid of 9 rows has no such row to select. The fills must check
        // the position against the table shown before they read or write.
        Form->Cur_Row = 100; // a row of another, larger table
        const auto before = Form->Curve().Pump_Table.Values;
        Form->Fill_Row_ActExecute();
        Form->Fill_Cow_ActExecute();
        // The linear fill still opens its dialog in this state; if it did not, the unused waiter
        // would make cleanup fail.
        Answer_Fill("1", "2", "1.0", "1.0");
        Form->Linear_Fill_Row_ActExecute();
        QCOMPARE(Form->Curve().Pump_Table.Values, before);
    }

    // Positions count from 1 and both ends are filled, so 2 to 4 from 1.0 by 0.5 writes 1.0, 1.5
    // and 2.0 at indices 1 to 3. Results are held between 0 and 99: 5.0 by -2.0 gives 5, 3, 1 and
    // then 0 instead of -1, and 98.0 by 1.0 stops at 99. A start of 0 counts as 1.
    void linear_fills() {
        const struct {
            const char* name;
            bool row;
            int C, R; // the selected cell
            const char *start, *end, *value, *interval;
            std::vector<std::pair<int, float>> expected; // position along the fill, value
        } cases[] = {
            {"row 3 from 1.0 by 0.5",
             true,
             1,
             3,
             "2",
             "4",
             "1.0",
             "0.5",
             {{0, 0.0f}, {1, 1.0f}, {2, 1.5f}, {3, 2.0f}, {4, 0.0f}}},
            {"down from 5.0 by -2.0",
             false,
             2,
             1,
             "1",
             "4",
             "5.0",
             "-2.0",
             {{0, 5.0f}, {1, 3.0f}, {2, 1.0f}, {3, 0.0f}}},
            {"from 98.0 by 1.0", true, 1, 1, "1", "3", "98.0", "1.0", {{0, 98.0f}, {1, 99.0f}, {2, 99.0f}}},
            {"position 0 is 1", true, 1, 2, "0", "2", "4.0", "1.0", {{0, 4.0f}, {1, 5.0f}, {2, 0.0f}}},
        };
        for (const auto& c : cases) {
            // A new curve for each case brings the zeros back, which the expected lists need at
            // the positions beside the fill.
            New_Curve();
            Select_Cell(c.C, c.R);
            Answer_Fill(c.start, c.end, c.value, c.interval);
            if (c.row)
                Form->Linear_Fill_Row_ActExecute();
            else
                Form->Linear_Fill_Cow_ActExecute();
            for (auto [pos, value] : c.expected) {
                float got = c.row ? Shown().Get_Value(c.R - 1, pos) : Shown().Get_Value(pos, c.C - 1);
                QVERIFY2(got == value, c.name);
            }
        }
    }

    void linear_fills_that_change_nothing() {
        const struct {
            const char *start, *end;
        } cases[] = {{"4", "2"}, {"12", "14"}, {"-1", "3"}, {"1", "-2"}};
        // The cases are a start behind the end, an end beyond the 13 columns, a negative start and
        // a negative end. None is cut to fit: 12 to 14 leaves columns 12 and 13 at zero as well.
        for (const auto& c : cases) {
            New_Curve();
            Select_Cell(1, 1);
            Answer_Fill(c.start, c.end, "5.0", "1.0");
            Form->Linear_Fill_Row_ActExecute();
            for (float v : Shown().Values)
                QCOMPARE(v, 0.0f);
        }
    }

    void fill_dialog_refuses_garbage_and_keeps_its_values() {
        New_Curve();
        Select_Cell(1, 1);
        On_Modal([this](QWidget* w) {
            auto* fill = qobject_cast<TStrength_Curve_Auto_Linear_Fill_Form*>(w);
            QCOMPARE(fill->windowTitle(), QStringLiteral("测强曲线自动线性填充"));
            QCOMPARE(fill->Start_Value_Edit->text(), QStringLiteral("0.0"));
            fill->End_Pos_Edit->setText("3");
            fill->Interval_Edit->setText("x");
            fill->Ok_Button->click();
            // A refusal gives one message and leaves the dialog open with its texts, so the
            // interval can be put right and confirmed in the same dialog.
            QCOMPARE(Prompts->Shown, QStringList{"输入有误"});
            QVERIFY(fill->isVisible());
            fill->Interval_Edit->setText("0.25");
            fill->Start_Value_Edit->setText("2");
            fill->Ok_Button->click();
        });
        Form->Linear_Fill_Row_ActExecute();
        // The third position holds 2 + 2 * 0.25 = 2.5, so the fill works with the exact interval
        // typed.
        QCOMPARE(Shown().Get_Value(0, 2), 2.5f);
        QCOMPARE(Form->Fill_Form->End_Pos, 3);
        // The close box is not a confirmation; the kept values come back, shown with one decimal.
        On_Modal([](QWidget* w) {
            auto* fill = qobject_cast<TStrength_Curve_Auto_Linear_Fill_Form*>(w);
            QCOMPARE(fill->End_Pos_Edit->text(), QStringLiteral("3"));
            // The kept interval is 0.25; the text is rounded to one decimal.
            QCOMPARE(fill->Interval_Edit->text(), QStringLiteral("0.3"));
            fill->close();
        });
        // Confirming the kept values would put 2.0 into this cell, so the 9.0 shows that closing
        // the dialog filled nothing.
        Shown().Set_Value(0, 0, 9.0f);
        Form->Linear_Fill_Row_ActExecute();
        QCOMPARE(Shown().Get_Value(0, 0), 9.0f);
    }

    void save_names_get_the_cur_extension() {
        QTemporaryDir dir;
        const struct {
            const char* chosen;
            const char* written;
            bool save_as;
        } cases[] = {{"abc", "abc.cur", false},
                     {"abc.cur", "abc.cur", false},
                     {"abc.CUR", "abc.CUR.cur", false},
                     {"def.cur", "def.cur", true},
                     {"def", "def.cur", true}};
        New_Curve();
        for (const auto& c : cases) {
            // Two cases write abc.cur and two write def.cur. Without the removal, a file left by
            // the case before would satisfy the check that this one was written.
            QFile::remove(dir.filePath(c.written));
            // With a name already set, the save command would write there without asking, and the
            // queued name would stay unused.
            Form->File_Name.clear();
            Prompts->Save_Names.enqueue(dir.filePath(c.chosen));
            if (c.save_as)
                Form->Save_As_Strength_Curve_ActExecute();
            else
                Form->Save_Strength_Curve_ActExecute();
            QVERIFY2(QFileInfo::exists(dir.filePath(c.written)), c.written);
            QCOMPARE(Form->File_Name, dir.filePath(c.written));
        }
        QCOMPARE(Prompts->Shown, QStringList());
        QCOMPARE(Prompts->Filters.first(), QStringLiteral("测强曲线(*.cur)|*.cur"));
        // A second save writes to the same file without asking.
        Form->Save_Strength_Curve_ActExecute();
        // The five cases above asked for a name once each. The count is still five after a sixth
        // save, so that one did not ask.
        QCOMPARE(Prompts->Filters.size(), 5);
    }

    void failed_saves_are_reported_and_keep_the_old_file() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder.cur");
        const QByteArray old_bytes("the curve saved before");
        QVERIFY(Write_Bytes(dir.filePath("old.cur"), old_bytes));
        // Each failure gives its reason after the message.
        const std::pair<QString, QString> cases[] = {{dir.filePath("missing/abc.cur"), "文件夹不存在"},
                                                     {dir.filePath("folder.cur"), "目标是文件夹"}};
        New_Curve();
        for (const auto& [target, reason] : cases) {
            for (bool save_as : {false, true}) {
                Prompts->Shown.clear();
                Form->File_Name.clear();
                Prompts->Save_Names.enqueue(target);
                if (save_as)
                    Form->Save_As_Strength_Curve_ActExecute();
                else
                    Form->Save_Strength_Curve_ActExecute();
                QCOMPARE(Prompts->Shown,
                         QStringList{(save_as ? "曲线另存失败！" : "曲线保存失败！") + reason});
                // A failed save must not leave its target as the current file name, or the next
                // save would go there without asking.
                QVERIFY(Form->File_Name.isEmpty());
            }
        }
        QVERIFY(QFileInfo(dir.filePath("folder.cur")).isDir());
        // An existing file whose replacement cannot be written in full stays as it was.
        Prompts->Shown.clear();
        Form->File_Name = dir.filePath("old.cur");
#ifdef Q_OS_LINUX
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        // The curve file takes 9736 bytes, so a limit of 1000 lets the write begin but not finish.
        small.rlim_cur = 1000;
        // By default this signal ends the process when a file passes the limit. Ignoring it makes
        // the write fail with an error instead, which the editor can then report.
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        Form->Save_Strength_Curve_ActExecute();
        // The limit holds for the whole process, so it is lifted before the checks; a failing
        // check returns at once and would leave it in force for later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, old_handler);
#else
        QSKIP("cutting a write short needs a file size limit");
#endif
        QCOMPARE(Prompts->Shown, QStringList{"曲线保存失败！文件超过系统允许的大小"});
        QCOMPARE(File_Bytes(dir.filePath("old.cur")), old_bytes);
        // The old file is also the one file left in the folder, so nothing of the unfinished write
        // stays behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.cur"});
    }

    void save_onto_a_read_only_folder() {
#ifdef Q_OS_LINUX
        // Folder permissions do not hold root back, so the save would succeed and the message
        // expected below would not come.
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder; the other failed saves cover this");
#endif
        QTemporaryDir dir;
        const QByteArray old_bytes("old curve");
        QVERIFY(Write_Bytes(dir.filePath("abc.cur"), old_bytes));
#ifdef Q_OS_WIN
        // A Windows folder's read-only mark does not stop new files; a read-only file is kept.
        QFile::setPermissions(dir.filePath("abc.cur"), QFileDevice::ReadOwner);
#else
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#endif
        New_Curve();
        Form->File_Name = dir.filePath("abc.cur");
        Form->Save_Strength_Curve_ActExecute();
        // Write permission comes back before the checks, as a failing one returns early and the
        // temporary folder could then not be emptied.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#ifdef Q_OS_WIN
        QCOMPARE(Prompts->Shown, QStringList{"曲线保存失败！文件只读"});
#else
        QCOMPARE(Prompts->Shown, QStringList{"曲线保存失败！没有写入权限"});
#endif
        QCOMPARE(File_Bytes(dir.filePath("abc.cur")), old_bytes);
#ifdef Q_OS_WIN
        QFile::setPermissions(dir.filePath("abc.cur"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    }

    void open_reports_a_damaged_file_and_keeps_the_curve() {
        QTemporaryDir dir;
        New_Curve();
        Shown().Set_Value(0, 0, 12.0f);
        // A whole file of this curve has 9736 bytes, so 100 bytes end long before the tables do.
        QVERIFY(Write_Bytes(dir.filePath("short.cur"), QByteArray(100, '\1')));
        // Any name that is not empty will do; it makes visible that a refused file also clears the
        // name, while the curve itself stays.
        Form->File_Name = "before";
        Prompts->Open_Names.enqueue({dir.filePath("short.cur")});
        Form->Open_Strength_Curve_ActExecute();
        // The edited curve is asked about first (answered 否), then the damaged file is refused.
        QCOMPARE(Prompts->Shown, (QStringList{"曲线已修改，是否保存？", "曲线读取失败！"}));
        QVERIFY(Form->File_Name.isEmpty());
        QCOMPARE(Shown().Get_Value(0, 0), 12.0f);
        // A whole file with one value that is not a number is refused the same way.
        Prompts->Save_Names.enqueue(dir.filePath("nan"));
        Form->Save_As_Strength_Curve_ActExecute();
        QByteArray bytes = File_Bytes(dir.filePath("nan.cur"));
        QCOMPARE(bytes.size(), 9736);
        // Behind the 216 bytes that are not table values, this skips seven floats and overwrites
        // the eighth with the four bytes of a float NaN, lowest byte first. The length stays the
        // same, so the size alone cannot give the file away.
        bytes.replace(216 + 4 * 7, 4, QByteArray("\x00\x00\xc0\x7f", 4));
        QVERIFY(Write_Bytes(dir.filePath("nan.cur"), bytes));
        Prompts->Open_Names.enqueue({dir.filePath("nan.cur")});
        Form->Open_Strength_Curve_ActExecute();
        // Saved just before, so the curve is not asked about this time.
        QCOMPARE(Prompts->Shown, (QStringList{"曲线已修改，是否保存？", "曲线读取失败！", "曲线读取失败！"}));
        QVERIFY(Form->File_Name.isEmpty());
        QCOMPARE(Shown().Get_Value(0, 0), 12.0f);
        // A file that cannot be opened says nothing and forgets the file name.
        Form->File_Name = "before";
        Prompts->Open_Names.enqueue({dir.filePath("none.cur")});
        Form->Open_Strength_Curve_ActExecute();
        // Still the three texts from before: the missing file added none.
        QCOMPARE(Prompts->Shown.size(), 3);
        QVERIFY(Form->File_Name.isEmpty());
    }

    void open_shows_the_curve_read() {
        QTemporaryDir dir;
        New_Curve();
        Show_Table("角度修正表");
        Shown().Set_Value(1, 5, -4.9f);
        Prompts->Save_Names.enqueue(dir.filePath("mine"));
        Form->Save_As_Strength_Curve_ActExecute();
        // A form that has never held the curve shows that the -4.9 comes from the file. It also
        // starts on the conversion table, although the curve was saved with the angle table
        // showing.
        delete Form;
        Form = new TModify_Strength_Curve_Form;
        Prompts->Open_Names.enqueue({dir.filePath("mine.cur")});
        Form->Open_Strength_Curve_ActExecute();
        QCOMPARE(Prompts->Shown, QStringList());
        QCOMPARE(Form->File_Name, dir.filePath("mine.cur"));
        QVERIFY(Form->windowTitle().contains("mine.cur"));
        QVERIFY(Form->Save_Strength_Curve_Act->isEnabled());
        QCOMPARE(Form->Curve_Selected_Cb->currentText(), QStringLiteral("强度换算表"));
        QCOMPARE(Form->Curve().Angle_Table.Get_Value(1, 5), -4.9f);
    }

    void configuration_redraws_the_table() {
        New_Curve();
        On_Modal([](QWidget* w) {
            auto* config = qobject_cast<TStrength_Curve_Config_Form*>(w);
            QCOMPARE(config->Strength_Cow_Edit->text(), QStringLiteral("13"));
            config->Strength_Cow_Edit->setText("12");
            // Rows from 20.0 to 30.0 by 0.2 make 51, which the grid must show together with the 12
            // columns.
            config->Strength_Max_Edit->setText("30.0");
            config->Ok_Button->click();
        });
        Form->Config_Info_ActExecute();
        QCOMPARE(Form->Curve_Grid->columnCount(), 12);
        QCOMPARE(Form->Curve_Grid->rowCount(), 51);
    }

    void table_export_and_import() {
        QTemporaryDir dir;
        New_Curve();
        Show_Table("测试面修正表");
        Shown().Set_Value(2, 1, 2.3f);
        Prompts->Save_Names.enqueue(dir.filePath("side"));
        Form->Export_Table_Act->trigger();
        QByteArray csv = File_Bytes(dir.filePath("side.csv"));
        // The exported text starts with the UTF-8 byte order mark and ends its lines with CR LF.
        // The heading line comes first, then one line for each row, starting with the row's
        // rebound value. The name "side" has been given the extension ".csv".
        QVERIFY(csv.startsWith("\xEF\xBB\xBF回弹值,侧面,表面,底面\r\n20.0,0,0,0\r\n"));

        // A value of 120 is refused with its line and nothing changes; the good file is taken.
        QByteArray bad = csv;
        bad.replace("22.0,0,2.3,0", "22.0,0,120,0");
        QVERIFY(Write_Bytes(dir.filePath("bad.csv"), bad));
        // Back to zero, so that the refused file is seen to write nothing and the good file is
        // seen to bring 2.3 back.
        Shown().Set_Value(2, 1, 0.0f);
        Prompts->Open_Names.enqueue({dir.filePath("bad.csv")});
        Form->Import_Table_Act->trigger();
        QCOMPARE(Prompts->Shown, QStringList{"第4行有误：第3列超出-99.0至99.0。"});
        QCOMPARE(Shown().Get_Value(2, 1), 0.0f);
        Prompts->Open_Names.enqueue({dir.filePath("side.csv")});
        Form->Import_Table_Act->trigger();
        QCOMPARE(Prompts->Shown.size(), 1);
        QCOMPARE(Shown().Get_Value(2, 1), 2.3f);
        QCOMPARE(Form->Cell_Text(2, 3), QStringLiteral("2.3"));
        // A file that is not there.
        Prompts->Open_Names.enqueue({dir.filePath("none.csv")});
        Form->Import_Table_Act->trigger();
        QCOMPARE(Prompts->Shown.last(), QStringLiteral("表格读取失败！"));
    }

    void shortcuts_trigger_the_file_commands_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("new") << "Ctrl+N";
        QTest::newRow("open") << "Ctrl+O";
        QTest::newRow("save") << "Ctrl+S";
    }

    void shortcuts_trigger_the_file_commands() {
        QFETCH(QString, keys);
        New_Curve();
        QAction* action = keys == QLatin1String("Ctrl+N")   ? Form->Create_Strength_Curve_Act
                          : keys == QLatin1String("Ctrl+O") ? Form->Open_Strength_Curve_Act
                                                            : Form->Save_Strength_Curve_Act;
        // Checked on its own first, so a changed key is told apart from a shortcut that does not
        // reach its command.
        QCOMPARE(action->shortcut(), QKeySequence(keys));
        QSignalSpy triggered(action, &QAction::triggered);
        // Shortcuts go to QApplication's active window. qWaitForWindowActive(Form) is no wait for it:
        // the window system's focus on one of the editor's own dialogs satisfies it too.
        Form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form));
        Form->Curve_Grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form->Curve_Grid));
        // The new-curve command opens the configuration dialog while the key is being delivered,
        // so its answer must already be waiting. For the other two keys a waiter would go unused
        // and make cleanup fail.
        if (action == Form->Create_Strength_Curve_Act)
            Confirm_Config(false);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
        // The shortcut acts while its key is delivered: there is nothing to wait for.
        QCOMPARE(triggered.count(), 1);
    }

    void asks_before_losing_edits_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        // Three ways of leaving the curve, each with the three answers, make nine rows.
        for (const char* way : {"close", "new", "open"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 是").arg(way))) << way << int(Ui_Prompts::Answer::Yes);
            QTest::newRow(qPrintable(QStringLiteral("%1 否").arg(way))) << way << int(Ui_Prompts::Answer::No);
            QTest::newRow(qPrintable(QStringLiteral("%1 取消").arg(way))) << way << int(Ui_Prompts::Answer::Cancel);
        }
    }

    void asks_before_losing_edits() {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString other = dir.filePath("other.cur");
        New_Curve();
        // Two files are written from the same unedited curve: other.cur for the open command to
        // read, and first.cur, whose bytes show later whether the edited curve was saved.
        Prompts->Save_Names.enqueue(other);
        Form->Save_As_Strength_Curve_ActExecute();
        // Cleared so that the plain save asks for a name; otherwise it would write to other.cur
        // again.
        Form->File_Name.clear();
        Prompts->Save_Names.enqueue(dir.filePath("first"));
        Form->Save_Strength_Curve_ActExecute();
        const QByteArray saved_bytes = File_Bytes(dir.filePath("first.cur"));
        auto leave = [&] {
            if (way == QLatin1String("close"))
                Form->close();
            else if (way == QLatin1String("new"))
                Form->Create_Strength_Curve_ActExecute();
            else
                Form->Open_Strength_Curve_ActExecute();
        };
        // Unchanged since the save: no question.
        if (way == QLatin1String("open"))
            Prompts->Open_Names.enqueue({other});
        if (way == QLatin1String("new"))
            Confirm_Config(false);
        leave();
        QCOMPARE(Prompts->Shown, QStringList());
        if (way == QLatin1String("close")) {
            QVERIFY(!Form->isVisible());
            Form->show();
        }
        // Whichever way was taken, the second half starts from a new curve, and first.cur is set
        // as its file so that 是 can save without asking for a name.
        New_Curve();
        Form->File_Name = dir.filePath("first.cur");
        Shown().Set_Value(0, 0, 12.0f);
        QVERIFY(Form->Is_Changed());

        Prompts->Answers.enqueue(Ui_Prompts::Answer(answer));
        // After 取消 no configuration dialog opens, so a waiter set up for it would never fire and
        // cleanup would fail.
        const bool goes_on = answer != int(Ui_Prompts::Answer::Cancel);
        if (way == QLatin1String("open"))
            Prompts->Open_Names.enqueue({other});
        if (way == QLatin1String("new") && goes_on)
            Confirm_Config(false);
        leave();
        // One caption in the whole test means that neither the first leave nor the New_Curve after
        // it asked anything; a curve just made does not count as edited.
        QCOMPARE(Prompts->Captions, QStringList{QStringLiteral("提示")});
        QCOMPARE(Prompts->Shown.value(0), QStringLiteral("曲线已修改，是否保存？"));
        // 是 writes the edited curve first; 否 and 取消 leave the file as it was saved.
        QCOMPARE(File_Bytes(dir.filePath("first.cur")) != saved_bytes, answer == int(Ui_Prompts::Answer::Yes));
        if (!goes_on) {
            QVERIFY(Form->isVisible());
            QCOMPARE(Form->Curve().Strength_Table.Get_Value(0, 0), 12.0f);
            // The queued name is still there after 取消, so the open command stopped before asking
            // for a file.
            QCOMPARE(Prompts->Open_Names.size(), way == QLatin1String("open") ? 1 : 0);
            return;
        }
        if (way == QLatin1String("close"))
            QVERIFY(!Form->isVisible());
        if (way == QLatin1String("new"))
            QCOMPARE(Form->Curve().Strength_Table.Get_Value(0, 0), 0.0f);
        if (way == QLatin1String("open")) {
            QCOMPARE(Form->File_Name, other);
            // The zero comes from other.cur. With the answer 是 the edit went into first.cur, and
            // it must not show up in the curve opened here.
            QCOMPARE(Form->Curve().Strength_Table.Get_Value(0, 0), 0.0f);
        }
    }
};

QTEST_MAIN(Curve_Editor_Test)
#include "tst_Curve_Editor.moc"
