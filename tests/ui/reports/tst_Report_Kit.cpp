#include "tst_Report_support.h"

#include "reports/Report_Kit.h"
#include "reports/Report_Pdf_Text_Map.h"
#include "reports/Report_Print_Dialog.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

using namespace Report_Test;

namespace {

struct Fixture {
    QTemporaryDir dir;
    Report_Kit kit;
    QStringList rows; // one record per text, fed into "构件名称"
    int next = 0;

    std::filesystem::path Path(const char* name) { return U8_Path(dir.path()) / name; }
    bool Load(const QByteArray& html) {
        Write_File(Path("t.html"), html);
        if (!kit.Load_From_File(Path("t.html")))
            return false;
        kit.Set_Fetch_Begin([this] { next = 0; });
        kit.Set_Fetch_Record([this](bool& end) {
            end = next >= rows.size();
            if (end)
                return;
            if (Report_Field* f = kit.Field_By_Name(QStringLiteral("构件名称")))
                f->Set_Text(rows[next]);
            if (Report_Field* f = kit.Field_By_Name(QStringLiteral("序号")))
                f->Set_Integer(next + 1);
            ++next;
        });
        return true;
    }
};

const QByteArray Long_Template =
    "<!--page-header--><p>HEAD {{构件名称}} {{页码}}/{{总页数}}</p><!--/page-header-->"
    "<h1>Title</h1><table border=\"1\"><!--detail--><tr><td>row {{序号}} {{构件名称}}</td>"
    "</tr><!--/detail--></table><!--page-footer--><p>FOOT {{页码}} of {{总页数}}</p>"
    "<!--/page-footer-->";

} // namespace

class Report_Kit_Test : public QObject {
    Q_OBJECT
private slots:
    void Band_Repeats_And_Outside_Fields_Take_First_Record();
    void Values_Are_Escaped();
    void Optional_Sections_Print_Only_With_Their_Field();
    void Refused_Templates_data();
    void Refused_Templates();
    void Images_Beside_The_Template_Are_Shown();
    void Failed_Load_Forgets_The_Previous_Template();
    void Header_And_Footer_On_Every_Page();
    void Page_Numbers_Without_A_Footer();
    void Pdf_Write_Failures_Keep_Files();
    void Print_Goes_Through_The_Dialog();
    void Pdf_Text_Names_Ideographs_Not_Radicals();
};

void Report_Kit_Test::Band_Repeats_And_Outside_Fields_Take_First_Record() {
    Fixture f;
    QVERIFY(f.Load("<p>{{构件名称}}</p><!--detail-->[{{序号}}:{{构件名称}}]<!--/detail--><p>{{ 构件名称 "
                   "}}{{未知}}</p>"));
    QCOMPARE(f.kit.Template().Field_Names(),
             (QStringList{QStringLiteral("构件名称"), QStringLiteral("序号"), QStringLiteral("未知")}));
    QVERIFY(f.kit.Field_By_Name(QStringLiteral("工程名称")) == nullptr);
    f.rows = {"A", "B", "C"};
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Body_Html(), QStringLiteral("<p>A</p>[1:A][2:B][3:C]<p>A</p>"));
    // A second run starts from the first record again.
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Records().size(), 3);
    f.rows.clear();
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Body_Html(), QStringLiteral("<p></p><p></p>"));
}

void Report_Kit_Test::Values_Are_Escaped() {
    Fixture f;
    QVERIFY(f.Load("<!--detail--><p>{{构件名称}}</p><!--/detail-->"));
    f.rows = {"<10.0 & \"x\"", "<b>bold</b>"};
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Body_Html(),
             QStringLiteral("<p>&lt;10.0 &amp; &quot;x&quot;</p><p>&lt;b&gt;bold&lt;/b&gt;</p>"));
    QVERIFY(f.kit.Render_Pdf(f.Path("e.pdf")));
    QString text = Pdf_Text(f.Path("e.pdf"));
    QVERIFY2(text.contains("<10.0 & \"x\"") && text.contains("<b>bold</b>"), qPrintable(text));
}

