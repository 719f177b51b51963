#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Caculate2;
class R_Component;
class Strength_Curve2;

// What the component panel shows of a component's results (GBK), by the display text rules.
struct Component_Texts {
    std::string Strength_Avg;
    std::string Strength_Sd;
    std::string Strength_Min;
    std::string Strength_E;
    std::string Depth_Avg;
    std::string Core_Strength_Corr;
    std::string Areas_Number;
};

Component_Texts Component_Panel_Texts(const R_Component& component);

// A component never evaluated holds no results and no area values (all 0.0). Its strengths were
// never computed: they show "-.-", not "<10.0", which would read as concrete below C10.
bool Never_Evaluated(const R_Component& component);
// A strength of a component by the strength text rule, or "-.-" when it was never evaluated.
std::string Strength_Text_Of(const R_Component& component, float value, bool nudged);

// Evaluates one component as the calculate command does: reads its curve from `curve_dir` into
// `curve`, runs the engine on its areas and takes the results back, keeping its name, dates,
// instrument fields and curve name. Returns the message (GBK) of an evaluation that stopped;
// the component is then unchanged.
std::optional<std::string> Evaluate_Component(R_Component& component, const std::filesystem::path& curve_dir,
                                              Caculate2& engine, Strength_Curve2& curve);
// The same with the component's curve already read.
std::optional<std::string> Evaluate_Component_With(R_Component& component, const Strength_Curve2& curve,
                                                   Caculate2& engine);

// The curves of many components, each distinct name read once from `curve_dir`: a whole project
// evaluated in one go mostly names one or two curves.
class Curve_Cache {
public:
    explicit Curve_Cache(std::filesystem::path curve_dir);
    ~Curve_Cache();
    // The curve named (GBK); null with the message (GBK) when it cannot be opened or read.
    const Strength_Curve2* Find(const std::string& gbk_name, std::string& message);

private:
    struct Entry;
    std::filesystem::path Curve_Dir;
    std::map<std::string, std::unique_ptr<Entry>> Entries;
};

// Evaluate_Component with the component's curve from the cache.
std::optional<std::string> Evaluate_Component(R_Component& component, Curve_Cache& curves, Caculate2& engine);
