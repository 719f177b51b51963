// The window's Excel export: the entry, the save dialog, the overwrite question, failures and the
// batch sheet. The workbook is read back by openpyxl in Debian's Python.
#include "Host_program.h"
#include "Linear_curve.h"
#include "Window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QToolBar>

#include <fstream>
#include <sstream>

namespace {

using Answer = Ui_Prompts::Answer;

// Goes through UTF-16, which QString holds natively, so Chinese file names do not depend on the
// locale's narrow encoding.
QString Q_Path(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// Binary mode keeps line ends untouched. A file that cannot be opened gives an empty string, so
// comparing it with expected text fails instead of throwing.
std::string Bytes_Of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Every sheet of the workbook as rows of cell values.
QJsonObject Read_Workbook(const QString& file) {
    // The file is opened here and handed over as an object because openpyxl rejects a path whose
    // extension it does not know, which would stop the "d.data" case. Empty cells come out as None
    // and so as JSON null; json.dumps escapes non-ASCII text, so the Chinese titles survive
    // whatever encoding the output has.
    const char* script = "import json, sys, openpyxl\n"
                         "book = openpyxl.load_workbook(open(sys.argv[1], 'rb'))\n"
                         "print(json.dumps({ws.title: [list(r) for r in ws.iter_rows(values_only=True)]"
                         " for ws in book}))\n";
    // After "-c" and the script, the next argument is what the script sees as sys.argv[1].
    const QByteArray out = Host_Output(QStringLiteral(QX580_SYSTEM_PYTHON),
                                       {QStringLiteral("-c"), QString::fromUtf8(script),
                                        Host_Path(std::filesystem::path(file.toStdU16String()))});
    // Output that is not valid JSON yields an empty object, so a workbook that could not be read
    // shows up as a failed sheet count or a missing key in the caller.
    return QJsonDocument::fromJson(out).object();
}

QStringList Sheet_Names(const QJsonObject& book) {
    return book.keys(); // sorted: their order is checked by the export test
}

} // namespace

// Each test builds its own Window_Fixture, so queued answers, shown messages and files do not
// carry over from one test to the next. Qt Test pairs names_data with names by the "_data" suffix
// and runs names once per row.
class Test_Main_Form_Export : public QObject {
    Q_OBJECT
private slots:
    void entry_beside_printing();
    void names_data();
    void names();
    void existing_file_is_replaced_only_when_confirmed();
    void failures_keep_what_was_there();
    void batch_sheet_follows_the_ticked_box();
    void stale_results_are_asked_about_and_marked();
};

void Test_Main_Form_Export::entry_beside_printing() {
    Window_Fixture f;
    QAction* entry = f.Form->ui->Export_Xlsx_Act;
    QCOMPARE(entry->text(), QStringLiteral("导出Excel(&L)..."));
    QVERIFY(entry->isVisible() && entry->isEnabled());
    const QList<QAction*> menu = f.Form->ui->File_Menu->actions();
    // indexOf gives -1 for an absent action while the right side is at least 0, so a missing entry
    // fails here too.
    QCOMPARE(menu.indexOf(entry), menu.indexOf(f.Form->ui->Print_Preview_Act) + 1);
    const QList<QAction*> bar = f.Form->ui->sToolBar1->actions();
    QCOMPARE(bar.indexOf(entry), bar.indexOf(f.Form->ui->Print_Preview_Act) + 1);
    // The hidden export submenu stays as it was.
    QVERIFY(!f.Form->ui->Export_Menu->menuAction()->isVisible());
}

// "chosen" is the name the save dialog returns and "written" the file expected on disk: .xlsx is
// added only to a name without an extension, so "a" becomes "a.xlsx", while "c.XLSX" and "d.data"
// stay as they are.
void Test_Main_Form_Export::names_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "a"
                                  << "a.xlsx";
    QTest::newRow("xlsx") << "b.xlsx"
                          << "b.xlsx";
    QTest::newRow("other case") << "c.XLSX"
                                << "c.XLSX";
    QTest::newRow("another extension") << "d.data"
                                       << "d.data";
    QTest::newRow("Chinese name") << "工程 1"
                                  << "工程 1.xlsx";
}

