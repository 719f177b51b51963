/*
 * Drives the print, preview and PDF export commands end to end and judges them by the PDF files
 * they leave and the messages they show. Fixture swaps the print dialog for a handler that prints
 * to files, and scripted prompts answer the questions, so nothing waits for a user. The preview
 * runs modally, so tests that open it start a timer first, and the timer's handler works the
 * window and closes it. The print handler, printer probe and progress factory are installed
 * globally and have to be removed again, or they would reach into the next test.
 */
#include "tst_Report_support.h"

#include "Window_fixture.h"

#include "Scripted_prompts.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Print_Dialog.h"
#include "reports/Report_Print_Preview_Unit.h"
#include "reports/Report_Progress.h"
#include "reports/Report_Viewer.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <QtTest>
#include <string_view>

using namespace Report_Test;
namespace fs = std::filesystem;

namespace {

// A home with the bundled templates, a project, the scripted prompts and a print dialog that
// prints each report into its own PDF file.
struct Fixture {
    // Declared first because home is built from it; it is also destroyed last, so the folder
    // outlives the members that use files in it.
    QTemporaryDir dir;
    fs::path home = U8_Path(dir.path()) / "home";
    Rebound_Tester_Config config;
    Rebound_Project project;
    Scripted_Prompts prompts;
    TReport_Print_Preview preview;
    QList<fs::path> printed;
    // Empty unless a test assigns it, so the commands also have to cope with an empty callback.
    std::function<void()> store_info;

    // The handler captures this, so the fixture has to stay where it was constructed until the
    // destructor uninstalls it.
    Fixture() {
        Make_Home(home, config);
        Report_Print_Dialog::Install([this](QPrinter& printer) {
            // The number is the count of files so far: the first job goes to print0.pdf and the
            // next to print1.pdf. The name has to be built before the path is appended, or the
            // numbering would start at 1.
            fs::path out = U8_Path(dir.path()) / ("print" + std::to_string(printed.size()) + ".pdf");
            printed << out;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdU16String(out.u16string()));
            // True stands for a dialog that was accepted, so the job goes ahead.
            return true;
        });
    }
    ~Fixture() { Report_Print_Dialog::Install({}); }

    // Built anew on each call, so a store_info that a test assigns after constructing the fixture
    // is still picked up.
    Report_Commands::Environment Env() { return {project, config, prompts, preview, store_info}; }
    void Print() { Report_Commands::Print_ActExecute(Env()); }
    // The name is given as UTF-8 source text and goes through Gbk, as the other project and config
    // texts in these tests do.
    void Add(const char* name, bool ticked) {
        R_Component* c = project.New_Component();
        c->Name = Gbk(name);
        c->Set_Checked(ticked);
    }
    fs::path Component_Template() { return home / "Report" / fs::path(u8"构件") / fs::path(u8"默认模版"); }
};

// A progress that records what it is told and asks to stop after report `Stop_After` (0: never),
// the way the dialog's 取消 would, closing what is under way first when `Stop_Now` is set.
struct Scripted_Progress {
    QList<std::pair<QString, int>> Opened; // caption, total
    QList<int> Advanced;
    int Stop_After = 0;
    struct Script;
    Script* Last = nullptr;

    // Replaces the factory behind Report_Progress::Open. The caller receives ownership of the
    // script, so the raw pointer in Last is good only while the caller keeps it.
    Scripted_Progress() {
        Report_Progress::Install([this](const QString& caption, int total) {
            Opened.push_back({caption, total});
            auto script = std::make_unique<Script>(*this);
            Last = script.get();
            return script;
        });
    }
    ~Scripted_Progress() { Report_Progress::Install({}); }

    struct Script : Report_Progress {
        explicit Script(Scripted_Progress& owner) : Owner(owner) {}
        // Returning false asks the run to stop. With Stop_After 2, report 1 gives 1 < 2 and goes
        // on, while report 2 gives false, so two reports are finished. The number is recorded
        // before the decision, so the report that triggers the stop is in Advanced too.
        bool Advance(int done) override {
            Owner.Advanced << done;
            return Owner.Stop_After == 0 || done < Owner.Stop_After;
        }
        void Set_Stop_Now(std::function<void()> stop) override { Stop = std::move(stop); }
        // A reference back to the recorder, which therefore has to outlive each progress it hands
        // out.
        Scripted_Progress& Owner;
        std::function<void()> Stop;
    };
};

} // namespace

