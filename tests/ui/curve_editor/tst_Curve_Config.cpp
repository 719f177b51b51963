/*
 * Tests the curve configuration dialog by setting its fields, ticking its default boxes and
 * calling its handlers, then reading the curve it holds. Each test gets a new form and a new
 * Scripted_Prompts, whose Shown list collects the messages the form gives. Prepare_New_Curve fills
 * the fields with the starting ranges, and Ok_ButtonClick carries fields and ticked boxes into the
 * four tables in turn: angle, side, pumped and strength. Several tests rely on that order, because
 * a bad field stops the work at its own table and leaves the earlier ones changed.
 */
#include "Scripted_prompts.h"

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "util/Gbk_codec.h"

#include <QtTest>

#include <vector>

// The configuration dialog is driven through its handlers; "确定" and "取消" close a dialog that
// was never shown without blocking.
class Curve_Config_Test : public QObject {
    Q_OBJECT

    Scripted_Prompts* Prompts = nullptr;
    // Made anew by init for each test, so texts, ticks and the curve never carry over from one
    // test to the next.
    TStrength_Curve_Config_Form* Form = nullptr;

    // The order is the one in which the expected lists of Field_Texts are written: minimum,
    // maximum and interval for each table, with a column count after the pumped and the strength
    // ranges. Moving an entry here means moving it in those lists too.
    std::vector<QLineEdit*> Fields() const {
        return {Form->Angle_Min_Edit,         Form->Angle_Max_Edit,    Form->Angle_Interval_Edit,
                Form->Side_Min_Edit,          Form->Side_Max_Edit,     Form->Side_Interval_Edit,
                Form->Pump_Min_Edit,          Form->Pump_Max_Edit,     Form->Pump_Interval_Edit,
                Form->Pump_Cow_Edit,          Form->Strength_Min_Edit, Form->Strength_Max_Edit,
                Form->Strength_Interval_Edit, Form->Strength_Cow_Edit};
    }
    QStringList Field_Texts() const {
        QStringList texts;
        for (QLineEdit* edit : Fields())
            texts << edit->text();
        return texts;
    }

private slots:
    void init() {
        Prompts = new Scripted_Prompts;
        Form = new TStrength_Curve_Config_Form;
    }
    // The form goes first, so Prompts is still there for as long as the form exists.
    void cleanup() {
        delete Form;
        delete Prompts;
    }