void Test_Main_Form_Export::names() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Window_Fixture f;
    f.Add_Component(2, 30).Name = Gbk("梁1");
    f.Form->Show_Project();
    // The text is set in the dialog's field only, after the project was shown, so the new name can
    // reach the workbook only if the export reads the dialog first.
    f.Windows->Project_Info_Form()->ui->Project_Name->setText(QStringLiteral("改过的工程"));
    const QString folder = Q_Path(f.Home) + "/";
    // Save_Names queues what the save dialog returns. One name is queued for two exports, so the
    // second finds the queue empty, which counts as cancelling.
    f.Prompts.Save_Names << folder + chosen;
    f.Form->Export_Xlsx_ActExecute();
    // Comparing the whole list also proves that the dialog was opened exactly once so far.
    QCOMPARE(f.Prompts.Filters, QStringList{QStringLiteral("Excel工作簿(*.xlsx)|*.xlsx")});
    QVERIFY(f.Prompts.Shown.isEmpty());
    const QJsonObject book = Read_Workbook(folder + written);
    QCOMPARE(Sheet_Names(book).size(), 3);
    // The project dialog's edits are taken over, as a save takes them.
    QCOMPARE(book["工程信息"].toArray()[1].toArray()[1].toString(), QStringLiteral("改过的工程"));
    const QJsonArray areas = book["测区明细"].toArray();
    // One heading row plus the component's two areas; index 2 is therefore the second area, and
    // its third cell holds the 30 given to Add_Component.
    QCOMPARE(areas.size(), 3);
    QCOMPARE(areas[2].toArray()[0].toString(), QStringLiteral("梁1"));
    QCOMPARE(areas[2].toArray()[2].toInt(), 30);
    // Cancelling the dialog writes nothing and asks nothing.
    f.Form->Export_Xlsx_ActExecute();
    QVERIFY(f.Prompts.Shown.isEmpty());
}

void Test_Main_Form_Export::existing_file_is_replaced_only_when_confirmed() {
    Window_Fixture f;
    f.Add_Component(1);
    f.Form->Show_Project();
    const auto file = f.Home / "old.xlsx";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the export looks at the file.
    std::ofstream(file, std::ios::binary) << "old bytes";
    const QString question =
        QStringLiteral("文件%1已存在，是否覆盖？").arg(QDir::toNativeSeparators(Q_Path(file)));
    f.Prompts.Save_Names << Q_Path(file);
    f.Prompts.Answers << Answer::No;
    f.Form->Export_Xlsx_ActExecute();
    QCOMPARE(f.Prompts.Shown, QStringList{question});
    QCOMPARE(Bytes_Of(file), std::string("old bytes"));
    f.Prompts.Save_Names << Q_Path(file);
    f.Prompts.Answers << Answer::Yes;
    f.Form->Export_Xlsx_ActExecute();
    // Shown accumulates over both exports, so the same question appears twice and nothing else was
    // shown in between.
    QCOMPARE(f.Prompts.Shown, (QStringList{question, question}));
    QCOMPARE(Sheet_Names(Read_Workbook(Q_Path(file))).size(), 3);
}

void Test_Main_Form_Export::failures_keep_what_was_there() {
    Window_Fixture f;
    f.Add_Component(1);
    f.Form->Show_Project();
    // A folder as the target: the question is answered Yes and the write must fail.
    const auto target = f.Home / "taken.xlsx";
    // The folder's name already ends in .xlsx, so the export aims at exactly this path and meets
    // the folder.
    std::filesystem::create_directories(target);
    // A file inside shows that a confirmed overwrite neither removes nor empties the folder.
    std::ofstream(target / "inside", std::ios::binary) << "kept";
    f.Prompts.Save_Names << Q_Path(target);
    f.Prompts.Answers << Answer::Yes;
    f.Form->Export_Xlsx_ActExecute();
    // Only the last entry is compared, since the overwrite question was recorded before the
    // failure message.
    QCOMPARE(
        f.Prompts.Shown.last(),
        QStringLiteral("Excel文件[%1]导出失败！目标是文件夹").arg(QDir::toNativeSeparators(Q_Path(target))));
    QCOMPARE(Bytes_Of(target / "inside"), std::string("kept"));
    // A folder that does not exist: no question, the message, nothing written.
    f.Prompts.Shown.clear();
    const QString missing = Q_Path(f.Home / "no such folder" / "x.xlsx");
    f.Prompts.Save_Names << missing;
    f.Form->Export_Xlsx_ActExecute();
    QCOMPARE(
        f.Prompts.Shown,
        QStringList{
            QStringLiteral("Excel文件[%1]导出失败！文件夹不存在").arg(QDir::toNativeSeparators(missing))});
    // The export must not create the missing folder by itself.
    QVERIFY(!std::filesystem::exists(f.Home / "no such folder"));
    // No temporary file is left beside the targets.
    for (const auto& entry : std::filesystem::directory_iterator(f.Home))
        QVERIFY2(entry.path().filename().string().find(".tmp") == std::string::npos,
                 entry.path().string().c_str());
}

