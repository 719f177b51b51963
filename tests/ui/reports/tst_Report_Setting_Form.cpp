/*
 * Runs the report settings dialog against a throwaway home folder holding template files and a
 * Config.ini. Each test builds its own Fixture and hands the fixture's configuration to a form.
 * Except for the layout check, it then calls Initialise(), which fills the template lists from the
 * folders and settles which names are in force. Results are checked in up to four places: the
 * widgets, the configuration in memory, Config.ini on disk and the messages collected in
 * prompts.Shown.
 */
#include "tst_Report_support.h"

#include "Scripted_prompts.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Print_Preview_Unit.h"
#include "reports/Report_Setting_Form_Unit.h"
#include "reports/Report_Template_Files.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report_Test;
namespace fs = std::filesystem;

namespace {

// Member order matters: home is computed from dir, so dir must be declared first. It is then also
// destroyed last, after the members that use the folder.
struct Fixture {
    QTemporaryDir dir;
    fs::path home = U8_Path(dir.path());
    Rebound_Tester_Config config;
    // The form is never given this object, yet the messages it raises are read back from Shown.
    Scripted_Prompts prompts;

    Fixture() { Make_Home(home, config); }
    fs::path Area_Folder() { return home / "Report" / fs::path(u8"测区"); }
    fs::path Component_Folder() { return home / "Report" / fs::path(u8"构件"); }
    fs::path Ini() { return home / "Setting" / "Config.ini"; }
    // What a fresh start would read back from Config.ini.
    Rebound_Tester_Config Reread() {
        // A separate object, so the values can only come from the disk and not from the
        // configuration the form has been changing.
        Rebound_Tester_Config again;
        again.Set_App_Dir(home);
        again.Load_Config();
        return again;
    }
};

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

class Report_Setting_Form_Test : public QObject {
    Q_OBJECT
private slots:
    void Layout();
    void Configured_Name_Missing_Takes_The_First_File();
    void Configured_Name_Found_Is_Kept();
    void Empty_Folder_Leaves_The_Name_Empty();
    void OK_Stores_The_Choices();
    void Close_Box_Keeps_The_Configuration();
};

void Report_Setting_Form_Test::Layout() {
    Fixture f;
    TReport_Setting_Form form(f.config);
    QCOMPARE(form.windowTitle(), QStringLiteral("报表设置"));
    // The order is part of the contract: the position in this list is the number kept in
    // Default_Print_Template, 0 for components and 1 for areas.
    QCOMPARE(Items(form.Default_Print_Template_Cb), (QStringList{"只打印构件", "只打印测区"}));
    QCOMPARE(form.OK_Btn->text(), QStringLiteral("确   定"));
    QCOMPARE(form.Cancel_Btn->text(), QStringLiteral("取   消"));
    for (QComboBox* list :
         {form.Default_Print_Template_Cb, form.Area_Template_Cb, form.Component_Template_Cb})
        QVERIFY(!list->isEditable());
    // The form is not shown in this test, so isVisible() would be false for every child;
    // isHidden() tells whether the field itself is hidden.
    for (QLineEdit* edit : {form.Page_Header_Txt, form.Page_Footer_Txt}) {
        QVERIFY(!edit->isEnabled());
        QVERIFY(edit->isHidden());
    }
}

void Report_Setting_Form_Test::Configured_Name_Missing_Takes_The_First_File() {
    Fixture f;
    fs::remove(f.Area_Folder() / fs::path(u8"默认模版"));
    Write_File(f.Area_Folder() / fs::path(u8"甲模版.html"), "<p>a</p>");
    Write_File(f.Area_Folder() / fs::path(u8"乙模版"), "<p>b</p>");
    // Neither this dot file nor the folder below may be offered, so four entries give two
    // templates.
    Write_File(f.Area_Folder() / ".hidden", "x");
    fs::create_directory(f.Area_Folder() / "folder");
    // The order is the file system's, so the test asks for the first name instead of assuming
    // which of the two it is.
    std::vector<std::string> listed = Report_Template_Files::List(f.Area_Folder());
    QCOMPARE(listed.size(), std::size_t(2));

    TReport_Setting_Form form(f.config);
    form.Initialise();
    QCOMPARE(f.prompts.Shown, QStringList{QStringLiteral("选用默认的第一个模版。")});
    QCOMPARE(form.Area_Template_Cb->count(), 2);
    QCOMPARE(form.Area_Template_Cb->currentIndex(), 0);
    QCOMPARE(f.config.Area_Template, listed.front()); // the first the file system reports
    QCOMPARE(f.config.Component_Template, Gbk("默认模版"));
    // OK was never pressed: Initialise() itself saves the replacement name.
    QCOMPARE(f.Reread().Area_Template, listed.front());
}

void Report_Setting_Form_Test::Configured_Name_Found_Is_Kept() {
    Fixture f;
    Write_File(f.Component_Folder() / fs::path(u8"另一个"), "<p>b</p>");
    // The configuration holds names as GBK bytes, while the folder and the list use Unicode; the
    // name must match across both.
    f.config.Component_Template = Gbk("另一个");
    f.config.Default_Print_Template = 1;
    f.config.Page_Header = Gbk("页眉文字");
    TReport_Setting_Form form(f.config);
    form.Initialise();
    QVERIFY(f.prompts.Shown.isEmpty());
    QCOMPARE(form.Component_Template_Cb->currentText(), QStringLiteral("另一个"));
    QCOMPARE(form.Default_Print_Template_Cb->currentIndex(), 1);
    QCOMPARE(form.Page_Header_Txt->text(), QStringLiteral("页眉文字"));
    QCOMPARE(f.config.Component_Template, Gbk("另一个"));
}

void Report_Setting_Form_Test::Empty_Folder_Leaves_The_Name_Empty() {
    Fixture f;
    fs::remove(f.Component_Folder() / fs::path(u8"默认模版"));
    TReport_Setting_Form form(f.config);
    form.Initialise();
    QCOMPARE(f.prompts.Shown, QStringList{QStringLiteral("没有发现测区模版文件文件")});
    QCOMPARE(form.Component_Template_Cb->count(), 0);
    QCOMPARE(f.config.Component_Template, std::string());
    QCOMPARE(f.config.Area_Template, Gbk("默认模版"));

    // Printing components then names the empty template.
    Rebound_Project project;
    // Ticked, because printing with no ticked component is refused with another message before the
    // template matters.
    project.New_Component()->Set_Checked(true);
    TReport_Print_Preview preview;
    // Drops the message from Initialise(), so that the comparison below sees only what printing
    // reports.
    f.prompts.Shown.clear();
    Report_Commands::Print_ActExecute({project, f.config, f.prompts, preview, {}});
    QCOMPARE(f.prompts.Shown,
             QStringList{QStringLiteral("构件打印模版[]不存在，请在[报表设置]中选择其他模版。")});
}

void Report_Setting_Form_Test::OK_Stores_The_Choices() {
    Fixture f;
    Write_File(f.Area_Folder() / fs::path(u8"第二个"), "<p>b</p>");
    TReport_Setting_Form form(f.config);
    form.Initialise();
    form.Default_Print_Template_Cb->setCurrentIndex(1);
    // Looked up by text because the list order isn't fixed.
    form.Area_Template_Cb->setCurrentIndex(form.Area_Template_Cb->findText(QStringLiteral("第二个")));
    // Shown first, so that being hidden after the click proves that OK closed it.
    form.show();
    QTest::mouseClick(form.OK_Btn, Qt::LeftButton);
    QVERIFY(form.isHidden());
    QCOMPARE(f.config.Default_Print_Template, 1);
    QCOMPARE(f.config.Area_Template, Gbk("第二个"));
    QVERIFY(Read_File(f.Ini()).contains(Gbk("默认模板=1").c_str()));
    QCOMPARE(f.Reread().Get_Default_Print_Template(), 1);
}

void Report_Setting_Form_Test::Close_Box_Keeps_The_Configuration() {
    Fixture f;
    Write_File(f.Area_Folder() / fs::path(u8"第二个"), "<p>b</p>");
    TReport_Setting_Form form(f.config);
    form.Initialise();
    // Taken after Initialise(), which may itself write the file.
    const QByteArray before = Read_File(f.Ini());
    // Guards the comparisons below: two failed, empty reads would also be equal.
    QVERIFY(before.contains(Gbk("[系统设置]").c_str()));
    const std::string area = f.config.Area_Template;
    const QString area_shown = form.Area_Template_Cb->currentText();
    // The close box, 取消 and Esc: the configuration stays, and so does what the dialog shows.
    const std::function<void()> leave[] = {[&] { form.close(); }, [&] { form.Cancel_Btn->click(); },
                                           [&] { QTest::keyClick(&form, Qt::Key_Escape); }};
    // One form serves all three rounds, so each way out must also put the lists back, or the next
    // round would start from the abandoned choices.
    for (const auto& way : leave) {
        form.show();
        form.Default_Print_Template_Cb->setCurrentIndex(1);
        form.Area_Template_Cb->setCurrentIndex(form.Area_Template_Cb->findText(QStringLiteral("第二个")));
        way();
        QVERIFY(!form.isVisible());
        QCOMPARE(Read_File(f.Ini()), before);
        QCOMPARE(f.config.Default_Print_Template, 0);
        QCOMPARE(f.config.Area_Template, area);
        QCOMPARE(form.Default_Print_Template_Cb->currentIndex(), 0);
        QCOMPARE(form.Area_Template_Cb->currentText(), area_shown);
    }
}

QTEST_MAIN(Report_Setting_Form_Test)
#include "tst_Report_Setting_Form.moc"
