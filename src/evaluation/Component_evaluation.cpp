/*
 * Evaluates one component against its strength curve and prepares the texts that show its figures.
 * Both Evaluate_Component overloads differ only in where the curve comes from, a fresh read or a
 * Curve_Cache, and end in Evaluate_Component_With. That copies the component into the engine's
 * record, runs the engine there and copies the results back only when no message was returned. An
 * empty optional means success; the engine's record is shared, so each run overwrites the previous
 * one.
 */
#include "evaluation/Component_evaluation.h"

#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Core_correction.h"
#include "evaluation/Curve_loading.h"
#include "evaluation/Result_text.h"
#include "model/R_component.h"
#include "util/Gbk_codec.h"

// Judged from the stored figures alone: one non-zero value counts as evaluated. Mean and deviation
// are not enough, because a strength outside 10 to 60 sets both to 0; with a smallest strength of
// 9.5, minimum and estimate still hold 9.5.
bool Never_Evaluated(const R_Component& c) {
    if (c.Strength_Avg != 0.0f || c.Strength_Sd != 0.0f || c.Strength_Min != 0.0f || c.Strength_E != 0.0f)
        return false;
    // A count above Max_Areas is cut to it, so the loop asks for no area beyond the limit.
    const unsigned areas = c.Areas_Number < R_Component::Max_Areas ? c.Areas_Number : R_Component::Max_Areas;
    for (unsigned i = 0; i < areas; ++i) {
        const R_Area& a = c.Area(i);
        if (a.Rebound_Avg != 0.0f || a.Strength_Corrected != 0.0f)
            return false;
    }
    return true;
}

std::string Strength_Text_Of(const R_Component& component, float value, bool nudged) {
    return Never_Evaluated(component) ? std::string("-.-") : Result_Text::Strength(value, nudged);
}

Component_Texts Component_Panel_Texts(const R_Component& c) {
    Component_Texts t;
    t.Strength_Avg = Result_Text::Mean(c.Strength_Avg, true);
    t.Strength_Sd = Result_Text::Deviation(c.Strength_Sd, true);
    t.Strength_Min = Strength_Text_Of(c, c.Strength_Min, true);
    t.Strength_E = Strength_Text_Of(c, c.Strength_E, true);
    t.Depth_Avg = c.Depth_Avg_Text();
    t.Core_Strength_Corr = Core_Correction::Factor_Text(c.Core_Strength_Corr);
    t.Areas_Number = Result_Text::Count(long(c.Areas_Number));
    return t;
}

namespace {

// The texts the record holds only in shortened form; they go back to the component afterwards.
struct Kept_Texts {
    explicit Kept_Texts(const R_Component& c)
        : Name(c.Name), Test_Date(c.Test_Date), Produced_Date(c.Produced_Date), Device_Type(c.Device_Type),
          Device_Num(c.Device_Num), Curve_File(c.Curve_File) {}
    void Restore(R_Component& c) const {
        c.Name = Name;
        c.Test_Date = Test_Date;
        c.Produced_Date = Produced_Date;
        c.Device_Type = Device_Type;
        c.Device_Num = Device_Num;
        c.Curve_File = Curve_File;
    }
    S_String Name, Test_Date, Produced_Date, Device_Type, Device_Num, Curve_File;
};

} // namespace

namespace {

std::optional<std::string> Load_Message(Curve_Load result) {
    switch (result) {
    case Curve_Load::Open_Failed:
        return Gbk("测强曲线文件打开失败！");
    case Curve_Load::Read_Failed:
        return Gbk("测强曲线读取失败！");
    case Curve_Load::Ok:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Evaluate_Component(R_Component& component, const std::filesystem::path& curve_dir,
                                              Caculate2& engine, Strength_Curve2& curve) {
    std::filesystem::path path;
    if (auto message = Load_Message(Load_Curve_File(curve_dir, component.Curve_File.str(), curve, path)))
        return message;
    return Evaluate_Component_With(component, curve, engine);
}

struct Curve_Cache::Entry {
    Strength_Curve2 Curve;
    std::optional<std::string> Message;
};

Curve_Cache::Curve_Cache(std::filesystem::path curve_dir) : Curve_Dir(std::move(curve_dir)) {}

// Defaulted here, where Entry is complete, because destroying the owned entries needs the full
// type.
Curve_Cache::~Curve_Cache() = default;

// A failed load is kept like a good one, so each name is read once per cache and later calls
// repeat the same message. The cache owns the returned curve, and adding further entries does not
// move it.
const Strength_Curve2* Curve_Cache::Find(const std::string& gbk_name, std::string& message) {
    auto at = Entries.find(gbk_name);
    if (at == Entries.end()) {
        auto entry = std::make_unique<Entry>();
        std::filesystem::path path;
        entry->Message = Load_Message(Load_Curve_File(Curve_Dir, gbk_name, entry->Curve, path));
        at = Entries.emplace(gbk_name, std::move(entry)).first;
    }
    if (at->second->Message) {
        message = *at->second->Message;
        return nullptr;
    }
    return &at->second->Curve;
}

std::optional<std::string> Evaluate_Component(R_Component& component, Curve_Cache& curves,
                                              Caculate2& engine) {
    std::string message;
    const Strength_Curve2* curve = curves.Find(component.Curve_File.str(), message);
    if (!curve)
        return message;
    return Evaluate_Component_With(component, *curve, engine);
}

std::optional<std::string> Evaluate_Component_With(R_Component& component, const Strength_Curve2& curve,
                                                   Caculate2& engine) {
    component.To_Record(engine.Record);
    // Must follow To_Record, since it takes the area count from the record; it also turns the
    // engine away from a batch list set earlier.
    engine.Use_Record_Areas();
    if (auto message = engine.Caculate_Component(curve))
        return message;
    // Taken before From_Record overwrites the texts. Without the restore, a shortened Curve_File
    // could make the next evaluation look for another file.
    Kept_Texts kept(component);
    component.From_Record(engine.Record);
    kept.Restore(component);
    return std::nullopt;
}
