#pragma once

#include "evaluation/Batch_evaluation.h"
#include "reports/Report_Fields.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class R_Component;
class Rebound_Project;
class Report_Kit;

// Answers the kit's record requests from the project: one record per ticked component
// (component report) or one per area of the current component (area report).
class Report_Feed {
public:
    enum Kind { Area_Report = 0, Component_Report = 1 };

    void Set_Project(const Rebound_Project* project) { Project = project; }
    // Binds the slots to a freshly loaded template and resets the counter.
    void Bind_Fields(Report_Kit& kit);
    void Unbind() { Fields.Clear(); }
    void Set_Report_Kind(int kind);
    void Set_Component(const R_Component* component);
    // The batch figures a component report carries (the batch box ticked), or none: the batch
    // fields are then empty.
    void Set_Batch(std::optional<Batch_Report_Texts> batch) { Batch = std::move(batch); }
    // Which components' results no longer match their inputs: each such result is printed with
    // Stale_Mark() after it. None: every result is current.
    void Set_Stale(std::function<bool(const R_Component&)> stale) { Stale = std::move(stale); }
    static const std::string& Stale_Mark(); // "（未重新计算）" (GBK)
    void Reset_Counter() {
        Record_Counter = 0;
        Fed_Since_Reset = false;
    }

    // The kit's record request: fills one more record, or answers end of data.
    void Grid_ReportFetchRecord(bool& end_of_data);

    int Get_Report_Kind() const { return Report_Kind; }
    const tagGrid_Report_Field& Get_Fields() const { return Fields; }

private:
    bool Fetch_Component_Record();
    bool Fetch_Area_Record();
    void Fill_Project_Fields();
    void Fill_Batch_Fields();
    void Fill_Component_Fields(const R_Component& component);
    void Fill_Area_Fields(const R_Component& component, unsigned index);
    void Fill_Core_Fields(const R_Component& component, const std::string& mark);
    // A correction's seven fields, from its count to its estimate (the figures followed by `mark`);
    // every record sets them, empty without cores: a field keeps its last text otherwise.
    void Set_Core_Texts(const std::array<int, 7>& fields, const Core_Correction::Texts& texts,
                        const std::string& mark);
    void Set(int index, const QString& text);
    void Set_Gbk(int index, const std::string& gbk);

    tagGrid_Report_Field Fields;
    const Rebound_Project* Project = nullptr;
    int32_t Record_Counter = 0;
    bool Fed_Since_Reset = false;
    int32_t Report_Kind = Component_Report;
    const R_Component* Current_Component = nullptr;
    // The correction of the component last filled in: its area records use it, not a new one each.
    Core_Correction::Result Component_Cores;
    std::optional<Batch_Report_Texts> Batch;
    std::function<bool(const R_Component&)> Stale;
};
