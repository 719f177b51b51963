/*
 * Runs the main window's project, component and area commands against scripted answers and checks
 * three things: what the user was told, what the project holds and what is on disk. Answers and
 * file names are queued before a command and taken in the order it asks; an empty queue means No
 * or a cancelled dialog, so a test queues only what should go ahead. Projects are often filled
 * directly and then brought into the window with Show_Project. The last test uses the real message
 * box instead of the scripted prompts.
 */
#include "Window_fixture.h"

#include "model/Test_component.h"
#include "util/Gbk_codec.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTimer>

#include <cstring>

#include <fstream>
#include <sstream>

namespace {

using Answer = Ui_Prompts::Answer;

// Goes through UTF-16, so names outside ASCII do not depend on the system's narrow encoding.
QString Q_Path(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The whole file, read in binary so line ends are not translated. A file that cannot be opened
// gives an empty string.
std::string Bytes_Of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A project file holding components named `names`, and the project name `project_name`.
void Write_Project(const std::filesystem::path& path, const char* project_name,
                   std::initializer_list<const char*> names) {
    // Built and saved without a window, so a test can open a file its own window had no part in.
    Rebound_Project p;
    p.Project_Name = project_name;
    for (const char* name : names)
        p.New_Component()->Name = name;
    QVERIFY(p.Save(path));
}

void Write_Cmp(const std::filesystem::path& path, const char* name, uint8_t areas) {
    // Zeroed first: the copies below bring no terminator, so the zeros left after them end the
    // texts. The names given must therefore be shorter than their fields.
    _TESTCOMPONENT r{};
    std::copy_n(name, std::strlen(name), r.Name);
    r.Areas_Number = areas;
    r.Date_Time = Make_Record_Date(2024, 3, 2);
    const std::string curve = Gbk("统一2011.CUR");
    std::copy_n(curve.begin(), curve.size(), r.Curve_File);
    std::ofstream out(path, std::ios::binary);
    QVERIFY(Write_Test_Component(out, r));
}

// The names in project order, for comparing the whole list at once. They are read as UTF-8, which
// fits the ASCII names used in these tests.
QStringList Names(TMain_Form* form) {
    QStringList names;
    for (int i = 0; i < form->Project().Components_Number(); ++i)
        names << QString::fromStdString(form->Project().Get_Component(i)->Name.str());
    return names;
}

} // namespace

class Test_Commands : public QObject {
    Q_OBJECT
private slots:
    void new_project_answers();
    void open_appends_the_file();
    void open_of_a_damaged_file();
    void save_names_data();
    void save_names();
    void save_onto_existing_file();
    void save_that_fails_keeps_the_old_file();
    void settings_not_taken_are_said_in_the_status_strip();
    void import_goes_on_after_a_file_that_cannot_be_opened();
    void add_component_takes_the_selected_curve();
    void add_area_up_to_fifty();
    void remove_area();
    void remove_component_of_five();
    void calculate_without_selection();
    void saving_before_dropping_the_project_data();
    void saving_before_dropping_the_project();
    void the_real_question_tells_dismissal_from_no();
};

// One window is taken through Cancel, No, no question at all, and Yes with nothing to save; each
// part starts from what the one before left.
void Test_Commands::new_project_answers() {
    Window_Fixture f;
    f.Form->Project().Project_Name = "P";
    f.Add_Component(1);
    f.Form->Show_Project();
    // An edit not on disk: only then is the question asked.
    QTest::keyClicks(f.Form->ui->Component_Name, "A");
    f.Prompts.Answers << Answer::Cancel;
    f.Form->New_Project_ActExecute();
    // Cancel calls the whole command off, so the component is still there to be dropped by the No
    // that follows.
    QCOMPARE(f.Form->Project().Components_Number(), 1);
    QCOMPARE(f.Prompts.Captions, QStringList{QStringLiteral("提示")});
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("是否保存当前工程？")});
    f.Prompts.Answers << Answer::No;
    f.Form->New_Project_ActExecute();
    QCOMPARE(f.Form->Project().Components_Number(), 0);
    // A new project drops the components but keeps the project's details: the name is still P.
    QCOMPARE(f.Form->Project().Project_Name.str(), std::string("P"));
    QCOMPARE(f.Form->ui->Component_List->Row_Count(), 0);
    // An empty project with nothing changed: no question.
    f.Prompts.Shown.clear();
    f.Form->New_Project_ActExecute();
    QCOMPARE(f.Prompts.Shown, QStringList());
    QCOMPARE(f.Form->Project().Components_Number(), 0);
    // A component added and removed again: the history is away from its clean point, and Yes finds
    // nothing to save, the list emptied all the same.
    f.Form->ui->Create_Component_Act->trigger();
    // Answers the removal question. The Yes queued after it is for the save question, and the
    // three texts below show that order.
    f.Prompts.Answers << Answer::Yes;
    f.Form->ui->Remove_Component_Act->trigger();
    f.Prompts.Answers << Answer::Yes;
    f.Form->New_Project_ActExecute();
    QCOMPARE(f.Prompts.Shown, (QStringList{QStringLiteral("确定移除构件[新构件]？"), QStringLiteral("是否保存当前工程？"),
                                           QStringLiteral("没有要保存的数据！")}));
    QCOMPARE(f.Form->Project().Components_Number(), 0);
}

