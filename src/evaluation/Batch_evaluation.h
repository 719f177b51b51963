#pragma once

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

enum class Batch_Outcome {
    Done,     // the figures and texts below hold the batch
    Stopped,  // `Message` says why; the status strip keeps its previous texts
    Declined, // the user did not want a batch of fewer than 5 areas
};

struct Batch_Result {
    Batch_Outcome Outcome = Batch_Outcome::Stopped;
    std::optional<std::string> Message;
    std::size_t Areas = 0;
    std::string Curve_File;
    float Strength_Avg = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_E = 0.0f;
    int32_t Strength_Grade = 0;
    Batch_Texts Texts;
};

// Copies the areas of every ticked component, in project order, into `areas`. Returns the first
// ticked component, or none.
const R_Component* Pool_Ticked_Areas(const Rebound_Project& project, std::vector<_TESTAREA>& areas);

// "ticked/total" for the label beside the batch box.
std::string Batch_Hint_Text(const Rebound_Project& project);

// The status-strip texts for a batch's figures.
Batch_Texts Batch_Status_Texts(std::size_t areas, float mean, float deviation, float minimum, float estimate,
                               int32_t grade);

// The batch: the ticked components' areas pooled and evaluated with the first ticked component's
// settings and curve, under the depth style "平均". No component changes. `ask` answers the
// question (GBK) put when the batch holds fewer than 5 areas.
Batch_Result Run_Batch(const Rebound_Project& project, const std::filesystem::path& curve_dir,
                       const std::function<bool(const std::string& question)>& ask, Caculate2& engine,
                       Strength_Curve2& curve);
// The evaluation step of the batch, on the pooled areas with the batch curve already read.
Batch_Result Evaluate_Batch(const R_Component& first, std::vector<_TESTAREA>& areas,
                            const Strength_Curve2& curve, Caculate2& engine);
