#include "evaluation/Batch_evaluation.h"

#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Curve_loading.h"
#include "evaluation/Curve_range.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <algorithm>
#include <cmath>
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

// The batch curve's own faults are the batch's, not a component's.
bool Is_Curve_Message(const std::string& message) {
    return message == Gbk("测强曲线类型不支持") || message == Gbk("测强曲线读取失败！");
}

std::string Component_Message(const R_Component& component, const std::string& message) {
    return Gbk("构件[") + component.Name.str() + Gbk("]：") + message;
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

bool Pool_Ticked(const Rebound_Project& project, Batch_Pool& pool) {
    pool.First = Pool_Ticked_Areas(project, pool.Areas);
    std::size_t at = 0;
    for (const auto& c : project.Components) {
        if (!c->Get_Checked())
            continue;
        const std::size_t n = std::min(c->Areas_Number, R_Component::Max_Areas);
        if (n > 0)
            pool.Parts.push_back({c.get(), at, n});
        at += n;
    }
    return pool.First != nullptr;
}

const std::string& Batch_Checks::Individual_Text() {
    static const std::string text = Gbk("标准差超限，该批构件应全部按单个构件推定强度");
    return text;
}

const std::string& Batch_Checks::Few_Components_Text() {
    static const std::string text = Gbk("按批检测的抽检构件数不宜少于10个");
    return text;
}

Batch_Checks Check_Batch(float mean, float deviation, std::size_t components, bool out_of_curve) {
    Batch_Checks checks;
    // A mean or deviation of 0 was not computed: nothing can be said about the spread.
    if (mean != 0.0f && deviation != 0.0f) {
        checks.Individual =
            (mean < 25.0f && deviation > 4.5f) || (mean >= 25.0f && mean <= 60.0f && deviation > 5.5f);
    }
    checks.Few_Components = components < Batch_Checks::Least_Components;
    checks.Out_Of_Curve = out_of_curve;
    if (checks.Individual)
        checks.Messages.push_back(Batch_Checks::Individual_Text());
    if (checks.Few_Components)
        checks.Messages.push_back(Batch_Checks::Few_Components_Text());
    if (checks.Out_Of_Curve)
        checks.Messages.push_back(Curve_Range::Warning_Text());
    return checks;
}

Batch_Report_Texts Batch_Report(const Batch_Result& r) {
    Batch_Report_Texts t;
    const Batch_Texts figures = Batch_Status_Texts(r.Areas, r.Strength_Avg, r.Strength_Sd, r.Strength_Min,
                                                   r.Strength_E, r.Strength_Grade, false);
    t.Areas = Result_Text::Count(long(r.Areas));
    t.Components = Result_Text::Count(long(r.Components));
    t.Avg = figures.Group_Strength_Avg;
    t.Sd = figures.Group_Strength_Sd;
    t.Min = figures.Group_Strength_Min;
    t.E = figures.Group_Strength_E;
    t.Grade = figures.Group_Strength_Grade_Cb;
    for (const std::string& m : r.Checks.Messages)
        t.Notes += (t.Notes.empty() ? std::string() : Gbk("；")) + m;
    return t;
}

std::string Batch_Hint_Text(const Rebound_Project& project) {
    return std::to_string(project.Checked_Number()) + "/" + std::to_string(project.Components_Number());
}

Batch_Texts Batch_Status_Texts(std::size_t areas, float mean, float deviation, float minimum, float estimate,
                               int32_t grade, bool nudged) {
    Batch_Texts t;
    const std::string none = "-.-";
    if (areas >= 2) {
        if (estimate > 60.0f) {
            t.Group_Strength_Avg = none;
            t.Group_Strength_Sd = none;
            t.Group_Strength_E = ">60.0";
        } else if (estimate >= 10.0f) {
            // A mean or deviation of 0 was not computed (an area outside the limits): never "0.0".
            t.Group_Strength_Avg = Result_Text::Mean(mean, nudged);
            t.Group_Strength_Sd = Result_Text::Deviation(deviation, nudged);
            t.Group_Strength_E = Result_Text::One_Decimal(estimate, nudged);
        } else {
            t.Group_Strength_Avg = none;
            t.Group_Strength_Sd = none;
            t.Group_Strength_E = std::isnan(estimate) ? none : "<10.0";
        }
    } else {
        t.Group_Strength_Avg = Result_Text::Mean(mean, nudged);
        t.Group_Strength_Sd = none;
        t.Group_Strength_E = Result_Text::One_Decimal(estimate, nudged);
    }
    t.Group_Strength_Min = Result_Text::Strength(minimum, nudged);
    t.Group_Strength_Grade_Cb = Labels::Grade(grade);
    return t;
}

Batch_Result Run_Batch(const Rebound_Project& project, const std::filesystem::path& curve_dir,
                       const std::function<bool(const std::string& question)>& ask, Caculate2& engine,
                       Strength_Curve2& curve) {
    Batch_Result result;
    Batch_Pool pool;
    bool ticked = false;
    try {
        ticked = Pool_Ticked(project, pool);
    } catch (const std::bad_alloc&) {
        ticked = false;
    }
    if (!ticked)
        return Stopped(result, Gbk("没有有效的测区数据，或者测试数据少于2条！"));
    result.Areas = pool.Areas.size();
    result.Components = pool.Parts.size();
    result.Curve_File = pool.First->Curve_File.str();
    if (pool.Areas.size() < Small_Batch && !(ask && ask(Gbk("测区数不足5个, 是否计算？")))) {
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
    return Evaluate_Batch(pool, curve, engine);
}

Batch_Result Evaluate_Batch(Batch_Pool& pool, const Strength_Curve2& curve, Caculate2& engine) {
    Batch_Result result;
    if (!pool.First)
        return Stopped(result, Gbk("没有有效的测区数据，或者测试数据少于2条！"));
    const R_Component& first = *pool.First;
    result.Areas = pool.Areas.size();
    result.Components = pool.Parts.size();
    result.Curve_File = first.Curve_File.str();
    // The head carries the batch's settings (curve name, pumped tag); each component's run only
    // puts in its own depth style.
    first.To_Record(engine.Record);
    for (const Batch_Pool::Part& part : pool.Parts) {
        engine.Record.Depth_Input_Style = static_cast<uint8_t>(part.Component->Depth_Input_Style & 0xff);
        engine.Use_Areas(pool.Areas.data() + part.First, part.Count);
        auto message = engine.Caculate_Component(curve);
        if (message) {
            engine.Use_Record_Areas();
            return Stopped(result, Is_Curve_Message(*message) ? *message
                                                              : Component_Message(*part.Component, *message));
        }
    }
    engine.Use_Areas(pool.Areas.data(), pool.Areas.size());
    if (pool.Areas.empty()) {
        // Ticked components without areas: the engine's own word for an empty set.
        auto message = engine.Caculate_Component(curve);
        engine.Use_Record_Areas();
        return Stopped(result, message.value_or(Gbk("无测区数据")));
    }
    engine.Caculate_Statistics();
    engine.Use_Record_Areas();
    const _TESTCOMPONENT& r = engine.Record;
    result.Outcome = Batch_Outcome::Done;
    result.Strength_Avg = r.Strength_Avg;
    result.Strength_Sd = r.Strength_Sd;
    result.Strength_Min = r.Strength_Min;
    result.Strength_E = r.Strength_E;
    // The grade as the record carries it, like every figure of the batch.
    result.Strength_Grade = r.Strength_Grade == 255 ? 0 : r.Strength_Grade;
    result.Texts = Batch_Status_Texts(result.Areas, result.Strength_Avg, result.Strength_Sd,
                                      result.Strength_Min, result.Strength_E, result.Strength_Grade);
    const bool outside = std::any_of(pool.Areas.begin(), pool.Areas.end(), [&curve](const _TESTAREA& a) {
        return Curve_Range::Outside(a, curve.Strength_Table);
    });
    result.Checks = Check_Batch(result.Strength_Avg, result.Strength_Sd, result.Components, outside);
    return result;
}
