#include "evaluation/Batch_evaluation.h"

#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Curve_loading.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <cstring>
#include <new>

namespace {

constexpr std::size_t Small_Batch = 5;

_TESTAREA To_Test_Area(const R_Area& a) {
    _TESTAREA t;
    Area_To_Record(a, t);
    return t;
}

Batch_Result Stopped(Batch_Result result, std::string message) {
    result.Outcome = Batch_Outcome::Stopped;
    result.Message = std::move(message);
    return result;
}

std::string Curve_Open_Message(const std::filesystem::path& path) {
    std::string text = Gbk("测强曲线[%s]文件打开失败！");
    text.replace(text.find("%s"), 2, Gbk_From_Path(std::filesystem::path(path).make_preferred()));
    return text;
}

} // namespace

const R_Component* Pool_Ticked_Areas(const Rebound_Project& project, std::vector<_TESTAREA>& areas) {
    const R_Component* first = nullptr;
    std::size_t total = areas.size();
    for (const auto& c : project.Components)
        total += c->Get_Checked() ? std::min(c->Areas_Number, R_Component::Max_Areas) : 0;
    areas.reserve(total);
    for (const auto& c : project.Components) {
        if (!c->Get_Checked())
            continue;
        if (!first)
            first = c.get();
        unsigned n = std::min(c->Areas_Number, R_Component::Max_Areas);
        for (unsigned i = 0; i < n; ++i)
            areas.push_back(To_Test_Area(c->Area(i)));
    }
    return first;
}

std::string Batch_Hint_Text(const Rebound_Project& project) {
    return std::to_string(project.Checked_Number()) + "/" + std::to_string(project.Components_Number());
}

Batch_Texts Batch_Status_Texts(std::size_t areas, float mean, float deviation, float minimum, float estimate,
                               int32_t grade) {
    Batch_Texts t;
    const std::string none = "-.-";
    if (areas >= 2) {
        if (estimate > 60.0f) {
            t.Group_Strength_Avg = none;
            t.Group_Strength_Sd = none;
            t.Group_Strength_E = ">60.0";
        } else if (estimate >= 10.0f) {
            // A mean or deviation of 0 was not computed (an area outside the limits): never "0.0".
            t.Group_Strength_Avg = Result_Text::Mean(mean, true);
            t.Group_Strength_Sd = Result_Text::Deviation(deviation, true);
            t.Group_Strength_E = Result_Text::One_Decimal(estimate, true);
        } else {
            t.Group_Strength_Avg = none;
            t.Group_Strength_Sd = none;
            t.Group_Strength_E = "<10.0";
        }
    } else {
        t.Group_Strength_Avg = Result_Text::Mean(mean, true);
        t.Group_Strength_Sd = none;
        t.Group_Strength_E = Result_Text::One_Decimal(estimate, true);
    }
    t.Group_Strength_Min = Result_Text::Strength(minimum, true);
    t.Group_Strength_Grade_Cb = Labels::Grade(grade);
    return t;
}

Batch_Result Run_Batch(const Rebound_Project& project, const std::filesystem::path& curve_dir,
                       const std::function<bool(const std::string& question)>& ask, Caculate2& engine,
                       Strength_Curve2& curve) {
    Batch_Result result;
    std::vector<_TESTAREA> areas;
    const R_Component* first = nullptr;
    try {
        first = Pool_Ticked_Areas(project, areas);
    } catch (const std::bad_alloc&) {
        first = nullptr;
    }
    if (!first)
        return Stopped(result, Gbk("没有有效的测区数据，或者测试数据少于2条！"));
    result.Areas = areas.size();
    result.Curve_File = first->Curve_File.str();
    if (areas.size() < Small_Batch && !(ask && ask(Gbk("测区数不足5个, 是否计算？")))) {
        result.Outcome = Batch_Outcome::Declined;
        return result;
    }
    std::filesystem::path path;
    switch (Load_Curve_File(curve_dir, result.Curve_File, curve, path)) {
    case Curve_Load::Open_Failed:
        return Stopped(result, Curve_Open_Message(path));
    case Curve_Load::Read_Failed:
        return Stopped(result, Gbk("测强曲线读取失败！"));
    case Curve_Load::Ok:
        break;
    }
    return Evaluate_Batch(*first, areas, curve, engine);
}

Batch_Result Evaluate_Batch(const R_Component& first, std::vector<_TESTAREA>& areas,
                            const Strength_Curve2& curve, Caculate2& engine) {
    Batch_Result result;
    result.Areas = areas.size();
    result.Curve_File = first.Curve_File.str();
    // The batch takes its settings from a clone, which never carries a depth style: always "平均".
    std::unique_ptr<R_Component> clone = first.Clone();
    clone->To_Record(engine.Record);
    engine.Use_Areas(areas.data(), areas.size());
    auto message = engine.Caculate_Component(curve);
    engine.Use_Record_Areas();
    if (message)
        return Stopped(result, *message);
    clone->From_Record(engine.Record);
    result.Outcome = Batch_Outcome::Done;
    result.Strength_Avg = clone->Strength_Avg;
    result.Strength_Sd = clone->Strength_Sd;
    result.Strength_Min = clone->Strength_Min;
    result.Strength_E = clone->Strength_E;
    result.Strength_Grade = clone->Strength_Grade;
    result.Texts = Batch_Status_Texts(result.Areas, result.Strength_Avg, result.Strength_Sd,
                                      result.Strength_Min, result.Strength_E, result.Strength_Grade);
    return result;
}
