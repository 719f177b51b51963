// The calculate command and the batch check box, on the real engine and curve files.
#include "Linear_curve.h"
#include "Window_fixture.h"

#include "curves/Builtin_tables.h"
#include "curves/Curve_file.h"
#include "curves/Strength_curve2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QUndoStack>

#include "ui/main_window/Caculate_all_progress.h"
#include "ui/main_window/Edit_history.h"

namespace {

using Answer = Ui_Prompts::Answer;

// An area whose sixteen readings are all `reading`, with a depth of 0.0 mm.
void Set_Area(R_Component& c, unsigned index, uint8_t reading) {
    R_Area& area = c.Area(index);
    for (auto& r : area.Rebounds)
        r = reading;
    area.Depth_Index = 1;
}

struct Evaluation_Fixture : Window_Fixture {
    Evaluation_Fixture() : Window_Fixture(QStringList{}) {
        std::filesystem::create_directories(Home / "curve");
        Write_Linear_Curve(Home / "curve" / "linear.CUR");
        Strength_Curve2 national;
        QVERIFY(Make_Builtin_Curve(national));
        QVERIFY(Save_Curve_File(Home / "curve" / std::filesystem::path(u8"统一2011.CUR"), national));
        Form->Fill_Curve_List();
        Prompts.Shown.clear();
    }
    // A component of `areas` areas whose strengths are first, first + 1, ...
    R_Component& Add_Batch_Component(unsigned areas, int first, const char* curve = "linear.CUR") {
        R_Component& c = Add_Component(areas);
        c.Curve_File = curve;
        for (unsigned a = 0; a < areas; ++a)
            Set_Area(c, a, static_cast<uint8_t>(first + static_cast<int>(a)));
        return c;
    }
    void Tick(int row) { Form->ui->Component_List->Set_Check_State(row, Qt::Checked); }
    void Click_Batch() { Form->ui->Group_Caculate_Btn->click(); }
    QStringList Batch_Texts() const {
        return {Form->ui->Group_Strength_Avg->text(), Form->ui->Group_Strength_Sd->text(),
                Form->ui->Group_Strength_Min->text(), Form->ui->Group_Strength_E->text()};
    }
};

// A progress of 计算全部构件 that asks to stop once `stop_at` components are done.
struct Scripted_Caculate_Progress {
    explicit Scripted_Caculate_Progress(int stop_at) {
        Caculate_All_Progress::Install([this, stop_at](int total) {
            Total = total;
            struct Script : Caculate_All_Progress {
                Scripted_Caculate_Progress* Owner;
                int Stop_At;
                bool Advance(int done) override {
                    Owner->Seen << done;
                    return done < Stop_At;
                }
            };
            auto script = std::make_unique<Script>();
            script->Owner = this;
            script->Stop_At = stop_at;
            return script;
        });
    }
    ~Scripted_Caculate_Progress() { Caculate_All_Progress::Install({}); }
    int Total = 0;
    QList<int> Seen;
};

} // namespace

class Test_Commands_Evaluation : public QObject {
    Q_OBJECT
private slots:
    void calculate_shows_the_results_and_reselects();
    void calculate_with_a_missing_curve_file();
    void calculate_all_zero_depth_style();
    void batch_of_two_components();
    void small_batch_asks_first();
    void batch_below_ten();
    void batch_uses_the_first_ticked_curve();
    void batch_without_ticks_and_unticking();
    void batch_checks_warn_without_blocking();
    void calculate_flags_areas_outside_the_curve();
    void calculate_all_equals_calculating_each();
    void calculate_all_cancelled_keeps_what_finished();
};

void Test_Commands_Evaluation::calculate_shows_the_results_and_reselects() {
    Evaluation_Fixture f;
    f.Add_Component(1);
    R_Component& c = f.Add_Batch_Component(10, 30);
    c.Name = "KZ";
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(1);
    f.Form->Caculate_ActExecute();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    QCOMPARE(f.Form->Cur_Component_Position(), 1);
    QCOMPARE(f.Form->ui->Strength_Avg->text(), QStringLiteral("34.5"));
    QCOMPARE(f.Form->ui->Strength_Sd->text(), QStringLiteral("3.03"));
    QCOMPARE(f.Form->ui->Strength_E->text(), QStringLiteral("29.5"));
    QCOMPARE(f.Form->ui->Strength_Min->text(), QStringLiteral("30.0"));
    QCOMPARE(f.Cell(9, 25), QStringLiteral("39.0"));
    QCOMPARE(c.Name.str(), std::string("KZ"));
}