// Opening adds the file's components after those already there, but takes the project's details
// from the file, and the details dialog shows them at once.
void Test_Commands::open_appends_the_file() {
    Window_Fixture f;
    const auto file = f.Home / "three.prj";
    Write_Project(file, "from file", {"C", "D", "E"});
    f.Add_Component(1).Name = "A";
    f.Add_Component(1).Name = "B";
    f.Form->Show_Project();
    f.Prompts.Open_Names << QStringList{Q_Path(file)};
    f.Form->Open_ActExecute();
    QCOMPARE(f.Prompts.Filters.last(), QStringLiteral("工程文件(*.prj)|*.prj|所有文件(*.*)|*.*"));
    QCOMPARE(Names(f.Form), (QStringList{"A", "B", "C", "D", "E"}));
    QCOMPARE(f.Form->Project().Project_Name.str(), std::string("from file"));
    QCOMPARE(f.Form->ui->Component_List->Row_Count(), 5);
    QCOMPARE(f.Windows->Project_Info_Form()->ui->Project_Name->text(), QStringLiteral("from file"));
    // A cancelled dialog does nothing.
    f.Form->Open_ActExecute();
    QCOMPARE(f.Form->Project().Components_Number(), 5);
}

// A file is taken whole or not at all. The cuts fall at both ends of the reading: one after two
// complete components, the other before even the details are read.
void Test_Commands::open_of_a_damaged_file() {
    Window_Fixture f;
    f.Form->Project().Project_Name = "mine";
    for (const char* name : {"A", "B", "C"})
        f.Add_Component(1).Name = name;
    f.Form->Show_Project();
    // A file of three components cut inside the third, and one cut inside its details.
    const auto whole = f.Home / "whole.prj";
    Write_Project(whole, "from file", {"D", "E", "F"});
    const std::string bytes = Bytes_Of(whole);
    // Dropping the last 10 bytes leaves D and E complete and F broken; keeping 1 byte breaks the
    // project's details. Components added as they are read would show up as D and E in the first
    // case.
    for (std::size_t keep : {bytes.size() - 10, std::size_t(1)}) {
        const auto file = f.Home / "short.prj";
        // Both rounds use the same name, so the file is truncated before the shorter content is
        // written.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
        f.Prompts.Shown.clear();
        f.Prompts.Open_Names << QStringList{Q_Path(file)};
        f.Form->Open_ActExecute();
        QCOMPARE(f.Prompts.Shown,
                 QStringList{
                     QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(Q_Path(file)))});
        // Nothing of the file reached the project, so a save writes what the window shows.
        QCOMPARE(Names(f.Form), (QStringList{"A", "B", "C"}));
        QCOMPARE(f.Form->Project().Project_Name.str(), std::string("mine"));
    }
}

// Only a lower-case .prj counts as the extension. Any other name gets .prj added, so a.PRJ becomes
// a.PRJ.prj and not a.prj.
void Test_Commands::save_names_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("capitals") << "a.PRJ"
                              << "a.PRJ.prj";
    QTest::newRow("no extension") << "b"
                                  << "b.prj";
    QTest::newRow("prj") << "c.prj"
                         << "c.prj";
}

