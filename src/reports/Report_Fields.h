#pragma once

#include <QString>

#include <array>

class Report_Field;
class Report_Kit;

// The field names a template may use, in their fixed order: the 47 of every report, then the
// batch's, filled in a component report while the batch box is ticked, then the core correction's.
namespace Report_Fields {

enum Index {
    Project_Name,
    Project_Address,
    Constructor,
    Construction_Date,
    Agent_Unit,
    Agent_Date,
    Design_Unit,
    Report_Date,
    Supervision_Unit,
    Report_Serial,
    Monitor,
    Examine_Serial,
    Concrete_Producer,
    Architecture_Type,
    Examine_Unit,
    Examine_Unit_Address,
    Unit_Certification_Serial,
    Tester,
    Examine_Environment,
    Certificate_Serial,
    Examine_Reason,
    Zip_Code,
    Examine_Basis,
    Phone_No,
    Device_Type,
    Device_Num,
    Fax_No,
    Serial,
    Name,
    Strength_Grade,
    Test_Date,
    Produced_Date,
    Strength_Avg,
    Strength_Min,
    Strength_Sd,
    Strength_E,
    Bak_Info,
    Depth_Avg,
    Curve_File,
    Pump,
    Areas_Number,
    Rebounds,
    Depth,
    Angle,
    Side,
    Rebound_Avg,
    Strength_Corrected,
    Batch_Areas,
    Batch_Components,
    Batch_Strength_Avg,
    Batch_Strength_Sd,
    Batch_Strength_Min,
    Batch_Strength_E,
    Batch_Strength_Grade,
    Batch_Notes,
    // Core correction: the component's (empty without cores), an area's, the batch's.
    Core_Count,
    Core_Amount,
    Core_Summary,
    Core_Strength_Avg,
    Core_Strength_Sd,
    Core_Strength_Min,
    Core_Strength_E,
    Area_Core,
    Area_Core_Corrected,
    Batch_Core_Count,
    Batch_Core_Amount,
    Batch_Core_Summary,
    Batch_Core_Strength_Avg,
    Batch_Core_Strength_Sd,
    Batch_Core_Strength_Min,
    Batch_Core_Strength_E,
    Area_Chart,  // a picture: the component's area strengths (Report_Chart_Picture)
    Batch_Chart, // a picture: the batch histogram, while the batch box is ticked
    Count
};

static_assert(Strength_Corrected == 46, "the first 47 fields keep their order");
static_assert(Count == 73);

// The template name of a field, e.g. "工程名称" for Project_Name.
const QString& Field_Name(int index);

} // namespace Report_Fields

// One slot per field name, empty when the loaded template lacks the field.
struct tagGrid_Report_Field {
    std::array<Report_Field*, Report_Fields::Count> Slots{};

    // Asks the kit for each of the names.
    void Bind(Report_Kit& kit);
    void Clear() { Slots.fill(nullptr); }
    Report_Field* operator[](int index) const { return Slots[static_cast<std::size_t>(index)]; }
};