void Test_Main_Form_Export::batch_sheet_follows_the_ticked_box() {
    Window_Fixture f;
    // The two ticked components have 3 + 4 = 7 areas, matching the Components and Areas figures
    // that the hook returns below.
    f.Add_Component(3, 30).Set_Checked(true);
    f.Add_Component(4, 35).Set_Checked(true);
    f.Form->Show_Project();
    // Fixed figures stand in for the evaluation, so the test checks how they are written to the
    // sheet and not how they are calculated.
    f.Form->Evaluate_Batch_Hook = [](const Rebound_Project&, Strength_Curve2&,
                                     const std::function<bool(const std::string&)>&) {
        Batch_Figures figures;
        figures.Ran = true;
        figures.Avg = "27.3";
        figures.Sd = "2.75";
        figures.Min = "<10.0";
        figures.E = "22.8";
        // An index into the grade box, not a grade: the sheet must show the text of item 1.
        figures.Grade = 1;
        figures.Areas = 7;
        figures.Components = 2;
        figures.Warnings = {Gbk("标准差超限，该批构件应全部按单个构件推定强度"),
                            Gbk("按批检测的抽检构件数不宜少于10个")};
        figures.Curve_Files = {Gbk("统一2011.CUR")};
        return figures;
    };
    f.Form->ui->Group_Caculate_Btn->click();
    QVERIFY(f.Form->ui->Group_Caculate_Btn->isChecked());
    const QString file = Q_Path(f.Home / "batch.xlsx");
    f.Prompts.Save_Names << file;
    f.Form->Export_Xlsx_ActExecute();
    QJsonObject book = Read_Workbook(file);
    QVERIFY(book.contains("批量评定"));
    // Maps the first cell of a row to its second, so the checks depend on the labels and not on
    // the row order.
    QJsonObject figures;
    for (const QJsonValue& row : book["批量评定"].toArray())
        figures[row.toArray()[0].toString()] = row.toArray()[1];
    QCOMPARE(figures["构件数"].toInt(), 2);
    QCOMPARE(figures["测区数"].toInt(), 7);
    QCOMPARE(figures["测强曲线"].toString(), QStringLiteral("统一2011"));
    QCOMPARE(figures["测区强度平均值"].toDouble(), 27.3);
    QCOMPARE(figures["测区强度标准差"].toDouble(), 2.75);
    QCOMPARE(figures["测区强度最小值"].toString(), QStringLiteral("<10.0"));
    QCOMPARE(figures["批构件强度推定值"].toDouble(), 22.8);
    QCOMPARE(figures["强度等级"].toString(), f.Form->ui->Group_Strength_Grade_Cb->itemText(1));
    QCOMPARE(
        figures["批量评定说明"].toString(),
        QStringLiteral("标准差超限，该批构件应全部按单个构件推定强度；按批检测的抽检构件数不宜少于10个"));
    // Also needed for the later check: figures is not cleared before the second read, so a "说明"
    // key found then must come from the new workbook.
    QVERIFY(!figures.contains("说明"));
    // A tick taken away leaves the figures stale: told to go on, the sheet says so.
    f.Form->ui->Component_List->Set_Check_State(1, Qt::Unchecked);
    f.Prompts.Shown.clear();
    // Answers are used in the order asked, so the stale question must come before the overwrite
    // question.
    f.Prompts.Answers << Answer::No << Answer::Yes; // go on as they are; replace the file
    f.Prompts.Save_Names << file;
    f.Form->Export_Xlsx_ActExecute();
    // value(0) gives an empty string when nothing was shown, so the comparison fails where an
    // index would run out of range.
    QCOMPARE(f.Prompts.Shown.value(0), TMain_Form::Stale_Question);
    for (const QJsonValue& row : Read_Workbook(file)["批量评定"].toArray())
        figures[row.toArray()[0].toString()] = row.toArray()[1];
    QCOMPARE(figures["说明"].toString(), QStringLiteral("（未重新计算）"));
    // Clearing the box drops the sheet.
    f.Form->ui->Group_Caculate_Btn->click();
    f.Prompts.Save_Names << file;
    f.Prompts.Answers << Answer::Yes;
    f.Form->Export_Xlsx_ActExecute();
    book = Read_Workbook(file);
    QCOMPARE(Sheet_Names(book).size(), 3);
    QVERIFY(!book.contains("批量评定"));
}

