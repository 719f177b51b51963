#include "tst_Report_support.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"
#include "reports/Report_Commands.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report_Test;
namespace fs = std::filesystem;

namespace {

struct Fixture {
    QTemporaryDir dir;
    fs::path home = U8_Path(dir.path());
    Rebound_Tester_Config config;
    Rebound_Project project;
    QStringList messages;
    std::optional<Batch_Report_Texts> batch;

    Fixture() {
        Make_Home(home, config);
        Make_Demo_Project(project);
    }
    // Renders the configured reports and gives the PDF's pages, blanks removed.
    QStringList Render(const char* name) {
        fs::path pdf = home / name;
        if (!Report_Commands::Render_Reports_Pdf(
                project, config, pdf, false, [this](const QString& m) { messages << m; }, batch))
            return {};
        // Keep a copy for looking at when asked to.
        if (qEnvironmentVariableIsSet("QX580_KEEP_PDF"))
            fs::copy_file(pdf, U8_Path(qEnvironmentVariable("QX580_KEEP_PDF")) / name,
                          fs::copy_options::overwrite_existing);
        QStringList pages = Pdf_Text(pdf).split('\f', Qt::SkipEmptyParts);
        for (QString& page : pages)
            page = Squeezed(page);
        return pages;
    }
};

} // namespace

class Report_Pdf_Test : public QObject {
    Q_OBJECT
private slots:
    void Demo_Project_Reports();
    void Bundled_Component_Report();
    void Bundled_Area_Reports();
    void Long_Area_Report_Repeats_Its_Table_Head();
    void Template_Missing_Most_Fields();
    void Nothing_Written_When_Refused();
    void Tool_Renders_The_Configured_Reports();
    void Batch_Block_Only_With_The_Batch();
};

// The demo project as the README shows it (QX580_KEEP_PDF=folder keeps the two PDFs).
void Report_Pdf_Test::Demo_Project_Reports() {
    Fixture f;
    QCOMPARE(f.Render("demo-component.pdf").size(), 1);
    f.config.Default_Print_Template = 1;
    QCOMPARE(f.Render("demo-area.pdf").size(), 3);
    QVERIFY(f.messages.isEmpty());
}

void Report_Pdf_Test::Bundled_Component_Report() {
    Fixture f;
    f.project.Get_Component(1)->Set_Checked(false);
    f.project.Get_Component(2)->Strength_Min = 8.3f;
    f.project.Get_Component(2)->Strength_Avg = 0.0f;
    f.project.Get_Component(2)->Strength_Sd = 0.0f;
    QStringList pages = f.Render("component.pdf");
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(pages.size(), 1);
    const QString& text = pages[0];
    for (const char* expected :
         {"回弹法检测混凝土抗压强度报告", "工程名称滨江花园3#楼主体结构", "委托单位南京滨江置业有限公司",
          "施工单位中建八局第三建设有限公司", "检测依据JGJ/T23-2011", "仪器型号QX580", "仪器编号QX580-1024",
          "结构类型框架", "报告编号：HT-2026-0158",
          // row 1, then row 3 with its uncomputed mean and deviation and a low minimum
          "13F-KZ1框架柱1035.21.8432.032.21.0统一2011.CUR2026-12-15",
          "34F-B1楼板4-.--.-<10.034.21.0统一2011.CUR2026-12-15", "检测：", "审核：", "批准：",
          "第1页共1页"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }
    QVERIFY(!text.contains(QStringLiteral("3F-KL2")));
}

void Report_Pdf_Test::Bundled_Area_Reports() {
    Fixture f;
    f.config.Default_Print_Template = 1;
    R_Component* first = f.project.Get_Component(0);
    for (int i = 0; i < 16; ++i)
        first->Area(0).Rebounds[i] = static_cast<uint8_t>(35 + i);
    first->Area(1).Strength_Corrected = 61.0f;
    QStringList pages = f.Render("area.pdf");
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(pages.size(), 3); // one page per component
    QVERIFY(pages[0].contains(QStringLiteral("构件名称3F-KZ1框架柱强度等级C30")));
    QVERIFY(pages[0].contains(QStringLiteral("泵送是")));
    QVERIFY(pages[0].contains(QStringLiteral("35.21.8432.032.2"))); // mean, deviation, minimum, estimate
    QVERIFY2(pages[0].contains(QStringLiteral("135363738394041424344454647484950") + "1.00侧面38.032.0"),
             qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("1.00侧面39.0>60.0")));
    QCOMPARE(pages[0].count(QStringLiteral("侧面")), 10);
    QVERIFY(pages[1].contains(QStringLiteral("构件名称3F-KL2框架梁")));
    QCOMPARE(pages[1].count(QStringLiteral("侧面")), 5);
    QVERIFY(pages[2].contains(QStringLiteral("构件名称4F-B1楼板")));
    QVERIFY(pages[2].contains(QStringLiteral("第1页共1页")));
}

