/*
 * Evaluates the ticked components of a project as one batch and words the outcome. Run_Batch pools
 * their test areas into one vector, asks before going on with fewer than five, and passes
 * Evaluate_Batch a lookup that reads a curve file on first use. Evaluate_Batch points the shared
 * engine at one component's slice of the pool after another, then at the whole pool for the
 * statistics. Each return after that first turns the engine back to its record's own areas.
 * Warnings, core corrections and texts are derived from the finished figures.
 */
#include "evaluation/Batch_evaluation.h"

#include "evaluation/Component_evaluation.h"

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
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr std::size_t Small_Batch = 5;

_TESTAREA To_Test_Area(const R_Area& a) {
    _TESTAREA t;
    Area_To_Record(a, t);
    return t;
}

// Takes the result by value, so counts and curve names gathered before the stop stay in it.
Batch_Result Stopped(Batch_Result result, std::string message) {
    result.Outcome = Batch_Outcome::Stopped;
    result.Message = std::move(message);
    return result;
}

// The batch curve's own faults are the batch's, not a component's.
bool Is_Curve_Message(const std::string& message) {
    // Matches the exact GBK text. A message reworded elsewhere but not here would be reported as
    // one component's fault.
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

// Appends to `areas` and returns the first ticked component even when it has no areas; null means
// nothing is ticked. The first pass adds up the counts so that one reserve is enough.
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

// Parts are slices of pool.Areas: ticked components with 10, 0 and 3 areas give slices at 0 and 10
// and no part for the empty one. Offsets start at 0, so the pool must arrive empty, and the count
// must be clamped as in Pool_Ticked_Areas or the slices drift. Parts point into the project, which
// has to outlive the pool.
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
        // The limit on the deviation depends on the mean: a mean of 24 with a deviation of 4.6 is
        // over it, 30 with 5.0 is not, and above a mean of 60 there is no limit.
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

// Words the figures again with `nudged` false instead of copying r.Texts, and passes the raw mean,
// estimate and grade along beside the texts.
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
    t.Cores = Core_Correction::Texts_Of(r.Cores, false);
    t.Area_Strengths = r.Area_Strengths;
    t.Component_Estimates = r.Component_Estimates;
    t.Mean_Value = r.Strength_Avg;
    t.E_Value = r.Strength_E;
    t.Grade_Index = r.Strength_Grade;
    return t;
}

std::string Batch_Hint_Text(const Rebound_Project& project) {
    return std::to_string(project.Checked_Number()) + "/" + std::to_string(project.Components_Number());
}

// With two or more areas the estimate decides: 60.0 still shows its figures, 60.1 shows ">60.0"
// and hides mean and deviation, 9.9 shows "<10.0". NaN fails both comparisons and ends in the last
// branch as "-.-". Fewer than two areas have no deviation to show.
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

// Cuts the ending only in this exact case and only when a name is left before it: "A.CUR" and
// "B.cur" give "A、B.cur".
std::string Batch_Curves_Text(const std::vector<std::string>& curve_files) {
    const std::string ext = ".CUR";
    std::string text;
    for (const std::string& file : curve_files) {
        const bool cut =
            file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0;
        text += (text.empty() ? std::string() : Gbk("、")) +
                (cut ? file.substr(0, file.size() - ext.size()) : file);
    }
    return text;
}

namespace {

// Lists distinct names in order of first use. The fallback keeps the list from being empty while
// pool.First is set, which Run_Batch relies on when it takes front().
std::vector<std::string> Curve_Files_Of(const Batch_Pool& pool) {
    std::vector<std::string> files;
    for (const Batch_Pool::Part& part : pool.Parts) {
        const std::string& file = part.Component->Curve_File.str();
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    if (files.empty() && pool.First)
        files.push_back(pool.First->Curve_File.str());
    return files;
}

// The pooled areas with the cores of the components they came from; an area the run gave no
// readings to has no strength of its own.
std::vector<Core_Correction::Area> Core_Areas(const Batch_Pool& pool) {
    std::vector<Core_Correction::Area> areas(pool.Areas.size());
    for (std::size_t i = 0; i < pool.Areas.size(); ++i)
        areas[i] = {pool.Areas[i].Strength_Corrected, 0.0f, pool.Areas[i].Rebound_Avg != 0.0f};
    // Area i of a component sits at part.First + i, because pooling kept the order: in a slice at
    // 10, area 2 is pooled area 12.
    for (const Batch_Pool::Part& part : pool.Parts)
        for (std::size_t i = 0; i < part.Count; ++i)
            areas[part.First + i].Core = part.Component->Area(unsigned(i)).Reserved;
    return areas;
}

} // namespace

// Leaves the first curve in the caller's `curve`; further ones live until the return. The counts
// and names are set before the question, so a declined batch still carries them.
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
    result.Curve_Files = Curve_Files_Of(pool);
    // An absent `ask` counts as a refusal, so a caller without a dialog gets Declined for 0 to 4
    // areas; 5 areas go ahead unasked.
    if (pool.Areas.size() < Small_Batch && !(ask && ask(Gbk("测区数不足5个, 是否计算？")))) {
        result.Outcome = Batch_Outcome::Declined;
        return result;
    }
    // Each curve is read once, the first into the caller's curve; a batch of components without
    // areas still reads the first ticked component's, as a batch always did.
    std::vector<std::pair<std::string, std::unique_ptr<Strength_Curve2>>> read;
    bool first_read = false;
    std::string first_name;
    std::filesystem::path missing;
    // Finds a curve by file name, or loads it. The unique_ptr keeps earlier curves at their
    // address when `read` grows. A later load that fails leaves its entry behind, which works
    // because a null answer ends the batch before that name is asked for again.
    auto curves = [&](const std::string& name, std::string& message) -> const Strength_Curve2* {
        if (first_read && name == first_name)
            return &curve;
        for (const auto& [file, held] : read)
            if (file == name)
                return held.get();
        Strength_Curve2* into = &curve;
        if (first_read) {
            read.emplace_back(name, std::make_unique<Strength_Curve2>());
            into = read.back().second.get();
        }
        std::filesystem::path path;
        switch (Load_Curve_File(curve_dir, name, *into, path)) {
        case Curve_Load::Open_Failed:
            message = Curve_Open_Message(path);
            // Set for an open failure only; a file that opens but cannot be read leaves it empty.
            missing = path;
            return nullptr;
        case Curve_Load::Read_Failed:
            message = Gbk("测强曲线读取失败！");
            return nullptr;
        case Curve_Load::Ok:
            break;
        }
        if (!first_read) {
            first_read = true;
            first_name = name;
        }
        return into;
    };
    std::string message;
    if (!curves(result.Curve_Files.front(), message))
        result = Stopped(result, message);
    else
        result = Evaluate_Batch(pool, curves, engine);
    // A curve that cannot be opened stops the batch at once: the message is about it.
    if (result.Outcome == Batch_Outcome::Stopped)
        result.Missing_Curve = missing;
    return result;
}

