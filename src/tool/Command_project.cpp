// dump, evaluate and import: read files into a project, print it, maybe save it.

#include "config/Rebound_tester_config.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Curve_range.h"
#include "model/Rebound_project.h"
#include "tool/Commands.h"
#include "tool/Core_json.h"
#include "tool/Json_writer.h"
#include "tool/Project_json.h"
#include "util/Gbk_codec.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

int Usage(const Tool_Context& tool, const std::string& command, const std::string& error) {
    tool.Error(command + ": " + error + "\nTry 'qx580-tool " + command + " --help'.");
    return Exit_Usage;
}

// `extra` is passed on to Write_Project_Json, which calls it with a component's index.
// Run_Evaluate uses it to add its own keys; dump and import leave it empty.
void Print_Project(const Tool_Context& tool, const Rebound_Project& project,
                   const std::function<void(Json_Writer&, int)>& extra = {}) {
    Json_Writer json(tool.Out);
    json.Begin_Object();
    json.Key("project");
    Write_Project_Json(json, project, extra);
    json.End_Object();
    tool.Out << '\n';
}

// The project's Save as the window's command runs it; false (with its message) on failure.
bool Save_Project(const Tool_Context& tool, const Rebound_Project& project, const std::string& out) {
    // An empty project is refused before the output file is touched.
    if (project.Components_Number() == 0) {
        tool.Message(Gbk("没有要保存的数据！"));
        return false;
    }
    if (!project.Save(Path_From_Arg(out))) {
        std::string text = Gbk("工程文件[%s]导出失败！");
        // The path is converted to GBK before it replaces the two bytes of "%s", as the rest of
        // the text is GBK already.
        text.replace(text.find("%s"), 2, Utf8_To_Gbk(out));
        tool.Message(With_Write_Reason(text));
        return false;
    }
    return true;
}

// Writes a complete object as a value, so the caller must have written its key just before.
void Write_Texts(Json_Writer& json, const R_Component& c) {
    Component_Texts t = Component_Panel_Texts(c);
    json.Begin_Object();
    json.Key("Strength_Avg");
    json.Gbk_String(t.Strength_Avg);
    json.Key("Strength_Sd");
    json.Gbk_String(t.Strength_Sd);
    json.Key("Strength_Min");
    json.Gbk_String(t.Strength_Min);
    json.Key("Strength_E");
    json.Gbk_String(t.Strength_E);
    json.Key("Depth_Avg");
    json.Gbk_String(t.Depth_Avg);
    json.End_Object();
}

} // namespace

// --curve-dir wins over the configured folder. The evaluation and the check against home files
// both ask here, so the folder whose curves are used is also the one guarded against being
// overwritten.
fs::path Tool_Curve_Dir(const Tool_Args& args) {
    return args.Has("--curve-dir") ? Path_From_Arg(args.Value("--curve-dir")) : Config().Curve_Dir();
}

int Run_Dump(const Tool_Context& tool, const Tool_Args& args) {
    std::string error;
    if (!Check_Input_Files(args.Positional, error))
        return Usage(tool, "dump", error);
    Rebound_Project project;
    // Part of the input printed would pass for the whole: a failed file prints no project.
    if (!Read_Input_Files(project, args.Positional, tool))
        return Exit_Failed;
    Print_Project(tool, project);
    return Exit_Ok;
}

