// Takes the user guide's pictures from the real windows: Guide_screenshots HOME OUT_DIR.
// HOME is a prepared home folder (data/home with the bundled curve); scripts/screenshots runs it
// under Xvfb so popups and menus are drawn as on a desktop. Prompts are scripted, so no box waits.
#include "Scripted_prompts.h"

#include "config/Rebound_tester_config.h"
#include "reports/Report_Setting_Form_Unit.h"
#include "ui/app/Application_windows.h"
#include "ui/app/Qt_translations.h"
#include "ui/curve_editor/Modify_Strength_Curve_Form_Unit.h"
#include "ui/curve_editor/Strength_Curve_Config_Form_Unit.h"
#include "ui/dialogs/User_Guide_Form.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Main_Form_Unit.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>
#include <filesystem>

namespace {

QString Out_Dir;
int Failures = 0;

void Settle(int ms = 150) {
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

void Save(const QPixmap& picture, const char* name) {
    const QString path = QDir(Out_Dir).filePath(QString::fromLatin1(name));
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++Failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The screen itself, so open menus and selectors are in the picture.
void Save_Screen(const QRect& area, const char* name) {
    Settle();
    Save(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
         name);
}

void Save_Widget(QWidget* widget, const char* name) {
    Settle();
    Save(widget->grab(), name);
}

QRect On_Screen(QWidget* widget, QRect area) {
    return QRect(widget->mapToGlobal(area.topLeft()), area.size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: Guide_screenshots HOME OUT_DIR\n");
        return 2;
    }
    Qt_Translations::Install(app);
    Out_Dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(Out_Dir);
    const std::filesystem::path home =
        std::filesystem::path(QString::fromLocal8Bit(argv[1]).toStdU16String());
    Config().Set_App_Dir(home);
    Scripted_Prompts prompts;

    Application_Windows windows;
    TMain_Form* form = windows.Main_Form.get();
    form->setGeometry(20, 20, 1360, 820);
    form->show();
    Settle(300);
    const QString demo = QString::fromStdU16String((home / "samples" / "demo.prj").u16string());
    form->Open_Files({demo});
    form->Caculate_ActExecute();
    Settle(300);
    Save_Widget(form, "main-window.png");

    // Typing readings: the cell editor moving on along the row.
    QTableWidget* grid = form->ui->Areas_Grid;
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    grid->editItem(grid->item(0, 1));
    Settle();
    for (QChar key : QStringLiteral("4143")) {
        if (QLineEdit* editor = form->Grid_Delegate->Editor())
            QTest::keyClicks(editor, QString(key));
        Settle(30);
    }
    Save_Screen(On_Screen(grid, QRect(0, 0, std::min(grid->width(), 1100), 200)), "typing.png");

    // Now the shown results no longer match the readings: greyed until 计算构件.
    const QRect panel = On_Screen(form->ui->Component_Panel, form->ui->Component_Panel->rect());
    Save_Screen(QRect(panel.topLeft(), QSize(std::min(panel.width(), 1100), panel.height())), "stale.png");

    // A code selector on the grid.
    grid->setCurrentCell(1, 18);
    Settle();
    form->Angle_Selector->showPopup();
    Save_Screen(On_Screen(grid, QRect(250, 0, 700, 330)), "selector.png");
    form->Angle_Selector->hidePopup();

    // The menus: 文件 with the recent projects, 编辑 with the undo entries.
    const QRect menu_area = On_Screen(form, QRect(0, 0, 560, 360));
    form->ui->Main_Menu->setActiveAction(form->ui->File_Menu->menuAction());
    Settle();
    form->ui->File_Menu->setActiveAction(form->Recent_Menu->menuAction());
    form->Recent_Menu->popup(form->ui->File_Menu->geometry().topRight());
    Save_Screen(QRect(menu_area.topLeft(), QSize(900, 360)), "menu-file.png");
    form->Recent_Menu->hide();
    form->ui->File_Menu->hide();
    form->ui->Main_Menu->setActiveAction(form->ui->Edit_Menu->menuAction());
    Save_Screen(menu_area, "menu-edit.png");
    form->ui->Edit_Menu->hide();
    form->Caculate_ActExecute();

    // The batch: the ticked components evaluated together.
    for (int i = 0; i < form->ui->Component_List->Row_Count(); ++i)
        form->ui->Component_List->Set_Check_State(i, Qt::Checked);
    prompts.Answers << Ui_Prompts::Answer::Yes;
    if (!form->ui->Group_Caculate_Btn->isChecked())
        form->ui->Group_Caculate_Btn->click();
    Settle(300);
    Save_Widget(form, "batch.png");

    // The curve editor on the bundled curve, and its configuration dialog.
    TModify_Strength_Curve_Form* editor = windows.Modify_Strength_Curve_Form();
    editor->move(60, 60);
    editor->show();
    prompts.Open_Names << QStringList{
        QString::fromStdU16String((Config().Curve_Dir() / u8"统一2011.CUR").u16string())};
    editor->Open_Strength_Curve_ActExecute();
    Save_Widget(editor, "curve-editor.png");
    // A mistyped value (3.4 for 34.x): starred in the plot, coloured in the grid, counted below.
    editor->Curve_Grid->setCurrentCell(70, 4);
    editor->Curve_Grid->editItem(editor->Curve_Grid->item(70, 4));
    Settle();
    if (QLineEdit* cell = editor->Cell_Editor()) {
        QTest::keyClicks(cell, QStringLiteral("3.4"));
        QTest::keyClick(cell, Qt::Key_Return);
    }
    Settle(300);
    Save_Widget(editor, "curve-faults.png");
    TStrength_Curve_Config_Form* config = windows.Strength_Curve_Config_Form();
    config->Show_Settings();
    config->move(120, 80);
    config->show();
    Save_Widget(config, "curve-config.png");
    config->hide();
    editor->hide();

    // The report settings.
    TReport_Setting_Form* report = windows.Report_Setting_Form();
    report->Initialise();
    report->move(120, 80);
    report->show();
    Save_Widget(report, "report-setting.png");
    report->hide();

    // The guide inside the program.
    windows.User_Guide_Form()->Show_Guide();
    windows.User_Guide_Form()->move(80, 40);
    Settle(300);
    Save_Widget(windows.User_Guide_Form(), "guide-window.png");
    windows.User_Guide_Form()->hide();

    form->Closing = true;
    return Failures == 0 ? 0 : 1;
}
