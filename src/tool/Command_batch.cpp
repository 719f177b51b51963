/*
 * Evaluates the ticked components as one batch and prints the outcome as a JSON object.
 * Run_Batch_Command reads the files into one project, ticks every component if asked, and passes
 * the result of Run_Tool_Batch to Print_Batch. Run_Tool_Batch is also what export and report call,
 * so the three commands answer the batch's questions alike. A batch that stops is still printed,
 * with null in place of its figures.
 */
#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "model/Rebound_project.h"
#include "tool/Commands.h"
#include "tool/Core_json.h"
#include "tool/Json_writer.h"

namespace {

// Writes the key either way, so a reader finds the same figure keys whether or not the batch
// finished.
void Figure(Json_Writer& json, const char* key, bool done, float value) {
    json.Key(key);
    if (done)
        json.Number(value);
    else
        json.Null();
}

void Text(Json_Writer& json, const char* key, const std::string& gbk) {
    json.Key(key);
    json.Gbk_String(gbk);
}

void Print_Batch(const Tool_Context& tool, const Batch_Result& r, bool any_ticked) {
    const bool done = r.Outcome == Batch_Outcome::Done;
    Json_Writer json(tool.Out);
    json.Begin_Object();
    json.Key("batch");
    json.Begin_Object();
    json.Key("areas");
    json.Integer(static_cast<long long>(r.Areas));
    json.Key("message");
    if (r.Message)
        json.Gbk_String(*r.Message);
    else
        json.Null();
    // Each component's areas convert with its own curve: every curve the batch used.
    json.Key("Curve_Files");
    // Depends on the ticks, not on the outcome: a batch that stopped with ticked components still
    // prints its list of curves, and null means that nothing was ticked.
    if (any_ticked) {
        json.Begin_Array();
        for (const std::string& file : r.Curve_Files)
            json.Gbk_String(file);
        json.End_Array();
    } else {
        json.Null();
    }
    Figure(json, "Strength_Avg", done, r.Strength_Avg);
    Figure(json, "Strength_Sd", done, r.Strength_Sd);
    Figure(json, "Strength_Min", done, r.Strength_Min);
    Figure(json, "Strength_E", done, r.Strength_E);
    json.Key("Strength_Grade");
    if (done)
        json.Integer(r.Strength_Grade);
    else
        json.Null();
    json.Key("text");
    if (done) {
        json.Begin_Object();
        Text(json, "Group_Strength_Avg", r.Texts.Group_Strength_Avg);
        Text(json, "Group_Strength_Sd", r.Texts.Group_Strength_Sd);
        Text(json, "Group_Strength_Min", r.Texts.Group_Strength_Min);
        Text(json, "Group_Strength_E", r.Texts.Group_Strength_E);
        Text(json, "Group_Strength_Grade_Cb", r.Texts.Group_Strength_Grade_Cb);
        json.End_Object();
    } else {
        json.Null();
    }
    json.Key("checks");
    if (done) {
        json.Begin_Object();
        json.Key("individual");
        json.Bool(r.Checks.Individual);
        json.Key("few_components");
        json.Bool(r.Checks.Few_Components);
        json.Key("messages");
        json.Begin_Array();
        for (const std::string& m : r.Checks.Messages)
            json.Gbk_String(m);
        json.End_Array();
        json.End_Object();
    } else {
        json.Null();
    }
    // An unfinished batch leaves this part out altogether, unlike the figures above, which become
    // null.
    if (done)
        Write_Core_Correction_Json(json, r.Cores);
    json.End_Object();
    json.End_Object();
    tool.Out << '\n';
}

} // namespace

Batch_Result Run_Tool_Batch(const Tool_Context& tool, const Tool_Args& args, const Rebound_Project& project,
                            Strength_Curve2& curve) {
    // Nobody is there to answer, so each question goes out as a message and counts as a yes, which
    // lets the batch go on.
    auto yes = [&tool](const std::string& question) {
        tool.Message(question);
        return true;
    };
    return Run_Batch(project, Tool_Curve_Dir(args), yes, Engine(), curve);
}

int Run_Batch_Command(const Tool_Context& tool, const Tool_Args& args) {
    std::string error;
    if (!Check_Input_Files(args.Positional, error)) {
        tool.Error("batch: " + error + "\nTry 'qx580-tool batch --help'.");
        return Exit_Usage;
    }
    Rebound_Project project;
    // A batch of part of the input would pass for the whole one.
    if (!Read_Input_Files(project, args.Positional, tool))
        return Exit_Failed;
    bool ok = true;
    // The ticks change only in the project in memory; this command does not save it.
    if (args.Has("--all")) {
        for (auto& c : project.Components)
            c->Set_Checked(true);
    }
    Strength_Curve2 curve;
    Batch_Result result = Run_Tool_Batch(tool, args, project, curve);
    // The exit code follows the message, not the outcome. The JSON is still printed afterwards and
    // carries the same message.
    if (result.Message) {
        tool.Message(*result.Message);
        ok = false;
    }
    Print_Batch(tool, result, project.Checked_Number() > 0);
    return ok ? Exit_Ok : Exit_Failed;
}