void Test_Commands::save_names() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Window_Fixture f;
    f.Add_Component(1).Name = "A";
    f.Form->Show_Project();
    // Set in the dialog's widget only; the project does not have it yet. Saving has to take it
    // over first, or the file would carry the old name.
    f.Windows->Project_Info_Form()->ui->Project_Name->setText("edited, not yet taken over");
    const QString folder = Q_Path(f.Home) + "/";
    f.Prompts.Save_Names << folder + chosen;
    f.Form->Save_ActExecute();
    QVERIFY(f.Prompts.Shown.isEmpty());
    QVERIFY(QFile::exists(folder + written));
    // Read back into a separate project, so the checks see what is on disk and not what the window
    // still holds.
    Rebound_Project back;
    QVERIFY(back.Load(Path_From_Gbk((folder + written).toStdString())));
    QCOMPARE(back.Project_Name.str(), std::string("edited, not yet taken over"));
    QCOMPARE(back.Components_Number(), 1);
}

void Test_Commands::save_onto_existing_file() {
    Window_Fixture f;
    f.Add_Component(1);
    const auto file = f.Home / "old.prj";
    std::ofstream(file, std::ios::binary) << "old bytes";
    f.Prompts.Save_Names << Q_Path(file);
    // The name is chosen in the file dialog first, and the question about overwriting comes
    // afterwards, from the program itself.
    f.Prompts.Answers << Answer::No;
    f.Form->Save_ActExecute();
    QCOMPARE(
        f.Prompts.Shown,
        QStringList{QStringLiteral("文件%1已存在，是否覆盖？").arg(QDir::toNativeSeparators(Q_Path(file)))});
    QCOMPARE(Bytes_Of(file), std::string("old bytes"));
    f.Prompts.Save_Names << Q_Path(file);
    f.Prompts.Answers << Answer::Yes;
    f.Form->Save_ActExecute();
    QVERIFY(Bytes_Of(file) != "old bytes");
    // Saving with no component says so and asks for no name.
    f.Form->Project().Clear_Components();
    f.Prompts.Shown.clear();
    f.Form->Save_ActExecute();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("没有要保存的数据！")});
}