    void starts_with_the_empty_curve() {
        QCOMPARE(Form->windowTitle(), QStringLiteral("参数设置"));
        QCOMPARE(Form->size(), QSize(560, 424));
        QCOMPARE(Field_Texts(), QStringList({"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                             "0", "0.0", "0.0", "0.0", "0"}));
        QVERIFY(!Form->Strength_Default_Chkbox->isChecked());
        QCOMPARE(Form->Strength_Group->title(), QStringLiteral("强度修正表"));
        // The note on the reconstructed rows sits with the conversion table's default box.
        QCOMPARE(Form->Strength_Default_Note->isVisibleTo(Form),
                 Builtin_Strength_Table_Has_Interpolated_Rows());
        QCOMPARE(Form->Strength_Default_Note->text(),
                 QString::fromStdString(Gbk_To_Utf8(Builtin_Strength_Table_Notice())));
        QVERIFY(Form->Strength_Default_Note->text().contains("JGJ/T23-2011"));
    }

    void default_boxes_fill_and_lock_their_fields() {
        Form->Prepare_New_Curve();
        Form->Pump_Min_Edit->setText("7.5");
        Form->Pump_Cow_Edit->setText("3");
        Form->Pump_Default_Chkbox->click();
        // Ticking the box overwrites what was typed: 7.5 gives way to 20.0 and the column count 3
        // to 5. The strength fields stay unlocked, since each box locks its own table's fields.
        QCOMPARE(Form->Pump_Min_Edit->text(), QStringLiteral("20.0"));
        QCOMPARE(Form->Pump_Max_Edit->text(), QStringLiteral("60.0"));
        QCOMPARE(Form->Pump_Interval_Edit->text(), QStringLiteral("5.0"));
        QCOMPARE(Form->Pump_Cow_Edit->text(), QStringLiteral("5"));
        QVERIFY(!Form->Pump_Cow_Edit->isEnabled());
        QVERIFY(Form->Strength_Cow_Edit->isEnabled());
        Form->Strength_Default_Chkbox->click();
        QCOMPARE(Form->Strength_Interval_Edit->text(), QStringLiteral("0.2"));
        QCOMPARE(Form->Strength_Cow_Edit->text(), QStringLiteral("13"));
        // Unticking keeps the texts, unlocks the fields and installs nothing.
        Form->Pump_Default_Chkbox->click();
        QVERIFY(Form->Pump_Cow_Edit->isEnabled());
        QCOMPARE(Form->Pump_Cow_Edit->text(), QStringLiteral("5"));
        // The zeros show that ticking the box had filled the fields alone; the built-in values
        // reach the curve at "确定", and the box is no longer ticked.
        for (float v : Form->Curve.Pump_Table.Values)
            QCOMPARE(v, 0.0f);
    }

    void prepared_new_curve_confirmed_without_defaults() {
        Form->Prepare_New_Curve();
        QCOMPARE(Field_Texts(), QStringList({"20.0", "50.0", "1.0", "20.0", "50.0", "1.0", "20.0", "60.0",
                                             "5.0", "5", "20.0", "50.0", "0.2", "13"}));
        QCOMPARE(Form->Curve_Name->text(), QStringLiteral("测强曲线"));
        Form->Curve_Name->setText("地区曲线");
        Form->Ok_ButtonClick();
        QVERIFY(Form->Confirmed);
        QCOMPARE(Prompts->Shown, QStringList());
        const Strength_Curve2& c = Form->Curve;
        // Both ends of a range are rows: 20.0 to 50.0 by 1.0 gives 31 rows, 20.0 to 60.0 by 5.0
        // gives 9, and 20.0 to 50.0 by 0.2 gives 151.
        QCOMPARE(c.Angle_Table.Row_Count * c.Angle_Table.Column_Count, 31 * 9);
        QCOMPARE(c.Side_Table.Row_Count * c.Side_Table.Column_Count, 31 * 3);
        QCOMPARE(c.Pump_Table.Row_Count * c.Pump_Table.Column_Count, 9 * 5);
        QCOMPARE(c.Strength_Table.Row_Count, 151);
        QCOMPARE(c.Strength_Table.Row_Step, 0.2f);
        QCOMPARE(c.Name.str(), Gbk("地区曲线"));
        for (const S_Table* t : {&c.Angle_Table, &c.Side_Table, &c.Strength_Table, &c.Pump_Table})
            for (float v : t->Values)
                QCOMPARE(v, 0.0f);
    }

    void all_default_boxes_install_the_builtin_tables() {
        Form->Prepare_New_Curve();
        for (QCheckBox* box : {Form->Angle_Default_Chkbox, Form->Side_Default_Chkbox,
                               Form->Pump_Default_Chkbox, Form->Strength_Default_Chkbox})
            box->click();
        Form->Ok_ButtonClick();
        QVERIFY(Form->Confirmed);
        // A second curve filled straight from the built-in tables is the reference, so the test
        // need not repeat their numbers.
        Strength_Curve2 builtin;
        QVERIFY(Install_Builtin_Angle_Table(builtin) && Install_Builtin_Side_Table(builtin) &&
                Install_Builtin_Pump_Table(builtin) && Install_Builtin_Strength_Table(builtin));
        QCOMPARE(Form->Curve.Angle_Table.Values, builtin.Angle_Table.Values);
        QCOMPARE(Form->Curve.Side_Table.Values, builtin.Side_Table.Values);
        QCOMPARE(Form->Curve.Pump_Table.Values, builtin.Pump_Table.Values);
        QCOMPARE(Form->Curve.Strength_Table.Values, builtin.Strength_Table.Values);
        // Row 150 is the last of the 151 rows, at 20.0 + 150 * 0.2 = 50.0.
        QCOMPARE(Form->Curve.Strength_Table.Get_Value(150, 0), 60.1f);
        // A box left ticked installs its table again at the next "确定", whatever the fields say.
        Form->Curve.Pump_Table.Set_Value(0, 0, 1.0f);
        Form->Pump_Max_Edit->setText("90.0");
        Form->Ok_ButtonClick();
        // Both changes are gone: the value 1.0 set by hand is 4.5 again, and the 90.0 in the field
        // did not move the table's upper end from 60.0.
        QCOMPARE(Form->Curve.Pump_Table.Get_Value(0, 0), 4.5f);
        QCOMPARE(Form->Curve.Pump_Table.Row_Max, 60.0f);
    }

    void fewer_columns_shift_values_in_flat_order() {
        Form->Prepare_New_Curve();
        std::vector<float>& values = Form->Curve.Strength_Table.Values;
        // Neighbouring values differ, so a shift by one place shows: index 12 holds 1.2 and index
        // 13 holds 1.3.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = float(i % 1000) * 0.1f;
        const std::vector<float> before = values;
        Form->Strength_Cow_Edit->setText("12");
        Form->Ok_ButtonClick();
        const S_Table& t = Form->Curve.Strength_Table;
        QCOMPARE(t.Column_Count, 12);
        QCOMPARE(t.Values.size(), std::size_t(151 * 12));
        // The 151 * 12 = 1812 values left are the first 1812 of the old 1963. They are not
        // rearranged by row, so from row 1 on each value stands under another heading than before.
        QVERIFY(std::equal(t.Values.begin(), t.Values.end(), before.begin()));
        QCOMPARE(t.Get_Value(1, 0), before[12]); // the old row 0, column 12
        // Column headings go up by 0.5 from 0.0, so the twelfth is 11 * 0.5 = 5.5.
        QCOMPARE(t.Get_Title(11).str(), std::string("5.5"));
    }

    void letters_in_the_pumped_column_count() {
        Form->Prepare_New_Curve();
        // The form has to be on screen here, or the later check that the refusal leaves it open
        // would mean nothing.
        Form->show();
        Form->Angle_Max_Edit->setText("40.0");
        Form->Side_Interval_Edit->setText("2.0");
        Form->Pump_Cow_Edit->setText("ab");
        Form->Ok_ButtonClick();
        QCOMPARE(Prompts->Shown, QStringList{"输入有误"});
        QVERIFY(!Form->Confirmed);
        QVERIFY(Form->isVisible());
        // The two tables ahead of the bad field already have their new shapes: 20.0 to 40.0 by 1.0
        // is 21 rows, and 20.0 to 50.0 by 2.0 is 16. A refusal does not take them back.
        QCOMPARE(Form->Curve.Angle_Table.Row_Count, 21);
        QCOMPARE(Form->Curve.Side_Table.Row_Count, 16);
        QCOMPARE(Form->Curve.Pump_Table.Column_Count, 5);
        QCOMPARE(Form->Curve.Name.str(), Gbk("测强曲线"));
    }

    // Each case spoils one field: a zero or negative interval, a maximum below the minimum of
    // 20.0, text that is no number, a column count below one, a table far too large, and 1e39,
    // which is beyond the range of a float.
    void unusable_ranges_are_refused_at_their_table() {
        const struct {
            QLineEdit* TStrength_Curve_Config_Form::*field;
            const char* text;
        } cases[] = {
            {&TStrength_Curve_Config_Form::Side_Interval_Edit, "0"},
            {&TStrength_Curve_Config_Form::Side_Interval_Edit, "-1.0"},
            {&TStrength_Curve_Config_Form::Side_Max_Edit, "19.0"},
            {&TStrength_Curve_Config_Form::Side_Min_Edit, "x"},
            {&TStrength_Curve_Config_Form::Pump_Cow_Edit, "0"},
            {&TStrength_Curve_Config_Form::Pump_Cow_Edit, "-3"},
            {&TStrength_Curve_Config_Form::Strength_Interval_Edit, "0.00001"}, // 3 million rows: no table
            {&TStrength_Curve_Config_Form::Strength_Max_Edit, "1e39"},
        };
        for (const auto& c : cases) {
            Prompts->Shown.clear();
            // The angle table of the case before has 21 rows, so the curve is reset; otherwise the
            // row count checked below could be left over from that case.
            Form->Curve.Reset();
            Form->Prepare_New_Curve();
            const Strength_Curve2 before = Form->Curve;
            Form->Angle_Max_Edit->setText("40.0");
            (Form->*c.field)->setText(c.text);
            Form->Ok_ButtonClick();
            QCOMPARE(Prompts->Shown, QStringList{"输入有误"});
            QVERIFY(!Form->Confirmed);
            QCOMPARE(Form->Curve.Angle_Table.Row_Count, 21); // the step before was done
            // The strength table comes last, so it must be untouched in each case, also when its
            // own field is the bad one.
            QCOMPARE(Form->Curve.Strength_Table.Values.size(), before.Strength_Table.Values.size());
            QCOMPARE(Form->Curve.Strength_Table.Row_Step, before.Strength_Table.Row_Step);
            const S_Table& side = Form->Curve.Side_Table;
            // Whether the side table was refused or rebuilt, its number of values must still fit
            // its rows and columns.
            QCOMPARE(side.Values.size(), std::size_t(side.Row_Count) * std::size_t(side.Column_Count));
        }
    }

    void range_values_keep_one_decimal() {
        Form->Prepare_New_Curve();
        QVERIFY(Form->Curve.Set_Angle_Table(20.0f, 50.0f, 0.25f));
        Form->Show_Settings();
        // The fields show one decimal, and "确定" reads them back. An interval of 0.25 is shown as
        // 0.3 and therefore becomes 0.3 in the curve, even though nobody typed anything.
        QCOMPARE(Form->Angle_Interval_Edit->text(), QStringLiteral("0.3"));
        Form->Ok_ButtonClick();
        QCOMPARE(Form->Curve.Angle_Table.Row_Step, 0.3f);
        QCOMPARE(Form->Curve.Strength_Table.Row_Step, 0.2f);
    }

    void cancel_leaves_the_curve() {
        Form->Prepare_New_Curve();
        Form->Ok_ButtonClick();
        QVERIFY(Form->Confirmed);
        Form->Strength_Cow_Edit->setText("7");
        Form->Angle_Default_Chkbox->click();
        Form->show(); // showing clears the confirmed flag
        QVERIFY(!Form->Confirmed);
        Form->Cancel_ButtonClick();
        QVERIFY(!Form->Confirmed);
        QVERIFY(!Form->isVisible());
        // Neither the 7 typed as column count nor the ticked angle box has reached the curve,
        // which still has the 13 columns and the zeros of the earlier "确定".
        QCOMPARE(Form->Curve.Strength_Table.Column_Count, 13);
        for (float v : Form->Curve.Angle_Table.Values)
            QCOMPARE(v, 0.0f);
    }
};

QTEST_MAIN(Curve_Config_Test)
#include "tst_Curve_Config.moc"