// The slots build their own fixtures and share no members, so they can run singly or in any order.
class Report_Commands_Test : public QObject {
    Q_OBJECT
private slots:
    void Messages_In_Their_Order();
    void Unreadable_Template_Prints_Nothing();
    void Three_Area_Reports_In_Project_Order();
    void Preview_Shows_Every_Report_In_One_Window();
    void Without_A_Printer_The_Preview_Is_Offered();
    void Prints_The_Details_Being_Edited();
    void Prints_What_The_Project_Dialog_Shows();
    void Export_Pdf_From_The_Preview();
    void Export_Pdf_Adds_The_Extension_To_A_Bare_Name();
    void Folders_Ignore_Case();
    void Long_Runs_Show_Progress_data();
    void Long_Runs_Show_Progress();
    void Cancelled_Pdf_Export_Keeps_The_Earlier_File();
    void Progress_Dialog_Counts_And_Cancels();
};

// Table of what is checked before printing and which message wins when several would apply. An
// empty project with selection 0 gets the tick message, not the one about missing data, because
// ticks are checked first.
void Report_Commands_Test::Messages_In_Their_Order() {
    struct Case {
        const char* name;
        // Goes into Default_Print_Template: 0 prints one component report for the ticked
        // components together, 1 prints an area report for each ticked component. Two ticked
        // components therefore give 1 print with 0 and 2 prints with 1.
        int selection;
        int components; // how many, the first `ticked` of them ticked
        int ticked;
        const char* area_template;
        const char* component_template;
        // An empty list means that no message may appear. The row with areas and nothing ticked
        // expects neither a message nor a print, unlike the same selection on an empty project.
        QStringList expected;
        int prints;
    };
    const QString tick = QStringLiteral("请至少选取一个构件进行此操作。");
    const QString none = QStringLiteral("没有要打印的数据！");
    const Case cases[] = {
        {"components, none ticked", 0, 2, 0, "默认模版", "默认模版", {tick}, 0},
        {"areas, none ticked", 1, 2, 0, "默认模版", "默认模版", {}, 0},
        {"areas, empty project", 1, 0, 0, "默认模版", "默认模版", {none}, 0},
        {"components, empty project: tick check first", 0, 0, 0, "默认模版", "默认模版", {tick}, 0},
        {"component template missing",
         0,
         1,
         1,
         "默认模版",
         "别的模版",
         {QStringLiteral("构件打印模版[别的模版]不存在，请在[报表设置]中选择其他模版。")},
         0},
        {"empty component template name",
         0,
         1,
         1,
         "默认模版",
         "",
         {QStringLiteral("构件打印模版[]不存在，请在[报表设置]中选择其他模版。")},
         0},
        {"area template missing",
         1,
         1,
         1,
         "无",
         "默认模版",
         {QStringLiteral("测区打印模版[无]不存在，请在[报表设置]中选择其他模版。")},
         0},
        {"template name with a folder",
         1,
         1,
         1,
         "../构件/默认模版",
         "默认模版",
         {QStringLiteral("测区打印模版[../构件/默认模版]不存在，请在[报表设置]中选择其他模版。")},
         0},
        {"component report", 0, 3, 2, "默认模版", "默认模版", {}, 1},
        {"area reports", 1, 3, 2, "默认模版", "默认模版", {}, 2},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so messages and printed files from one row are not counted
        // in the next.
        Fixture f;
        f.config.Default_Print_Template = c.selection;
        f.config.Area_Template = Gbk(c.area_template);
        f.config.Component_Template = Gbk(c.component_template);
        for (int i = 0; i < c.components; ++i)
            f.Add("构件", i < c.ticked);
        f.Print();
        // The whole list is compared, so an extra message fails the row just as a wrong one does.
        // The row's name is printed on failure.
        QVERIFY2(f.prompts.Shown == c.expected, c.name);
        QVERIFY2(f.printed.size() == c.prints, c.name);
    }
}

