#include "tst_Report_support.h"

#include "reports/Report_Feed.h"
#include "reports/Report_Fields.h"
#include "reports/Report_Kit.h"

#include "evaluation/Core_correction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report_Test;

namespace {

// A template naming all 47 fields inside the band, plus the project name outside it.
QByteArray All_Fields_Template() {
    QByteArray html = "<p>{{工程名称}}</p><table><!--detail--><tr>";
    for (int i = 0; i < Report_Fields::Count; ++i)
        html += "<td>{{" + Report_Fields::Field_Name(i).toUtf8() + "}}</td>";
    return html + "</tr><!--/detail--></table>";
}

struct Fixture {
    QTemporaryDir dir;
    Report_Kit kit;
    Report_Feed feed;
    Rebound_Project project;

    bool Load(const QByteArray& html) {
        auto path = U8_Path(dir.path()) / "t.html";
        Write_File(path, html);
        if (!kit.Load_From_File(path))
            return false;
        kit.Set_Fetch_Record([this](bool& end) { feed.Grid_ReportFetchRecord(end); });
        kit.Set_Fetch_Begin([this] { feed.Reset_Counter(); });
        feed.Set_Project(&project);
        feed.Bind_Fields(kit);
        return true;
    }
    QString Value(const char* name) { return kit.Field_By_Name(QString::fromUtf8(name))->Value(); }
    void Fetch(bool expect_end) {
        bool end = !expect_end;
        feed.Grid_ReportFetchRecord(end);
        QCOMPARE(end, expect_end);
    }
};

} // namespace

class Report_Feed_Test : public QObject {
    Q_OBJECT
private slots:
    void Component_Report_Skips_Unticked_And_Fills_Project_Once();
    void Area_Report_Feeds_Every_Area_And_Component_Once();
    void Batch_Fields_Only_With_A_Batch();
    void Value_Texts_data();
    void Value_Texts();
    void Rebound_Text();
    void Out_Of_Range_Labels_Give_Empty_Text();
    void Template_With_Two_Fields();
    void No_Source_Answers_End_Of_Data();
    void Core_Fields_And_The_Bundled_Templates();
};

void Report_Feed_Test::Component_Report_Skips_Unticked_And_Fills_Project_Once() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    f.project.Project_Name = Gbk("一号工程");
    for (const char* name : {"甲", "乙", "丙"})
        f.project.New_Component()->Name = Gbk(name);
    f.project.Get_Component(0)->Set_Checked(true);
    f.project.Get_Component(2)->Set_Checked(true);
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);

    f.Fetch(false);
    QCOMPARE(f.Value("序号"), QStringLiteral("1"));
    QCOMPARE(f.Value("构件名称"), QStringLiteral("甲"));
    QCOMPARE(f.Value("工程名称"), QStringLiteral("一号工程"));
    // The project fields belong to the first record only: a second record leaves them alone.
    f.kit.Field_By_Name(QStringLiteral("工程名称"))->Set_Text(QStringLiteral("marker"));
    f.Fetch(false);
    QCOMPARE(f.Value("序号"), QStringLiteral("3"));
    QCOMPARE(f.Value("构件名称"), QStringLiteral("丙"));
    QCOMPARE(f.Value("工程名称"), QStringLiteral("marker"));
    f.Fetch(true);

    // Through the kit: two records, the outside field from the first.
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Records().size(), 2);
    QCOMPARE(f.kit.Records()[1].value(QStringLiteral("序号")), QStringLiteral("3"));
    QCOMPARE(f.kit.First_Values().value(QStringLiteral("工程名称")), QStringLiteral("一号工程"));
    QVERIFY(f.kit.Body_Html().startsWith(QStringLiteral("<p>一号工程</p>")));
}