void Test_Commands_Evaluation::calculate_with_a_missing_curve_file() {
    Evaluation_Fixture f;
    R_Component& c = f.Add_Batch_Component(3, 30, "gone.CUR");
    c.Strength_E = 12.5f;
    c.Area(0).Rebound_Avg = 7.0f;
    f.Form->Show_Project();
    f.Prompts.Shown.clear();
    f.Form->Caculate_ActExecute();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("测强曲线文件打开失败！")});
    QCOMPARE(c.Strength_E, 12.5f);
    QCOMPARE(c.Area(0).Rebound_Avg, 7.0f);
}

void Test_Commands_Evaluation::calculate_all_zero_depth_style() {
    Evaluation_Fixture f;
    R_Component& c = f.Add_Component(3, 36);
    c.Curve_File = Gbk("统一2011.CUR");
    c.Depth_Input_Style = 2;
    f.Form->Show_Project();
    QCOMPARE(f.Cell(0, 17), QStringLiteral("-.-"));
    f.Form->Caculate_ActExecute();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(f.Cell(row, 17), QStringLiteral("0.0"));
    QVERIFY(c.Strength_Min > 10.0f);
    QCOMPARE(f.Cell(0, 20), QStringLiteral("36.0"));
}

void Test_Commands_Evaluation::batch_of_two_components() {
    Evaluation_Fixture f;
    R_Component& a = f.Add_Batch_Component(5, 30);
    R_Component& b = f.Add_Batch_Component(5, 35);
    a.Strength_Grade = 4;
    b.Strength_Grade = 7;
    b.Strength_E = 77.0f;
    f.Form->Show_Project();
    f.Tick(0);
    f.Tick(1);
    f.Click_Batch();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    QCOMPARE(f.Batch_Texts(), (QStringList{"34.5", "3.03", "30.0", "29.5"}));
    QCOMPARE(f.Form->ui->Group_Strength_Grade_Cb->currentText(), QStringLiteral("C40"));
    // No component changes.
    QCOMPARE(a.Strength_E, 0.0f);
    QCOMPARE(b.Strength_E, 77.0f);
    QCOMPARE(a.Area(0).Rebound_Avg, 0.0f);
    QCOMPARE(b.Area(4).Strength_Corrected, 0.0f);
    // One of them alone: five areas, so the estimate is the minimum.
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts(), (QStringList{"", "", "", ""}));
    f.Form->ui->Component_List->Set_Check_State(1, Qt::Unchecked);
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts(), (QStringList{"32.0", "1.58", "30.0", "30.0"}));
}

void Test_Commands_Evaluation::small_batch_asks_first() {
    Evaluation_Fixture f;
    f.Add_Batch_Component(3, 40);
    f.Form->Show_Project();
    f.Tick(0);
    f.Prompts.Answers << Answer::No;
    f.Click_Batch();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("测区数不足5个, 是否计算？")});
    QCOMPARE(f.Prompts.Captions, QStringList{QStringLiteral("提示")});
    QCOMPARE(f.Batch_Texts(), (QStringList{"", "", "", ""}));
    // Declined: the box does not claim a batch it does not show.
    QVERIFY(!f.Form->ui->Group_Caculate_Btn->isChecked());
    f.Prompts.Answers << Answer::Yes;
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts(), (QStringList{"41.0", "1.00", "40.0", "40.0"}));
}

void Test_Commands_Evaluation::batch_below_ten() {
    Evaluation_Fixture f;
    f.Add_Batch_Component(5, 8);
    f.Form->Show_Project();
    f.Tick(0);
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts(), (QStringList{"-.-", "-.-", "<10.0", "<10.0"}));
}

void Test_Commands_Evaluation::batch_uses_the_first_ticked_curve() {
    Evaluation_Fixture f;
    f.Add_Batch_Component(5, 30, "elsewhere.CUR"); // not ticked
    f.Add_Batch_Component(5, 30, "gone.CUR");
    f.Add_Batch_Component(5, 30);
    f.Form->Show_Project();
    f.Prompts.Shown.clear();
    f.Tick(1);
    f.Tick(2);
    f.Click_Batch();
    const QString path =
        QDir::toNativeSeparators(QString::fromStdU16String((f.Home / "curve" / "gone.CUR").u16string()));
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("测强曲线[%1]文件打开失败！").arg(path)});
    QCOMPARE(f.Batch_Texts(), (QStringList{"", "", "", ""}));
    QVERIFY(!f.Form->ui->Group_Caculate_Btn->isChecked());
    // A home whose path holds a character GBK lacks is named as the system spells it, not with "?".
    const std::filesystem::path other = f.Home / std::filesystem::path(u8"检测ğ");
    std::filesystem::create_directories(other / "curve");
    Config().Set_App_Dir(other);
    f.Prompts.Shown.clear();
    f.Click_Batch();
    const QString spelled =
        QDir::toNativeSeparators(QString::fromStdU16String((other / "curve" / "gone.CUR").u16string()));
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("测强曲线[%1]文件打开失败！").arg(spelled)});
    Config().Set_App_Dir(f.Home);
}