void Report_Kit_Test::Optional_Sections_Print_Only_With_Their_Field() {
    Fixture f;
    // The section's field is bound although no {{field}} names it; sections in the band and
    // outside it follow their own record's values.
    QVERIFY(f.Load("<!--if 批构件数-->[batch {{构件名称}}]<!--/if--><!--detail-->{{构件名称}}"
                   "<!--if 序号-->#{{序号}}<!--/if-->;<!--/detail--><!--if 构件名称-->end<!--/if-->"));
    QVERIFY(f.kit.Template().Field_Names().contains(QStringLiteral("批构件数")));
    QVERIFY(f.kit.Field_By_Name(QStringLiteral("批构件数")) != nullptr);
    f.rows = {"A", "B"};
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Body_Html(), QStringLiteral("A#1;B#2;end"));
    f.kit.Set_Fetch_Record([&f](bool& end) {
        end = f.next >= f.rows.size();
        if (end)
            return;
        f.kit.Field_By_Name(QStringLiteral("构件名称"))->Set_Text(f.rows[f.next]);
        f.kit.Field_By_Name(QStringLiteral("序号"))->Set_Integer(f.next + 1);
        f.kit.Field_By_Name(QStringLiteral("批构件数"))->Set_Text(QStringLiteral("2"));
        ++f.next;
    });
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Body_Html(), QStringLiteral("[batch A]A#1;B#2;end"));
}

void Report_Kit_Test::Refused_Templates_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("reason"); // what the refusal says
    const auto repeated = [](const char* part, int times) {
        QByteArray out;
        for (int i = 0; i < times; ++i)
            out += part;
        return out;
    };
    QByteArray fields;
    for (int i = 0; i <= Report_Template::Max_Fields; ++i)
        fields += "{{f" + QByteArray::number(i) + "}}\n";
    QTest::newRow("band not closed") << QByteArray("<!--detail--><p>x</p>")
                                     << "<!--detail--> must be closed exactly once";
    QTest::newRow("band close alone")
        << QByteArray("<p>x</p><!--/detail-->") << "<!--/detail--> without <!--detail-->";
    QTest::newRow("two bands") << QByteArray("<!--detail-->a<!--/detail--><!--detail-->b<!--/detail-->")
                               << "must be closed exactly once";
    QTest::newRow("stray close first")
        << QByteArray("<!--/detail-->A<!--detail-->B<!--/detail-->") << "<!--/detail--> before <!--detail-->";
    QTest::newRow("stray header close")
        << QByteArray("<!--/page-header-->A<!--page-header-->B<!--/page-header-->")
        << "<!--/page-header--> before <!--page-header-->";
    QTest::newRow("band in header")
        << QByteArray("<!--page-header--><!--detail-->a<!--/detail--><!--/page-header-->")
        << "holds another part";
    QTest::newRow("footer not closed") << QByteArray("<!--page-footer-->x") << "must be closed exactly once";
    QTest::newRow("not UTF-8") << QByteArray("<p>\xb9\xb9\xbc\xfe</p>") << "not UTF-8 text"; // GBK bytes
    QTest::newRow("section not closed") << QByteArray("<!--if 序号-->x") << "must be closed";
    QTest::newRow("section close alone") << QByteArray("x<!--/if-->") << "<!--/if--> without";
    QTest::newRow("sections nested") << QByteArray("<!--if 序号-->a<!--if 构件名称-->b<!--/if--><!--/if-->")
                                     << "before another section";
    QTest::newRow("section across the band")
        << QByteArray("<!--if 序号-->a<!--detail-->b<!--/if--><!--/detail-->") << "in the same part";
    QTest::newRow("nested tables") << repeated("<table><tr><td>", 3000) << "tables nested deeper than 16";
    QTest::newRow("nested inline tags") << repeated("<b><i>", 10000) << "elements nested deeper than 200";
    QTest::newRow("long line") << QByteArray(Report_Template::Max_Line_Chars + 1, 'x')
                               << "a line longer than 65536 characters";
    QTest::newRow("too many fields") << fields << "more than 10000 {{fields}}";
    QTest::newRow("too many cells") << "<table>" + repeated("<tr><td>x</td><td>y</td></tr>\n", 10001) +
                                           "</table>"
                                    << "more than 20000 table cells";
    QTest::newRow("too many sections")
        << repeated("<!--if 序号-->a<!--/if-->\n", Report_Template::Max_Sections + 1)
        << "more than 1000 <!--if--> sections";
    QTest::newRow("image of a device")
        << QByteArray("<img src=\"/dev/zero\">") << "image '/dev/zero' is not in the template's folder";
    QTest::newRow("image outside") << QByteArray("<img src='../x.png'>")
                                   << "image '../x.png' is not in the template's folder";
    QTest::newRow("image by URL") << QByteArray("<img src=file:///dev/zero>")
                                  << "is not in the template's folder";
    QTest::newRow("background outside")
        << QByteArray("<table background=\"/etc/passwd\"><tr><td>x</td></tr></table>")
        << "image '/etc/passwd' is not in the template's folder";
    QTest::newRow("image missing") << QByteArray("<img src=\"gone.png\">")
                                   << "image 'gone.png' is not a regular file";
    QTest::newRow("image a folder") << QByteArray("<img src=\"sub\">") << "image 'sub' is not a regular file";
