/*
 * Drives the project details dialog, the about box and the permission box on a fresh home folder,
 * with the clock fixed at 2024-05-06. Edits in the details dialog reach the Rebound_Project when
 * OK is clicked or Store_Project_Info runs; Show_Project goes the other way and refills the
 * dialog's widgets from the project. Run_Dialog is the shared way in: it queues the steps first
 * and then executes the modal command, which comes back once a step has closed the dialog.
 */
#include "Window_fixture.h"

#include "ui/dialogs/About_Form_Unit.h"
#include "ui/dialogs/Permission_Setting_Form_Unit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

class Test_Project_Info : public QObject {
    Q_OBJECT
private slots:
    void new_project_shows_defaults();
    void opening_selects_the_first_component();
    void ok_stores_cancel_reloads();
    void close_box_keeps_edits_until_next_show();
    void bad_project_date_is_reported_and_blank();
    void about_and_permission_boxes();

private:
    // Runs the dialog modally through its command; `act` works on it while it is open.
    static void Run_Dialog(Window_Fixture& f, const std::function<void(TProject_Info_Form&)>& act) {
        TProject_Info_Form* dialog = f.Windows->Project_Info_Form();
        // Queued before the command, because the command holds this call in the dialog's own event
        // loop; the zero timer fires inside that loop. `act` has to end by closing the dialog, or
        // the command does not return.
        QTimer::singleShot(0, dialog, [dialog, act] { act(*dialog); });
        f.Form->Project_Info_ActExecute();
        QVERIFY(!dialog->isVisible());
    }
};

void Test_Project_Info::new_project_shows_defaults() {
    Window_Fixture f;
    Run_Dialog(f, [](TProject_Info_Form& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("工程信息"));
        QCOMPARE(d.ui->Project_Name->text(), QStringLiteral("2024-05-06 新工程"));
        // The name's prefix and these three dates come from the day the fixture sets, not from the
        // machine's clock.
        for (QDateEdit* date : {d.ui->Construction_Date, d.ui->Agent_Date, d.ui->Report_Date})
            QCOMPARE(date->text(), QStringLiteral("2024-05-06"));
        QCOMPARE(d.ui->Architecture_Type_Cb->currentText(), QStringLiteral("砖混"));
        QCOMPARE(d.ui->sButton2->text(), QStringLiteral("确  定"));
        QVERIFY(d.ui->sButton2->isDefault());
        d.ui->sButton1->click();
    });
}

void Test_Project_Info::opening_selects_the_first_component() {
    Window_Fixture f;
    for (int i = 0; i < 3; ++i)
        f.Add_Component(1);
    // Add_Component changes only the project; the list gets its rows here, so Select_Row has to
    // come after it.
    f.Form->Show_Project();
    Component_List_View* list = f.Form->ui->Component_List;
    list->Select_Row(2);
    QCOMPARE(f.Form->Cur_Component_Position(), 2);
    Run_Dialog(f, [](TProject_Info_Form& d) { d.ui->sButton2->click(); });
    // Row 2 was current before the command and row 0 is after it, although nothing in the dialog
    // was edited.
    QCOMPARE(f.Form->Cur_Component_Position(), 0);
}

void Test_Project_Info::ok_stores_cancel_reloads() {
    Window_Fixture f;
    Rebound_Project& p = f.Form->Project();
    // The project holds the combo box's 0-based index: 3 is shown as 框架-剪力墙 below, and choosing
    // index 5 stores 5.
    p.Architecture_Type = 3;
    // Not touched in the dialog, so it shows that OK leaves the project's other details as they
    // were.
    p.Examine_Reason = "kept";
    Run_Dialog(f, [](TProject_Info_Form& d) {
        QCOMPARE(d.ui->Architecture_Type_Cb->currentText(), QStringLiteral("框架-剪力墙"));
        d.ui->Architecture_Type_Cb->setCurrentIndex(5);
        d.ui->Project_Name->setText(QStringLiteral("综合楼"));
        d.ui->Report_Date->setDate(QDate(2024, 6, 1));
        d.ui->Fax_No->setText("0571");
        d.ui->sButton2->click();
    });
    QCOMPARE(p.Architecture_Type, 5);
    // The project's texts are GBK bytes, hence Gbk() for Chinese; plain ASCII such as the fax
    // number is the same in both encodings.
    QCOMPARE(p.Project_Name.str(), Gbk("综合楼"));
    QCOMPARE(p.Report_Date.str(), std::string("2024-06-01"));
    QCOMPARE(p.Fax_No.str(), std::string("0571"));
    QCOMPARE(p.Examine_Reason.str(), std::string("kept"));
    TProject_Info_Form* dialog = f.Windows->Project_Info_Form();
    Run_Dialog(f, [](TProject_Info_Form& d) {
        d.ui->Project_Name->setText(QStringLiteral("改了"));
        d.ui->sButton1->click();
    });
    QCOMPARE(p.Project_Name.str(), Gbk("综合楼"));
    // Cancel also puts the project's values back into the widgets, so the hidden dialog no longer
    // holds 改了. The close box, tested next, does not do this.
    QCOMPARE(dialog->ui->Project_Name->text(), QStringLiteral("综合楼"));
}