void Report_Commands_Test::Unreadable_Template_Prints_Nothing() {
    Fixture f;
    f.Add("甲", true);
    f.Print(); // the good template is now in the report object
    QCOMPARE(f.printed.size(), 1);
    // Overwrites the template after a successful print, with a detail block that is opened but not
    // closed, so the next print has to read the file again to notice.
    Write_File(f.Component_Template(), "<!--detail--> no end");
    f.Print();
    // The parser's reason follows the message.
    QCOMPARE(f.prompts.Shown, QStringList{QStringLiteral(
                                  "打印模版[默认模版]读取失败！<!--detail--> must be closed exactly once")});
    QCOMPARE(f.printed.size(), 1);
    // The failed load must also drop the template from the first print; otherwise a later print
    // could go out with the old layout.
    QVERIFY(!f.preview.Grid_Report.Is_Loaded());
}

void Report_Commands_Test::Three_Area_Reports_In_Project_Order() {
    Fixture f;
    f.config.Default_Print_Template = 1;
    for (const char* name : {"第一柱", "未选梁", "第二梁", "第三板"})
        f.Add(name, true);
    // Takes out the second component, so the printed reports come from project indexes 0, 2 and 3.
    f.project.Get_Component(1)->Set_Checked(false);
    // Index 2 is 第二梁, which becomes the second report once index 1 is skipped. That is why i == 1
    // below expects two rows and the others one.
    f.project.Get_Component(2)->Add_Area();
    f.Print();
    QVERIFY(f.prompts.Shown.isEmpty());
    QCOMPARE(f.printed.size(), 3);
    const QString names[] = {QStringLiteral("第一柱"), QStringLiteral("第二梁"), QStringLiteral("第三板")};
    for (int i = 0; i < 3; ++i) {
        QString text = Squeezed(Pdf_Text(f.printed[i]));
        QVERIFY2(text.contains(QStringLiteral("构件名称") + names[i]), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("侧面")), i == 1 ? 2 : 1); // one row per area
    }
}

// One run through the preview window: paging, zoom, export, print, and the size it keeps for the
// next showing. The values are collected while the window is open and mostly checked after the
// command returns.
void Report_Commands_Test::Preview_Shows_Every_Report_In_One_Window() {
    Fixture f;
    f.config.Default_Print_Template = 1;
    for (const char* name : {"甲柱", "乙梁", "丙板"})
        f.Add(name, true);
    f.Add("未勾选", false);
    f.preview.Size_File = U8_Path(f.dir.path()) / "Setting" / "Preview_Size.txt";
    int windows = 0;
    QString title, pages_shown, exported, printed;
    int pages = 0, after_next = 0, after_last = 0;
    QSize size;
    // Starts as true, so the check below fails if the window is never reached.
    bool maximised = true;
    const fs::path out = U8_Path(f.dir.path()) / "all.pdf";
    f.prompts.Save_Names << QString::fromStdU16String(out.u16string());
    QTimer closer;
    // The command blocks until the window closes, so the window can only be worked from a timer
    // that fires inside its event loop.
    connect(&closer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget());
        // Null as long as the active modal widget is something else or there is none; the handler
        // then just waits for the next tick.
        if (!window)
            return;
        ++windows;
        title = window->windowTitle();
        maximised = window->isMaximized();
        size = window->size();
        pages = window->Page_Count();
        pages_shown = window->Page_Lbl->text();
        window->Next_Page_Act->trigger();
        after_next = window->Current_Page();
        window->Last_Page_Act->trigger();
        after_last = window->Current_Page();
        window->Fit_Page_Act->trigger();
        QCOMPARE(window->Gr_Print_Preview->Pages()->zoomMode(), QPrintPreviewWidget::FitInView);
        window->Actual_Size_Act->trigger();
        QCOMPARE(window->Gr_Print_Preview->Pages()->zoomFactor(), 1.0);
        window->Export_Pdf_Act->trigger();
        exported = Squeezed(Pdf_Text(out));
        window->Print_Act->trigger();
        if (!f.printed.isEmpty())
            printed = Squeezed(Pdf_Text(f.printed[0]));
        // Set last, just before closing, because this is the size that the second showing has to
        // come back with.
        window->resize(640, 480);
        window->close();
    });
    closer.start(20);
    Report_Commands::Print_Preview_ActExecute(f.Env());
    closer.stop();
    QCOMPARE(windows, 1);
    QCOMPARE(title, QStringLiteral("QX580-数显回弹仪 - 打印预览"));
    QCOMPARE(pages, 3);
    QCOMPARE(pages_shown, QStringLiteral("第 1 页 / 共 3 页"));
    QCOMPARE(after_next, 2);
    QCOMPARE(after_last, 3);
    // Most of the screen, not all of it, when no size was kept.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(!maximised);
    QVERIFY(size.width() < screen.width() && size.height() < screen.height());
    QVERIFY(size.width() >= screen.width() / 2);
    // 导出PDF and 打印 take every report shown, the unticked one not.
    for (const QString& text : {exported, printed}) {
        for (const char* name : {"甲柱", "乙梁", "丙板"})
            QVERIFY2(text.contains(QString::fromUtf8(name)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("未勾选")));
    }
    // Printing from the preview makes one job of all three reports, whereas the print command
    // makes one job for each area report.
    QCOMPARE(f.printed.size(), 1);
    QVERIFY(!f.preview.Gr_Print_Preview->Is_Started()); // stopped when the window closed
    // The size the user gave it is the next showing's.
    QSize again;
    QTimer second;
    connect(&second, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget())) {
            again = window->size();
            window->close();
        }
    });
    // A second preview object that shares only Size_File with the first, so the size can return
    // only by way of that file.
    TReport_Print_Preview next;
    next.Size_File = f.preview.Size_File;
    second.start(20);
    Report_Commands::Print_Preview_ActExecute({f.project, f.config, f.prompts, next, f.store_info});
    second.stop();
    QCOMPARE(again, QSize(640, 480));
}

