/*
 * Feeds the report kit one record at a time by writing texts into the template's bound fields.
 * Binding, choosing the report kind or setting the component resets the counter, and each
 * Grid_ReportFetchRecord call then fills the next record or signals the end. A component report
 * walks the project's ticked components, an area report the areas of Current_Component. Component
 * and area records are linked by Component_Cores, which the component's fill works out and its
 * areas then read.
 */
#include "reports/Report_Feed.h"

#include "evaluation/Component_evaluation.h"
#include "evaluation/Core_correction.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "model/Rebound_project.h"
#include "prompts/Gbk_qt.h"
#include "reports/Report_Chart_Picture.h"
#include "reports/Report_Field.h"
#include "util/Gbk_codec.h"

#include <algorithm>

namespace F = Report_Fields;

void Report_Feed::Bind_Fields(Report_Kit& kit) {
    Fields.Bind(kit);
    Reset_Counter();
}

void Report_Feed::Set_Report_Kind(int kind) {
    Report_Kind = kind;
    Reset_Counter();
}

void Report_Feed::Set_Component(const R_Component* component) {
    Current_Component = component;
    Reset_Counter();
}

// A field the template does not have is skipped silently, so the fill methods can name fields
// without asking first.
void Report_Feed::Set(int index, const QString& text) {
    if (Report_Field* field = Fields[index])
        field->Set_Text(text);
}

// Tested here as well as in Set, to spare the conversion from GBK for a field that is absent.
void Report_Feed::Set_Gbk(int index, const std::string& gbk) {
    if (Fields[index])
        Set(index, Qt_From_Gbk(gbk));
}

// The fetch methods return true when they filled a record; the kit's flag means the opposite.
void Report_Feed::Grid_ReportFetchRecord(bool& end_of_data) {
    end_of_data = !(Report_Kind == Component_Report ? Fetch_Component_Record() : Fetch_Area_Record());
}

// Record_Counter is the project index to search from, not a count of records. With components 0
// and 2 ticked, the first call fills 0 and leaves 1; the second skips 1, fills 2 and leaves 3; the
// third finds none and ends.
bool Report_Feed::Fetch_Component_Record() {
    if (!Project || Record_Counter < 0)
        return false;
    const int count = Project->Components_Number();
    int p = Record_Counter;
    while (p < count && !Project->Get_Component(p)->Get_Checked())
        ++p;
    if (p >= count)
        return false;
    Record_Counter = p + 1;
    const R_Component& component = *Project->Get_Component(p);
    Fill_Component_Fields(component);
    // The serial is the component's place in the project, so ticked components 0 and 2 are
    // numbered 1 and 3.
    if (Fields[F::Serial])
        Fields[F::Serial]->Set_Integer(p + 1);
    // The project fields go with the first record after a reset only.
    if (!Fed_Since_Reset) {
        Fill_Project_Fields();
        // May draw the batch chart, which would be costly to repeat for each component.
        Fill_Batch_Fields();
    }
    Fed_Since_Reset = true;
    return true;
}

// Here the counter is the 0-based area index. A component with no areas ends at once, before its
// own fields are filled.
bool Report_Feed::Fetch_Area_Record() {
    if (!Current_Component)
        return false;
    const int32_t n = Record_Counter++;
    // Caps the stored count, so no record is fetched past Max_Areas.
    const unsigned areas = std::min(Current_Component->Get_Areas_Number(), R_Component::Max_Areas);
    if (n < 0 || static_cast<unsigned>(n) >= areas)
        return false;
    // Once per component is enough, but it must precede Fill_Area_Fields, which reads the
    // Component_Cores set here.
    if (n == 0)
        Fill_Component_Fields(*Current_Component);
    Fill_Area_Fields(*Current_Component, static_cast<unsigned>(n));
    return true;
}

