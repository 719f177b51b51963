// The project's own file: Ctrl+S writes there, the title tells the file and unsaved changes, the
// questions come only when something is not on disk, and a recovery copy keeps unsaved work
// through a crash.
#include "Window_fixture.h"

#include "ui/main_window/Recovery_copy.h"

#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QUndoStack>

#include <fstream>

namespace {

using Answer = Ui_Prompts::Answer;
namespace fs = std::filesystem;

QString Q_Path(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::string Bytes_Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path Write_Project(const fs::path& file, std::initializer_list<const char*> names) {
    Rebound_Project p;
    p.Project_Name = "P";
    for (const char* name : names) {
        R_Component* c = p.New_Component();
        c->Name = name;
        c->Curve_File = Gbk("统一2011.CUR");
    }
    p.Save(file);
    return file;
}

const QString App = QStringLiteral(" — QX580 数显回弹仪分析程序");

} // namespace

class Test_Project_File : public QObject {
    Q_OBJECT
private slots:
    void ctrl_s_writes_the_own_file_as_save_as_would();
    void title_follows_edits_undo_and_save();
    void details_dialog_looked_at_changes_nothing();
    void merged_project_has_no_file();
    void questions_only_when_unsaved_and_exit_can_be_cancelled();
    void recovery_copy_follows_unsaved_changes();
    void recovery_after_a_crash_data();
    void recovery_after_a_crash();
    void recovery_after_sigkill_of_the_program();
    void a_second_run_leaves_the_first_ones_copy_alone();
};

void Test_Project_File::ctrl_s_writes_the_own_file_as_save_as_would() {
    Window_Fixture f;
    const fs::path own = Write_Project(f.Home / "demo.prj", {"A", "B"});
    QVERIFY(f.Form->Open_Project_File(Q_Path(own)));
    QCOMPARE(f.Form->Project_File, Q_Path(own));
    QTest::keyClicks(f.Form->ui->Component_Name, "1");
    // Ctrl+S: no dialog, no overwrite question, the file itself written.
    QTest::keySequence(f.Form, QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(f.Prompts.Shown.isEmpty());
    QVERIFY(f.Prompts.Filters.isEmpty());
    Rebound_Project back;
    QVERIFY(back.Load(own));
    QCOMPARE(back.Get_Component(0)->Name.str(), std::string("A1"));
    // 另存为 asks for a name (and about an existing file), and the copy is byte for byte the same.
    const fs::path copy = f.Home / "copy.prj";
    f.Prompts.Save_Names << Q_Path(copy);
    QTest::keySequence(f.Form, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(f.Prompts.Filters.size(), 1);
    QCOMPARE(Bytes_Of(copy), Bytes_Of(own));
    // The copy is the project's file now.
    QCOMPARE(f.Form->Project_File, Q_Path(copy));
    QVERIFY(f.Form->windowTitle().startsWith(QStringLiteral("copy.prj — ")));
    f.Prompts.Save_Names << Q_Path(own);
    f.Prompts.Answers << Answer::No;
    f.Form->Saveas_ActExecute();
    QCOMPARE(
        f.Prompts.Shown,
        QStringList{QStringLiteral("文件%1已存在，是否覆盖？").arg(QDir::toNativeSeparators(Q_Path(own)))});
}

void Test_Project_File::title_follows_edits_undo_and_save() {
    Window_Fixture f;
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程") + App);
    const fs::path own = Write_Project(f.Home / "demo.prj", {"A"});
    QVERIFY(f.Form->Open_Project_File(Q_Path(own)));
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj") + App);
    QVERIFY(!f.Form->Has_Unsaved_Changes());
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj *") + App);
    QVERIFY(f.Form->Has_Unsaved_Changes());
    // Undone to where the file is: clean again.
    f.Form->Undo_Act->trigger();
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj") + App);
    QVERIFY(!f.Form->Has_Unsaved_Changes());
    // Redone and saved: clean, the history kept, and undo makes it unsaved again.
    f.Form->Redo_Act->trigger();
    QVERIFY(f.Form->Has_Unsaved_Changes());
    f.Form->Save_ActExecute();
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj") + App);
    QVERIFY(f.Form->Undo_Act->isEnabled());
    f.Form->Undo_Act->trigger();
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj *") + App);
    f.Form->Redo_Act->trigger();
    QVERIFY(!f.Form->Has_Unsaved_Changes());
    // The project details are part of the project: edited in their dialog, the project is unsaved.
    f.Windows->Project_Info_Form()->ui->Project_Name->setText(QStringLiteral("新工程名"));
    QVERIFY(f.Form->Has_Unsaved_Changes());
    f.Form->Save_ActExecute();
    QVERIFY(!f.Form->Has_Unsaved_Changes());
    Rebound_Project back;
    QVERIFY(back.Load(own));
    QCOMPARE(back.Project_Name.str(), Gbk("新工程名"));
}

void Test_Project_File::details_dialog_looked_at_changes_nothing() {
    Window_Fixture f;
    TProject_Info_Form* dialog = f.Windows->Project_Info_Form();
    QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    f.Form->Project_Info_ActExecute();
    QVERIFY(!f.Form->Has_Unsaved_Changes());
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程") + App);
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->ui->Project_Name->setText(QStringLiteral("新工程"));
        dialog->close();
    });
    f.Form->Project_Info_ActExecute();
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程 *") + App);
}

void Test_Project_File::merged_project_has_no_file() {
    Window_Fixture f;
    const fs::path one = Write_Project(f.Home / "one.prj", {"A"});
    const fs::path two = Write_Project(f.Home / "two.prj", {"B"});
    QVERIFY(f.Form->Open_Project_File(Q_Path(one)));
    QVERIFY(f.Form->Open_Project_File(Q_Path(two)));
    QCOMPARE(f.Form->Project().Components_Number(), 2);
    QCOMPARE(f.Form->Project_File, QString());
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程 *") + App);
    QVERIFY(f.Form->Has_Unsaved_Changes());
    // Its first save asks for a name; neither file it came from is touched.
    const std::string one_bytes = Bytes_Of(one);
    f.Form->Save_ActExecute();
    QCOMPARE(f.Prompts.Filters.size(), 1);
    QCOMPARE(Bytes_Of(one), one_bytes);
    QVERIFY(f.Form->Has_Unsaved_Changes());
    f.Prompts.Save_Names << Q_Path(f.Home / "both.prj");
    f.Form->Save_ActExecute();
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("both.prj") + App);
    // A new project forgets the file.
    f.Form->New_Project_ActExecute();
    QVERIFY(f.Prompts.Shown.isEmpty());
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程") + App);
}

