#include "tst_Report_support.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"

#include <QProcess>
#include <QSet>

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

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

#ifndef Q_OS_WIN
// A font set of only DejaVu and Noto CJK, the faces every machine has after scripts/setup even
// without the Latin report face: the page cuts must not depend on which faces fontconfig finds.
QString Restricted_Fonts(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("fonts.conf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
              "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<dir>/usr/share/fonts/opentype/noto</dir>\n"
              "<cachedir>" +
              dir.filePath(QStringLiteral("fc-cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
    return file;
}
#endif

// The words of each page of a PDF with their vertical extent, as pdftotext -bbox gives them.
struct Pdf_Word {
    QString Text;
    double Left, Top, Bottom;
};
QList<QList<Pdf_Word>> Pdf_Words(const fs::path& pdf) {
#ifdef Q_OS_WIN
    const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");
#else
    const QString pdftotext = QStringLiteral("pdftotext");
#endif
    const QString xml = QString::fromUtf8(Host_Output(pdftotext, {"-bbox", Host_Path(pdf), "-"}));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QList<Pdf_Word>> pages;
    for (const QString& page : xml.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        pages.push_back({});
        for (auto it = word.globalMatch(page); it.hasNext();) {
            auto m = it.next();
            QString text = m.captured(4);
            text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
            pages.back().push_back(
                {text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
        }
    }
    return pages;
}

// The pages on which a row stands whole: a word of its first cell, and beside it (the same line
// band: boxes overlapping it vertically) the text of every cell. Sizes may differ cell to cell.
QList<int> Pages_Holding_Row(const QList<QList<Pdf_Word>>& pages, const QStringList& cells) {
    QList<int> found;
    const QString anchor = cells.value(0).simplified().section(' ', 0, 0);
    for (int p = 0; p < pages.size(); ++p) {
        for (const Pdf_Word& a : pages[p]) {
            if (a.Text != anchor)
                continue;
            QList<const Pdf_Word*> band;
            for (const Pdf_Word& w : pages[p]) {
                if (w.Bottom > a.Top && w.Top < a.Bottom)
                    band.push_back(&w);
            }
            std::sort(band.begin(), band.end(), [](auto x, auto y) { return x->Left < y->Left; });
            QString text;
            for (const Pdf_Word* w : band)
                text += w->Text;
            bool whole = std::all_of(cells.begin(), cells.end(),
                                     [&](const QString& cell) { return text.contains(Squeezed(cell)); });
            if (whole) {
                found.push_back(p);
                break;
            }
        }
    }
    return found;
}

// The report rows: the texts of the band's fields for each record, in template order.
QList<QStringList> Row_Cells(Rebound_Project& project, const fs::path& tpl, Report_Feed::Kind kind,
                             const QStringList& band) {
    Report_Kit kit;
    Report_Feed feed;
    kit.Set_Fetch_Record([&feed](bool& end) { feed.Grid_ReportFetchRecord(end); });
    kit.Set_Fetch_Begin([&feed] { feed.Reset_Counter(); });
    if (!kit.Load_From_File(tpl))
        return {};
    feed.Set_Project(&project);
    feed.Bind_Fields(kit);
    feed.Set_Report_Kind(kind);
    if (kind == Report_Feed::Area_Report)
        feed.Set_Component(project.Get_Component(0));
    kit.Fetch_All();
    QList<QStringList> rows;
    for (const Report_Template::Values& record : kit.Records()) {
        QStringList row;
        for (const QString& name : band)
            row << record.value(name);
        rows << row;
    }
    return rows;
}

const QByteArray Mixed_Sizes_Template =
    "<html><body><h1>混排</h1><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
    "<thead><tr><th>序号</th><th>构件名称</th><th>测强曲线</th></tr></thead><!--detail--><tr>"
    "<td style=\"font-size:7pt\">{{序号}}</td><td><span style=\"font-size:20pt\">{{构件名称}}</span></td>"
    "<td style=\"font-size:13pt\">{{测强曲线}}</td></tr><!--/detail--></table></body></html>";

} // namespace

class Report_Pdf_Test : public QObject {
    Q_OBJECT
private slots:
    void Demo_Project_Reports();
    void Bundled_Component_Report();
    void Bundled_Area_Reports();
    void Long_Area_Report_Repeats_Its_Table_Head();
    void Rows_Stay_Whole_On_One_Page_data();
    void Rows_Stay_Whole_On_One_Page();
    void Row_Taller_Than_A_Page_Splits_Between_Lines();
    void Template_Missing_Most_Fields();
    void Nothing_Written_When_Refused();
    void Tool_Renders_The_Configured_Reports();
    void Tool_Refuses_A_Report_Without_A_Chinese_Face();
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
        // The table head over the rows of every page that holds rows (with some fonts the
        // signatures after the table come alone on a last page).
        if (pages[p].contains(QStringLiteral("侧面")))
            QVERIFY(pages[p].contains(QStringLiteral("测区值")) &&
                    pages[p].contains(QStringLiteral("修正后强度")));
        QVERIFY(pages[p].contains(QStringLiteral("第%1页共%2页").arg(p + 1).arg(count)));
    }
    QCOMPARE(pages.join("").count(QStringLiteral("侧面")), 50);
    // A row is never cut in two: the last row comes whole, once, after every other.
    const QString last_row = QStringLiteral("50404244414340424441434042444143401.00侧面42.034.9");
    QCOMPARE(pages.join(QString()).count(last_row), 1);
    QVERIFY(pages.join(QString()).indexOf(last_row) >
            pages.join(QString()).lastIndexOf(QStringLiteral("侧面42.034.8")));
}

void Report_Pdf_Test::Rows_Stay_Whole_On_One_Page_data() {
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QString>("kind");
    for (bool restricted : {false, true}) {
        const char* fonts = restricted ? "DejaVu+Noto CJK" : "machine fonts";
        for (const char* kind : {"area", "component", "mixed sizes"})
            QTest::addRow("%s, %s", kind, fonts) << restricted << QString::fromUtf8(kind);
    }
}

// A long report rendered by the tool, in a process of its own so it gets its own font set: every
// row's text must be found, whole and once, on one page.
void Report_Pdf_Test::Rows_Stay_Whole_On_One_Page() {
    QFETCH(bool, restricted);
    QFETCH(QString, kind);
    Fixture f;
    QStringList band;
    Report_Feed::Kind feed_kind = Report_Feed::Component_Report;
    fs::path tpl = f.home / "Report" / fs::path(u8"构件") / fs::path(u8"默认模版");
    if (kind == "area") {
        f.config.Default_Print_Template = 1;
        feed_kind = Report_Feed::Area_Report;
        tpl = f.home / "Report" / fs::path(u8"测区") / fs::path(u8"默认模版");
        R_Component* c = f.project.Get_Component(0);
        while (c->Add_Area()) {
        }
        for (unsigned a = 0; a < c->Get_Areas_Number(); ++a)
            Fill_Area(c->Area(a), 30 + a % 20, 20.0f + a * 0.3f);
        f.project.Get_Component(1)->Set_Checked(false);
        f.project.Get_Component(2)->Set_Checked(false);
        band = QStringList{"序号", "测区值", "碳化深度", "弹击角度", "弹击面", "平均回弹值", "修正后强度"};
    } else {
        while (f.project.Components_Number() < 200) {
            R_Component* c = f.project.New_Component();
            c->Name = "KZ-" + std::to_string(f.project.Components_Number());
            c->Curve_File = Gbk("统一2011.CUR");
            c->Test_Date = "2026-12-15";
            c->Strength_Avg = 30.0f + f.project.Components_Number() % 17;
            c->Set_Checked(true);
        }
        band = QStringList{"序号",       "构件名称",   "测区数",       "强度平均值", "强度标准差",
                           "强度最小值", "强度推定值", "碳化深度均值", "测强曲线",   "检测日期"};
        if (kind == "mixed sizes") {
            Write_File(tpl, Mixed_Sizes_Template);
            band = QStringList{"序号", "构件名称", "测强曲线"};
        }
    }
    QVERIFY(f.config.Save_Config());
    QVERIFY(f.project.Save(f.home / "long.prj"));
    const QList<QStringList> rows = Row_Cells(f.project, tpl, feed_kind, band);
    QVERIFY(rows.size() >= 50);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (restricted) {
        for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto"}) {
            if (!QDir(QString::fromUtf8(folder)).exists())
                QSKIP(qPrintable(QStringLiteral("%1 is missing (scripts/setup installs it)").arg(folder)));
        }
#ifdef Q_OS_WIN
        // No fontconfig on Windows: the offscreen platform reads one folder, here one holding
        // only those faces (linked, not copied, where the file system allows).
        const fs::path fonts = fs::path(f.dir.filePath(QStringLiteral("fonts")).toStdU16String());
        fs::create_directories(fonts);
        for (const char* folder :
             {"Z:/usr/share/fonts/truetype/dejavu", "Z:/usr/share/fonts/opentype/noto"}) {
            for (const auto& font : fs::directory_iterator(fs::path(folder))) {
                std::error_code ec;
                fs::create_hard_link(font.path(), fonts / font.path().filename(), ec);
                if (ec)
                    fs::copy_file(font.path(), fonts / font.path().filename(), ec);
            }
        }
        env.insert("QT_QPA_FONTDIR", QString::fromStdU16String(fonts.u16string()));
#else
        env.insert("FONTCONFIG_FILE", Restricted_Fonts(f.dir));
#endif
    }
    QProcess tool;
    tool.setProcessEnvironment(env);
    const fs::path pdf = f.home / "long.pdf";
    tool.start(QStringLiteral(QX580_BINARY_DIR "/src/qx580-tool"),
               {"--home", QString::fromStdU16String(f.home.u16string()), "report", "--pdf",
                QString::fromStdU16String(pdf.u16string()),
                QString::fromStdU16String((f.home / "long.prj").u16string())});
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    const QList<QList<Pdf_Word>> words = Pdf_Words(pdf);
    QVERIFY(words.size() >= 2);
    QSet<int> with_rows;
    for (int r = 0; r < rows.size(); ++r) {
        QList<int> on = Pages_Holding_Row(words, rows[r]);
        QVERIFY2(on.size() == 1, qPrintable(QStringLiteral("row %1 (%2) whole on %3 pages")
                                                .arg(r + 1)
                                                .arg(rows[r].join('|'))
                                                .arg(on.size())));
        with_rows << on[0];
    }
    // The table head stands on every page that holds rows.
    const QString head = kind == "area" ? QStringLiteral("修正后强度") : QStringLiteral("测强曲线");
    const QStringList pages = Pdf_Text(pdf).split('\f', Qt::SkipEmptyParts);
    for (int p : with_rows)
        QVERIFY2(Squeezed(pages.value(p)).contains(head), qPrintable(QString::number(p + 1)));
}

// One record whose row holds more lines than a page: it is split, no line is lost, and the head
// is drawn again above the rest. (Where the cut falls between two lines of a cell, Qt may still
// write the line above the cut into the next page's text, hidden under the clip.)
void Report_Pdf_Test::Row_Taller_Than_A_Page_Splits_Between_Lines() {
    Fixture f;
    QByteArray lines;
    for (int i = 1; i <= 90; ++i)
        lines += "<br/>L" + QByteArray::number(1000 + i) + "x";
    Write_File(f.home / "Report" / fs::path(u8"构件") / "tall",
               "<table border=\"1\" cellspacing=\"0\"><thead><tr><th>HEADROW</th><th>n</th></tr></thead>"
               "<!--detail--><tr><td>{{构件名称}}" +
                   lines +
                   "</td><td style=\"font-size:20pt\">{{序号}}"
                   "<br/>big<br/>big</td></tr><!--/detail--></table>");
    f.config.Component_Template = "tall";
    for (int i = 1; i < 3; ++i)
        f.project.Get_Component(i)->Set_Checked(false);
    QStringList pages = f.Render("tall.pdf");
    QVERIFY(pages.size() >= 2);
    const QString all = pages.join(QString());
    for (int i = 1; i <= 90; ++i)
        QVERIFY2(all.count(QStringLiteral("L%1x").arg(1000 + i)) >= 1, qPrintable(QString::number(i)));
    for (const QString& page : pages)
        QVERIFY(page.contains(QStringLiteral("HEADROW")));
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

// A machine whose fonts hold no Chinese face (or none at all) would give a PDF of empty boxes:
// the tool says so, fails and writes nothing.
void Report_Pdf_Test::Tool_Refuses_A_Report_Without_A_Chinese_Face() {
    Fixture f;
    QVERIFY(f.project.Save(f.home / "demo.prj"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const fs::path fonts = f.home / "no-fonts";
    fs::create_directories(fonts);
#ifdef Q_OS_WIN
    env.insert("QT_QPA_FONTDIR", QString::fromStdU16String(fonts.u16string()));
#else
    const QString conf = QString::fromStdU16String((f.home / "fonts.conf").u16string());
    const QByteArray folder = QByteArray::fromStdString(fonts.string());
    Write_File(f.home / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder + "</dir><cachedir>" +
                                          folder + "</cachedir></fontconfig>\n");
    env.insert("FONTCONFIG_FILE", conf);
#endif
    QProcess tool;
    tool.setProcessEnvironment(env);
    const fs::path pdf = f.home / "boxes.pdf";
    tool.start(QStringLiteral(QX580_BINARY_DIR "/src/qx580-tool"),
               {"--home", QString::fromStdU16String(f.home.u16string()), "report", "--all", "--pdf",
                QString::fromStdU16String(pdf.u16string()),
                QString::fromStdU16String((f.home / "demo.prj").u16string())});
    QVERIFY(tool.waitForFinished(120000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("no font with Chinese characters")), qPrintable(err));
    QVERIFY(!fs::exists(pdf));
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
    QCOMPARE(run({"report", "--all", "--force", "--pdf", pdf, prj}), 0);
    QVERIFY(Squeezed(Pdf_Text(f.home / "tool.pdf")).contains(QStringLiteral("3F-KL2")));

    // --batch: the ticked components' batch on paper; without its curve the batch stops, says
    // why and the report goes out without the block.
    QString err;
    QCOMPARE(run({"report", "--batch", "--force", "--pdf", pdf, prj}, &err), 1);
    QVERIFY2(err.startsWith(QStringLiteral("测强曲线[")), qPrintable(err));
    QVERIFY(!Squeezed(Pdf_Text(f.home / "tool.pdf")).contains(QStringLiteral("按批评定")));
    Strength_Curve2 curve;
    QVERIFY(Make_Builtin_Curve(curve));
    fs::create_directories(f.home / "curve");
    QVERIFY(Save_Curve_File(f.home / "curve" / fs::path(u8"统一2011.CUR"), curve));
    QCOMPARE(run({"report", "--batch", "--force", "--pdf", pdf, prj}, &err), 0);
    text = Squeezed(Pdf_Text(f.home / "tool.pdf"));
    QVERIFY2(text.contains(QStringLiteral("按批评定")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("评定说明：按批检测的抽检构件数不宜少于10个")));

    // The settings file chooses area reports: one per ticked component.
    f.config.Default_Print_Template = 1;
    QVERIFY(f.config.Save_Config());
    QCOMPARE(run({"report", "--force", "--pdf", pdf, prj}), 0);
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
          "评定说明：标准差超限，该批构件应全部按单个构件推定强度；按批检测的抽检构件数不宜少于10个"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }
    // The figures stand in one row whatever order the text extraction reads the cells in (it
    // follows the faces' line heights).
    QCOMPARE(Pages_Holding_Row(Pdf_Words(f.home / "batch.pdf"),
                               {"3", "19", "33.1", "6.02", "20.1", "20.1", "C30"}),
             QList<int>{0});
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