// Three targets that cannot be written: a folder, a path in a missing folder and a read-only file.
// Each gets its own reason after the same opening text, and what was there before stays.
void Test_Commands::save_that_fails_keeps_the_old_file() {
    Window_Fixture f;
    f.Add_Component(1);
    // The target is a folder holding an older save: overwriting it must fail and leave it whole.
    const auto target = f.Home / "taken.prj";
    std::filesystem::create_directories(target);
    std::ofstream(target / "inside", std::ios::binary) << "kept";
    f.Prompts.Save_Names << Q_Path(target);
    // The folder's path exists, so the question about overwriting comes first; the failure is
    // therefore looked for as the last text.
    f.Prompts.Answers << Answer::Yes;
    f.Form->Save_ActExecute();
    const QString native = QDir::toNativeSeparators(Q_Path(target));
    QCOMPARE(f.Prompts.Shown.last(), QStringLiteral("工程文件[%1]导出失败！目标是文件夹").arg(native));
    QCOMPARE(Bytes_Of(target / "inside"), std::string("kept"));
    // A folder that does not exist fails the same way, with no question.
    f.Prompts.Shown.clear();
    const QString missing = Q_Path(f.Home / "no such folder" / "x.prj");
    f.Prompts.Save_Names << missing;
    f.Form->Save_ActExecute();
    QCOMPARE(
        f.Prompts.Shown,
        QStringList{
            QStringLiteral("工程文件[%1]导出失败！文件夹不存在").arg(QDir::toNativeSeparators(missing))});
    // A read-only project is kept as its owner marked it, and the message says so.
    const auto locked = f.Home / "locked.prj";
    std::ofstream(locked, std::ios::binary) << "kept";
    // Leaves the file readable, so its bytes can still be compared after the refused save.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    f.Prompts.Shown.clear();
    f.Prompts.Save_Names << Q_Path(locked);
    f.Prompts.Answers << Answer::Yes;
    f.Form->Save_ActExecute();
    QCOMPARE(f.Prompts.Shown.last(),
             QStringLiteral("工程文件[%1]导出失败！文件只读").arg(QDir::toNativeSeparators(Q_Path(locked))));
    QCOMPARE(Bytes_Of(locked), std::string("kept"));
    // Writable again, so that the temporary folder can be removed on systems that refuse to delete
    // read-only files.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A setting the window does not take is said in the status strip at the start, not ignored.
void Test_Commands::settings_not_taken_are_said_in_the_status_strip() {
    // Two bad settings in one GBK file: a template number of 7 where 0 or 1 is allowed, and a
    // header text of 2000 characters, which is too long.
    Window_Fixture f({QStringLiteral("统一2011.CUR")},
                     Gbk("[系统设置]\r\n默认模板=7\r\n页眉=") + std::string(2000, 'h') + "\r\n");
    // Both complaints share one message, joined by a semicolon. The header comes first although
    // the file has it second, so the order is that of the checks and not of the lines.
    QCOMPARE(f.Form->statusBar()->currentMessage(),
             QStringLiteral("设置项[页眉]的值过长，未采用；设置项[默认模板]的值[7]不是0或1，已使用0"));
    QCOMPARE(Config().Get_Default_Print_Template(), 0);
}

// The missing file stands between two good ones, so stopping at it would lose THREE, and undoing
// the import would lose ONE.
void Test_Commands::import_goes_on_after_a_file_that_cannot_be_opened() {
    Window_Fixture f;
    Write_Cmp(f.Home / "one.cmp", "ONE", 3);
    Write_Cmp(f.Home / "three.cmp", "THREE", 2);
    const QString missing = Q_Path(f.Home / "two.cmp");
    f.Prompts.Open_Names << QStringList{Q_Path(f.Home / "one.cmp"), missing, Q_Path(f.Home / "three.cmp")};
    f.Form->Import_Data_From_Dev_ActExecute();
    QCOMPARE(f.Prompts.Filters.last(), QStringLiteral("构件文件(*.cmp)|*.cmp|所有文件(*.*)|*.*"));
    QCOMPARE(f.Prompts.Shown,
             QStringList{QStringLiteral("构件文件[%1]打开失败！").arg(QDir::toNativeSeparators(missing))});
    QCOMPARE(Names(f.Form), (QStringList{"ONE", "THREE"}));
    QCOMPARE(f.Form->ui->Component_List->Row_Count(), 2);
    // The date written by Write_Cmp, shown in the list's third column.
    QCOMPARE(f.Form->ui->Component_List->Text(0, 2), QStringLiteral("2024-03-02"));
    // The grid shows ONE with its 3 areas, not THREE with 2: after an import the first component
    // is the current one.
    QCOMPARE(f.Grid()->rowCount(), 3);
}

void Test_Commands::add_component_takes_the_selected_curve() {
    Window_Fixture f({QStringLiteral("统一2011.CUR"), QStringLiteral("地区.CUR")});
    QComboBox* curves = f.Form->ui->Strength_Curve_Cb;
    // The box lists curves without their extension, while the component stores 地区.CUR; the
    // extension is added when the component is made.
    curves->setCurrentIndex(curves->findText(QStringLiteral("地区")));
    f.Form->Create_Component_ActExecute();
    f.Form->Create_Component_ActExecute();
    QCOMPARE(f.Form->Project().Components_Number(), 2);
    for (int i = 0; i < 2; ++i) {
        const R_Component* c = f.Form->Project().Get_Component(i);
        QCOMPARE(c->Name.str(), Gbk("新构件"));
        QCOMPARE(c->Get_Areas_Number(), 1u);
        QCOMPARE(c->Curve_File.str(), Gbk("地区.CUR"));
    }
    // This fixture points Config() at its own home folder, so the first window is not used after
    // this line.
    Window_Fixture empty(QStringList{});
    empty.Form->Create_Component_ActExecute();
    // With no curve to select the text is empty and only the added extension is left. The
    // component is still created.
    QCOMPARE(empty.Form->Project().Get_Component(0)->Curve_File.str(), std::string(".CUR"));
}

// Starts one below the limit: the 50th area is added, the 51st is refused with a message and
// changes nothing.
void Test_Commands::add_area_up_to_fifty() {
    Window_Fixture f;
    R_Component& c = f.Add_Component(49);
    f.Form->Show_Project();
    f.Form->Create_Area_ActExecute();
    QCOMPARE(c.Get_Areas_Number(), 50u);
    QCOMPARE(f.Grid()->rowCount(), 50);
    QCOMPARE(f.Form->ui->Areas_Number->text(), QStringLiteral("50"));
    f.Form->Create_Area_ActExecute();
    QCOMPARE(c.Get_Areas_Number(), 50u);
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("构件创建失败！构件最多只能创建50个")});
}

