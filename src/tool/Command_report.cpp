// report: the configured reports of the given files, rendered to one PDF as the print command
// would print them, with the batch block when asked.

#include "config/Rebound_tester_config.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "model/Rebound_project.h"
#include "prompts/Gbk_qt.h"
#include "reports/Report_Commands.h"
#include "tool/Commands.h"
#include "tool/Json_writer.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* Font_Places = "looked in QT_QPA_FONTDIR or the Windows fonts folder";
#else
constexpr const char* Font_Places = "looked in the fonts fontconfig knows";
#endif

int Report_Usage(const Tool_Context& tool, const std::string& error) {
    tool.Error("report: " + error + "\nTry 'qx580-tool report --help'.");
    return Exit_Usage;
}

// Fonts and layout need a GUI application; the tool never opens a window.
std::unique_ptr<QGuiApplication> Headless_Application() {
    if (QGuiApplication::instance())
        return nullptr;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // Without a window Qt reads fonts from one folder only (QT_QPA_FONTDIR, else its own
    // lib\fonts, which we do not ship): the system's fonts, as the window uses them.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        wchar_t windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            qputenv(
                "QT_QPA_FONTDIR",
                (QString::fromWCharArray(windows, int(length)) + QStringLiteral("\\Fonts")).toLocal8Bit());
    }
#endif
    // Standard error carries the program's messages only, not Qt's notes about the session.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "qx580-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int Run_Report(const Tool_Context& tool, const Tool_Args& args) {
    const std::string pdf = args.Value("--pdf");
    if (pdf.empty())
        return Report_Usage(tool, "give --pdf OUT.pdf");
    std::string error;
    if (!Check_Input_Files(args.Positional, error))
        return Report_Usage(tool, error);
    if (!Output_Is_Not_An_Input(tool, "report", pdf, args.Positional) ||
        !Output_Is_Not_A_Home_File(tool, "report", pdf, Tool_Curve_Dir(args)))
        return Exit_Failed;
    Rebound_Project project;
    if (!Read_Input_Files(project, args.Positional, tool)) {
        tool.Error(Nothing_Written("report", pdf));
        return Exit_Failed;
    }
    if (!Output_May_Be_Written(tool, "report", pdf, args.Has("--force")))
        return Exit_Failed;
    bool ok = true;
    // The settings as the program would read them, without writing a settings file of our own.
    Rebound_Tester_Config& config = Config();
    std::error_code ec;
    if (fs::exists(config.Config_File, ec)) {
        config.Load_Config();
        for (const std::string& message : config.Load_Messages)
            tool.Message(message);
    }
    std::optional<Batch_Report_Texts> batch;
    if (args.Has("--batch")) {
        if (args.Has("--all")) {
            for (auto& c : project.Components)
                c->Set_Checked(true);
        }
        Strength_Curve2 curve;
        const Batch_Result result = Run_Tool_Batch(tool, args, project, curve);
        if (result.Outcome == Batch_Outcome::Done) {
            batch = Batch_Report(result);
        } else {
            if (result.Message)
                tool.Message(*result.Message);
            ok = false;
        }
    }
    auto app = Headless_Application();
    // Every report holds Chinese text: without a face for it the PDF would be empty boxes.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        tool.Error("report: no font with Chinese characters was found (" + std::string(Font_Places) +
                   "); nothing written to '" + pdf + "'");
        return Exit_Failed;
    }
    const fs::path target = Path_From_Arg(pdf);
    if (!Report_Commands::Render_Reports_Pdf(
            project, config, target, args.Has("--all"),
            [&tool](const QString& text) { tool.Message(Gbk_From_Qt(text)); }, batch)) {
        tool.Error("report: nothing written to '" + pdf + "'" +
                   (Last_Write_Failure().empty() ? "" : ": " + Gbk_To_Utf8(Last_Write_Failure())));
        return Exit_Failed;
    }
    Json_Writer json(tool.Out);
    json.Begin_Object();
    json.Key("report");
    json.Begin_Object();
    json.Key("file");
    json.String(pdf);
    json.Key("bytes");
    json.Integer(static_cast<long long>(fs::file_size(target, ec)));
    json.End_Object();
    json.End_Object();
    tool.Out << '\n';
    return ok ? Exit_Ok : Exit_Failed;
}