// Runs once with the answer No and once with Yes; only Yes may open the preview.
void Report_Commands_Test::Without_A_Printer_The_Preview_Is_Offered() {
    for (const auto answer : {Ui_Prompts::Answer::No, Ui_Prompts::Answer::Yes}) {
        Fixture f;
        // The probe replaces the check for an available printer, so the result does not depend on
        // the machine running the test.
        Report_Print_Dialog::Install_Printer_Probe([] { return false; });
        f.Add("甲柱", true);
        f.prompts.Answers.enqueue(answer);
        int previews = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget())) {
                ++previews;
                window->close();
            }
        });
        closer.start(20);
        f.Print();
        closer.stop();
        // The probe is global, so it is cleared before the checks, which leave the function at
        // once when they fail.
        Report_Print_Dialog::Install_Printer_Probe({});
        QCOMPARE(f.prompts.Shown,
                 QStringList{QStringLiteral("没有可用的打印机。\n是否打开打印预览？（在预览中可导出PDF）")});
        QVERIFY(f.printed.isEmpty());
        QCOMPARE(previews, answer == Ui_Prompts::Answer::Yes ? 1 : 0);
        // The preview's own 打印 says so too, and prints nothing.
        f.prompts.Shown.clear();
        Report_Print_Dialog::Install_Printer_Probe([] { return false; });
        // Called on the preview object directly, with no window open. This path only shows a
        // message; it does not offer the preview, since the user is already there.
        f.preview.Print_ActExecute();
        Report_Print_Dialog::Install_Printer_Probe({});
        QCOMPARE(f.prompts.Shown, QStringList{QStringLiteral("没有可用的打印机。可用“导出PDF”保存报表。")});
        QVERIFY(f.printed.isEmpty());
    }
}

void Report_Commands_Test::Prints_The_Details_Being_Edited() {
    Fixture f;
    f.Add("甲", true);
    f.project.Project_Name = Gbk("旧名称");
    // The project dialog's copy step: what it shows goes into the project before printing.
    f.store_info = [&] { f.project.Project_Name = Gbk("对话框中的新名称"); };
    // store_info has to run before the report is filled; if it ran later, the PDF would still show
    // the old name.
    f.Print();
    QCOMPARE(f.printed.size(), 1);
    QString text = Squeezed(Pdf_Text(f.printed[0]));
    QVERIFY2(text.contains(QStringLiteral("对话框中的新名称")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("旧名称")));
}

