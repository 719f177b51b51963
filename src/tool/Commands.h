#pragma once

#include "tool/Tool_args.h"
#include "tool/Tool_context.h"

#include <vector>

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

int Run_Dump(const Tool_Context& tool, const Tool_Args& args);
int Run_Evaluate(const Tool_Context& tool, const Tool_Args& args);
int Run_Batch_Command(const Tool_Context& tool, const Tool_Args& args);
int Run_Import(const Tool_Context& tool, const Tool_Args& args);
int Run_Make_Curve(const Tool_Context& tool, const Tool_Args& args);
int Run_Make_Cmp(const Tool_Context& tool, const Tool_Args& args);
int Run_Report(const Tool_Context& tool, const Tool_Args& args);
int Run_Export(const Tool_Context& tool, const Tool_Args& args);
