// export: the project read from the files as one Excel workbook.

#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "export/Project_workbook.h"
#include "model/Rebound_project.h"
#include "tool/Commands.h"
#include "tool/Json_writer.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace {

int Usage(const Tool_Context& tool, const std::string& error) {
    tool.Error("export: " + error + "\nTry 'qx580-tool export --help'.");
    return Exit_Usage;
}

// Works on GBK bytes throughout: the two bytes of "%s" give way to the path, converted from UTF-8
// first so that the text does not mix encodings. For a.xlsx the result reads Excel文件[a.xlsx]导出失败！
std::string Failed_Text(const std::string& out) {
    std::string text = Gbk("Excel文件[%s]导出失败！");
    text.replace(text.find("%s"), 2, Utf8_To_Gbk(out));
    return text;
}

// The batch as the window's status strip would show it once the batch box is ticked.
std::optional<Workbook_Batch> Batch_Of(const Tool_Context& tool, const Rebound_Project& project,
                                       const Tool_Args& args) {
    Strength_Curve2 curve;
    const Batch_Result r = Run_Tool_Batch(tool, args, project, curve);
    if (r.Message)
        tool.Message(*r.Message);
    // A message alone does not stop the export. Only an outcome other than Done returns nothing,
    // and Run_Export then ends before it writes the workbook.
    if (r.Outcome != Batch_Outcome::Done)
        return std::nullopt;
    Workbook_Batch b;
    b.Components = r.Components;
    b.Areas = r.Areas;
    b.Curve_Files = r.Curve_Files;
    // The figures are taken as the batch's finished texts, not as its numbers, so the workbook
    // repeats the batch's own formatting.
    b.Strength_Avg = r.Texts.Group_Strength_Avg;
    b.Strength_Sd = r.Texts.Group_Strength_Sd;
    b.Strength_Min = r.Texts.Group_Strength_Min;
    b.Strength_E = r.Texts.Group_Strength_E;
    b.Strength_Grade = r.Texts.Group_Strength_Grade_Cb;
    b.Checks = r.Checks.Messages;
    b.Cores = Core_Correction::Texts_Of(r.Cores, true);
    return b;
}

} // namespace

int Run_Export(const Tool_Context& tool, const Tool_Args& args) {
    const std::string out = args.Value("--xlsx");
    if (out.empty())
        return Usage(tool, "--xlsx OUT.xlsx is required");
    std::string error;
    if (!Check_Input_Files(args.Positional, error))
        return Usage(tool, error);
    // These run from left to right and stop at the first refusal, before the input is read.
    // --force reaches only the last one, so it cannot permit an output that is also an input or a
    // home file.
    if (!Output_Is_Not_An_Input(tool, "export", out, args.Positional) ||
        !Output_Is_Not_A_Home_File(tool, "export", out, Tool_Curve_Dir(args)) ||
        !Output_May_Be_Written(tool, "export", out, args.Has("--force")))
        return Exit_Failed;
    Rebound_Project project;
    // A workbook of part of the input would pass for the whole: nothing is written then.
    if (!Read_Input_Files(project, args.Positional, tool)) {
        tool.Error(Nothing_Written("export", out));
        return Exit_Failed;
    }
    // Must come before Batch_Of, since the batch takes the ticked components.
    if (args.Has("--all")) {
        for (auto& c : project.Components)
            c->Set_Checked(true);
    }
    std::optional<Workbook_Batch> batch;
    if (args.Has("--batch")) {
        batch = Batch_Of(tool, project, args);
        if (!batch)
            return Exit_Failed;
    }
    Workbook_Options options;
    // A plain pointer into the local `batch`, which must stay alive and unchanged until the
    // workbook is written.
    options.Batch = batch ? &*batch : nullptr;
    if (!Write_Project_Workbook(Path_From_Arg(out), project, options)) {
        tool.Message(With_Write_Reason(Failed_Text(out)));
        return Exit_Failed;
    }
    std::size_t areas = 0;
    // A count above Max_Areas adds only Max_Areas, so the total never includes more areas than a
    // component can hold.
    for (const auto& c : project.Components)
        areas += std::min(c->Areas_Number, R_Component::Max_Areas);
    // Printed only once the workbook has been written; the failures above return first.
    Json_Writer json(tool.Out);
    json.Begin_Object();
    json.Key("export");
    json.Begin_Object();
    json.Key("xlsx");
    json.String(out);
    json.Key("components");
    json.Integer(project.Components_Number());
    json.Key("areas");
    json.Integer(static_cast<long long>(areas));
    json.Key("batch");
    // True exactly when --batch was given, because a batch that stopped has already returned.
    json.Bool(batch.has_value());
    json.End_Object();
    json.End_Object();
    tool.Out << '\n';
    return Exit_Ok;
}