void Report_Feed_Test::Area_Report_Feeds_Every_Area_And_Component_Once() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    R_Component* c = f.project.New_Component();
    c->Name = Gbk("柱");
    while (c->Get_Areas_Number() < 12)
        c->Add_Area();
    for (unsigned i = 0; i < 12; ++i)
        c->Area(i).Rebound_Avg = 30.0f + i;
    f.feed.Set_Report_Kind(Report_Feed::Area_Report);
    f.feed.Set_Component(c);

    f.Fetch(false);
    QCOMPARE(f.Value("构件名称"), QStringLiteral("柱"));
    QCOMPARE(f.Value("工程名称"), QString()); // the area report fills no project field
    f.kit.Field_By_Name(QStringLiteral("构件名称"))->Set_Text(QStringLiteral("marker"));
    for (int n = 2; n <= 12; ++n) {
        f.Fetch(false);
        QCOMPARE(f.Value("序号"), QString::number(n));
        QCOMPARE(f.Value("平均回弹值"), QString::number(29.0 + n, 'f', 1));
    }
    QCOMPARE(f.Value("构件名称"), QStringLiteral("marker"));
    f.Fetch(true);

    f.kit.Fetch_All();
    QCOMPARE(f.kit.Records().size(), 12);
    QCOMPARE(f.kit.Records().last().value(QStringLiteral("序号")), QStringLiteral("12"));
}

void Report_Feed_Test::Batch_Fields_Only_With_A_Batch() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    f.project.New_Component()->Set_Checked(true);
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    const char* names[] = {"批测区数",         "批构件数",         "批测区强度平均值", "批测区强度标准差",
                           "批测区强度最小值", "批构件强度推定值", "批强度等级",       "批量评定说明"};
    f.Fetch(false);
    for (const char* name : names)
        QCOMPARE(f.Value(name), QString());

    // The figures by the report rule: the stored values, no nudge (35.05 is 35.049999).
    Batch_Result r;
    r.Outcome = Batch_Outcome::Done;
    r.Areas = 12;
    r.Components = 2;
    r.Strength_Avg = 35.05f;
    r.Strength_Sd = 2.345f;
    r.Strength_Min = 31.0f;
    r.Strength_E = 31.2f;
    r.Strength_Grade = 3;
    r.Checks = Check_Batch(r.Strength_Avg, r.Strength_Sd, r.Components, false);
    f.feed.Set_Batch(Batch_Report(r));
    f.feed.Reset_Counter();
    f.Fetch(false);
    const QStringList expected = {"12",   "2",    "35.0", "2.35",
                                  "31.0", "31.2", "C35",  "按批检测的抽检构件数不宜少于10个"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(f.Value(names[i]), expected[i]);
    // Fed with the first record only, like the project's fields.
    f.kit.Field_By_Name(QStringLiteral("批构件数"))->Set_Text(QStringLiteral("marker"));
    f.project.New_Component()->Set_Checked(true);
    f.Fetch(false);
    QCOMPARE(f.Value("批构件数"), QStringLiteral("marker"));
}

void Report_Feed_Test::Value_Texts_data() {
    QTest::addColumn<float>("avg");
    QTest::addColumn<float>("sd");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("est");
    QTest::addColumn<float>("area");
    QTest::addColumn<QString>("expected"); // avg|sd|min|est|area strength
    QTest::newRow("not computed") << 0.0f << 0.0f << 8.3f << 8.3f << 9.99f << "-.-|-.-|<10.0|<10.0|<10.0";
    // 35.05 is held as 35.049999: reports show the stored value, no nudge.
    QTest::newRow("no nudge") << 35.05f << 2.345f << 35.05f << 35.05f << 35.05f << "35.0|2.35|35.0|35.0|35.0";
    QTest::newRow("limits") << 60.0f << 1.0f << 10.0f << 60.01f << 60.0f << "60.0|1.00|10.0|>60.0|60.0";
    // Never evaluated: every result and area value 0.0, nothing computed to fall below 10.
    QTest::newRow("never evaluated") << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << "-.-|-.-|-.-|-.-|-.-";
}