// Needs a non-null Project, which Fetch_Component_Record has checked before calling.
void Report_Feed::Fill_Project_Fields() {
    const Rebound_Project& p = *Project;
    Set_Gbk(F::Project_Name, p.Project_Name.str());
    Set_Gbk(F::Project_Address, p.Project_Address.str());
    Set_Gbk(F::Constructor, p.Constructor.str());
    Set_Gbk(F::Construction_Date, p.Construction_Date.str());
    Set_Gbk(F::Agent_Unit, p.Agent_Unit.str());
    Set_Gbk(F::Agent_Date, p.Agent_Date.str());
    Set_Gbk(F::Design_Unit, p.Design_Unit.str());
    Set_Gbk(F::Report_Date, p.Report_Date.str());
    Set_Gbk(F::Supervision_Unit, p.Supervision_Unit.str());
    Set_Gbk(F::Report_Serial, p.Report_Serial.str());
    Set_Gbk(F::Monitor, p.Monitor.str());
    Set_Gbk(F::Examine_Serial, p.Examine_Serial.str());
    Set_Gbk(F::Concrete_Producer, p.Concrete_Producer.str());
    Set_Gbk(F::Architecture_Type, Labels::Architecture(p.Architecture_Type));
    Set_Gbk(F::Examine_Unit, p.Examine_Unit.str());
    Set_Gbk(F::Examine_Unit_Address, p.Examine_Unit_Address.str());
    Set_Gbk(F::Unit_Certification_Serial, p.Unit_Certification_Serial.str());
    Set_Gbk(F::Zip_Code, p.Zip_Code.str());
    Set_Gbk(F::Phone_No, p.Phone_No.str());
    Set_Gbk(F::Fax_No, p.Fax_No.str());
}

// Without a batch, a default record is written instead of nothing, so figures of an earlier batch
// do not stay in the fields.
void Report_Feed::Fill_Batch_Fields() {
    const Batch_Report_Texts none;
    const Batch_Report_Texts& b = Batch ? *Batch : none;
    Set_Gbk(F::Batch_Areas, b.Areas);
    Set_Gbk(F::Batch_Components, b.Components);
    Set_Gbk(F::Batch_Strength_Avg, b.Avg);
    Set_Gbk(F::Batch_Strength_Sd, b.Sd);
    Set_Gbk(F::Batch_Strength_Min, b.Min);
    Set_Gbk(F::Batch_Strength_E, b.E);
    Set_Gbk(F::Batch_Strength_Grade, b.Grade);
    Set_Gbk(F::Batch_Notes, b.Notes);
    // The order of the seven fields must match the indexes in Set_Core_Texts: count, amount,
    // summary, mean, deviation, minimum, 推定值. Batch figures get no stale mark.
    Set_Core_Texts({F::Batch_Core_Count, F::Batch_Core_Amount, F::Batch_Core_Summary,
                    F::Batch_Core_Strength_Avg, F::Batch_Core_Strength_Sd, F::Batch_Core_Strength_Min,
                    F::Batch_Core_Strength_E},
                   b.Cores, std::string());
    if (Fields[F::Batch_Chart])
        Set(F::Batch_Chart, Batch ? Report_Chart_Picture::Batch_Chart(*Batch) : QString());
}

void Report_Feed::Fill_Core_Fields(const R_Component& c, const std::string& mark) {
    // Kept in the member, not a local, because the area records fetched later need the same
    // result.
    Component_Cores = Core_Correction::Of_Component(c);
    Set_Core_Texts({F::Core_Count, F::Core_Amount, F::Core_Summary, F::Core_Strength_Avg, F::Core_Strength_Sd,
                    F::Core_Strength_Min, F::Core_Strength_E},
                   Core_Correction::Texts_Of(Component_Cores, false), mark);
}

// An empty figure stays empty: the mark alone would make the field non-empty and bring up an
// <!--if--> section meant to be hidden.
void Report_Feed::Set_Core_Texts(const std::array<int, 7>& fields, const Core_Correction::Texts& t,
                                 const std::string& mark) {
    // The summary is empty exactly when there are no cores; the figures only when not applied.
    auto marked = [&mark](const std::string& figure) { return figure.empty() ? figure : figure + mark; };
    // The count is blanked when there are no cores, whatever t.Cores holds.
    Set_Gbk(fields[0], t.Summary.empty() ? std::string() : t.Cores);
    Set_Gbk(fields[1], t.Amount);
    Set_Gbk(fields[2], t.Summary);
    Set_Gbk(fields[3], marked(t.Strength_Avg));
    Set_Gbk(fields[4], marked(t.Strength_Sd));
    Set_Gbk(fields[5], marked(t.Strength_Min));
    Set_Gbk(fields[6], marked(t.Strength_E));
}

