// The report's picture field {{测区强度图}}: the component's area-strength chart as an image at print
// resolution, inside an <!--if--> section that an unevaluated component leaves out.
#include "tst_Report_support.h"

#include "reports/Report_Chart_Picture.h"
#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"
#include "reports/Report_Template.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report_Test;

// The picture and batch tests run a template file through Report_Kit with Report_Feed supplying
// the values; the middle test calls Report_Template::Fill directly. A section marker such as 图： or
// 批： stands beside the picture field, so its absence from the body shows that the whole section
// was left out and not just the image.
class Report_Chart_Test : public QObject {
    Q_OBJECT
private slots:
    void picture_of_each_evaluated_component();
    void only_the_picture_field_becomes_an_image();
    void batch_histogram_only_with_a_batch();
};

void Report_Chart_Test::picture_of_each_evaluated_component() {
    QTemporaryDir dir;
    Rebound_Project project;
    Make_Demo_Project(project);
    project.Get_Component(1)->Strength_Avg = 0; // no results at all: never evaluated
    project.Get_Component(1)->Strength_Min = project.Get_Component(1)->Strength_E = 0;
    project.Get_Component(1)->Strength_Sd = 0;
    // The areas are reset as well as the summary strengths, so no area value from the demo project
    // is left for a chart to draw.
    for (unsigned a = 0; a < project.Get_Component(1)->Get_Areas_Number(); ++a)
        project.Get_Component(1)->Area(a) = R_Area();
    Report_Kit kit;
    const auto path = U8_Path(dir.path()) / "t.html";
    Write_File(path,
               QStringLiteral("<p>{{构件名称}}</p><!--if 测区强度图--><p>图：{{测区强度图}}</p><!--/if-->"
                              "<table><!--detail--><tr><td>{{修正后强度}}</td></tr><!--/detail--></table>")
                   .toUtf8());
    QVERIFY(kit.Load_From_File(path));
    Report_Feed feed;
    // The kit pulls its records through these callbacks, which hold feed by reference, so feed has
    // to be alive during each Fetch_All.
    kit.Set_Fetch_Record([&](bool& end) { feed.Grid_ReportFetchRecord(end); });
    kit.Set_Fetch_Begin([&] { feed.Reset_Counter(); });
    feed.Set_Project(&project);
    feed.Bind_Fields(kit);
    feed.Set_Report_Kind(Report_Feed::Area_Report);

    feed.Set_Component(project.Get_Component(0));
    kit.Fetch_All();
    const QString body = kit.Body_Html();
    // The pattern pins the full tag: the display size is 640 by 250, and the capture takes only
    // base64 characters, so it can be decoded below.
    static const QRegularExpression image(QStringLiteral(
        "<p>图：<img src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\" width=\"640\" height=\"250\"></p>"));
    const auto m = image.match(body);
    QVERIFY2(m.hasMatch(), qPrintable(body.left(200)));
    const QImage picture = QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG");
    // Three image pixels stand behind each displayed one, so the decoded picture is 1920 by 750
    // while the tag still says 640 by 250.
    QCOMPARE(picture.size(), QSize(640 * 3, 250 * 3));
    // Drawn, not blank: the bars and lines leave many non-white pixels.
    int inked = 0;
    // Sampling each seventh pixel in both directions looks at 275 x 108 = 29700 points, so the
    // limit of 500 asks for a little under 2 % of them to be inked.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            inked += picture.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(inked > 500);

    // The same kit and feed are used again, so this also shows that the first component's picture
    // does not linger.
    feed.Set_Component(project.Get_Component(1));
    kit.Fetch_All();
    QVERIFY(!kit.Body_Html().contains(QStringLiteral("图：")));
    // The detail row is still there, so the missing picture is not just the result of an empty
    // report.
    QVERIFY(kit.Body_Html().contains(QStringLiteral("<tr><td>")));
}

void Report_Chart_Test::only_the_picture_field_becomes_an_image() {
    const QString url = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    const Report_Template::Values values{{QStringLiteral("测区强度图"), url},
                                         {QStringLiteral("备注信息"), url},
                                         {QStringLiteral("构件名称"), QStringLiteral("\"><b>")}};
    // Both fields hold the same URL, so only the field name can decide which becomes an image. The
    // single arg(url) replaces both %1 markers in the expected text.
    QCOMPARE(Report_Template::Fill(QStringLiteral("{{测区强度图}}|{{备注信息}}"), values),
             QStringLiteral("<img src=\"%1\" width=\"640\" height=\"250\">|%1").arg(url));
    // Anything but a PNG data URL in the picture field stays text.
    const Report_Template::Values odd{
        {QStringLiteral("测区强度图"), QStringLiteral("data:image/png;base64,AA\"><b>")}};
    // The value starts like a PNG data URL, but its quote would end the src attribute and let the
    // <b> through as markup. It has to come out escaped, with no img tag.
    QCOMPARE(Report_Template::Fill(QStringLiteral("{{测区强度图}}"), odd),
             QStringLiteral("data:image/png;base64,AA&quot;&gt;&lt;b&gt;"));
}

void Report_Chart_Test::batch_histogram_only_with_a_batch() {
    QTemporaryDir dir;
    Rebound_Project project;
    Make_Demo_Project(project);
    Report_Kit kit;
    const auto path = U8_Path(dir.path()) / "t.html";
    Write_File(path,
               QByteArray("<!--if 批测区强度图--><p>批：{{批测区强度图}}</p><!--/if--><p>{{批构件数}}</p>"));
    QVERIFY(kit.Load_From_File(path));
    Report_Feed feed;
    kit.Set_Fetch_Record([&](bool& end) { feed.Grid_ReportFetchRecord(end); });
    kit.Set_Fetch_Begin([&] { feed.Reset_Counter(); });
    feed.Set_Project(&project);
    feed.Bind_Fields(kit);
    feed.Set_Report_Kind(Report_Feed::Component_Report);
    kit.Fetch_All();
    // No batch has been set yet, so the section marker must be absent.
    QVERIFY(!kit.Body_Html().contains(QStringLiteral("批：")));
    Batch_Report_Texts batch;
    batch.Components = "3";
    batch.Area_Strengths = {31.5f, 33.0f, 35.2f, 28.4f, 9.0f};
    batch.Component_Estimates = {30.1f, 29.0f};
    batch.Mean_Value = 27.4f;
    batch.E_Value = 25.0f;
    batch.Grade_Index = 2;
    feed.Set_Batch(batch);
    // Only Set_Batch comes between the two fetches; the template is not loaded again and the
    // fields are not bound again, so the section's condition has to be evaluated anew on each
    // fetch.
    kit.Fetch_All();
    QVERIFY2(kit.Body_Html().contains(QStringLiteral("<p>批：<img src=\"data:image/png;base64,")),
             qPrintable(kit.Body_Html().left(120)));
}

// The class has Q_OBJECT and is defined in this .cpp, so the moc output has to be included here,
// after the class.
QTEST_MAIN(Report_Chart_Test)
#include "tst_Report_Chart.moc"