// Uses one curve for the whole pool, whatever file names the components carry.
Batch_Result Evaluate_Batch(Batch_Pool& pool, const Strength_Curve2& curve, Caculate2& engine) {
    return Evaluate_Batch(
        pool, [&curve](const std::string&, std::string&) { return &curve; }, engine);
}

// Works in a fixed order: convert each slice under its own head, restore the first component's
// head, then take the statistics over the pool. A failure in one component stops the whole batch,
// and the engine's record is overwritten along the way.
Batch_Result Evaluate_Batch(Batch_Pool& pool, const Batch_Curve_Source& curves, Caculate2& engine) {
    Batch_Result result;
    if (!pool.First)
        return Stopped(result, Gbk("没有有效的测区数据，或者测试数据少于2条！"));
    const R_Component& first = *pool.First;
    result.Areas = pool.Areas.size();
    result.Components = pool.Parts.size();
    result.Curve_Files = Curve_Files_Of(pool);
    bool outside = false;
    // Each component's run converts its areas by its own head (curve name, pumped tag, depth
    // style); pooling them under the first one's would convert a pumped beam as not pumped.
    for (const Batch_Pool::Part& part : pool.Parts) {
        std::string message;
        const Strength_Curve2* curve = curves(part.Component->Curve_File.str(), message);
        if (!curve) {
            engine.Use_Record_Areas();
            return Stopped(result, message);
        }
        part.Component->Head_To_Record(engine.Record);
        engine.Use_Areas(pool.Areas.data() + part.First, part.Count);
        auto failed = engine.Caculate_Component(*curve);
        if (failed) {
            engine.Use_Record_Areas();
            return Stopped(result,
                           Is_Curve_Message(*failed) ? *failed : Component_Message(*part.Component, *failed));
        }
        // Checked per component because the range belongs to that component's own curve; one area
        // outside is enough to flag the batch.
        outside = outside || std::any_of(pool.Areas.begin() + std::ptrdiff_t(part.First),
                                         pool.Areas.begin() + std::ptrdiff_t(part.First + part.Count),
                                         [curve](const _TESTAREA& a) {
                                             return Curve_Range::Outside(a, curve->Strength_Table);
                                         });
    }
    // The grade, like the head of the record, is the first ticked component's.
    first.Head_To_Record(engine.Record);
    // The strengths come from the runs above; from here the engine sees the pool as one set.
    engine.Use_Areas(pool.Areas.data(), pool.Areas.size());
    if (pool.Areas.empty()) {
        // Ticked components without areas: the engine's own word for an empty set.
        std::string message;
        const Strength_Curve2* curve = curves(first.Curve_File.str(), message);
        if (!curve) {
            engine.Use_Record_Areas();
            return Stopped(result, message);
        }
        // No figures can come of an empty set, so even a run without a message ends as Stopped,
        // with the fallback text.
        auto failed = engine.Caculate_Component(*curve);
        engine.Use_Record_Areas();
        return Stopped(result, failed.value_or(Gbk("无测区数据")));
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
    // result.Components counts parts, so a ticked component without areas does not help reach the
    // minimum.
    result.Checks = Check_Batch(result.Strength_Avg, result.Strength_Sd, result.Components, outside);
    // Has to follow the runs, since Core_Areas reads the strengths they left in the pool.
    result.Cores = Core_Correction::Correct(Core_Areas(pool));
    for (const _TESTAREA& a : pool.Areas)
        result.Area_Strengths.push_back(a.Strength_Corrected);
    // These are the estimates stored in the components, not figures of this run. Components never
    // evaluated are passed over, so the list can be shorter than pool.Parts and its positions need
    // not match.
    for (const Batch_Pool::Part& part : pool.Parts)
        if (!Never_Evaluated(*part.Component))
            result.Component_Estimates.push_back(part.Component->Strength_E);
    return result;
}