// Built once, and in GBK like the figures it is appended to; the conversion for display comes
// later, in Set_Gbk.
const std::string& Report_Feed::Stale_Mark() {
    static const std::string mark = Gbk("（未重新计算）");
    return mark;
}

void Report_Feed::Fill_Component_Fields(const R_Component& c) {
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the method. With no Stale callback set, nothing is marked.
    const std::string& mark = Stale && Stale(c) ? Stale_Mark() : std::string();
    Set_Gbk(F::Tester, c.Tester.str());
    Set_Gbk(F::Certificate_Serial, c.Certificate_Serial.str());
    Set_Gbk(F::Examine_Basis, c.Examine_Basis.str());
    Set_Gbk(F::Device_Type, c.Device_Type.str());
    Set_Gbk(F::Device_Num, c.Device_Num.str());
    Set_Gbk(F::Name, c.Name.str());
    Set_Gbk(F::Strength_Grade, Labels::Grade(c.Strength_Grade));
    Set_Gbk(F::Test_Date, c.Test_Date.str());
    Set_Gbk(F::Produced_Date, c.Produced_Date.str());
    // Reports show the stored values: no display nudge.
    Set_Gbk(F::Strength_Avg, Result_Text::Mean(c.Strength_Avg, false) + mark);
    Set_Gbk(F::Strength_Min, Strength_Text_Of(c, c.Strength_Min, false) + mark);
    Set_Gbk(F::Strength_Sd, Result_Text::Deviation(c.Strength_Sd, false) + mark);
    Set_Gbk(F::Strength_E, Strength_Text_Of(c, c.Strength_E, false) + mark);
    Set_Gbk(F::Bak_Info, c.Bak_Info.str());
    Set_Gbk(F::Depth_Avg, c.Depth_Avg_Text());
    Set_Gbk(F::Curve_File, c.Curve_File.str());
    Set_Gbk(F::Pump, c.Pump_Text());
    Set_Gbk(F::Areas_Number, Result_Text::Count(c.Get_Areas_Number()));
    Fill_Core_Fields(c, mark);
    // Drawn only for a template that shows it.
    if (Fields[F::Area_Chart])
        Set(F::Area_Chart, Report_Chart_Picture::Area_Chart(c, Stale && Stale(c)));
}

// `index` is 0-based and must be below the component's area count; the printed serial is one
// higher.
void Report_Feed::Fill_Area_Fields(const R_Component& c, unsigned index) {
    const R_Area& area = c.Area(index);
    if (Fields[F::Serial])
        Fields[F::Serial]->Set_Integer(static_cast<int>(index) + 1);
    std::string rebounds;
    // Each value is preceded by a space, so 35 and 36 give " 35 36". to_string prints the uint8_t
    // as a number, where appending it directly would add a character.
    for (uint8_t r : area.Rebounds)
        rebounds += ' ' + std::to_string(r);
    Set_Gbk(F::Rebounds, rebounds);
    Set_Gbk(F::Depth, area.Depth_Text());
    Set_Gbk(F::Angle, area.Angle_Text());
    Set_Gbk(F::Side, area.Side_Text());
    const std::string& mark = Stale && Stale(c) ? Stale_Mark() : std::string();
    Set_Gbk(F::Rebound_Avg, Result_Text::One_Decimal(area.Rebound_Avg, false) + mark);
    Set_Gbk(F::Strength_Corrected, Strength_Text_Of(c, area.Strength_Corrected, false) + mark);
    // Skips the core work for a template that shows neither field.
    if (Fields[F::Area_Core] || Fields[F::Area_Core_Corrected]) {
        // An area without a core gets a blank, not a zero, which also clears the previous area's
        // text.
        Set_Gbk(F::Area_Core, Core_Correction::Has_Core(area.Reserved)
                                  ? Result_Text::One_Decimal(area.Reserved, false)
                                  : std::string());
        // The area records follow their component's record, which worked the correction out.
        const Core_Correction::Result& r = Component_Cores;
        // Blank when the correction was not applied, so no mark stands alone here either.
        Set_Gbk(F::Area_Core_Corrected,
                r.Applied ? Core_Correction::Corrected_Text(r, index) + mark : std::string());
    }
}
