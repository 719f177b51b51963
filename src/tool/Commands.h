#pragma once

#include "tool/Tool_args.h"
#include "tool/Tool_context.h"

#include <vector>

struct Batch_Result;
class Rebound_Project;
class Strength_Curve2;

// One subcommand of qx580-tool.
struct Tool_Command {
    const char* Name;
    const char* Summary;
    const char* Help; // usage and options, printed by "<command> --help"
    std::vector<Option_Def> Options;
    int (*Run)(const Tool_Context& tool, const Tool_Args& args);
};

const std::vector<Tool_Command>& Tool_Commands();

// The curve folder: --curve-dir, or "curve" below the home directory.
std::filesystem::path Tool_Curve_Dir(const Tool_Args& args);

// The batch of the ticked components through the curve folder; the small-batch question is
// answered Yes and shown like every other message. `curve` is the working curve the run fills.
Batch_Result Run_Tool_Batch(const Tool_Context& tool, const Tool_Args& args, const Rebound_Project& project,
                            Strength_Curve2& curve);

int Run_Dump(const Tool_Context& tool, const Tool_Args& args);
int Run_Evaluate(const Tool_Context& tool, const Tool_Args& args);
int Run_Batch_Command(const Tool_Context& tool, const Tool_Args& args);
int Run_Import(const Tool_Context& tool, const Tool_Args& args);
int Run_Make_Curve(const Tool_Context& tool, const Tool_Args& args);
int Run_Make_Cmp(const Tool_Context& tool, const Tool_Args& args);
int Run_Report(const Tool_Context& tool, const Tool_Args& args);
int Run_Export(const Tool_Context& tool, const Tool_Args& args);