// The real window and dialog: a name edited and left by the close box (no OK) is printed.
void Report_Commands_Test::Prints_What_The_Project_Dialog_Shows() {
    Window_Fixture w;
    Rebound_Tester_Config scratch;
    // Make_Home fills a scratch config, since the commands here take the global Config(), which is
    // then pointed at the same home folder.
    Make_Home(w.Home, scratch);
    Config().Set_App_Dir(w.Home);
    TReport_Print_Preview preview;
    QList<fs::path> printed;
    Report_Print_Dialog::Install([&](QPrinter& printer) {
        printed << w.Home / "dialog.pdf";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdU16String(printed.last().u16string()));
        return true;
    });
    // Stands in for the window's own printing, so Print_ActExecute on the form ends up in the
    // report commands with the handler above. The store callback copies the dialog's texts into
    // the project just before the report is made.
    w.Form->Print_Hook = [&](bool) {
        Report_Commands::Print_ActExecute({w.Form->Project(), Config(), Ui_Prompts::Get(), preview,
                                           [&] { w.Form->Store_Project_Info(); }});
    };
    w.Add_Component(2).Set_Checked(true);
    w.Form->Show_Project();
    TProject_Info_Form* dialog = w.Windows->Project_Info_Form();
    // Queued before the dialog is opened, because opening it blocks. The zero timer fires once the
    // dialog's event loop runs, and naming the dialog as context cancels the call if the dialog is
    // destroyed first.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->ui->Project_Name->setText(QStringLiteral("未按确定的工程名"));
        dialog->close();
    });
    w.Form->Project_Info_ActExecute();
    w.Form->Print_ActExecute();
    // The handler refers to locals of this function, so it has to be removed before they go out of
    // scope.
    Report_Print_Dialog::Install({});
    QCOMPARE(printed.size(), 1);
    QString text = Squeezed(Pdf_Text(printed[0]));
    // Label and value are matched together, so the name has to stand in its own field and not
    // merely somewhere on the page.
    QVERIFY2(text.contains(QStringLiteral("工程名称未按确定的工程名")), qPrintable(text));
}

void Report_Commands_Test::Export_Pdf_From_The_Preview() {
    Fixture f;
    f.Add("导出构件", true);
    fs::path out = U8_Path(f.dir.path()) / "导出.pdf";
    QString out_name = QString::fromStdU16String(out.u16string());
    QString bad_name = QString::fromStdU16String((U8_Path(f.dir.path()) / "none" / "x.pdf").u16string());
    // Four names for five exports. The fifth finds the queue empty, which the scripted prompt
    // treats as a cancelled file dialog.
    f.prompts.Save_Names << out_name << out_name << bad_name << out_name;
    // Only the second and fourth exports meet an existing file, so they use up No and Yes in that
    // order; the export into the missing folder asks nothing.
    f.prompts.Answers << Ui_Prompts::Answer::No << Ui_Prompts::Answer::Yes;
    QString exported;
    QByteArray kept;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget());
        if (!window)
            return;
        window->Export_Pdf_Act->trigger(); // writes the file
        exported = Squeezed(Pdf_Text(out));
        // A known text in place of the PDF, so that a kept file can be told from one written again
        // with the same reports.
        Write_File(out, "previous");
        window->Export_Pdf_Act->trigger(); // exists, answered No: kept
        kept = Read_File(out);
        window->Export_Pdf_Act->trigger(); // folder missing: message
        window->Export_Pdf_Act->trigger(); // exists, answered Yes: replaced
        window->Export_Pdf_Act->trigger(); // cancelled: nothing
        window->close();
    });
    closer.start(20);
    Report_Commands::Print_Preview_ActExecute(f.Env());
    closer.stop();
    QVERIFY2(exported.contains(QStringLiteral("导出构件")), qPrintable(exported));
    QCOMPARE(kept, QByteArray("previous"));
    QVERIFY(Read_File(out).startsWith("%PDF"));
    QCOMPARE(f.prompts.Filters.first(), QStringLiteral("PDF文件(*.pdf)|*.pdf"));
    const QString exists = QStringLiteral("文件%1已存在，是否覆盖？").arg(out_name);
    // Three messages for five exports: the first succeeds without one, and the cancelled one says
    // nothing either.
    QCOMPARE(
        f.prompts.Shown,
        (QStringList{exists, QStringLiteral("PDF文件[%1]导出失败！文件夹不存在").arg(bad_name), exists}));
}