#ifdef Q_OS_LINUX
    QTest::newRow("image a FIFO") << QByteArray("<img src=\"fifo.png\">")
                                  << "image 'fifo.png' is not a regular file";
#endif
    QTest::newRow("image too big") << QByteArray("<img src=\"big.png\">")
                                   << "image 'big.png' is larger than 4 MiB";
}

void Report_Kit_Test::Refused_Templates() {
    QFETCH(QByteArray, html);
    QFETCH(QString, reason);
    Fixture f;
    std::filesystem::create_directory(f.Path("sub"));
#ifdef Q_OS_LINUX
    QCOMPARE(::mkfifo(f.Path("fifo.png").c_str(), 0644), 0);
#endif
    if (html.contains("big.png"))
        Write_File(f.Path("big.png"), QByteArray(int(Report_Kit::Max_Image_Bytes) + 1, 'x'));
    QVERIFY(!f.Load(html));
    QVERIFY(!f.kit.Is_Loaded());
    QVERIFY2(f.kit.Load_Error().contains(reason), qPrintable(f.kit.Load_Error()));
}

// An image beside the template is shown from there, wherever the program runs.
void Report_Kit_Test::Images_Beside_The_Template_Are_Shown() {
    Fixture f;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(QString::fromStdU16String(f.Path("logo.png").u16string())));
    QVERIFY2(f.Load("<p><img src=\"logo.png\"> {{构件名称}}</p>"), qPrintable(f.kit.Load_Error()));
    QVERIFY(f.kit.Load_Error().isEmpty());
    f.rows = {QStringLiteral("甲")};
    f.kit.Fetch_All();
    const QString expected =
        QUrl::fromLocalFile(QString::fromStdU16String(f.Path("logo.png").u16string())).toString();
    QVERIFY2(f.kit.Body_Html().contains(expected), qPrintable(f.kit.Body_Html()));
}

void Report_Kit_Test::Failed_Load_Forgets_The_Previous_Template() {
    Fixture f;
    QVERIFY(f.Load("<p>{{构件名称}}</p>"));
    QVERIFY(f.kit.Field_By_Name(QStringLiteral("构件名称")));
    QVERIFY(!f.kit.Load_From_File(f.Path("missing")));
    QVERIFY(!f.kit.Is_Loaded());
    QVERIFY(!f.kit.Field_By_Name(QStringLiteral("构件名称")));
    QVERIFY(!f.kit.Render_Pdf(f.Path("x.pdf")));
    QCOMPARE(f.kit.Print(false), Report_Kit::Print_Result::Failed);
    QVERIFY(!std::filesystem::exists(f.Path("x.pdf")));
    // A folder of that name and an oversized file are no templates either.
    std::filesystem::create_directory(f.Path("folder"));
    QVERIFY(!f.kit.Load_From_File(f.Path("folder")));
    Write_File(f.Path("big"), QByteArray(Report_Kit::Max_Template_Bytes + 1, 'x'));
    QVERIFY(!f.kit.Load_From_File(f.Path("big")));
}

void Report_Kit_Test::Header_And_Footer_On_Every_Page() {
    Fixture f;
    QVERIFY(f.Load(Long_Template));
    for (int i = 0; i < 150; ++i)
        f.rows << QStringLiteral("构件%1").arg(i);
    QVERIFY(f.kit.Render_Pdf(f.Path("long.pdf")));
    QStringList pages = Pdf_Text(f.Path("long.pdf")).split('\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("HEAD 构件0 %1/%2").arg(p + 1).arg(count)),
                 qPrintable(pages[p]));
        QVERIFY2(pages[p].contains(QStringLiteral("FOOT %1 of %2").arg(p + 1).arg(count)),
                 qPrintable(pages[p]));
    }
    QVERIFY(pages.join("").contains(QStringLiteral("row 150 构件149")));
    QCOMPARE(pages.join("").count(QStringLiteral("Title")), 1);
}

