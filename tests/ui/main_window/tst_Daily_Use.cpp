// Daily use of the main window: shortcuts, undo and redo of every kind of edit, files given by the
// command line or dropped, the recent projects across a restart, results shown as out of date.
#include "Linear_curve.h"
#include "Window_fixture.h"

#include "config/Recent_projects.h"
#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"
#include "ui/dialogs/User_Guide_Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QUndoStack>
#include <QUrl>

#include <fstream>
#include <functional>

namespace {

using Answer = Ui_Prompts::Answer;

// Goes through UTF-16, so names outside ASCII survive whatever the narrow encoding of the platform
// is.
QString Q_Path(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The saved form of the project serves as its fingerprint: two states count as equal when they
// would be written as the same bytes. This catches a change in any stored value without naming the
// fields one by one.
std::string Project_Bytes(TMain_Form* form) {
    std::string bytes;
    form->Project().Write_Bytes(bytes);
    return bytes;
}

QStringList Names(TMain_Form* form) {
    QStringList names;
    for (int i = 0; i < form->Project().Components_Number(); ++i)
        names << QString::fromStdString(form->Project().Get_Component(i)->Name.str());
    return names;
}

// Takes the menu access key out of an action's text, so that the rest can be compared with the
// name of the step. The text is passed by value because remove() edits it in place.
QString Without_Mnemonic(QString text) {
    return text.remove(QStringLiteral("(&Z)")).remove(QStringLiteral("(&Y)"));
}

// Two components of three areas (readings 30 and 40, depth 0.0 mm) on the linear curve, the first shown.
struct Daily_Fixture : Window_Fixture {
    Daily_Fixture() : Window_Fixture(QStringList{}) {
        // The curve files have to exist before Fill_Curve_List runs. There are two of them so that
        // the curve edit has a second entry to change to.
        std::filesystem::create_directories(Home / "curve");
        Write_Linear_Curve(Home / "curve" / "linear.CUR");
        Write_Linear_Curve(Home / "curve" / "other.CUR");
        Form->Fill_Curve_List();
        // Component A gets the readings of 30 and comes first, B gets 40. Both are filled in
        // directly, past the undo stack, so a test starts with no steps to undo.
        for (uint8_t reading : {30, 40}) {
            R_Component& c = Add_Component(3, reading);
            c.Curve_File = "linear.CUR";
            c.Name = reading == 30 ? "A" : "B";
            for (unsigned a = 0; a < 3; ++a)
                c.Area(a).Depth_Index = 1;
        }
        Form->Show_Project();
        // Prompts raised while setting up are dropped, so a test can compare the whole list with
        // what it caused itself.
        Prompts.Shown.clear();
    }
    // The tooltip is the mark of an outdated result; one field stands for the whole panel here,
    // and one cell of the first row for the grid below.
    bool Panel_Stale() const { return Form->ui->Strength_Avg->toolTip() == TMain_Form::Stale_Tip; }
    bool Grid_Stale() const { return Grid()->item(0, 25)->toolTip() == TMain_Form::Stale_Tip; }
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand after the index is set.
    void Choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The cell is made current before the choice, so that the code goes to the first area in the
    // given column.
    void Choose_Code(QComboBox* selector, int column, int index) {
        Grid()->setCurrentCell(0, column);
        Choose(selector, index);
    }
};

// One edit as a user would make it. The edit has to change the saved bytes and leave exactly one
// undo step, whose name in the menu is undo_text; name labels the test row and is also the key by
// which the stale-results test finds the edit.
struct Edit_Case {
    const char* name;
    const char* undo_text;
    std::function<void(Daily_Fixture&)> edit;
};

const std::vector<Edit_Case>& Edit_Cases() {
    // Built once and kept for the whole run, so the references handed out stay valid and an index
    // chosen by a _data slot means the same edit in the test itself.
    static const std::vector<Edit_Case> cases{
        {"reading", "输入回弹值",
         [](Daily_Fixture& f) {
             // Two digits complete a reading, so no Return is needed to store it.
             f.Edit_Cell(0, 1);
             f.Type(QStringLiteral("35"));
         }},
        {"angle code", "修改弹击角度",
         [](Daily_Fixture& f) { f.Choose_Code(f.Form->Angle_Selector, 18, 2); }},
        {"depth code", "修改碳化深度", [](Daily_Fixture& f) { f.Choose_Code(f.Form->Deep_Selector, 17, 4); }},
        {"name typed", "修改构件名称",
         [](Daily_Fixture& f) { QTest::keyClicks(f.Form->ui->Component_Name, QStringLiteral("XY")); }},
        {"core factor", "修改芯样强度修正",
         [](Daily_Fixture& f) {
             // Unlike a reading, the factor is stored only when the entry is finished, hence the
             // Return.
             QTest::keyClicks(f.Form->ui->Core_Strength_Corr, QStringLiteral("5"));
             QTest::keyClick(f.Form->ui->Core_Strength_Corr, Qt::Key_Return);
         }},
        {"pump", "修改泵送", [](Daily_Fixture& f) { f.Choose(f.Form->ui->Pump_Tag, 1); }},
        {"depth mode", "修改碳化深度输入方式",
         [](Daily_Fixture& f) { f.Choose(f.Form->ui->Depth_Input_Style_Cb, 1); }},
        {"curve", "修改测强曲线", [](Daily_Fixture& f) { f.Choose(f.Form->ui->Strength_Curve_Cb, 1); }},
        {"tick", "勾选构件",
         [](Daily_Fixture& f) {
             // Row 1 is not the component on show, so the tick has to reach the project through
             // the list row and not through the current component.
             f.Form->ui->Component_List->Set_Check_State(1, Qt::Checked);
         }},
        {"add component", "新增构件", [](Daily_Fixture& f) { f.Form->ui->Create_Component_Act->trigger(); }},
        {"remove component", "移除构件",
         [](Daily_Fixture& f) {
             // The answer is queued before the command, because the question is asked and answered
             // while trigger() is still running.
             f.Prompts.Answers << Answer::Yes;
             f.Form->ui->Remove_Component_Act->trigger();
         }},
        {"remove last component", "移除构件",
         [](Daily_Fixture& f) {
             // With the last row removed there is no row behind it to move up, unlike the case
             // above, where B follows A.
             f.Form->ui->Component_List->Select_Row(1);
             f.Prompts.Answers << Answer::Yes;
             f.Form->ui->Remove_Component_Act->trigger();
         }},
        {"evaluate", "计算构件", [](Daily_Fixture& f) { f.Form->ui->Caculate_Act->trigger(); }},
        {"add area", "新增测区", [](Daily_Fixture& f) { f.Form->ui->Create_Area_Act->trigger(); }},
        {"remove area", "移除测区",
         [](Daily_Fixture& f) {
             f.Grid()->setCurrentCell(1, 1);
             f.Form->ui->Remove_Area_Act->trigger();
         }},
        {"import", "导入构件",
         [](Daily_Fixture& f) {
             f.Prompts.Open_Names << QStringList{QStringLiteral(QX580_FIXTURES_DIR "/two_areas.cmp")};
             f.Form->ui->Import_Data_From_Dev_Act->trigger();
         }},
    };
    return cases;
}

} // namespace

// Each slot builds its own Daily_Fixture, and a slot with a _data partner runs once for each row
// that partner adds, so edits never pile up from one case to the next. The edits of Edit_Cases
// serve two tests: one compares the saved bytes through undo and redo, the other checks whether
// the shown results are marked as outdated. Prompts are answered from queues in the fixture, which
// have to be filled before the command that asks.
class Test_Daily_Use : public QObject {
    Q_OBJECT
private slots:
    void undo_and_redo_restore_the_project_exactly_data();
    void undo_and_redo_restore_the_project_exactly();
    void typing_a_field_is_one_step_and_open_new_clear_the_history();
    void shortcuts_trigger_their_commands_data();
    void shortcuts_trigger_their_commands();
    void a_cell_editor_keeps_its_keys();
    void command_line_files_and_drops();
    void recent_projects_across_a_restart();
    void stale_results_turn_grey_and_back_data();
    void stale_results_turn_grey_and_back();
    void stale_batch_figures();
    void the_guide_opens_inside_with_its_pictures();
};

void Test_Daily_Use::undo_and_redo_restore_the_project_exactly_data() {
    // The row carries the index of the edit, a plain int that QFETCH can read without registering
    // a type of our own.
    QTest::addColumn<int>("which");
    for (std::size_t i = 0; i < Edit_Cases().size(); ++i)
        QTest::newRow(Edit_Cases()[i].name) << static_cast<int>(i);
}

void Test_Daily_Use::undo_and_redo_restore_the_project_exactly() {
    QFETCH(int, which);
    const Edit_Case& edit = Edit_Cases()[static_cast<std::size_t>(which)];
    Daily_Fixture f;
    // Edits, undo, redo and F9 change the list's rows; none reads the whole list again.
    QSignalSpy list_resets(f.Form->ui->Component_List->model(), &QAbstractItemModel::modelReset);
    // Taken after the fixture is complete and before the edit; the state after each undo has to
    // match it byte for byte.
    const std::string before = Project_Bytes(f.Form);
    edit.edit(f);
    QCoreApplication::processEvents();
    const std::string after = Project_Bytes(f.Form);
    // Without this check an edit that did nothing would pass the comparisons after undo and redo
    // as well.
    QVERIFY2(after != before, "the edit changed nothing");
    QCOMPARE(f.Form->Undo_Stack->count(), 1);
    QCOMPARE(Without_Mnemonic(f.Form->Undo_Act->text()),
             QStringLiteral("撤销 ") + QString::fromUtf8(edit.undo_text));

    f.Form->Undo_Act->trigger();
    QVERIFY(Project_Bytes(f.Form) == before);
    QCOMPARE(Without_Mnemonic(f.Form->Redo_Act->text()),
             QStringLiteral("重做 ") + QString::fromUtf8(edit.undo_text));
    // With no step left the text falls back to the bare command, without the name of an edit.
    QCOMPARE(f.Form->Undo_Act->text(), QStringLiteral("撤销(&Z)"));
    QVERIFY(!f.Form->Undo_Act->isEnabled());
    // The window shows what the project holds again.
    QCOMPARE(f.Form->ui->Component_List->Row_Count(), f.Form->Project().Components_Number());
    QCOMPARE(f.Form->ui->Component_Name->text(), QString::fromStdString(f.Form->Cur_Component()->Name.str()));

    f.Form->Redo_Act->trigger();
    QVERIFY(Project_Bytes(f.Form) == after);
    // A second undo after the redo shows that the redone step can be taken back just like the
    // first time.
    f.Form->Undo_Act->trigger();
    QVERIFY(Project_Bytes(f.Form) == before);
    QVERIFY(f.Prompts.Errors.isEmpty());
    // Evaluated once more so that the reset count below covers the evaluation too, whichever edit
    // was tested.
    f.Form->Caculate_ActExecute();
    QCOMPARE(list_resets.count(), 0);
    // Each row shows its component.
    for (int row = 0; row < f.Form->Project().Components_Number(); ++row) {
        const R_Component& c = *f.Form->Project().Get_Component(row);
        QCOMPARE(f.Form->ui->Component_List->Text(row, 0), QString::number(row + 1));
        QCOMPARE(f.Form->ui->Component_List->Text(row, 1), QString::fromStdString(c.Name.str()));
        QCOMPARE(f.Form->ui->Component_List->Check_State(row) == Qt::Checked, c.Get_Checked());
    }
}

void Test_Daily_Use::typing_a_field_is_one_step_and_open_new_clear_the_history() {
    Daily_Fixture f;
    const std::string before = Project_Bytes(f.Form);
    // Four keys in one field make one step, while the four digits below fill two cells, 33 and 44,
    // and make two: 1 + 2 = 3.
    QTest::keyClicks(f.Form->ui->Tester, QStringLiteral("Wang"));
    f.Edit_Cell(0, 1);
    f.Type(QStringLiteral("3344"));
    // Two readings after one typed field: three steps, undone newest first.
    QCOMPARE(f.Form->Undo_Stack->count(), 3);
    f.Form->Undo_Act->trigger();
    f.Form->Undo_Act->trigger();
    QCOMPARE(f.Form->ui->Tester->text(), QStringLiteral("Wang"));
    f.Form->Undo_Act->trigger();
    QVERIFY(Project_Bytes(f.Form) == before);
    QCOMPARE(f.Form->ui->Tester->text(), QString());
    // Only the tester's name is redone. The two readings stay undone on the stack, and the
    // evaluation that follows drops them when it is pushed, which is why the count is 2 and not 4.
    f.Form->Redo_Act->trigger();

    // Evaluation and save keep the history (the step redone, then the evaluation).
    f.Form->Caculate_ActExecute();
    QCOMPARE(f.Form->Undo_Stack->count(), 2);
    QTest::keyClicks(f.Form->ui->Bak_Info, QStringLiteral("x"));
    const auto file = f.Home / "saved.prj";
    // The project has no file yet, so saving asks for a name; it is queued here.
    f.Prompts.Save_Names << Q_Path(file);
    f.Form->Save_ActExecute();
    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(f.Form->Undo_Stack->count(), 3);
    // Saving keeps the three steps and marks the present one as the saved state.
    QVERIFY(f.Form->Undo_Stack->isClean());
    QTest::keyClicks(f.Form->ui->Bak_Info, QStringLiteral("y"));
    QVERIFY(f.Form->Open_Project_File(Q_Path(file)));
    QCOMPARE(f.Form->Undo_Stack->count(), 0);
    QTest::keyClicks(f.Form->ui->Bak_Info, QStringLiteral("z"));
    // The new edit is unsaved, so the command asks whether to save the project first; No lets it
    // go on without a file name.
    f.Prompts.Answers << Answer::No;
    f.Form->New_Project_ActExecute();
    QCOMPARE(f.Form->Undo_Stack->count(), 0);
}

void Test_Daily_Use::shortcuts_trigger_their_commands_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    QTest::newRow("new") << "New_Project_Act"
                         << "Ctrl+N";
    QTest::newRow("open") << "Open_Act"
                          << "Ctrl+O";
    QTest::newRow("save") << "Save_Act"
                          << "Ctrl+S";
    QTest::newRow("print") << "Print_Act"
                           << "Ctrl+P";
    QTest::newRow("import") << "Import_Data_From_Dev_Act"
                            << "Ctrl+I";
    QTest::newRow("calculate") << "Caculate_Act"
                               << "F9";
    QTest::newRow("undo") << "Undo_Act"
                          << "Ctrl+Z";
    QTest::newRow("redo") << "Redo_Act"
                          << "Ctrl+Y";
    QTest::newRow("guide") << "User_Guide_Act"
                           << "F1";
}