// A name without an extension gets .pdf, and a name that has one is left alone.
void Report_Commands_Test::Export_Pdf_Adds_The_Extension_To_A_Bare_Name() {
    Fixture f;
    f.Add("导出构件", true);
    fs::create_directories(U8_Path(f.dir.path()) / "folder.d");
    // The dot in folder.d belongs to the folder and must not pass for an extension. upper.PDF
    // keeps its capitals and does not become upper.PDF.pdf, and two.dots.pdf is already complete.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"plain", "plain.pdf"},
                 {"folder.d/plain", "folder.d/plain.pdf"},
                 {"upper.PDF", "upper.PDF"},
                 {"two.dots.pdf", "two.dots.pdf"}};
    for (const auto& c : cases)
        f.prompts.Save_Names << f.dir.filePath(QString::fromUtf8(c.chosen));
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // One export for each queued name, all within one timer tick and before the window closes.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            window->Export_Pdf_Act->trigger();
        window->close();
    });
    closer.start(20);
    Report_Commands::Print_Preview_ActExecute(f.Env());
    closer.stop();
    QVERIFY(f.prompts.Shown.isEmpty());
    for (const auto& c : cases) {
        QVERIFY2(Read_File(U8_Path(f.dir.filePath(QString::fromUtf8(c.written)))).startsWith("%PDF"),
                 c.written);
        // The comparison is by content through string_view, not by pointer. Where the names
        // differ, the bare one must not be left behind next to the finished file.
        if (std::string_view(c.chosen) != c.written)
            QVERIFY2(!fs::exists(U8_Path(f.dir.filePath(QString::fromUtf8(c.chosen)))), c.chosen);
    }
}

void Report_Commands_Test::Folders_Ignore_Case() {
    Fixture f;
    // With the folder in lower case, a lookup by the exact spelling Report would fail on a
    // case-sensitive file system, so the print succeeds only if the case is ignored.
    fs::rename(f.home / "Report", f.home / "report");
    f.Add("甲", true);
    f.Print();
    QVERIFY(f.prompts.Shown.isEmpty());
    QCOMPARE(f.printed.size(), 1);
}

// The rows stand on both sides of the limit for showing progress: three reports run without it,
// four already have it.
void Report_Commands_Test::Long_Runs_Show_Progress_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("stop_after");
    QTest::addColumn<int>("reports"); // printed files, or the reports the one preview window shows
    QTest::addColumn<int>("opened");  // progress shown
    // stop_after is 1 here, yet three reports are expected: no progress is opened, so nobody is
    // asked whether to stop.
    QTest::newRow("print, a few: no progress") << "print" << 3 << 1 << 3 << 0;
    QTest::newRow("print, all") << "print" << 5 << 0 << 5 << 1;
    QTest::newRow("print, 取消 after the second") << "print" << 5 << 2 << 2 << 1;
    QTest::newRow("preview, all") << "preview" << 4 << 0 << 4 << 1;
    QTest::newRow("preview, 取消 after the first") << "preview" << 6 << 1 << 1 << 1;
}

// Area reports of many components: the progress hears of every finished report, and 取消 stops
// the run after the report under way.
void Report_Commands_Test::Long_Runs_Show_Progress() {
    QFETCH(QString, command);
    QFETCH(int, ticked);
    QFETCH(int, stop_after);
    QFETCH(int, reports);
    QFETCH(int, opened);
    Fixture f;
    Scripted_Progress progress;
    progress.Stop_After = std::max(stop_after, 0);
    f.config.Default_Print_Template = 1;
    // One component more than ticked is added and index 1 is left unticked, so a total taken from
    // the whole project would be one too high.
    for (int i = 0; i < ticked + 1; ++i)
        f.Add(("构件" + std::to_string(i)).c_str(), i != 1);
    int windows = 0, pages = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<TReport_Print_Preview*>(QApplication::activeModalWidget())) {
            ++windows;
            pages = window->Page_Count();
            window->close();
        }
    });
    closer.start(10);
    if (command == "print")
        f.Print();
    else
        Report_Commands::Print_Preview_ActExecute(f.Env());
    closer.stop();
    // The preview is one window whatever the count; 取消 shows the reports drawn so far.
    QCOMPARE(windows, command == "print" ? 0 : 1);
    // Area reports print into one file each, while the preview shows one page each, so both counts
    // can be held against the same number.
    QCOMPARE(command == "print" ? static_cast<int>(f.printed.size()) : pages, reports);
    QCOMPARE(static_cast<int>(progress.Opened.size()), opened);
    if (opened) {
        QCOMPARE(progress.Opened[0].first, command == "print" ? QStringLiteral("打印") : QStringLiteral("打印预览"));
        // The announced total is the number of ticked components even when the run is stopped
        // early: 5 for the row that ends after two.
        QCOMPARE(progress.Opened[0].second, ticked);
        QList<int> expected;
        // Expects 1, 2 and so on up to the last finished report. A stopped run must not report
        // again after the refusal, so stopping at 2 leaves exactly 1, 2.
        for (int i = 1; i <= reports; ++i)
            expected << i;
        QCOMPARE(progress.Advanced, expected);
    }
    QVERIFY(f.prompts.Shown.isEmpty());
}