void Test_Commands::remove_area() {
    Window_Fixture f;
    R_Component& one = f.Add_Component(1);
    R_Component& none = f.Add_Component(0);
    R_Component& five = f.Add_Component(5);
    // Gives the areas the first readings 20 to 24, so the values left show which area went, not
    // just how many.
    for (unsigned a = 0; a < 5; ++a)
        five.Area(a).Rebounds[0] = static_cast<uint8_t>(20 + a);
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    // Nothing was selected by hand: Show_Project leaves the first component current, and that is
    // the one with a single area.
    f.Form->Remove_Area_ActExecute();
    QCOMPARE(one.Get_Areas_Number(), 1u);
    list->Select_Row(1);
    f.Form->Remove_Area_ActExecute();
    QCOMPARE(none.Get_Areas_Number(), 0u);
    // The same refusal twice, once for the component with 1 area and once for the one with none.
    QCOMPARE(f.Prompts.Shown, QStringList(2, QStringLiteral("测区删除失败！测区不能少于1个")));
    // With row 3 current the third area goes.
    list->Select_Row(2);
    // Grid rows start at 0, so row 2 is the area marked 22, and 20, 21, 23 and 24 are left. The
    // column plays no part.
    f.Grid()->setCurrentCell(2, 5);
    f.Form->Remove_Area_ActExecute();
    QCOMPARE(five.Get_Areas_Number(), 4u);
    QList<int> left;
    for (unsigned a = 0; a < 4; ++a)
        left << five.Area(a).Rebounds[0];
    QCOMPARE(left, (QList<int>{20, 21, 23, 24}));
    // With no area row current (the refresh selected the first component), the first area goes.
    list->Select_Row(2);
    f.Grid()->setCurrentCell(-1, -1);
    f.Form->Remove_Area_ActExecute();
    // The area marked 20 went, so 21 now leads.
    QCOMPARE(five.Area(0).Rebounds[0], uint8_t(21));
    QCOMPARE(five.Get_Areas_Number(), 3u);
}

void Test_Commands::remove_component_of_five() {
    Window_Fixture f;
    for (const char* name : {"A", "B", "C", "D", "E"})
        f.Add_Component(1).Name = name;
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(2);
    // 否 keeps it; 是 removes it.
    f.Prompts.Answers << Answer::No;
    f.Form->Remove_Component_ActExecute();
    QCOMPARE(Names(f.Form), (QStringList{"A", "B", "C", "D", "E"}));
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("确定移除构件[C]？")});
    // Selected again, so that the second attempt does not depend on where the refused one left the
    // selection.
    list->Select_Row(2);
    f.Prompts.Answers << Answer::Yes;
    f.Form->Remove_Component_ActExecute();
    QCOMPARE(Names(f.Form), (QStringList{"A", "B", "D", "E"}));
    QCOMPARE(list->Row_Count(), 4);
    // The first column is a running number, not part of the component: E was 5 and becomes 4 once
    // C is gone.
    QCOMPARE(list->Text(3, 0), QStringLiteral("4"));
    QCOMPARE(list->Text(2, 1), QStringLiteral("D"));
    // The selection goes back to the first component and does not stay at the row of the removed
    // one.
    QCOMPARE(f.Form->Cur_Component_Position(), 0);
}

void Test_Commands::calculate_without_selection() {
    Window_Fixture f;
    f.Form->Caculate_ActExecute();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("未选择构件")});
}

