// The curve editor's plot and order check: lines per column, the selected cell, the faults marked
// in the plot, coloured in the grid and counted in the status bar.
#include "Scripted_prompts.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_table_text.h"
#include "curves/Strength_curve2.h"
#include "ui/curve_editor/Curve_plot.h"
#include "ui/curve_editor/Modify_Strength_Curve_Form_Unit.h"

#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtTest>

// Each test drives a real form and compares plot, grid and label with points computed from the
// form's own table, so few curve values are written out here.
class Test_Curve_Plot : public QObject {
    Q_OBJECT

    Scripted_Prompts* Prompts = nullptr;
    TModify_Strength_Curve_Form* Form = nullptr;

    // Calls the select handler directly after setting the text, so the switch does not depend on
    // which combo box signal the form listens to.
    void Show_Table(const QString& name) {
        Form->Curve_Selected_Cb->setCurrentText(name);
        Form->Curve_Selected_CbSelect();
    }
    // Reads Shown_Table at call time, so the expected point belongs to whichever table was shown
    // last. Row and column count from zero.
    QPointF Cell_Point(int row, int column) const {
        const S_Table& t = *Form->Shown_Table;
        return QPointF(Curve_Row_Value(t, row), t.Get_Value(row, column));
    }

private slots:
    // Qt Test runs this before every test function, so a table altered by one test never reaches
    // the next.
    void init() {
        Prompts = new Scripted_Prompts;
        Form = new TModify_Strength_Curve_Form;
        QVERIFY(Make_Builtin_Curve(Form->Curve()));
        Form->show();
        Show_Table(QStringLiteral("强度换算表"));
    }
    // Runs after a failed check too. The form goes first, the reverse of the order in init.
    void cleanup() {
        delete Form;
        delete Prompts;
    }
    void lines_follow_the_table_and_the_selection();
    void a_mistyped_value_is_marked_until_put_right();
    void filling_a_column_with_zero_marks_it_whole();
};

void Test_Curve_Plot::lines_follow_the_table_and_the_selection() {
    Curve_Plot* plot = Form->Plot;
    const S_Table& table = Form->Curve().Strength_Table;
    QCOMPARE(int(plot->Lines.size()), table.Column_Count);
    // Samples the first, a middle and a later column, which needs at least 13 columns and 76 rows.
    for (int c : {0, 6, 12}) {
        QCOMPARE(plot->Lines[std::size_t(c)]->count(), table.Row_Count);
        for (int r : {0, 75, table.Row_Count - 1})
            QCOMPARE(plot->Lines[std::size_t(c)]->at(r), Cell_Point(r, c));
    }
    QCOMPARE(plot->Value_Axis->titleText(), QStringLiteral("强度（MPa）"));
    QCOMPARE(plot->Row_Axis->titleText(), QStringLiteral("回弹值"));
    QVERIFY(plot->Faults->points().isEmpty());
    QVERIFY(Form->Fault_Lbl->isHidden());

    Form->Curve_Grid->setCurrentCell(40, 3);
    // Comparing the whole list shows that a new selection replaces the old marker instead of
    // adding to it.
    QCOMPARE(plot->Selected->points(), QList<QPointF>{Cell_Point(40, 3)});
    Form->Curve_Grid->setCurrentCell(100, 9);
    QCOMPARE(plot->Selected->points(), QList<QPointF>{Cell_Point(100, 9)});

    // The correction tables have their own axes and no order rule.
    Show_Table(QStringLiteral("角度修正表"));
    QCOMPARE(int(plot->Lines.size()), Form->Curve().Angle_Table.Column_Count);
    QCOMPARE(plot->Value_Axis->titleText(), QStringLiteral("角度修正值"));
    Show_Table(QStringLiteral("泵送修正表"));
    QCOMPARE(plot->Row_Axis->titleText(), QStringLiteral("强度（MPa）"));
    QVERIFY(Form->Fault_Lbl->isHidden());
}

void Test_Curve_Plot::a_mistyped_value_is_marked_until_put_right() {
    const int row = 70, column = 4;
    // Cell_Text takes the column first, and both arguments are one above the grid's indexes: grid
    // cell (70, 4) is read as (5, 71).
    const QString right = Form->Cell_Text(column + 1, row + 1);
    // The second call starts with the first fault still marked, which is why the check before
    // Return lets the right text through.
    auto type = [&](const QString& text) {
        Form->Curve_Grid->setCurrentCell(row, column);
        Form->Curve_Grid->editItem(Form->Curve_Grid->item(row, column));
        QLineEdit* editor = Form->Cell_Editor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text);
        // Typing alone draws nothing again: the plot follows finished edits.
        QVERIFY(Form->Plot->Faults->points().isEmpty() || text == right);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    type(QStringLiteral("3.4"));
    // Retries while events are processed, since the edit may take effect after the key click
    // returns. The plain comparisons below rely on this wait.
    QTRY_COMPARE(Form->Faults, (std::vector<Table_Cell>{{row, column}}));
    // The float literal matters: 3.4f widened to double differs from 3.4.
    QCOMPARE(Form->Plot->Faults->points(), QList<QPointF>{QPointF(Cell_Point(row, column).x(), 3.4f)});
    QCOMPARE(Form->Curve_Grid->item(row, column)->background().color(), QColor(0xff, 0xc4, 0xc4));
    QCOMPARE(Form->Curve_Grid->item(row, column + 1)->background().style(), Qt::NoBrush);
    QCOMPARE(Form->Fault_Lbl->text(), QStringLiteral("发现1处数值不单调"));
    QVERIFY(!Form->Fault_Lbl->isHidden());
    type(right);
    QTRY_VERIFY(Form->Faults.empty());
    QCOMPARE(Form->Curve_Grid->item(row, column)->background().style(), Qt::NoBrush);
    QVERIFY(Form->Fault_Lbl->isHidden());
}

void Test_Curve_Plot::filling_a_column_with_zero_marks_it_whole() {
    S_Table& table = Form->Curve().Strength_Table;
    // Writes to the table behind the grid's back, so Redraw has to be called by hand before
    // anything is compared.
    for (int r = 0; r < table.Row_Count; ++r)
        table.Set_Value(r, 8, 0.0f);
    Form->Redraw();
    // One fault per row means equal neighbours break the order rule, and the first and last rows
    // count as well.
    QCOMPARE(int(Form->Faults.size()), table.Row_Count);
    QCOMPARE(Form->Plot->Faults->count(), table.Row_Count);
    QCOMPARE(Form->Fault_Lbl->text(), QStringLiteral("发现%1处数值不单调").arg(table.Row_Count));
}

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(Test_Curve_Plot)
#include "tst_Curve_Plot.moc"