void Report_Feed_Test::Value_Texts() {
    QFETCH(float, avg);
    QFETCH(float, sd);
    QFETCH(float, min);
    QFETCH(float, est);
    QFETCH(float, area);
    QFETCH(QString, expected);
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    R_Component* c = f.project.New_Component();
    c->Strength_Avg = avg;
    c->Strength_Sd = sd;
    c->Strength_Min = min;
    c->Strength_E = est;
    c->Area(0).Strength_Corrected = area;
    f.feed.Set_Report_Kind(Report_Feed::Area_Report);
    f.feed.Set_Component(c);
    f.Fetch(false);
    QStringList got{f.Value("强度平均值"), f.Value("强度标准差"), f.Value("强度最小值"),
                    f.Value("强度推定值"), f.Value("修正后强度")};
    QCOMPARE(got.join('|'), expected);
    // Results that no longer match their inputs carry the mark after each figure.
    f.feed.Set_Stale([c](const R_Component& stale) { return &stale == c; });
    f.feed.Set_Component(c);
    f.feed.Reset_Counter();
    f.Fetch(false);
    for (const char* field :
         {"强度平均值", "强度标准差", "强度最小值", "强度推定值", "修正后强度", "平均回弹值"})
        QVERIFY2(f.Value(field).endsWith(QStringLiteral("（未重新计算）")), field);
}

void Report_Feed_Test::Rebound_Text() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    R_Component* c = f.project.New_Component();
    for (int i = 0; i < 16; ++i)
        c->Area(0).Rebounds[i] = static_cast<uint8_t>(35 + i);
    c->Area(0).Depth_Index = 13;
    c->Area(0).Angle_Index = 7;
    c->Area(0).Side_Index = 2;
    c->Pump_Tag = 2;
    f.feed.Set_Report_Kind(Report_Feed::Area_Report);
    f.feed.Set_Component(c);
    f.Fetch(false);
    QString text = f.Value("测区值");
    QCOMPARE(text.size(), 48);
    QCOMPARE(text, QStringLiteral(" 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50"));
    QCOMPARE(f.Value("碳化深度"), QStringLiteral(">6.0"));
    QCOMPARE(f.Value("弹击角度"), QStringLiteral("+90"));
    QCOMPARE(f.Value("弹击面"), QStringLiteral("底面"));
    QCOMPARE(f.Value("泵送"), QStringLiteral("是"));
    QCOMPARE(f.Value("测区数"), QStringLiteral("1"));
}

void Report_Feed_Test::Out_Of_Range_Labels_Give_Empty_Text() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    f.project.Architecture_Type = 6;
    R_Component* c = f.project.New_Component();
    c->Strength_Grade = -1;
    c->Set_Checked(true);
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    f.Fetch(false);
    QCOMPARE(f.Value("结构类型"), QString());
    QCOMPARE(f.Value("强度等级"), QString());
    f.project.Architecture_Type = 3;
    c->Strength_Grade = 8;
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    f.Fetch(false);
    QCOMPARE(f.Value("结构类型"), QStringLiteral("框架-剪力墙"));
    QCOMPARE(f.Value("强度等级"), QStringLiteral("C60"));
}

void Report_Feed_Test::Template_With_Two_Fields() {
    Fixture f;
    QVERIFY(f.Load(
        "<table><!--detail--><tr><td>{{构件名称}}</td><td>{{强度推定值}}</td></tr><!--/detail--></table>"));
    int bound = 0;
    for (Report_Field* slot : f.feed.Get_Fields().Slots)
        bound += slot != nullptr;
    QCOMPARE(bound, 2);
    R_Component* c = f.project.New_Component();
    c->Name = Gbk("梁");
    c->Strength_E = 41.26f;
    c->Set_Checked(true);
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    f.kit.Fetch_All();
    QCOMPARE(f.kit.Records().size(), 1);
    QCOMPARE(f.kit.Body_Html(), QStringLiteral("<table><tr><td>梁</td><td>41.3</td></tr></table>"));
}

void Report_Feed_Test::No_Source_Answers_End_Of_Data() {
    Fixture f;
    QVERIFY(f.Load(All_Fields_Template()));
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    f.Fetch(true); // empty project
    f.project.New_Component();
    f.Fetch(true); // nothing ticked
    f.feed.Set_Report_Kind(Report_Feed::Area_Report);
    f.Fetch(true); // no current component
    R_Component* c = f.project.Get_Component(0);
    c->Remove_Area(0); // an imported record may hold no area
    f.feed.Set_Component(c);
    f.Fetch(true);
}