void Report_Pdf_Test::Long_Area_Report_Repeats_Its_Table_Head() {
    Fixture f;
    f.config.Default_Print_Template = 1;
    R_Component* c = f.project.Get_Component(0);
    while (c->Add_Area()) {
    }
    for (unsigned a = 0; a < c->Get_Areas_Number(); ++a)
        Fill_Area(c->Area(a), 40, 30.0f + a * 0.1f);
    f.project.Get_Component(1)->Set_Checked(false);
    f.project.Get_Component(2)->Set_Checked(false);
    QStringList pages = f.Render("long-area.pdf");
    QVERIFY(pages.size() >= 2);
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        QVERIFY(pages[p].contains(QStringLiteral("构件：3F-KZ1框架柱"))); // page header
        QVERIFY(pages[p].contains(QStringLiteral("测区值")) &&
                pages[p].contains(QStringLiteral("修正后强度"))); // head
        QVERIFY(pages[p].contains(QStringLiteral("第%1页共%2页").arg(p + 1).arg(count)));
    }
    QCOMPARE(pages.join("").count(QStringLiteral("侧面")), 50);
    // A row is never cut in two: the last row comes whole, after every other.
    QVERIFY(pages.last().contains(QStringLiteral("50404244414340424441434042444143401.00侧面42.034.9")));
}

void Report_Pdf_Test::Template_Missing_Most_Fields() {
    Fixture f;
    Write_File(
        f.home / "Report" / fs::path(u8"构件") / "mini",
        "<h1>简表</h1><table border=\"1\"><!--detail--><tr><td>{{构件名称}}</td></tr><!--/detail--></table>");
    f.config.Component_Template = "mini";
    QStringList pages = f.Render("mini.pdf");
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QStringLiteral("简表3F-KZ1框架柱3F-KL2框架梁4F-B1楼板")));
    QVERIFY(pages[0].contains(QStringLiteral("第1页共1页")));
}

void Report_Pdf_Test::Nothing_Written_When_Refused() {
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.project.Get_Component(i)->Set_Checked(false);
    QVERIFY(f.Render("none.pdf").isEmpty());
    QCOMPARE(f.messages, QStringList{QStringLiteral("请至少选取一个构件进行此操作。")});
    QVERIFY(!fs::exists(f.home / "none.pdf"));
    // --all ticks every component first.
    QVERIFY(Report_Commands::Render_Reports_Pdf(f.project, f.config, f.home / "all.pdf", true, {}));
    QVERIFY(Squeezed(Pdf_Text(f.home / "all.pdf")).contains(QStringLiteral("3F-KL2")));
}

