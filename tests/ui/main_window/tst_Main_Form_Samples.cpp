// The bundled samples (data/home/samples) are made here from invented readings with the program's
// own record writers and import, and checked against the committed files. Set
// QX580_WRITE_SAMPLES=1 to rewrite them, QX580_SCREENSHOT=<png> to grab the main window showing
// the demo project (run under Xvfb with QT_QPA_PLATFORM=xcb for a real screen).
#include "Window_fixture.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "model/Test_component.h"

#include <QFile>
#include <QScreen>

#include <fstream>
#include <sstream>

namespace {

struct Sample {
    const char* File;
    const char* Name; // at most 8 GBK bytes in the instrument record
    int Areas;
    int Mean; // readings scatter around this value
    uint8_t Angle, Side, Depth;
    uint8_t Grade;
};

const Sample Samples[] = {
    {"KZ-1.cmp", "KZ-1柱", 10, 38, 0, 0, 3, 3},
    {"L-2.cmp", "L-2梁", 10, 41, 0, 0, 4, 4},
    {"B-3.cmp", "B-3板", 5, 35, 7, 2, 2, 2},
};

// A small fixed scatter, so every sample is the same on every machine.
uint8_t Reading(int mean, int area, int k) {
    return static_cast<uint8_t>(mean + ((area * 7 + k * 5) % 9) - 4);
}

_TESTCOMPONENT Make_Record(const Sample& s) {
    _TESTCOMPONENT r{};
    const std::string name = Gbk(s.Name);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), sizeof r.Name), r.Name);
    r.Date_Time = Make_Record_Date(2024, 5, 6);
    std::copy_n("QX580", 5, r.Device_Type);
    std::copy_n("0580123", 7, r.Device_Num);
    r.Strength_Grade = s.Grade;
    r.Areas_Number = static_cast<uint8_t>(s.Areas);
    const std::string curve = Gbk("统一2011.CUR");
    std::copy_n(curve.begin(), curve.size(), r.Curve_File);
    for (int a = 0; a < s.Areas; ++a) {
        _TESTAREA& area = r.Areas[a];
        for (int k = 0; k < 16; ++k)
            area.Rebounds[k] = Reading(s.Mean, a, k);
        area.Angle_Index = s.Angle;
        area.Side_Index = s.Side;
        area.Depth_Index = static_cast<uint8_t>(s.Depth + (a % 2));
    }
    return r;
}

std::string Bytes_Of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

class Test_Main_Form_Samples : public QObject {
    Q_OBJECT
private slots:
    void samples_are_reproducible();
};

void Test_Main_Form_Samples::samples_are_reproducible() {
    Window_Fixture f;
    const std::filesystem::path made = f.Home / "samples";
    std::filesystem::create_directories(made);
    Rebound_Project& project = f.Form->Project();
    project.Project_Name = Gbk("示例工程 综合办公楼");
    project.Project_Address = Gbk("示例市建设路 1 号");
    project.Constructor = Gbk("示例建设有限公司");
    project.Agent_Unit = Gbk("示例置业有限公司");
    project.Examine_Unit = Gbk("示例建设工程质量检测中心");
    project.Architecture_Type = 1;
    for (const Sample& s : Samples) {
        std::ofstream out(made / s.File, std::ios::binary);
        QVERIFY(Write_Test_Component(out, Make_Record(s)));
        out.close();
        QVERIFY(Import_Component_File(project, made / s.File, s.File, [](const std::string&) {}));
    }
    // The demo project holds results, evaluated with the bundled national curve.
    Strength_Curve2 national;
    QVERIFY(Make_Builtin_Curve(national));
    QVERIFY(Save_Curve_File(f.Home / "curve" / std::filesystem::path(u8"统一2011.CUR"), national));
    Strength_Curve2 curve;
    for (int i = 0; i < project.Components_Number(); ++i) {
        R_Component& c = *project.Get_Component(i);
        c.Tester = Gbk("张工");
        const std::string message = f.Form->Evaluate_Component_Hook(c, curve);
        QVERIFY2(message.empty(), Gbk_To_Utf8(message).c_str());
    }
    QVERIFY(project.Save(made / "demo.prj"));

    // The sample with cores: the column KZ-1 again, six cores drilled in its areas 1 to 6
    // (figures worked by hand in the user guide).
    Rebound_Project cored;
    cored.Project_Name = Gbk("示例工程 芯样修正");
    cored.Examine_Unit = project.Examine_Unit;
    cored.Architecture_Type = 1;
    QVERIFY(Import_Component_File(cored, made / "KZ-1.cmp", "KZ-1.cmp", [](const std::string&) {}));
    R_Component& column = *cored.Get_Component(0);
    column.Tester = Gbk("张工");
    const float cores[] = {40.2f, 41.5f, 39.6f, 42.8f, 40.9f, 41.7f};
    for (unsigned a = 0; a < 6; ++a)
        column.Area(a).Reserved = cores[a];
    const std::string cored_message = f.Form->Evaluate_Component_Hook(column, curve);
    QVERIFY2(cored_message.empty(), Gbk_To_Utf8(cored_message).c_str());
    QVERIFY(cored.Save(made / "cores.prj"));

    const std::filesystem::path bundled =
        std::filesystem::path(QX580_SOURCE_DIR) / "data" / "home" / "samples";
    const bool write = qEnvironmentVariableIsSet("QX580_WRITE_SAMPLES");
    if (write)
        std::filesystem::create_directories(bundled);
    for (const char* name : {"KZ-1.cmp", "L-2.cmp", "B-3.cmp", "demo.prj", "cores.prj"}) {
        if (write)
            std::filesystem::copy_file(made / name, bundled / name,
                                       std::filesystem::copy_options::overwrite_existing);
        QVERIFY2(Bytes_Of(made / name) == Bytes_Of(bundled / name), name);
    }

    const QString shot = qEnvironmentVariable("QX580_SCREENSHOT");
    if (shot.isEmpty())
        return;
    f.Form->Show_Project();
    f.Form->ui->Component_List->Set_Check_State(0, Qt::Checked);
    f.Form->ui->Component_List->Set_Check_State(1, Qt::Checked);
    f.Form->ui->Group_Caculate_Btn->click();
    f.Form->setGeometry(f.Form->screen()->availableGeometry());
    f.Form->showMaximized();
    QTest::qWait(500);
    QVERIFY(f.Form->grab().save(shot));
}

QTEST_MAIN(Test_Main_Form_Samples)
#include "tst_Main_Form_Samples.moc"