void Test_Daily_Use::shortcuts_trigger_their_commands() {
    QFETCH(QString, action);
    QFETCH(QString, keys);
    Daily_Fixture f;
    int printed = 0, guides = 0;
    // The hooks take the place of printing and of the guide and only count the calls.
    f.Form->Print_Hook = [&printed](bool) { ++printed; };
    f.Form->User_Guide_Hook = [&guides] { ++guides; };
    // Something to undo, and then to redo.
    QTest::keyClicks(f.Form->ui->Tester, QStringLiteral("T"));
    // Redo needs an undone step: with nothing to redo its action is disabled, and the shortcut of
    // a disabled action does not fire.
    if (action == QLatin1String("Redo_Act"))
        f.Form->Undo_Act->trigger();
    auto* entry = f.Form->findChild<QAction*>(action);
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(keys));
    QSignalSpy triggered(entry, &QAction::triggered);
    f.Form->activateWindow();
    // Qt matches shortcuts only in the active window, so the keys are not sent before the window
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(f.Form));
    // The list is no text field, so no editing keys of its own compete with Ctrl+Z or Ctrl+Y.
    f.Form->ui->Component_List->setFocus();
    const QKeySequence sequence(keys);
    QTest::keySequence(f.Form->ui->Component_List, sequence);
    // Exactly one: if two actions shared the keys, Qt would report them as ambiguous and trigger
    // neither.
    QCOMPARE(triggered.count(), 1);
    // The command itself ran: what each one shows first.
    if (action == QLatin1String("New_Project_Act"))
        QCOMPARE(f.Prompts.Shown.value(0), QStringLiteral("是否保存当前工程？"));
    // value(0) gives an empty string when nothing was asked, so a prompt that never came fails the
    // comparison instead of reading past the end of the list.
    if (action == QLatin1String("Open_Act") || action == QLatin1String("Save_Act"))
        QCOMPARE(f.Prompts.Filters.value(0), Project_Filter);
    if (action == QLatin1String("Import_Data_From_Dev_Act"))
        QCOMPARE(f.Prompts.Filters.value(0), Component_Filter);
    if (action == QLatin1String("Print_Act"))
        QCOMPARE(printed, 1);
    if (action == QLatin1String("User_Guide_Act"))
        QCOMPARE(guides, 1);
    if (action == QLatin1String("Caculate_Act"))
        QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    if (action == QLatin1String("Undo_Act"))
        QCOMPARE(f.Form->ui->Tester->text(), QString());
    if (action == QLatin1String("Redo_Act"))
        QCOMPARE(f.Form->ui->Tester->text(), QStringLiteral("T"));
    // The menus show the keys.
    QVERIFY(entry->shortcut().toString(QKeySequence::NativeText).size() > 0);
}