void Test_Project_Info::close_box_keeps_edits_until_next_show() {
    Window_Fixture f;
    Rebound_Project& p = f.Form->Project();
    // A copy, since `p` refers to the live project and would follow a change.
    const std::string old_name = p.Project_Name.str();
    TProject_Info_Form* dialog = f.Windows->Project_Info_Form();
    Run_Dialog(f, [](TProject_Info_Form& d) {
        d.ui->Project_Name->setText(QStringLiteral("新名"));
        // The third way out besides the two buttons: it neither stores the edit nor refills the
        // widgets.
        d.close();
    });
    QCOMPARE(p.Project_Name.str(), old_name);
    QCOMPARE(dialog->ui->Project_Name->text(), QStringLiteral("新名"));
    // The commands that take the details over (save among them) copy the edit.
    f.Form->Store_Project_Info();
    // From here 新名 is the project's own name, which is why the last check expects it back once 丢失
    // is dropped.
    QCOMPARE(p.Project_Name.str(), Gbk("新名"));
    // An edit left behind is lost at the next Show_Project.
    Run_Dialog(f, [](TProject_Info_Form& d) {
        d.ui->Project_Name->setText(QStringLiteral("丢失"));
        d.close();
    });
    f.Form->Show_Project();
    QCOMPARE(dialog->ui->Project_Name->text(), QStringLiteral("新名"));
}

void Test_Project_Info::bad_project_date_is_reported_and_blank() {
    Window_Fixture f;
    Rebound_Project& p = f.Form->Project();
    // The project keeps dates as text, so it can hold one that is no date; the x makes this one
    // unreadable.
    p.Agent_Date = "20x4-01-01";
    f.Form->Show_Project();
    // One message for three dates: the two good ones raise none, and the text that failed is
    // quoted in it.
    QCOMPARE(f.Prompts.Errors.size(), 1);
    QVERIFY(f.Prompts.Errors[0].contains("20x4-01-01"));
    TProject_Info_Form* dialog = f.Windows->Project_Info_Form();
    // Trimmed, so a blank edit that shows spaces instead of nothing passes too.
    QCOMPARE(dialog->ui->Agent_Date->text().trimmed(), QString());
    QCOMPARE(dialog->ui->Report_Date->text(), QStringLiteral("2024-05-06"));
    // A blank date edit keeps the project's text rather than inventing a date.
    f.Form->Store_Project_Info();
    QCOMPARE(p.Agent_Date.str(), std::string("20x4-01-01"));
}

void Test_Project_Info::about_and_permission_boxes() {
    Window_Fixture f;
    TAbout_Form* about = f.Windows->About_Form();
    QCOMPARE(about->windowTitle(), QStringLiteral("关于..."));
    QCOMPARE(about->ui->Product_Name->text(), QStringLiteral("QX580系列数显回弹仪分析软件"));
    QVERIFY(about->ui->Version_Lbl->text().contains(QRegularExpression("\\d+\\.\\d+")));
    QVERIFY(about->ui->Table_Note_Lbl->text().contains(QStringLiteral("附录 A")));
    // Same order as in Run_Dialog: the click is queued first, as About_ActExecute waits for the
    // box to close.
    QTimer::singleShot(0, about, [about] { about->ui->Ok_Btn->click(); });
    f.Form->About_ActExecute();
    QVERIFY(!about->isVisible());
    // The product picture is drawn when the box first opens, and kept.
    QVERIFY(!about->ui->Product_Picture->pixmap().isNull());
    QCOMPARE(about->ui->Product_Picture->pixmap().size(), about->ui->Product_Picture->minimumSize());
    TPermission_Setting_Form* permission = f.Windows->Permission_Setting_Form();
    QCOMPARE(permission->windowTitle(), QStringLiteral("权限设置"));
    QCOMPARE(permission->ui->Password_Edit->echoMode(), QLineEdit::Password);
}

QTEST_MAIN(Test_Project_Info)
#include "tst_Project_Info.moc"