// 取消 during a PDF export of many reports: no file, no half-written one, the earlier one intact.
void Report_Commands_Test::Cancelled_Pdf_Export_Keeps_The_Earlier_File() {
    Fixture f;
    Scripted_Progress progress;
    f.config.Default_Print_Template = 1;
    for (int i = 0; i < 6; ++i)
        f.Add(("构件" + std::to_string(i)).c_str(), true);
    const fs::path folder = U8_Path(f.dir.path()) / "out";
    fs::create_directories(folder);
    const fs::path pdf = folder / "reports.pdf";
    // Stops at the fourth of six reports, when part of the output has already been drawn.
    progress.Stop_After = 4;
    QVERIFY(!Report_Commands::Render_Reports_Pdf(f.project, f.config, pdf, false, {}));
    QVERIFY(!fs::exists(pdf));
    Write_File(pdf, "earlier");
    QVERIFY(!Report_Commands::Render_Reports_Pdf(f.project, f.config, pdf, false, {}));
    QCOMPARE(Read_File(pdf), QByteArray("earlier"));
    // Exactly one entry in the folder, the earlier PDF, so the cancelled export left no temporary
    // file beside it.
    QCOMPARE(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    QCOMPARE(progress.Opened.last(), (std::pair<QString, int>{QStringLiteral("导出PDF"), 6}));
    // Let through, the same export replaces it with all six reports.
    progress.Stop_After = 0;
    QVERIFY(Report_Commands::Render_Reports_Pdf(f.project, f.config, pdf, false, {}));
    // The field label appears once in each area report, so its count is the number of reports in
    // the file.
    QCOMPARE(Pdf_Text(pdf).count(QStringLiteral("构件名称")), 6);
}

// The real dialog: its count, its 取消 button, and the stop it passes on at once.
void Report_Commands_Test::Progress_Dialog_Counts_And_Cancels() {
    QWidget owner;
    // Three reports are too few for a dialog, but Open still returns an object whose Advance says
    // to go on, so callers need no special case for short runs.
    std::unique_ptr<Report_Progress> few = Report_Progress::Open(QStringLiteral("打印"), 3, &owner, true);
    QVERIFY(owner.findChildren<QProgressDialog*>().isEmpty());
    QVERIFY(few->Advance(1));
    std::unique_ptr<Report_Progress> progress = Report_Progress::Open(QStringLiteral("打印"), 5, &owner, true);
    auto* dialog = owner.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("打印"));
    int stopped = 0;
    // The callback lets 取消 interrupt what is under way without waiting for the next Advance.
    progress->Set_Stop_Now([&] { ++stopped; });
    QVERIFY(progress->Advance(2));
    QCOMPARE(dialog->labelText(), QStringLiteral("已完成 2 份报表，共 5 份"));
    QCOMPARE(dialog->value(), 2);
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    cancel->click();
    // Already called by the click itself, before Advance is asked again; the Advance that follows
    // then refuses to go on.
    QCOMPARE(stopped, 1);
    QVERIFY(!progress->Advance(3));
    // Destroying the progress must take its dialog away from the owner at once; the owner itself
    // lives on here and would otherwise keep it as a child.
    progress.reset();
    QVERIFY(owner.findChildren<QProgressDialog*>().isEmpty());
}

QTEST_MAIN(Report_Commands_Test)
#include "tst_Report_Commands.moc"