void Test_Daily_Use::a_cell_editor_keeps_its_keys() {
    Daily_Fixture f;
    f.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Form));
    // Gives the window a step of its own to lose, so a Ctrl+Z that went past the cell editor would
    // show in the field.
    QTest::keyClicks(f.Form->ui->Tester, QStringLiteral("T"));
    QSignalSpy undo(f.Form->Undo_Act, &QAction::triggered);
    QLineEdit* editor = f.Edit_Cell(0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("3"));
    // The editor's own undo takes Ctrl+Z: the window's history is left alone.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undo.count(), 0);
    QCOMPARE(f.Form->ui->Tester->text(), QStringLiteral("T"));
    // In a panel field Ctrl+Z is the window's undo, so the field and the component stay one.
    f.Form->ui->Tester->setFocus();
    QTest::keyClick(f.Form->ui->Tester, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undo.count(), 1);
    QCOMPARE(f.Form->ui->Tester->text(), QString());
    // The field alone could have undone its text; the component has to be empty as well.
    QCOMPARE(f.Form->Cur_Component()->Tester.str(), std::string());
}

void Test_Daily_Use::command_line_files_and_drops() {
    Daily_Fixture f;
    Rebound_Project p;
    p.New_Component()->Name = "P1";
    const auto project = f.Home / "one.prj";
    QVERIFY(p.Save(project));
    const QString cmp = QStringLiteral(QX580_FIXTURES_DIR "/two_areas.cmp");
    const QString missing = Q_Path(f.Home / "missing.prj");
    // A mix: the project opened, the components imported, the usual messages for what fails.
    f.Form->Open_Files({Q_Path(project), cmp, missing, cmp});
    // Opening adds to what is there: A and B stay, P1 follows, and each mention of the component
    // file adds one more, 2 + 1 + 2 = 5. The missing file is reported and does not stop the import
    // after it.
    QCOMPARE(f.Form->Project().Components_Number(), 5);
    QCOMPARE(Names(f.Form).mid(0, 3), (QStringList{"A", "B", "P1"}));
    QCOMPARE(f.Prompts.Shown,
             QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(missing))});
    // The import is one step of the history (the open before it cleared the history).
    QCOMPARE(f.Form->Undo_Stack->count(), 1);

    // A drop does the same; files of other kinds are not taken.
    auto* data = new QMimeData;
    // One usable file is enough for the drag to be accepted; on the drop only that file counts, so
    // the number goes from 5 to 6.
    data->setUrls({QUrl::fromLocalFile(cmp), QUrl::fromLocalFile(Q_Path(f.Home / "notes.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Form, &drop);
    QCOMPARE(f.Form->Project().Components_Number(), 6);
    auto* text_only = new QMimeData;
    text_only->setUrls({QUrl::fromLocalFile(Q_Path(f.Home / "notes.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, text_only, Qt::LeftButton, Qt::NoModifier);
    // Cleared by hand, so that an accepted event could only come from the window's own handler.
    refused.setAccepted(false);
    QApplication::sendEvent(f.Form, &refused);
    QVERIFY(!refused.isAccepted());
    // The events only point to the data and do not own it, so the test frees it after the last one
    // is sent.
    delete data;
    delete text_only;
}

void Test_Daily_Use::recent_projects_across_a_restart() {
    Daily_Fixture f;
    // Read before the first save, to show later that the recent list goes to its own file and
    // leaves the configuration untouched.
    const std::string config_before = [&] {
        std::ifstream in(Config().Config_File, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    const auto saved = f.Home / "saved.prj";
    const auto other = f.Home / "other.prj";
    // The first name answers Save, the second Save as.
    f.Prompts.Save_Names << Q_Path(saved) << Q_Path(other);
    f.Form->Save_ActExecute();
    f.Form->Saveas_ActExecute();
    // Opening the first file again moves it to the top, so the menu is expected to list saved.prj
    // before other.prj.
    QVERIFY(f.Form->Open_Project_File(Q_Path(saved)));

    // A new run in the same home folder.
    f.Form->Closing = true;
    // Destroyed first in a statement of its own: a plain assignment would build the new windows
    // while the old ones still existed. The form pointer is taken anew below because the old one
    // no longer points to anything.
    f.Windows.reset();
    f.Windows = std::make_unique<Application_Windows>();
    f.Form = f.Windows->Main_Form.get();
    f.Form->show();
    QStringList entries;
    for (QAction* entry : f.Form->Recent_Menu->actions())
        entries << entry->text();
    QCOMPARE(entries, (QStringList{QStringLiteral("&1 ") + QDir::toNativeSeparators(Q_Path(saved)),
                                   QStringLiteral("&2 ") + QDir::toNativeSeparators(Q_Path(other))}));
    QVERIFY(std::filesystem::exists(Config().Setting_Dir / "Recent_Projects.txt"));
    std::ifstream in(Config().Config_File, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
             config_before);

    // An entry opens its project; a file gone since is reported and leaves the list.
    f.Form->Recent_Menu->actions().at(1)->trigger();
    // The new window started empty, so only A and B from other.prj are there. Opening it also
    // moved it to the top, which makes saved.prj the second entry, the one triggered again after
    // its file is removed.
    QCOMPARE(f.Form->Project().Components_Number(), 2);
    std::filesystem::remove(saved);
    f.Prompts.Shown.clear();
    f.Form->Recent_Menu->actions().at(1)->trigger();
    QCOMPARE(
        f.Prompts.Shown,
        QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(Q_Path(saved)))});
    QCOMPARE(f.Form->Recent_Menu->actions().size(), 1);
    // Loaded afresh from disk, so the removed entry is known to be gone from the file and not only
    // from the menu.
    Recent_Projects stored(Config().Setting_Dir / "Recent_Projects.txt");
    stored.Load();
    QCOMPARE(stored.Paths().size(), std::size_t(1));
}

void Test_Daily_Use::stale_results_turn_grey_and_back_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("stale");
    // A new name or a tick does not enter into the strength, so these two must leave the results
    // as they are.
    const std::pair<const char*, bool> rows[] = {
        {"reading", true},     {"angle code", true},  {"depth code", true}, {"core factor", true},
        {"pump", true},        {"depth mode", true},  {"curve", true},      {"add area", true},
        {"remove area", true}, {"name typed", false}, {"tick", false}};
    for (const auto& [name, stale] : rows) {
        // The names have to match those in Edit_Cases to the letter; -1 stands for not found and
        // is no valid index.
        int which = -1;
        for (std::size_t i = 0; i < Edit_Cases().size(); ++i)
            if (std::string(Edit_Cases()[i].name) == name)
                which = static_cast<int>(i);
        QTest::newRow(name) << which << stale;
    }
}

void Test_Daily_Use::stale_results_turn_grey_and_back() {
    QFETCH(int, which);
    QFETCH(bool, stale);
    Daily_Fixture f;
    // Evaluated first, so the results are current and any mark seen later comes from the edit.
    f.Form->Caculate_ActExecute();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    QVERIFY(!f.Panel_Stale());
    const QString mean = f.Form->ui->Strength_Avg->text();
    Edit_Cases()[static_cast<std::size_t>(which)].edit(f);
    QCoreApplication::processEvents();
    QCOMPARE(f.Panel_Stale(), stale);
    QCOMPARE(f.Grid_Stale(), stale);
    QCOMPARE(f.Form->ui->Strength_E->toolTip() == TMain_Form::Stale_Tip, stale);
    // Compared with the expected flag both ways, so the grey must also be absent after an edit
    // that changes no input.
    QCOMPARE(f.Grid()->item(0, 20)->foreground().color() == QColor(0x9a, 0xa3, 0xae), stale);
    // The numbers stay as stored until the component is evaluated again.
    QCOMPARE(f.Form->ui->Strength_Avg->text(), mean);
    if (stale) {
        // Undoing the edit brings back the inputs the results came from.
        f.Form->Undo_Act->trigger();
        QVERIFY(!f.Panel_Stale());
        f.Form->Redo_Act->trigger();
        QVERIFY(f.Panel_Stale());
    }
    f.Form->Caculate_ActExecute();
    QVERIFY(!f.Panel_Stale());
    QVERIFY(!f.Grid_Stale());
    // The styling has to be gone too, not just the tooltip that Panel_Stale looks at.
    QCOMPARE(f.Form->ui->Strength_Avg->styleSheet(), QString());
}

void Test_Daily_Use::stale_batch_figures() {
    Daily_Fixture f;
    Component_List_View* list = f.Form->ui->Component_List;
    list->Set_Check_State(0, Qt::Checked);
    list->Set_Check_State(1, Qt::Checked);
    f.Prompts.Answers << Answer::Yes; // the small-batch question
    f.Form->ui->Group_Caculate_Btn->click();
    QVERIFY(!f.Form->ui->Group_Strength_Avg->text().isEmpty());
    QCOMPARE(f.Form->ui->Group_Strength_Avg->toolTip(), QString());
    // A reading of a ticked component, then a tick taken away: the figures are out of date.
    f.Edit_Cell(0, 1);
    f.Type(QStringLiteral("35"));
    QCOMPARE(f.Form->ui->Group_Strength_Avg->toolTip(), TMain_Form::Stale_Tip);
    // Undo restores the reading and makes the figures current again, so the mark after the untick
    // below has no other cause.
    f.Form->Undo_Act->trigger();
    QCOMPARE(f.Form->ui->Group_Strength_Avg->toolTip(), QString());
    list->Set_Check_State(1, Qt::Unchecked);
    QCOMPARE(f.Form->ui->Group_Strength_E->toolTip(), TMain_Form::Stale_Tip);
    // A project loaded shows its stored results as current, with the depth mode they came from.
    const auto file = f.Home / "evaluated.prj";
    // Changed from the first entry before evaluating and saving, so that index 1 at the end can be
    // told from a default.
    f.Choose(f.Form->ui->Depth_Input_Style_Cb, 1);
    f.Form->Caculate_ActExecute();
    f.Prompts.Save_Names << Q_Path(file);
    f.Form->Save_ActExecute();
    f.Prompts.Answers << Answer::No;
    // The project is emptied before the file is opened, as opening adds to the components present;
    // the row and panel checked next then belong to the loaded project.
    f.Form->New_Project_ActExecute();
    QVERIFY(f.Form->Open_Project_File(Q_Path(file)));
    QVERIFY(!f.Panel_Stale());
    QVERIFY(!f.Grid_Stale());
    QCOMPARE(f.Form->ui->Depth_Input_Style_Cb->currentIndex(), 1);
}

void Test_Daily_Use::the_guide_opens_inside_with_its_pictures() {
    Daily_Fixture f;
    TUser_Guide_Form* guide = f.Windows->User_Guide_Form();
    // There is no guide in the home folder yet: the command reports it and leaves the window
    // closed.
    f.Form->User_Guide_Act->trigger();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("没有找到使用说明")});
    QVERIFY(!guide->isVisible());

    std::filesystem::create_directories(f.Home / "docs" / "guide");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the guide is opened. The same window finds it now, so the earlier failure is not
    // remembered.
    std::ofstream(f.Home / "docs" / std::filesystem::path(u8"使用说明.md"), std::ios::binary)
        << "# 使用说明\n\n正文 **粗体**\n\n![窗口](guide/wide.png)\n";
    // Wider than the limit of 1000 checked at the end, so the picture has to be scaled down to
    // pass.
    QImage wide(1600, 400, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    QVERIFY(wide.save(Q_Path(f.Home / "docs" / "guide" / "wide.png")));
    f.Form->User_Guide_Act->trigger();
    QVERIFY(guide->isVisible());
    QTextDocument* document = guide->Browser->document();
    QVERIFY2(document->toPlainText().contains(QStringLiteral("正文 粗体")),
             qPrintable(document->toPlainText()));
    // The resource keeps the picture at its full 1600 by 400; only the drawing is made narrower.
    const QImage shown =
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("guide/wide.png")))
            .value<QImage>();
    QCOMPARE(shown.size(), QSize(1600, 400));
    // Drawn narrower than the window, so the guide never scrolls sideways.
    QVERIFY(document->idealWidth() < 1000);
}

QTEST_MAIN(Test_Daily_Use)
#include "tst_Daily_Use.moc"
