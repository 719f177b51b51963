#pragma once

#include "evaluation/Core_correction.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class R_Component;
class Rebound_Project;

// The batch as the window's status strip shows it (GBK texts) and what it took.
struct Workbook_Batch {
    std::size_t Components = 0;
    std::size_t Areas = 0;
    std::vector<std::string> Curve_Files; // each curve the batch's components use
    std::string Strength_Avg;
    std::string Strength_Sd;
    std::string Strength_Min;
    std::string Strength_E;
    std::string Strength_Grade;
    std::vector<std::string> Checks; // the batch checks' texts, as the status strip lists them
    bool Stale = false;              // the figures no longer match the components they came from
    Core_Correction::Texts Cores;    // the batch's core correction (no summary: no cores)
};

struct Workbook_Options {
    // Adds the sheet "批量评定".
    const Workbook_Batch* Batch = nullptr;
    // Area rows per sheet before the areas go on in "测区明细(2)", "测区明细(3)", ...: the
    // format's row limit less the header row. Smaller only to try the continuation.
    std::size_t Area_Rows_Per_Sheet = 1048575;
    // Components whose results no longer match their inputs: 构件汇总 gets a column "说明" with
    // "（未重新计算）" on their rows. None: every result is current, and the sheet is as it was.
    std::function<bool(const R_Component&)> Stale = nullptr;
};

// The sheet names, in order (UTF-8).
extern const char* const Workbook_Info_Sheet;    // "工程信息"
extern const char* const Workbook_Summary_Sheet; // "构件汇总"
extern const char* const Workbook_Areas_Sheet;   // "测区明细"
// 测区明细's chart shows the area strengths of this many components, the first evaluated ones
// whose areas are on its first sheet: more lines than this no longer read apart.
constexpr int Workbook_Chart_Components = 5;
extern const char* const Workbook_Batch_Sheet;   // "批量评定"

// Writes the whole project to one .xlsx workbook at `target`, through a temporary file beside it:
// a failure leaves no file of its own and whatever was at `target` as it was.
bool Write_Project_Workbook(const std::filesystem::path& target, const Rebound_Project& project,
                            const Workbook_Options& options = {});