void Test_Commands_Evaluation::batch_without_ticks_and_unticking() {
    Evaluation_Fixture f;
    f.Add_Batch_Component(5, 30);
    f.Form->Show_Project();
    f.Click_Batch();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("没有有效的测区数据，或者测试数据少于2条！")});
    f.Click_Batch();
    f.Tick(0);
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts()[3], QStringLiteral("30.0"));
    f.Click_Batch();
    QCOMPARE(f.Batch_Texts(), (QStringList{"", "", "", ""}));
}

void Test_Commands_Evaluation::batch_checks_warn_without_blocking() {
    Evaluation_Fixture f;
    f.Add_Batch_Component(5, 20); // 20 .. 24
    f.Add_Batch_Component(5, 40); // 40 .. 44: a mean of 32.0 with a deviation of 10.5
    f.Form->Show_Project();
    f.Tick(0);
    f.Tick(1);
    QLabel* warning = f.Form->Batch_Warning_Lbl;
    QVERIFY(warning->isHidden());
    f.Click_Batch();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    QCOMPARE(f.Batch_Texts()[0], QStringLiteral("32.0"));
    QVERIFY(!warning->isHidden());
    const QString individual = QStringLiteral("标准差超限，该批构件应全部按单个构件推定强度");
    const QString few = QStringLiteral("按批检测的抽检构件数不宜少于10个");
    QCOMPARE(warning->text(), individual + QStringLiteral("；") + few);
    QCOMPARE(warning->toolTip(), individual + '\n' + few);
    QVERIFY(warning->styleSheet().contains(QStringLiteral("#c00000")));
    QVERIFY(f.Form->Batch_Report_Fields().has_value());
    QCOMPARE(f.Form->Batch_Report_Fields()->Components, std::string("2"));

    f.Click_Batch(); // unticked
    QVERIFY(warning->isHidden());
    QVERIFY(warning->text().isEmpty() && warning->toolTip().isEmpty());
    QVERIFY(!f.Form->Batch_Report_Fields().has_value());
}

void Test_Commands_Evaluation::calculate_flags_areas_outside_the_curve() {
    Evaluation_Fixture f;
    R_Component& c = f.Add_Batch_Component(5, 30);
    c.Area(2).Rebounds[7] = 255; // a damaged reading
    Set_Area(c, 4, 80);          // above the conversion table's last row (70.0)
    f.Add_Batch_Component(5, 30);
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(0);
    QLabel* warning = f.Form->Range_Warning_Lbl;
    QVERIFY2(warning->isHidden(), "nothing evaluated yet");
    // The warning's room is kept while it is hidden: the panel does not move when it shows.
    QList<QRect> panel;
    for (QWidget* field : f.Form->ui->Component_Panel->findChildren<QLineEdit*>())
        panel << field->geometry();
    f.Form->Caculate_ActExecute();
    QCoreApplication::processEvents();
    QList<QRect> panel_after;
    for (QWidget* field : f.Form->ui->Component_Panel->findChildren<QLineEdit*>())
        panel_after << field->geometry();
    QCOMPARE(panel_after, panel);
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    QVERIFY(!warning->isHidden());
    QCOMPARE(warning->text(), QStringLiteral("有测区回弹值超出测强曲线范围"));
    QCOMPARE(warning->toolTip(), QStringLiteral("测区：3, 5"));
    QCOMPARE(f.Form->ui->Strength_E->text(), QStringLiteral("30.0")); // figures as computed
    list->Select_Row(1);
    QVERIFY(warning->isHidden());
}

