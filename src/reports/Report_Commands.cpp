#include "reports/Report_Commands.h"

#include "config/Rebound_tester_config.h"
#include "model/Rebound_project.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"
#include "reports/Report_Print_Dialog.h"
#include "reports/Report_Print_Preview_Unit.h"
#include "reports/Report_Progress.h"
#include "reports/Report_Template_Files.h"

#include <QPagedPaintDevice>

#include <vector>

namespace fs = std::filesystem;

namespace Report_Commands {
namespace {

bool Load_Template(const Run& run, const fs::path& folder, const std::string& name, const char* missing) {
    if (run.Store_Project_Info)
        run.Store_Project_Info();
    if (run.Project.Components_Number() == 0) {
        run.Message(QStringLiteral("没有要打印的数据！"));
        return false;
    }
    auto path = Report_Template_Files::Find(folder, name);
    if (!path) {
        run.Message(QString::fromUtf8(missing).arg(Qt_From_Gbk(name)));
        return false;
    }
    // A template that exists but cannot be read prints nothing: the report object holds no
    // template from an earlier command that could be printed by mistake.
    if (!run.Kit.Load_From_File(*path)) {
        run.Feed.Unbind();
        // The reason follows, so the user can mend the template.
        run.Message(QStringLiteral("打印模版[%1]读取失败！").arg(Qt_From_Gbk(name)) + run.Kit.Load_Error());
        return false;
    }
    run.Feed.Set_Project(&run.Project);
    run.Feed.Set_Stale(run.Stale);
    run.Feed.Bind_Fields(run.Kit);
    return true;
}

} // namespace

bool Load_Component_Template(const Run& run) {
    return Load_Template(run, Report_Template_Files::Component_Folder(run.Config),
                         run.Config.Get_Component_Template(),
                         "构件打印模版[%1]不存在，请在[报表设置]中选择其他模版。");
}

bool Load_Area_Template(const Run& run) {
    return Load_Template(run, Report_Template_Files::Area_Folder(run.Config), run.Config.Get_Area_Template(),
                         "测区打印模版[%1]不存在，请在[报表设置]中选择其他模版。");
}

void Run_Reports(const Run& run, const std::function<bool()>& output) {
    if (run.Config.Get_Default_Print_Template() == 0) {
        if (run.Project.Checked_Number() == 0) {
            run.Message(QStringLiteral("请至少选取一个构件进行此操作。"));
            return;
        }
        if (!Load_Component_Template(run))
            return;
        run.Feed.Set_Report_Kind(Report_Feed::Component_Report);
        run.Feed.Set_Batch(run.Batch);
        output();
        return;
    }
    if (!Load_Area_Template(run))
        return;
    run.Feed.Set_Report_Kind(Report_Feed::Area_Report);
    for (int i = 0; i < run.Project.Components_Number(); ++i) {
        const R_Component* component = run.Project.Get_Component(i);
        if (!component->Get_Checked())
            continue;
        run.Feed.Set_Component(component);
        if (!output())
            break;
    }
}

namespace {

// How many reports the configured selection makes: one component report, or one area report
// per ticked component.
int Reports_Total(const Run& run) {
    return run.Config.Get_Default_Print_Template() == 0 ? 1 : run.Project.Checked_Number();
}

Run Window_Run(const Environment& env) {
    Ui_Prompts* prompts = &env.Prompts;
    return Run{env.Project,
               env.Config,
               env.Preview.Grid_Report,
               env.Preview.Feed,
               [prompts](const QString& text) { prompts->Message(text); },
               env.Store_Project_Info,
               env.Batch,
               env.Stale};
}

} // namespace

void Print_ActExecute(const Environment& env) {
    Run run = Window_Run(env);
    std::unique_ptr<Report_Progress> progress;
    int done = 0;
    bool preview_instead = false;
    Run_Reports(run, [&] {
        // Without a printer the system's dialog would print nowhere; the preview exports PDF.
        if (done == 0 && !Report_Print_Dialog::Has_Printer()) {
            preview_instead =
                env.Prompts.Question(
                    QStringLiteral("打印"),
                    QStringLiteral("没有可用的打印机。\n是否打开打印预览？（在预览中可导出PDF）"),
                    false) == Ui_Prompts::Answer::Yes;
            return false;
        }
        if (!progress)
            progress = Report_Progress::Open(QStringLiteral("打印"), Reports_Total(run), nullptr, true);
        Report_Kit::Print_Result result = run.Kit.Print(true);
        if (result == Report_Kit::Print_Result::Failed)
            run.Message(QStringLiteral("报表打印失败！"));
        // 取消 stops after the report being printed: what went to the printer stays whole.
        return result != Report_Kit::Print_Result::Failed && progress->Advance(++done);
    });
    if (preview_instead)
        Print_Preview_ActExecute(env);
}

void Print_Preview_ActExecute(const Environment& env) {
    Run run = Window_Run(env);
    // The checks and the template first; the reports the run would make are then all drawn into
    // the one preview window, and again for its 打印 and 导出PDF.
    std::vector<const R_Component*> reports;
    bool any = false;
    Run_Reports(run, [&] {
        any = true;
        return true;
    });
    if (!any)
        return;
    const bool area_reports = run.Config.Get_Default_Print_Template() != 0;
    // As Run_Reports takes them: the ticked components in project order.
    for (int i = 0; area_reports && i < run.Project.Components_Number(); ++i)
        if (run.Project.Get_Component(i)->Get_Checked())
            reports.push_back(run.Project.Get_Component(i));
    TReport_Print_Preview& preview = env.Preview;
    preview.Set_Pages([&](QPagedPaintDevice& device, QPainter& painter) {
        if (!area_reports)
            return run.Kit.Paint(device, painter, false);
        std::unique_ptr<Report_Progress> progress = Report_Progress::Open(
            preview.Painting_For, static_cast<int>(reports.size()), &preview, preview.isVisible());
        int done = 0;
        for (const R_Component* component : reports) {
            run.Feed.Set_Component(component);
            if (!run.Kit.Paint(device, painter, done > 0))
                return false;
            // 取消 keeps what was drawn: the pages so far are shown, printed or exported.
            if (!progress->Advance(++done))
                break;
        }
        return true;
    });
    preview.Show_Modal();
    preview.Set_Pages({});
}

bool Render_Reports_Pdf(Rebound_Project& project, const Rebound_Tester_Config& config, const fs::path& pdf,
                        bool tick_all, const std::function<void(const QString&)>& message,
                        const std::optional<Batch_Report_Texts>& batch) {
    if (tick_all) {
        for (int i = 0; i < project.Components_Number(); ++i)
            project.Get_Component(i)->Set_Checked(true);
    }
    Report_Kit kit;
    Report_Feed feed;
    kit.Set_Fetch_Record([&feed](bool& end) { feed.Grid_ReportFetchRecord(end); });
    kit.Set_Fetch_Begin([&feed] { feed.Reset_Counter(); });
    Run run{project, config, kit, feed, message, {}, batch};
    bool written = false;
    std::unique_ptr<Report_Progress> progress;
    // Cancelled or failed, nothing is written: an earlier file of that name stays as it was.
    bool saved = Report_Kit::Write_Pdf(pdf, [&](QPagedPaintDevice& device, QPainter& painter) {
        bool ok = true;
        int reports = 0;
        Run_Reports(run, [&] {
            if (!progress)
                progress = Report_Progress::Open(QStringLiteral("导出PDF"), Reports_Total(run), nullptr, true);
            ok = kit.Paint(device, painter, reports++ > 0) && progress->Advance(reports);
            return ok;
        });
        written = ok && reports > 0;
        return written;
    });
    return saved && written;
}

} // namespace Report_Commands