int Run_Evaluate(const Tool_Context& tool, const Tool_Args& args) {
    std::string error;
    if (!Check_Input_Files(args.Positional, error))
        return Usage(tool, "evaluate", error);
    // Leaving --save out just prints the project; giving it without a file name is a usage error.
    if (args.Has("--save") && args.Value("--save").empty())
        return Usage(tool, "evaluate", "--save needs a file");
    // Refuses these outputs before any evaluation is done. Whether an existing file may be
    // replaced is asked only later, just before the save.
    if (args.Has("--save") &&
        (!Output_Is_Not_An_Input(tool, "evaluate", args.Value("--save"), args.Positional) ||
         !Output_Is_Not_A_Home_File(tool, "evaluate", args.Value("--save"), Tool_Curve_Dir(args))))
        return Exit_Failed;
    Rebound_Project project;
    if (!Read_Input_Files(project, args.Positional, tool)) {
        if (args.Has("--save"))
            tool.Error(Nothing_Written("evaluate", args.Value("--save")));
        return Exit_Failed;
    }
    bool ok = true;
    // One cache serves the whole run, so the lookup after each evaluation finds the curve that the
    // evaluation used.
    Curve_Cache curves(Tool_Curve_Dir(args));
    // Both lists run parallel to the components. Each pass adds one entry to each of them before
    // it can skip ahead, so index i means the same component in both when the project is printed.
    std::vector<std::optional<std::string>> messages;
    std::vector<std::vector<std::string>> warnings;
    for (int i = 0; i < project.Components_Number(); ++i) {
        R_Component& component = *project.Get_Component(i);
        messages.push_back(Evaluate_Component(component, curves, Engine()));
        warnings.emplace_back();
        // A component that fails does not end the loop; the rest are still evaluated, and its
        // empty warnings entry keeps the lists in step.
        if (messages.back()) {
            tool.Message(*messages.back());
            ok = false;
            continue;
        }
        std::string unused;
        const Strength_Curve2* curve = curves.Find(component.Curve_File.str(), unused); // the one just used
        if (!Curve_Range::Flagged_Areas(component, curve).empty())
            warnings.back().push_back(Curve_Range::Warning_Text());
    }
    // Says whether every component was evaluated, kept apart from `ok`, which the save steps below
    // can clear as well.
    const bool all_read = ok;
    // One failed component is enough to withhold the save, so a file with partly fresh results is
    // not written. With three components and a message for the second, all three are printed but
    // none saved.
    if (args.Has("--save")) {
        if (!all_read)
            tool.Error(Nothing_Written("evaluate", args.Value("--save")));
        else if (!Output_May_Be_Written(tool, "evaluate", args.Value("--save"), args.Has("--force")))
            ok = false;
        else if (!Save_Project(tool, project, args.Value("--save")))
            ok = false;
    }
    // Printing comes after the save, so the results appear even if the save failed; the exit code
    // then tells the difference.
    Print_Project(tool, project, [&](Json_Writer& json, int i) {
        json.Key("message");
        if (messages[std::size_t(i)])
            json.Gbk_String(*messages[std::size_t(i)]);
        else
            json.Null();
        json.Key("text");
        Write_Texts(json, *project.Get_Component(i));
        json.Key("warnings");
        json.Begin_Array();
        for (const std::string& w : warnings[std::size_t(i)])
            json.Gbk_String(w);
        json.End_Array();
        // Left out for a component whose evaluation gave a message, as it has no new result to
        // correct.
        if (!messages[std::size_t(i)])
            Write_Core_Correction_Json(json, Core_Correction::Of_Component(*project.Get_Component(i)));
    });
    return ok ? Exit_Ok : Exit_Failed;
}

int Run_Import(const Tool_Context& tool, const Tool_Args& args) {
    const std::string out = args.Value("--out");
    if (out.empty())
        return Usage(tool, "import", "--out OUT.prj is required");
    std::string error;
    if (!Check_Input_Files(args.Positional, error))
        return Usage(tool, "import", error);
    // Every name is checked before any file is read, so one project file among the component files
    // ends the command as a usage error.
    for (const std::string& f : args.Positional) {
        if (Lower_Extension(f) != ".cmp")
            return Usage(tool, "import", "'" + f + "' is not a component file (*.cmp)");
    }
    if (!Output_Is_Not_An_Input(tool, "import", out, args.Positional))
        return Exit_Failed;
    Rebound_Project project;
    if (!Read_Input_Files(project, args.Positional, tool)) {
        tool.Error(Nothing_Written("import", out));
        return Exit_Failed;
    }
    bool ok = true;
    // An empty project skips the question about replacing the file and goes to Save_Project, which
    // answers with its message that there is no data to save. Both branches end in failure without
    // writing.
    if (project.Components_Number() > 0 && !Output_May_Be_Written(tool, "import", out, args.Has("--force"))) {
        ok = false;
    } else if (!Save_Project(tool, project, out)) {
        ok = false;
    }
    // Shows what was read even when the save failed.
    Print_Project(tool, project);
    return ok ? Exit_Ok : Exit_Failed;
}
