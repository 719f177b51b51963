#pragma once

#include "evaluation/Batch_evaluation.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class R_Component;
class Rebound_Project;
class Rebound_Tester_Config;
class Report_Feed;
class Report_Kit;
class TReport_Print_Preview;
class Ui_Prompts;

// The print and preview commands of the main window. The window calls Print_ActExecute or
// Print_Preview_ActExecute from its actions; `Store_Project_Info` copies the project dialog's
// fields into the project first, so the report prints what the dialog shows.
namespace Report_Commands {

struct Environment {
    Rebound_Project& Project;
    const Rebound_Tester_Config& Config;
    Ui_Prompts& Prompts;
    TReport_Print_Preview& Preview;
    std::function<void()> Store_Project_Info;
    // The batch figures while the batch box is ticked: the component report carries them.
    std::optional<Batch_Report_Texts> Batch = std::nullopt;
    // Components whose results are stale (marked in the report), or none.
    std::function<bool(const R_Component&)> Stale = nullptr;
};

// Runs of more than a few reports show their progress (Report_Progress); 取消 stops printing
// after the report under way, and closes the preview window shown.
void Print_ActExecute(const Environment& env);
void Print_Preview_ActExecute(const Environment& env);

// The procedure both commands follow, on any kit and feed: checks, template loading, then
// `output` once per report (one component report, or one area report per ticked component, in
// project order). `output` returns false to stop. Messages go to `message`.
struct Run {
    Rebound_Project& Project;
    const Rebound_Tester_Config& Config;
    Report_Kit& Kit;
    Report_Feed& Feed;
    std::function<void(const QString&)> Message;
    std::function<void()> Store_Project_Info;
    std::optional<Batch_Report_Texts> Batch = std::nullopt;
    std::function<bool(const R_Component&)> Stale = nullptr;
};
void Run_Reports(const Run& run, const std::function<bool()>& output);

// Loading one template kind; false (after its message) when the commands must stop.
bool Load_Component_Template(const Run& run);
bool Load_Area_Template(const Run& run);

// Headless: every report the configured selection names, one after another in one PDF file.
// With `tick_all` every component is ticked first; `batch` is fed as the window feeds its batch
// figures. False when nothing was written (failed, or stopped with 取消 on the progress of a long
// run): an earlier file stays as it was. Needs a QGuiApplication (the "offscreen" platform will
// do) for fonts and layout.
bool Render_Reports_Pdf(Rebound_Project& project, const Rebound_Tester_Config& config,
                        const std::filesystem::path& pdf, bool tick_all,
                        const std::function<void(const QString&)>& message,
                        const std::optional<Batch_Report_Texts>& batch = std::nullopt);

} // namespace Report_Commands
