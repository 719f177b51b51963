#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class R_Component;
struct _TESTAREA;

// Correction of the rebound strengths by cores (or cubes cured with the structure) by an amount:
// at least six cores, each in a test area; the amount is the mean of the core strengths minus the
// mean of the strengths of their areas, to 0.1 MPa, and every area's strength gains it. The
// figures are derived whenever they are shown; the records keep the uncorrected results.
namespace Core_Correction {

constexpr std::size_t Least_Cores = 6;
// A core strength is entered as more than 0 and at most this, MPa.
constexpr float Highest_Core = 150.0f;

// One area as the correction sees it: its evaluated strength and its core strength (0: none).
struct Area {
    float Strength = 0.0f;
    float Core = 0.0f;
    bool Evaluated = false; // the area holds an evaluated strength
};

struct Result {
    std::size_t Cores = 0;                   // cores on evaluated areas: those the amount is taken from
    std::size_t Left_Out = 0;                // cores on areas without an evaluated strength
    std::vector<std::size_t> Left_Out_Areas; // their positions in the set, from 0
    bool Applied = false;                    // at least six cores: the figures below hold
    float Amount = 0.0f;                     // MPa, a multiple of 0.1
    float Core_Avg = 0.0f;                   // mean of the cores used
    float Strength_Avg0 = 0.0f;              // mean of the strengths of their areas
    std::vector<float> Corrected;            // every area's strength plus the amount (when applied)
    float Strength_Avg = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_E = 0.0f;

    // True when any core was entered at all: without one nothing is said anywhere.
    bool Any() const { return Cores + Left_Out > 0; }
};

// A core strength the grid takes: a number above 0 and at most 150 MPa.
bool Is_Valid_Core(float value);
// A stored core: 0 (or anything not valid, from a damaged file) is none.
bool Has_Core(float stored);

// The correction of a set of areas; the statistics of the corrected strengths follow the
// component statistics (limits 10.0 and 60.0, estimate from ten areas on).
Result Correct(const std::vector<Area>& areas);

// The areas of a component as its stored results hold them.
std::vector<Area> Areas_Of(const R_Component& component);
// Whether the component has any core entered.
bool Has_Cores(const R_Component& component);
// The correction of a component by its own cores.
Result Of_Component(const R_Component& component);

// The texts (GBK) of a correction, by the result text rules.
struct Texts {
    std::string Cores;        // "%d"
    std::string Amount;       // signed, one decimal: "+2.3", "-1.0"
    std::string Strength_Avg; // mean text
    std::string Strength_Sd;  // deviation text
    std::string Strength_Min; // strength text
    std::string Strength_E;   // strength text
    // One line: "芯样修正：修正量 +2.3MPa（芯样6个）", or "修正用芯样不足6个，未修正", with the
    // areas left out ("测区3、5无计算强度，其芯样未计入") after "；".
    std::string Summary;
};
Texts Texts_Of(const Result& result, bool nudged);
// The corrected strength of an area, by the strength text rule; "-.-" when not applied.
std::string Corrected_Text(const Result& result, std::size_t area);

const std::string& Too_Few_Text(); // "修正用芯样不足6个，未修正"

// The older correction factor (芯样强度修正系数), which only scales a display column: shown with
// the decimals it has, one to three ("1.0", "1.05", "1.005").
std::string Factor_Text(float factor);
// A typed number in plain decimal form (a sign, digits, a point; no exponent), blanks around it.
std::optional<double> Parse_Plain_Number(const std::string& text);
// A typed factor: a number above 0, kept to three decimals; none for anything else.
std::optional<float> Parse_Factor(const std::string& text);
// Whether a component uses the factor (anything but 1.0).
bool Uses_Factor(const R_Component& component);

} // namespace Core_Correction