// Seven courses of the save question, each run for closing and for a new project, which makes 14
// rows. `dropped` is what both commands must agree on: whether the project may go.
void Test_Commands::saving_before_dropping_the_project_data() {
    QTest::addColumn<bool>("closing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("save_to"); // "" cancels the dialog
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("dropped");
    for (bool closing : {true, false}) {
        const char* command = closing ? "close" : "new";
        // Hands back a pointer, because newRow returns a reference to a row that cannot be copied;
        // each use below follows it and streams the columns in.
        auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QString("%1: %2").arg(command, name)));
        };
        *row("question dismissed") << closing << int(Answer::Cancel) << QString() << false << false;
        *row("no") << closing << int(Answer::No) << QString() << false << true;
        *row("yes, dialog cancelled") << closing << int(Answer::Yes) << QString() << false << false;
        *row("yes, save fails") << closing << int(Answer::Yes) << QString("gone/x.prj") << false << false;
        *row("yes, overwrite refused") << closing << int(Answer::Yes) << QString("old.prj") << false << false;
        *row("yes, saved") << closing << int(Answer::Yes) << QString("new.prj") << false << true;
        *row("yes, nothing to save") << closing << int(Answer::Yes) << QString() << true << true;
    }
}

// Closing and a new project drop the project only after the user said No, or once it was saved (or
// held nothing); a dismissed question or a save that did not happen keeps it, the window open.
void Test_Commands::saving_before_dropping_the_project() {
    QFETCH(bool, closing);
    QFETCH(int, answer);
    QFETCH(QString, save_to);
    QFETCH(bool, empty);
    QFETCH(bool, dropped);
    Window_Fixture f;
    if (!empty) {
        f.Add_Component(1);
        f.Form->Show_Project();
        // Typing goes through the window like a user's edit, so the project counts as unsaved and
        // the question is asked.
        QTest::keyClicks(f.Form->ui->Component_Name, "A");
    }
    f.Form->Show_Project();
    std::ofstream(f.Home / "old.prj", std::ios::binary) << "old bytes";
    // The only answer queued. In the row with old.prj it goes to the save question, and the
    // overwrite question then finds the queue empty and gets No.
    f.Prompts.Answers << Answer(answer);
    if (!save_to.isEmpty())
        f.Prompts.Save_Names << Q_Path(f.Home) + "/" + save_to;
    if (closing) {
        // close() tells whether the window accepted the closing, so its result, the window's
        // visibility and the Closing flag must all follow `dropped`.
        QCOMPARE(f.Form->close(), dropped);
        QCOMPARE(f.Form->isVisible(), !dropped);
        QCOMPARE(f.Form->Closing, dropped);
    } else {
        f.Form->New_Project_ActExecute();
        QCOMPARE(f.Form->ui->Component_List->Row_Count(), dropped ? 0 : 1);
    }
    // Nothing unsaved, nothing asked.
    if (empty) {
        QCOMPARE(f.Prompts.Shown, QStringList());
        return;
    }
    // Only the first text is compared, as an overwrite question or a failure message can follow it
    // in the rows that answer Yes.
    QCOMPARE(f.Prompts.Shown.first(),
             closing ? QStringLiteral("退出前是否保存当前工程？") : QStringLiteral("是否保存当前工程？"));
    QCOMPARE(f.Prompts.Captions.first(), QStringLiteral("提示"));
    // Closing keeps the project in memory either way; a new project empties it once dropped.
    QCOMPARE(f.Form->Project().Components_Number(), empty || (dropped && !closing) ? 0 : 1);
    // Holds in all rows, the refused overwrite among them; new.prj below may exist only where the
    // save went through.
    QCOMPARE(Bytes_Of(f.Home / "old.prj"), std::string("old bytes"));
    QCOMPARE(std::filesystem::exists(f.Home / "new.prj"), save_to == "new.prj");
}

// The save question relies on a dismissed box counting as Cancel, since No would drop the project.
// Escape and the close box are each tried, with and without a cancel button on offer.
void Test_Commands::the_real_question_tells_dismissal_from_no() {
    Ui_Prompts_Real real;
    for (bool with_cancel : {false, true}) {
        for (bool by_escape : {true, false}) {
            // Question blocks until the box is gone, so the dismissal is scheduled beforehand. The
            // 50 ms give the box time to open, and it is then found as the active modal widget.
            QTimer::singleShot(50, [by_escape] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box);
                if (by_escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
            // Cancel is expected even when with_cancel is false and the box offers only yes and
            // no.
            QCOMPARE(real.Question(QStringLiteral("提示"), QStringLiteral("退出前是否保存当前工程？"),
                                   with_cancel),
                     Answer::Cancel);
        }
    }
}

QTEST_MAIN(Test_Commands)
#include "tst_Commands.moc"