void Test_Commands_Evaluation::calculate_all_equals_calculating_each() {
    Evaluation_Fixture f;
    // The first three evaluated one by one with F9; their copies below by 计算全部构件.
    const auto add_set = [&f] {
        f.Add_Batch_Component(10, 30).Name = "KZ-1";
        R_Component& national = f.Add_Component(12, 41);
        national.Curve_File = Gbk("统一2011.CUR");
        national.Name = "KZ-2";
        national.Depth_Input_Style = 2;
        f.Add_Batch_Component(4, 25, "gone.CUR").Name = "KZ-3";
        f.Add_Component(0).Name = "KZ-4";
        f.Add_Batch_Component(6, 50).Name = "";
    };
    add_set();
    add_set();
    f.Form->Show_Project();
    const int set = 5;
    QStringList one_by_one;
    std::vector<std::string> evaluated;
    for (int i = 0; i < set; ++i) {
        f.Form->ui->Component_List->Select_Row(i);
        f.Prompts.Shown.clear();
        f.Form->Caculate_ActExecute();
        for (const QString& message : f.Prompts.Shown)
            one_by_one << QStringLiteral("构件[%1]：%2").arg(i == 4 ? QStringLiteral("%1").arg(set + i + 1)
                                                                   : f.Form->ui->Component_List->Text(i, 1),
                                                            message);
        evaluated.push_back(Component_Bytes(*f.Form->Project().Get_Component(i)));
    }
    QCOMPARE(one_by_one.size(), 2); // the missing curve and the component without areas
    // An edit left in the history and a stale component: the run settles both.
    f.Form->ui->Component_List->Select_Row(set);
    // Each F9 that changed results is a step of its own.
    const int steps = f.Form->Undo_Stack->count();
    QVERIFY(steps > 0);
    f.Edit_Cell(0, 1);
    f.Type(QStringLiteral("31"));
    QCOMPARE(f.Form->Undo_Stack->count(), steps + 1);
    QVERIFY(f.Form->Is_Stale(*f.Form->Project().Get_Component(set)));
    f.Prompts.Shown.clear();
    f.Form->ui->Caculate_All_Act->trigger();
    // The reading typed falls outside the ten middle ones, so the results stay those of the first
    // set; as it was, the component's bytes are too.
    f.Form->Project().Get_Component(set)->Area(0).Rebounds[0] = 30;
    // The results of the second set equal F9's on the first, bit for bit; a missing curve stops
    // only its own component.
    for (int i = 0; i < set; ++i) {
        QCOMPARE(Component_Bytes(*f.Form->Project().Get_Component(set + i)), evaluated[static_cast<std::size_t>(i)]);
    }
    QVERIFY(f.Form->Project().Get_Component(set + 1)->Strength_E > 10.0f);
    QVERIFY(f.Form->Project().Get_Component(set + 4)->Strength_E > 10.0f);
    // One summary box: each component's message under its name (its number when it has none).
    const QString first_set_messages = QStringList(one_by_one).replaceInStrings(
        QStringLiteral("构件[%1]").arg(set + 5), QStringLiteral("构件[5]")).join('\n');
    QCOMPARE(f.Prompts.Shown, QStringList{first_set_messages + '\n' + one_by_one.join('\n')});
    // The run is one step and keeps the history before it.
    QCOMPARE(f.Form->Undo_Stack->count(), steps + 2);
    QCOMPARE(f.Form->Undo_Stack->undoText(), QStringLiteral("计算全部构件"));
    QVERIFY(!f.Form->Is_Stale(*f.Form->Project().Get_Component(set)));
    // The depth mode "全0.0mm" fills depths in as it evaluates: the results are current all the same.
    QVERIFY(!f.Form->Is_Stale(*f.Form->Project().Get_Component(set + 1)));
    QVERIFY(!f.Form->Is_Stale(*f.Form->Project().Get_Component(1)));
    // The shown component shows its new results.
    QCOMPARE(f.Form->Cur_Component_Position(), set);
    QCOMPARE(f.Form->ui->Strength_Avg->toolTip(), QString());
    QCOMPARE(f.Cell(0, 25), QStringLiteral("30.0"));
    // Undone, every component the run changed is back as it was, the edited one stale again.
    f.Form->Undo_Act->trigger();
    QCOMPARE(f.Form->Undo_Stack->count(), steps + 2);
    QVERIFY(f.Form->Is_Stale(*f.Form->Project().Get_Component(set)));
    QCOMPARE(f.Form->Project().Get_Component(set + 1)->Strength_E, 0.0f);
    f.Form->Redo_Act->trigger();
    QCOMPARE(Component_Bytes(*f.Form->Project().Get_Component(set + 1)), evaluated[1]);
}

void Test_Commands_Evaluation::calculate_all_cancelled_keeps_what_finished() {
    Evaluation_Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Add_Batch_Component(5, 30 + i);
    f.Form->Show_Project();
    Scripted_Caculate_Progress progress(2);
    f.Prompts.Shown.clear();
    f.Form->ui->Caculate_All_Act->trigger();
    QCOMPARE(progress.Total, 5);
    QCOMPARE(progress.Seen, (QList<int>{0, 1, 2}));
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("计算已取消：已计算 2 个构件，共 5 个")});
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Form->Project().Get_Component(i)->Strength_Avg > 0.0f, i < 2);
    // An empty project has nothing to run.
    f.Form->Project().Clear_Components();
    f.Form->Show_Project();
    f.Prompts.Shown.clear();
    f.Form->ui->Caculate_All_Act->trigger();
    QCOMPARE(f.Prompts.Shown, QStringList{QStringLiteral("没有要计算的构件！")});
}

QTEST_MAIN(Test_Commands_Evaluation)
#include "tst_Commands_Evaluation.moc"