void Test_Project_File::questions_only_when_unsaved_and_exit_can_be_cancelled() {
    Window_Fixture f;
    QVERIFY(f.Form->Open_Project_File(Q_Path(Write_Project(f.Home / "demo.prj", {"A"}))));
    QVERIFY(f.Form->close()); // nothing unsaved: no question
    QVERIFY(f.Prompts.Shown.isEmpty());
    f.Form->Closing = false;
    f.Form->show();
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    // The exit question offers 取消, which (like Esc) keeps the window and the project.
    f.Prompts.Answers << Answer::Cancel;
    QVERIFY(!f.Form->close());
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("退出前是否保存当前工程？")});
    QCOMPARE(f.Prompts.With_Cancel, QList<bool>{true});
    QVERIFY(f.Form->isVisible());
    // 是 writes the project's own file without a dialog and closes.
    f.Prompts.Answers << Answer::Yes;
    QVERIFY(f.Form->close());
    QVERIFY(f.Prompts.Filters.isEmpty());
    Rebound_Project back;
    QVERIFY(back.Load(f.Home / "demo.prj"));
    QCOMPARE(back.Get_Component(0)->Name.str(), std::string("Ax"));
}

void Test_Project_File::recovery_copy_follows_unsaved_changes() {
    Window_Fixture f;
    Recovery_Copy& copy = f.Form->Recovery();
    copy.Delay_Ms = 10;
    const fs::path own = Write_Project(f.Home / "demo.prj", {"A"});
    QVERIFY(f.Form->Open_Project_File(Q_Path(own)));
    QVERIFY(!copy.Pending() && !copy.Exists());
    f.Windows->Project_Info_Form()->ui->Project_Name->setText(QStringLiteral("对话框中的名称"));
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    QTRY_VERIFY(copy.Exists());
    // The normal project format, with the project's file name beside it; the details as their
    // dialog shows them, while the project itself has not taken them over.
    Rebound_Project back;
    QVERIFY(back.Load(copy.File()));
    QCOMPARE(back.Get_Component(0)->Name.str(), std::string("Ax"));
    QCOMPARE(back.Project_Name.str(), Gbk("对话框中的名称"));
    QCOMPARE(f.Form->Project().Project_Name.str(), std::string("P"));
    QCOMPARE(copy.Original_Name(), Q_Path(own));
    // The next change waits for the interval; undone to the clean point, the copy goes.
    QTest::keyClicks(f.Form->ui->Component_Name, "y");
    QVERIFY(copy.Pending());
    f.Form->Undo_Act->trigger();
    QVERIFY(!copy.Exists() && !copy.Pending());
    // Saved, it goes too.
    copy.Interval_Ms = 10;
    QTest::keyClicks(f.Form->ui->Component_Name, "z");
    QTRY_VERIFY(copy.Exists());
    f.Form->Save_ActExecute();
    QVERIFY(!copy.Exists() && !fs::exists(copy.Name_File()));
    // A clean exit (否 to the question) leaves none either.
    QTest::keyClicks(f.Form->ui->Component_Name, "w");
    QTRY_VERIFY(copy.Exists());
    f.Prompts.Answers << Answer::No;
    QVERIFY(f.Form->close());
    QVERIFY(!copy.Exists());
}

void Test_Project_File::recovery_after_a_crash_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("是: recovered") << int(Answer::Yes);
    QTest::newRow("否: kept aside") << int(Answer::No);
    QTest::newRow("dismissed: kept aside") << int(Answer::Cancel);
}

