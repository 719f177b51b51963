#pragma once

#include "evaluation/Core_correction.h"
#include "model/Test_component.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Caculate2;
class R_Component;
class Rebound_Project;
class Strength_Curve2;

// The status-strip texts of a batch (GBK). A default one is the cleared strip of an unticked box
// (the grade selector keeps its item).
struct Batch_Texts {
    std::string Group_Strength_Avg;
    std::string Group_Strength_Sd;
    std::string Group_Strength_Min;
    std::string Group_Strength_E;
    std::string Group_Strength_Grade_Cb;
};

// The batch checks of JGJ/T23-2011, with the texts every place that shows them uses.
struct Batch_Checks {
    // Deviation too large for the mean (m < 25.0 and s > 4.5, or 25.0 <= m <= 60.0 and s > 5.5):
    // every component must be judged on its own. False when mean or deviation was not computed.
    bool Individual = false;
    // Fewer than 10 components took part.
    bool Few_Components = false;
    // Some pooled area lies outside what the batch curve converts (see Curve_range.h).
    bool Out_Of_Curve = false;
    std::vector<std::string> Messages; // GBK, in the order of the flags above

    static constexpr std::size_t Least_Components = 10;
    static const std::string& Individual_Text(); // "标准差超限，该批构件应全部按单个构件推定强度"
    static const std::string& Few_Components_Text(); // "按批检测的抽检构件数不宜少于10个"
};

Batch_Checks Check_Batch(float mean, float deviation, std::size_t components, bool out_of_curve);

enum class Batch_Outcome {
    Done,     // the figures and texts below hold the batch
    Stopped,  // `Message` says why; the status strip keeps its previous texts
    Declined, // the user did not want a batch of fewer than 5 areas
};

struct Batch_Result {
    Batch_Outcome Outcome = Batch_Outcome::Stopped;
    std::optional<std::string> Message;
    // The curve file that could not be opened, when that stopped the batch: the window names it
    // as the system spells it (the GBK message cannot hold every character of a path).
    std::filesystem::path Missing_Curve;
    std::size_t Areas = 0;
    std::size_t Components = 0; // ticked components that brought areas
    // The curves the areas were converted with, each once, in project order (the first ticked
    // component's alone when none brought areas).
    std::vector<std::string> Curve_Files;
    float Strength_Avg = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_E = 0.0f;
    int32_t Strength_Grade = 0;
    Batch_Texts Texts;
    Batch_Checks Checks; // filled when Done
    // The cores of every ticked component, applied to every pooled area (when Done).
    Core_Correction::Result Cores;
    // When Done: each pooled area's strength as the batch converted it, in pool order, and each
    // ticked component's own estimate (Strength_E) where it was evaluated, for the histogram.
    std::vector<float> Area_Strengths;
    std::vector<float> Component_Estimates;
};

// The pooled areas with the component each run of them came from.
struct Batch_Pool {
    struct Part {
        const R_Component* Component = nullptr;
        std::size_t First = 0;
        std::size_t Count = 0;
    };
    std::vector<_TESTAREA> Areas;
    std::vector<Part> Parts;            // ticked components with at least one area, in project order
    const R_Component* First = nullptr; // the first ticked component: the batch's settings
};

// The report fields of a batch (GBK), by the report rules (stored values, not nudged).
struct Batch_Report_Texts {
    std::string Areas;      // 批测区数
    std::string Components; // 批构件数
    std::string Avg;        // 批测区强度平均值
    std::string Sd;         // 批测区强度标准差
    std::string Min;        // 批测区强度最小值
    std::string E;          // 批构件强度推定值
    std::string Grade;      // 批强度等级
    std::string Notes;      // 批量评定说明: the checks' texts, "；" between them
    Core_Correction::Texts Cores; // 批芯样…: the correction's texts (empty without cores)
    // What the batch histogram (批测区强度图) draws: the pooled strengths and the figures.
    std::vector<float> Area_Strengths;
    std::vector<float> Component_Estimates;
    float Mean_Value = 0, E_Value = 0;
    int32_t Grade_Index = 0;
};

Batch_Report_Texts Batch_Report(const Batch_Result& done);

// Copies the areas of every ticked component, in project order, into `areas`. Returns the first
// ticked component, or none.
const R_Component* Pool_Ticked_Areas(const Rebound_Project& project, std::vector<_TESTAREA>& areas);
// The same, keeping which component each area came from. False when no component is ticked.
bool Pool_Ticked(const Rebound_Project& project, Batch_Pool& pool);

// "ticked/total" for the label beside the batch box.
std::string Batch_Hint_Text(const Rebound_Project& project);

// The status-strip texts for a batch's figures (`nudged` as the window shows them; reports
// show the stored values).
Batch_Texts Batch_Status_Texts(std::size_t areas, float mean, float deviation, float minimum, float estimate,
                               int32_t grade, bool nudged = true);

// The curve a component's areas convert with, by its `Curve_File`; null with `message` (GBK)
// when it cannot be had.
using Batch_Curve_Source =
    std::function<const Strength_Curve2*(const std::string& curve_file, std::string& message)>;

// The batch: every ticked component's areas converted as that component's own evaluation
// converts them (its curve, its pumped tag, its depth style and depth checks); the statistics
// then run once over all pooled strengths, and the grade is the first ticked component's. No
// component changes. A component's failing depth check stops the batch with "构件[name]："
// before its message. `ask` answers the question (GBK) put when the batch holds fewer than 5
// areas. `curve` receives the first curve read.
Batch_Result Run_Batch(const Rebound_Project& project, const std::filesystem::path& curve_dir,
                       const std::function<bool(const std::string& question)>& ask, Caculate2& engine,
                       Strength_Curve2& curve);
// The evaluation step of the batch, on the pooled areas, each component's curve from `curves`.
Batch_Result Evaluate_Batch(Batch_Pool& pool, const Batch_Curve_Source& curves, Caculate2& engine);
// The same with one curve read already for every component (each still by its own pumped tag
// and curve name, which chooses the pumped formula).
Batch_Result Evaluate_Batch(Batch_Pool& pool, const Strength_Curve2& curve, Caculate2& engine);
// The curve names of a batch's components as the curve selector lists them (without ".CUR"),
// "、" between them (GBK).
std::string Batch_Curves_Text(const std::vector<std::string>& curve_files);