// An evaluated component overtyped, then printed, previewed and exported: the question comes
// first; 取消 stops, 否 goes on with each stale result marked, 是 evaluates first.
void Test_Main_Form_Export::stale_results_are_asked_about_and_marked() {
    Window_Fixture f;
    Write_Linear_Curve(f.Home / "curve" / "linear.CUR");
    f.Form->Fill_Curve_List();
    // The reference is used to the end of the test, across the second Add_Component, so adding a
    // component must not move the ones already there.
    R_Component& c = f.Add_Component(3, 30);
    c.Curve_File = "linear.CUR";
    for (unsigned a = 0; a < 3; ++a)
        c.Area(a).Depth_Index = 1;
    c.Set_Checked(true);
    f.Add_Component(3, 30); // never evaluated, unticked: goes out only in the workbook, not stale
    f.Form->Show_Project();
    f.Form->Caculate_ActExecute();
    QVERIFY(!f.Form->Is_Stale(c));
    // The hook ignores its flag, so printing and previewing count alike. The expected course is 1
    // after the first print, still 1 after two cancelled attempts, 2 after the preview answered 否
    // and 3 after the last print.
    int printed = 0;
    f.Form->Print_Hook = [&printed](bool) { ++printed; };
    // Nothing stale: nothing asked.
    f.Form->Print_ActExecute();
    QCOMPARE(printed, 1);
    QVERIFY(f.Prompts.Shown.isEmpty());
    // Overtypes the first rebound of the first area, which was 30 when the component was
    // evaluated; the check of Rebounds[0] near the end relies on this cell.
    f.Edit_Cell(0, 1);
    f.Type(QStringLiteral("40"));
    QVERIFY(f.Form->Is_Stale(c));

    f.Prompts.Answers << Answer::Cancel << Answer::Cancel;
    f.Form->Print_ActExecute();
    f.Form->Print_Preview_ActExecute();
    QCOMPARE(printed, 1);
    // Two copies of the question, one from the print and one from the preview.
    QCOMPARE(f.Prompts.Shown, QStringList(2, TMain_Form::Stale_Question));
    const QString file = Q_Path(f.Home / "stale.xlsx");
    f.Prompts.Answers << Answer::Cancel;
    f.Form->Export_Xlsx_ActExecute();
    QVERIFY(!QFile::exists(file));

    f.Prompts.Answers << Answer::No;
    f.Form->Print_Preview_ActExecute();
    QCOMPARE(printed, 2);
    // Going on with 否 must not evaluate behind the user's back: the component stays stale, which
    // the next export needs.
    QVERIFY(f.Form->Is_Stale(c));
    f.Prompts.Answers << Answer::No;
    f.Prompts.Save_Names << file;
    f.Form->Export_Xlsx_ActExecute();
    // Row 0 holds the headings, row 1 the stale component and row 2 the one never evaluated, whose
    // empty note cell reads back as null.
    QJsonArray rows = Read_Workbook(file)["构件汇总"].toArray();
    QCOMPARE(rows[0].toArray().last().toString(), QStringLiteral("说明"));
    QCOMPARE(rows[1].toArray().last().toString(), QStringLiteral("（未重新计算）"));
    QVERIFY(rows[2].toArray().last().isNull());

    f.Prompts.Answers << Answer::Yes << Answer::Yes; // evaluate first; replace the file
    f.Prompts.Save_Names << file;
    f.Form->Export_Xlsx_ActExecute();
    QVERIFY(!f.Form->Is_Stale(c));
    // The evaluation must have worked from the typed 40, so the edit has reached the component
    // itself.
    QCOMPARE(c.Area(0).Rebounds[0], uint8_t(40));
    rows = Read_Workbook(file)["构件汇总"].toArray();
    // With nothing stale the "说明" column is left out altogether, and "选中" is the last heading
    // again.
    QCOMPARE(rows[0].toArray().last().toString(), QStringLiteral("选中"));
    f.Prompts.Shown.clear();
    f.Form->Print_ActExecute();
    QCOMPARE(printed, 3);
    QVERIFY(f.Prompts.Shown.isEmpty());
}

// Supplies main with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp and not in a header.
QTEST_MAIN(Test_Main_Form_Export)
#include "tst_Main_Form_Export.moc"