// A run that ends without its close (as a crash does) leaves its copy; the next start offers it.
void Test_Project_File::recovery_after_a_crash() {
    QFETCH(int, answer);
    Window_Fixture f;
    f.Form->Recovery().Delay_Ms = 0;
    const fs::path own = Write_Project(f.Home / "demo.prj", {"A"});
    {
        // Results from before the run's edits: the copy cannot say whether they were current.
        Rebound_Project p;
        QVERIFY(p.Load(own));
        p.Get_Component(0)->Strength_Avg = 31.5f;
        QVERIFY(p.Save(own));
    }
    QVERIFY(f.Form->Open_Project_File(Q_Path(own)));
    QCOMPARE(f.Form->ui->Strength_Avg->toolTip(), QString());
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    QTRY_VERIFY(f.Form->Recovery().Exists());
    const std::string copy_bytes = Bytes_Of(f.Form->Recovery().File());
    f.Form->Closing = true;
    f.Windows.reset();

    f.Prompts.Answers << Answer(answer);
    f.Windows = std::make_unique<Application_Windows>();
    f.Form = f.Windows->Main_Form.get();
    f.Form->show();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("上次未正常退出，是否恢复未保存的工程？")});
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(f.Home / "Setting"))
        if (entry.path().filename().u8string().rfind(u8"Recovery-", 0) == 0 &&
            entry.path().extension() == ".prj")
            aside.push_back(entry.path());
    if (Answer(answer) == Answer::Yes) {
        QCOMPARE(f.Form->Project().Components_Number(), 1);
        QCOMPARE(f.Form->Project().Get_Component(0)->Name.str(), std::string("Ax"));
        QCOMPARE(f.Form->Project_File, Q_Path(own));
        QCOMPARE(f.Form->windowTitle(), QStringLiteral("demo.prj *") + App);
        QCOMPARE(f.Form->ui->Strength_Avg->toolTip(), TMain_Form::Stale_Tip);
        QVERIFY(aside.empty());
        // Saving writes the original file and the copy is no longer needed.
        f.Form->Save_ActExecute();
        QVERIFY(!f.Form->Recovery().Exists());
        Rebound_Project back;
        QVERIFY(back.Load(own));
        QCOMPARE(back.Get_Component(0)->Name.str(), std::string("Ax"));
    } else {
        QCOMPARE(f.Form->Project().Components_Number(), 0);
        QVERIFY(!f.Form->Recovery().Exists());
        QCOMPARE(aside.size(), std::size_t(1));
        QCOMPARE(Bytes_Of(aside[0]), copy_bytes);
    }
}

// The real program, killed after a change it did not save: its copy is there for the next start.
void Test_Project_File::recovery_after_sigkill_of_the_program() {
#if defined(Q_OS_LINUX) && defined(QX580_PROGRAM_PATH)
    Window_Fixture f;
    f.Form->Closing = true;
    f.Windows.reset();
    QProcess program;
    program.setWorkingDirectory(Q_Path(f.Home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    // A component file given on the command line is imported: a change not on disk.
    program.start(QStringLiteral(QX580_PROGRAM_PATH), {QStringLiteral(QX580_FIXTURES_DIR "/two_areas.cmp")});
    QVERIFY(program.waitForStarted());
    const fs::path copy = f.Home / "Setting" / "Recovery.prj";
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(copy) || program.state() == QProcess::NotRunning, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill(); // SIGKILL: nothing of the program runs after it
    QVERIFY(program.waitForFinished());
    QVERIFY(fs::exists(copy));

    f.Prompts.Answers << Answer::Yes;
    f.Windows = std::make_unique<Application_Windows>();
    f.Form = f.Windows->Main_Form.get();
    f.Form->show();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("上次未正常退出，是否恢复未保存的工程？")});
    QCOMPARE(f.Form->Project().Components_Number(), 1);
    QCOMPARE(f.Form->Project().Get_Component(0)->Get_Areas_Number(), 2u);
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("未命名工程 *") + App);
#else
    QSKIP("needs the program and SIGKILL");
#endif
}

void Test_Project_File::a_second_run_leaves_the_first_ones_copy_alone() {
    Window_Fixture f;
    f.Form->Recovery().Delay_Ms = 0;
    QTest::keyClicks(f.Form->ui->Component_Name, "x");
    f.Form->ui->Create_Component_Act->trigger();
    QTRY_VERIFY(f.Form->Recovery().Exists());
    const std::string bytes = Bytes_Of(f.Form->Recovery().File());
    // Another program in the same home: no question about a copy that is not abandoned, and its
    // own changes do not overwrite it.
    Recovery_Copy second(f.Home / "Setting", [](const fs::path& file) {
        std::ofstream(file, std::ios::binary) << "second";
        return true;
    });
    second.Delay_Ms = 0;
    QVERIFY(!second.Owned());
    QVERIFY(!second.Exists());
    second.Changed(QString());
    QVERIFY(!second.Pending());
    second.Discard();
    QCOMPARE(Bytes_Of(f.Form->Recovery().File()), bytes);
}

QTEST_MAIN(Test_Project_File)
#include "tst_Project_File.moc"
