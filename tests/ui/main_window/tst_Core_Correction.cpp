// Core strengths in the main window: typed into the grid, refused when wrong, undone, shown with
// the correction they make; and the older factor kept apart from them.
#include "Window_fixture.h"

#include "evaluation/Core_correction.h"

#include <QLabel>
#include <QUndoStack>

// Drives the main window by key events and compares the value stored in the component with the
// grid or panel text, the undo stack and the prompts the fixture records. Each test builds its own
// fixture, so no state passes between them. Evaluated fills a component directly, results
// included, and Show_Project has to follow before the window is used. Values then go in through
// Enter_Core or a panel field, and the test reads back what was kept.
class Test_Core_Correction : public QObject {
    Q_OBJECT
private slots:
    void typed_cores_are_stored_undone_and_mark_results_stale();
    void wrong_cores_are_refused();
    void correction_shows_in_panel_and_grid();
    void factor_and_cores_exclude_each_other();
    void a_command_takes_what_is_typed_first();
};

namespace {

constexpr int Core_Column = 27, Corrected_Column = 28;

// A component evaluated by hand: strengths 30, 31, ... in its areas.
R_Component& Evaluated(Window_Fixture& f, unsigned areas) {
    R_Component& c = f.Add_Component(areas, 30);
    for (unsigned i = 0; i < areas; ++i) {
        c.Area(i).Rebound_Avg = 30.0f + float(i);
        c.Area(i).Strength_Corrected = 30.0f + float(i);
    }
    // Figures of the ten areas 30 to 39: mean 34.5, and 34.5 - 1.645 x 3.0276504 = 29.5195 for
    // Strength_E. They are set alike for any number of areas, so only a test with ten areas can
    // compare them.
    c.Strength_Avg = 34.5f;
    c.Strength_Sd = 3.0276504f;
    c.Strength_Min = 30.0f;
    c.Strength_E = 29.519516f;
    return c;
}

void Enter_Core(Window_Fixture& f, int row, const QString& text) {
    QLineEdit* editor = f.Edit_Cell(row, Core_Column);
    QVERIFY(editor);
    // An empty text sends no keys, so the old content is deleted first; that is how a core is
    // cleared.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

void Test_Core_Correction::typed_cores_are_stored_undone_and_mark_results_stale() {
    Window_Fixture f;
    R_Component& c = Evaluated(f, 10);
    f.Form->Show_Project();
    Enter_Core(f, 2, QStringLiteral("32.5"));
    QCOMPARE(c.Area(2).Reserved, 32.5f);
    QCOMPARE(f.Cell(2, Core_Column), QStringLiteral("32.5"));
    QCOMPARE(f.Form->Undo_Stack->count(), 1); // one step for the whole entry, not one per digit
    QVERIFY(f.Form->Is_Stale(c));
    // Kept to one decimal, as the column shows it.
    Enter_Core(f, 3, QStringLiteral("28.46"));
    QCOMPARE(c.Area(3).Reserved, 28.5f);
    // Emptied: no core.
    Enter_Core(f, 3, QString());
    QCOMPARE(c.Area(3).Reserved, 0.0f);
    QCOMPARE(f.Cell(3, Core_Column), QString());
    // One trigger for each entry, newest first: the emptying, 28.46, then 32.5.
    f.Form->Undo_Act->trigger();
    f.Form->Undo_Act->trigger();
    f.Form->Undo_Act->trigger();
    R_Component* back = f.Form->Cur_Component();
    QVERIFY(back);
    QCOMPARE(back->Area(2).Reserved, 0.0f);
    QCOMPARE(f.Cell(2, Core_Column), QString());
    QVERIFY(!f.Form->Is_Stale(*back));
    QVERIFY(f.Prompts.Shown.isEmpty());
}

void Test_Core_Correction::wrong_cores_are_refused() {
    Window_Fixture f;
    R_Component& c = Evaluated(f, 3);
    c.Area(0).Reserved = 31.0f;
    f.Form->Show_Project();
    // Text with a letter in it is refused without a message, even 1e3, which a general number
    // parser reads as 1000; plain numbers outside the range bring up the message.
    const struct {
        const char* Typed;
        bool Message;
    } cases[] = {{"abc", false}, {"3l.0", false}, {"-3", true}, {"0", true}, {"150.1", true}, {"1e3", false}};
    for (const auto& k : cases) {
        f.Prompts.Shown.clear();
        Enter_Core(f, 0, QString::fromLatin1(k.Typed));
        QCOMPARE(c.Area(0).Reserved, 31.0f);
        QCOMPARE(f.Cell(0, Core_Column), QStringLiteral("31.0"));
        QCOMPARE(f.Prompts.Shown,
                 k.Message ? QStringList{TMain_Form::Core_Range_Message} : QStringList());
    }
    // 150 itself is accepted where 150.1 was not, and the single undo step below shows that the
    // six refusals left none.
    Enter_Core(f, 1, QStringLiteral("150"));
    QCOMPARE(c.Area(1).Reserved, 150.0f);
    QCOMPARE(f.Form->Undo_Stack->count(), 1);
}

void Test_Core_Correction::correction_shows_in_panel_and_grid() {
    Window_Fixture f;
    R_Component& c = Evaluated(f, 10);
    // Five cores on areas 0 to 4, one short of the six needed, so the entry in area 5 switches the
    // correction on.
    const float cores[] = {34.0f, 35.2f, 36.1f, 33.8f, 37.0f};
    for (unsigned i = 0; i < 5; ++i)
        c.Area(i).Reserved = cores[i];
    f.Form->Show_Project();
    auto* line = f.Form->findChild<QLabel*>(QStringLiteral("Core_Correction_Lbl"));
    QVERIFY(line && line->isVisibleTo(f.Form));
    QCOMPARE(line->text(), QStringLiteral("修正用芯样不足6个，未修正"));
    QCOMPARE(f.Cell(0, Corrected_Column), QString());
    Enter_Core(f, 5, QStringLiteral("36.3"));
    // mean of cores 35.4 over 30 .. 35 (32.5): +2.9
    QVERIFY2(line->text().startsWith(QStringLiteral("芯样修正量+2.9MPa（芯样6个）")), qPrintable(line->text()));
    // The correction shifts the strengths alike: 34.5 + 2.9 = 37.4, 30.0 + 2.9 = 32.9 and 29.52 +
    // 2.9 = 32.42, shown as 32.4, while the deviation stays 3.03.
    QVERIFY2(line->text().contains(QStringLiteral("平均值 37.4  标准差 3.03\n　　　　最小值 32.9  推定值 32.4")),
             qPrintable(line->text()));
    QCOMPARE(f.Cell(0, Corrected_Column), QStringLiteral("32.9"));
    // Area 9 has no core of its own and is corrected all the same: 39.0 + 2.9.
    QCOMPARE(f.Cell(9, Corrected_Column), QStringLiteral("41.9"));
    QCOMPARE(line->toolTip(), TMain_Form::Stale_Tip); // drawn from the results of before the new core
    QCOMPARE(f.Form->ui->Strength_E->text(), QStringLiteral("29.5")); // the uncorrected figures stay beside
}

void Test_Core_Correction::factor_and_cores_exclude_each_other() {
    Window_Fixture f;
    R_Component& with_factor = Evaluated(f, 3);
    with_factor.Core_Strength_Corr = 1.2f;
    R_Component& with_cores = Evaluated(f, 3);
    with_cores.Area(0).Reserved = 33.0f;
    f.Form->Show_Project();
    auto* line = f.Form->findChild<QLabel*>(QStringLiteral("Core_Correction_Lbl"));
    QVERIFY(line->text().contains(QStringLiteral("芯样强度修正系数 1.2")));
    Enter_Core(f, 0, QStringLiteral("33.0"));
    QCOMPARE(with_factor.Area(0).Reserved, 0.0f);
    QCOMPARE(f.Prompts.Shown, QStringList{TMain_Form::Core_With_Factor_Message});
    f.Form->ui->Component_List->Select_Row(1);
    QLineEdit* factor = f.Form->ui->Core_Strength_Corr;
    factor->selectAll();
    QTest::keyClicks(factor, QStringLiteral("1.1"));
    QTest::keyClick(factor, Qt::Key_Return);
    // A factor of 1.0 changes nothing, so it can stand beside cores; the field goes back to this
    // stored value.
    QCOMPARE(with_cores.Core_Strength_Corr, 1.0f);
    QCOMPARE(factor->text(), QStringLiteral("1.0"));
    QCOMPARE(f.Prompts.Shown.last(), TMain_Form::Factor_With_Cores_Message);
}

// Ctrl+S or F9 leave the focus in the field: the typed value is taken before the command runs.
void Test_Core_Correction::a_command_takes_what_is_typed_first() {
    Window_Fixture f;
    R_Component& c = Evaluated(f, 3);
    f.Form->Show_Project();
    QLineEdit* factor = f.Form->ui->Core_Strength_Corr;
    factor->selectAll();
    QTest::keyClicks(factor, QStringLiteral("1.05"));
    QCOMPARE(c.Core_Strength_Corr, 1.0f);
    f.Form->ui->Create_Area_Act->trigger();
    R_Component* now = f.Form->Cur_Component();
    QCOMPARE(now->Core_Strength_Corr, 1.05f);
    // Back to 1.0 first, since another factor would have the core typed below refused.
    factor->selectAll();
    QTest::keyClicks(factor, QStringLiteral("1"));
    f.Form->ui->Create_Area_Act->trigger();
    now = f.Form->Cur_Component();
    QCOMPARE(now->Core_Strength_Corr, 1.0f);
    QLineEdit* editor = f.Edit_Cell(1, Core_Column);
    QVERIFY(editor);
    // No Return is sent: the editor is still open when the command starts, which has to store 33.3
    // as well as add the area.
    QTest::keyClicks(editor, QStringLiteral("33.3"));
    f.Form->ui->Create_Area_Act->trigger();
    QCoreApplication::processEvents();
    now = f.Form->Cur_Component();
    QCOMPARE(now->Area(1).Reserved, 33.3f);
    QCOMPARE(f.Cell(1, Core_Column), QStringLiteral("33.3"));
}

QTEST_MAIN(Test_Core_Correction)
#include "tst_Core_Correction.moc"