void Report_Kit_Test::Page_Numbers_Without_A_Footer() {
    Fixture f;
    QVERIFY(f.Load("<!--detail--><p>{{构件名称}}</p><!--/detail-->"));
    for (int i = 0; i < 120; ++i)
        f.rows << QStringLiteral("line %1").arg(i);
    QVERIFY(f.kit.Render_Pdf(f.Path("plain.pdf")));
    QStringList pages = Pdf_Text(f.Path("plain.pdf")).split('\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    QVERIFY2(Squeezed(pages[1]).contains(QStringLiteral("第2页共%1页").arg(pages.size())),
             qPrintable(pages[1]));
}

void Report_Kit_Test::Pdf_Write_Failures_Keep_Files() {
    Fixture f;
    QVERIFY(f.Load("<p>{{构件名称}}</p>"));
    QVERIFY(!f.kit.Render_Pdf(f.Path("no-such-folder") / "r.pdf"));
    QVERIFY(!std::filesystem::exists(f.Path("no-such-folder")));
    std::filesystem::create_directory(f.Path("taken"));
    Write_File(f.Path("taken") / "inside", "keep");
    QVERIFY(!f.kit.Render_Pdf(f.Path("taken")));
    QCOMPARE(Read_File(f.Path("taken") / "inside"), QByteArray("keep"));
    // Only the target itself is left behind after a good write: no temporary files.
    QVERIFY(f.kit.Render_Pdf(f.Path("r.pdf")));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(U8_Path(f.dir.path())))
        entries += e.is_regular_file();
    QCOMPARE(entries, 2); // t.html and r.pdf
}

void Report_Kit_Test::Print_Goes_Through_The_Dialog() {
    Fixture f;
    QVERIFY(f.Load("<!--detail--><p>printed {{构件名称}}</p><!--/detail-->"));
    f.rows = {"X"};
    int asked = 0;
    Report_Print_Dialog::Install([&](QPrinter&) { return ++asked, false; });
    QCOMPARE(f.kit.Print(true), Report_Kit::Print_Result::Cancelled);
    QString out = QString::fromStdU16String(f.Path("printed.pdf").u16string());
    Report_Print_Dialog::Install([&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return true;
    });
    QCOMPARE(f.kit.Print(true), Report_Kit::Print_Result::Printed);
    Report_Print_Dialog::Install({});
    QCOMPARE(asked, 2);
    QVERIFY(Pdf_Text(f.Path("printed.pdf")).contains("printed X"));
}

void Report_Kit_Test::Pdf_Text_Names_Ideographs_Not_Radicals() {
    QCOMPARE(Report_Pdf_Text_Map::Ideograph_For(0x2F2F), char32_t(0x5DE5)); // ⼯ -> 工
    QCOMPARE(Report_Pdf_Text_Map::Ideograph_For(0x2EDA), char32_t(0x9875)); // ⻚ -> 页 (from the face)
    QByteArray map = "1 0 obj\nbeginbfrange\n<0001> <0003> [<2F2F> <0041> <2EDA> ]\n<0004> <0004> <2F2F>\n"
                     "<0005> <0006> <2F2F>\nendbfrange\nbeginbfchar\n<0007> <2F2F>\nendbfchar\n<2F2F>\n";
    const qsizetype size = map.size();
    QCOMPARE(Report_Pdf_Text_Map::Fix_Radicals(map), 4);
    QCOMPARE(map.size(), size); // nothing moves
    QVERIFY(map.contains("[<5DE5> <0041> <9875> ]"));
    QVERIFY(map.contains("<0004> <0004> <5DE5>"));
    QVERIFY(map.contains("<0005> <0006> <2F2F>")); // a run of codes is not a single character
    QVERIFY(map.contains("<0007> <5DE5>"));
    QVERIFY(map.endsWith("endbfchar\n<2F2F>\n"));

    Fixture f;
    QVERIFY(f.Load("<!--detail--><p>{{构件名称}}</p><!--/detail-->"));
    const QString text = QStringLiteral("工程 中心 第一页 日期 八层 混凝土 长度 马道");
    f.rows = {text};
    QVERIFY(f.kit.Render_Pdf(f.Path("cjk.pdf")));
    QVERIFY2(Squeezed(Pdf_Text(f.Path("cjk.pdf"))).contains(Squeezed(text)),
             qPrintable(Pdf_Text(f.Path("cjk.pdf"))));
}

QTEST_MAIN(Report_Kit_Test)
#include "tst_Report_Kit.moc"