void Report_Pdf_Test::Tool_Renders_The_Configured_Reports() {
    Fixture f;
    f.project.Get_Component(1)->Set_Checked(false);
    QVERIFY(f.project.Save(f.home / "demo.prj"));
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess tool;
        tool.start(QStringLiteral(QX580_BINARY_DIR "/src/qx580-tool"),
                   QStringList{"--home", QString::fromStdU16String(f.home.u16string())} + args);
        tool.waitForFinished(60000);
        if (err)
            *err = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    };
    const QString pdf = QString::fromStdU16String((f.home / "tool.pdf").u16string());
    const QString prj = QString::fromStdU16String((f.home / "demo.prj").u16string());
    QCOMPARE(run({"report", "--pdf", pdf, prj}), 0);
    QString text = Squeezed(Pdf_Text(f.home / "tool.pdf"));
    QVERIFY(text.contains(QStringLiteral("工程名称滨江花园3#楼主体结构")));
    QVERIFY(!text.contains(QStringLiteral("3F-KL2")));
    QCOMPARE(run({"report", "--all", "--pdf", pdf, prj}), 0);
    QVERIFY(Squeezed(Pdf_Text(f.home / "tool.pdf")).contains(QStringLiteral("3F-KL2")));

    // --batch: the ticked components' batch on paper; without its curve the batch stops, says
    // why and the report goes out without the block.
    QString err;
    QCOMPARE(run({"report", "--batch", "--pdf", pdf, prj}, &err), 1);
    QVERIFY2(err.startsWith(QStringLiteral("测强曲线[")), qPrintable(err));
    QVERIFY(!Squeezed(Pdf_Text(f.home / "tool.pdf")).contains(QStringLiteral("按批评定")));
    Strength_Curve2 curve;
    QVERIFY(Make_Builtin_Curve(curve));
    fs::create_directories(f.home / "curve");
    QVERIFY(Save_Curve_File(f.home / "curve" / fs::path(u8"统一2011.CUR"), curve));
    QCOMPARE(run({"report", "--batch", "--pdf", pdf, prj}, &err), 0);
    text = Squeezed(Pdf_Text(f.home / "tool.pdf"));
    QVERIFY2(text.contains(QStringLiteral("按批评定")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("评定说明：按批检测的抽检构件数不宜少于10个")));

    // The settings file chooses area reports: one per ticked component.
    f.config.Default_Print_Template = 1;
    QVERIFY(f.config.Save_Config());
    QCOMPARE(run({"report", "--pdf", pdf, prj}), 0);
    QCOMPARE(Pdf_Text(f.home / "tool.pdf").count(QStringLiteral("构件名称")), 2);

    // A refused print writes nothing and says why, as the window would.
    fs::remove(f.home / "tool.pdf");
    f.config.Area_Template = "gone";
    QVERIFY(f.config.Save_Config());
    QCOMPARE(run({"report", "--pdf", pdf, prj}, &err), 1);
    QVERIFY2(err.startsWith(QStringLiteral("测区打印模版[gone]不存在，请在[报表设置]中选择其他模版。\n")),
             qPrintable(err));
    QVERIFY(!fs::exists(f.home / "tool.pdf"));
}

void Report_Pdf_Test::Batch_Block_Only_With_The_Batch() {
    Fixture f;
    const QString plain = f.Render("plain.pdf").join("");
    QVERIFY(!plain.contains(QStringLiteral("按批评定")));
    QVERIFY(!plain.contains(QStringLiteral("评定说明")));

    Batch_Report_Texts b;
    b.Areas = "19";
    b.Components = "3";
    b.Avg = "33.1";
    b.Sd = "6.02";
    b.Min = "20.1";
    b.E = "20.1";
    b.Grade = "C30";
    b.Notes = Gbk("标准差超限，该批构件应全部按单个构件推定强度；按批检测的抽检构件数不宜少于10个");
    f.batch = b;
    const QStringList pages = f.Render("batch.pdf");
    QCOMPARE(pages.size(), 1);
    const QString& text = pages[0];
    for (const char* expected :
         {"按批评定",
          "319"
          "33.16.0220.120.1C30",
          "评定说明：标准差超限，该批构件应全部按单个构件推定强度；按批检测的抽检构件数不宜少于10个"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }
    // After the component table, before the signatures.
    QVERIFY(text.indexOf(QStringLiteral("4F-B1楼板")) < text.indexOf(QStringLiteral("按批评定")));
    QVERIFY(text.indexOf(QStringLiteral("按批评定")) < text.indexOf(QStringLiteral("检测：")));
    // No notes: the notes line goes, the block stays.
    f.batch->Notes.clear();
    const QString quiet = f.Render("quiet.pdf").join("");
    QVERIFY(quiet.contains(QStringLiteral("按批评定")) && !quiet.contains(QStringLiteral("评定说明")));

    // A template without the batch fields prints the same with or without a batch.
    Write_File(
        f.home / "Report" / fs::path(u8"构件") / "mini",
        "<h1>简表</h1><table border=\"1\"><!--detail--><tr><td>{{构件名称}}</td></tr><!--/detail--></table>");
    f.config.Component_Template = "mini";
    const QStringList with_batch = f.Render("mini-batch.pdf");
    f.batch.reset();
    QCOMPARE(with_batch, f.Render("mini.pdf"));
    QVERIFY(f.messages.isEmpty());
}

QTEST_MAIN(Report_Pdf_Test)
#include "tst_Report_Pdf.moc"