// A component with six cores (amount +2.9 over strengths 30 .. 39) beside one without: the core
// fields are filled for the first only, and the bundled templates show the correction for it
// alone; without cores they carry no trace of it.
void Report_Feed_Test::Core_Fields_And_The_Bundled_Templates() {
    Fixture f;
    const float cores[] = {34.0f, 35.2f, 36.1f, 33.8f, 37.0f, 36.3f};
    for (const char* name : {"甲", "乙"}) {
        R_Component& c = *f.project.New_Component();
        c.Name = Gbk(name);
        c.Areas_Number = 0;
        for (unsigned i = 0; i < 10; ++i) {
            c.Add_Area();
            c.Area(i).Rebound_Avg = 30.0f + float(i);
            c.Area(i).Strength_Corrected = 30.0f + float(i);
            if (f.project.Components_Number() == 1 && i < 6)
                c.Area(i).Reserved = cores[i];
        }
        c.Strength_Avg = 34.5f;
        c.Strength_Sd = 3.0276504f;
        c.Strength_Min = 30.0f;
        c.Strength_E = 29.519516f;
        c.Set_Checked(true);
    }
    QVERIFY(f.Load(All_Fields_Template()));
    f.feed.Set_Report_Kind(Report_Feed::Component_Report);
    f.Fetch(false);
    QCOMPARE(f.Value("芯样数"), QStringLiteral("6"));
    QCOMPARE(f.Value("芯样修正量"), QStringLiteral("+2.9"));
    QCOMPARE(f.Value("芯样修正说明"), QStringLiteral("芯样修正量+2.9MPa（芯样6个）"));
    QCOMPARE(f.Value("芯样修正强度平均值"), QStringLiteral("37.4"));
    QCOMPARE(f.Value("芯样修正强度标准差"), QStringLiteral("3.03"));
    QCOMPARE(f.Value("芯样修正强度最小值"), QStringLiteral("32.9"));
    QCOMPARE(f.Value("芯样修正强度推定值"), QStringLiteral("32.4"));
    QCOMPARE(f.Value("强度推定值"), QStringLiteral("29.5"));
    f.Fetch(false);
    for (const char* name : {"芯样数", "芯样修正量", "芯样修正说明", "芯样修正强度推定值"})
        QCOMPARE(f.Value(name), QString());
    f.feed.Set_Report_Kind(Report_Feed::Area_Report);
    f.feed.Set_Component(f.project.Get_Component(0));
    f.Fetch(false);
    QCOMPARE(f.Value("芯样强度"), QStringLiteral("34.0"));
    QCOMPARE(f.Value("芯样修正强度"), QStringLiteral("32.9"));

    auto bundled = [&](const char* kind, int kind_code, int component) {
        Fixture t;
        QFile file(QStringLiteral(QX580_SOURCE_DIR "/data/home/Report/") + QString::fromUtf8(kind) +
                   QStringLiteral("/默认模版"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        std::swap(t.project.Components, f.project.Components);
        for (int i = 0; i < t.project.Components_Number(); ++i)
            t.project.Get_Component(i)->Set_Checked(i == component);
        if (!t.Load(file.readAll()))
            return QString();
        t.feed.Set_Report_Kind(kind_code);
        t.feed.Set_Component(t.project.Get_Component(component));
        t.kit.Fetch_All();
        const QString html = t.kit.Body_Html();
        std::swap(t.project.Components, f.project.Components);
        return html;
    };
    for (const char* kind : {"构件", "测区"}) {
        const int code = QByteArray(kind) == "构件" ? Report_Feed::Component_Report : Report_Feed::Area_Report;
        const QString with = bundled(kind, code, 0);
        QVERIFY2(with.contains(QStringLiteral("芯样修正量+2.9MPa（芯样6个）")), kind);
        QVERIFY2(with.contains(QStringLiteral("32.4")), kind);
        const QString without = bundled(kind, code, 1);
        QVERIFY2(!without.isEmpty() && !without.contains(QStringLiteral("芯样")), kind);
    }
    QVERIFY(bundled("测区", Report_Feed::Area_Report, 0).contains(QStringLiteral("39.0<br/>41.9</td>")));
}

QTEST_MAIN(Report_Feed_Test)
#include "tst_Report_Feed.moc"
