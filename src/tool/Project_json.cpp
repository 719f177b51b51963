/*
 * Turns the records of a project into nested JSON: the project's own fields, then its components,
 * each with an array of its areas. Project and component fields go through small helpers that
 * write one key and one value, while an area is assembled in the writer's buffer as a single
 * value. The order of the calls is the order of the output. A caller can add keys to each
 * component through a callback, which runs while that component's object is still open.
 */
#include "tool/Project_json.h"

#include "model/Rebound_project.h"
#include "tool/Json_writer.h"

namespace {

// The keys below are this file's own field names: plain ASCII.
void Text(Json_Writer& json, const char* key, const S_String& value) {
    // Plain_Key copies a short key unescaped, so a quote or backslash in it would break the
    // output. It also marks the writer so that the value after it gets no comma.
    json.Plain_Key(key);
    json.Gbk_String(value.str());
}

void Float(Json_Writer& json, const char* key, float value) {
    json.Plain_Key(key);
    json.Number(value);
}

void Int(Json_Writer& json, const char* key, long long value) {
    json.Plain_Key(key);
    json.Integer(value);
}

} // namespace

void Write_Area_Json(Json_Writer& json, const R_Area& a) {
    // A project holds up to 50 areas per component and areas make nearly all of its text: each is
    // written in one piece. At most: 200 bytes of keys, 7 numbers of 16, 19 integers of 3, commas.
    using W = Json_Writer;
    // Nothing else may be written to `json` until End_Raw, since the writer's own position stands
    // still meanwhile. With integers of three characters the worst case is 170 bytes of keys and
    // brackets + 112 + 57 + 15 commas = 354 of the 512; recount when adding fields.
    char* at = json.Begin_Raw(512);
    at = W::Raw_Integer(W::Raw_Text(at, "{\"Angle_Index\":"), a.Angle_Index);
    at = W::Raw_Integer(W::Raw_Text(at, ",\"Side_Index\":"), a.Side_Index);
    at = W::Raw_Integer(W::Raw_Text(at, ",\"Depth_Index\":"), a.Depth_Index);
    // For a finite value Raw_Number copies a full 16-byte slot but returns the end of the real
    // text, so the next piece overwrites the rest: 35.5 moves `at` on by 4.
    at = json.Raw_Number(W::Raw_Text(at, ",\"Rebound_Avg\":"), a.Rebound_Avg);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Pump_Corr\":"), a.Pump_Corr);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Angle_Corr\":"), a.Angle_Corr);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Side_Corr\":"), a.Side_Corr);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Strength_Converted\":"), a.Strength_Converted);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Strength_Corrected\":"), a.Strength_Corrected);
    at = json.Raw_Number(W::Raw_Text(at, ",\"Reserved\":"), a.Reserved);
    at = W::Raw_Text(at, ",\"Rebounds\":[");
    for (std::size_t i = 0; i < 16; ++i) {
        if (i > 0)
            *at++ = ',';
        at = W::Raw_Integer(at, a.Rebounds[i]);
    }
    json.End_Raw(W::Raw_Text(at, "]}"));
}

void Write_Component_Json(Json_Writer& json, const R_Component& c,
                          const std::function<void(Json_Writer&)>& extra) {
    json.Begin_Object();
    Text(json, "Name", c.Name);
    Text(json, "Test_Date", c.Test_Date);
    Text(json, "Produced_Date", c.Produced_Date);
    Text(json, "Bak_Info", c.Bak_Info);
    Int(json, "Strength_Grade", c.Strength_Grade);
    Int(json, "Pump_Tag", c.Pump_Tag);
    Int(json, "Depth_Avg_Index", c.Depth_Avg_Index);
    Text(json, "Curve_File", c.Curve_File);
    Float(json, "Strength_Avg", c.Strength_Avg);
    Float(json, "Strength_Min", c.Strength_Min);
    Float(json, "Strength_Sd", c.Strength_Sd);
    Float(json, "Strength_E", c.Strength_E);
    Float(json, "Core_Strength_Corr", c.Core_Strength_Corr);
    Text(json, "Device_Type", c.Device_Type);
    Text(json, "Device_Num", c.Device_Num);
    Text(json, "Tester", c.Tester);
    Text(json, "Certificate_Serial", c.Certificate_Serial);
    Text(json, "Examine_Basis", c.Examine_Basis);
    json.Key("Areas");
    json.Begin_Array();
    // The array stops at Max_Areas even if the record claims more, while Areas_Number below is
    // written as stored.
    for (unsigned i = 0; i < c.Areas_Number && i < R_Component::Max_Areas; ++i)
        Write_Area_Json(json, c.Area(i));
    json.End_Array();
    Int(json, "Depth_Input_Style", c.Depth_Input_Style);
    Int(json, "Areas_Number", c.Areas_Number);
    Int(json, "Checked", c.Checked);
    // Tested first because calling an empty std::function throws.
    if (extra)
        extra(json);
    json.End_Object();
}

void Write_Project_Json(Json_Writer& json, const Rebound_Project& p,
                        const std::function<void(Json_Writer&, int index)>& extra) {
    json.Begin_Object();
    Text(json, "Project_Name", p.Project_Name);
    Text(json, "Project_Address", p.Project_Address);
    Text(json, "Constructor", p.Constructor);
    Text(json, "Construction_Date", p.Construction_Date);
    Text(json, "Agent_Unit", p.Agent_Unit);
    Text(json, "Agent_Date", p.Agent_Date);
    Text(json, "Design_Unit", p.Design_Unit);
    Text(json, "Report_Date", p.Report_Date);
    Text(json, "Supervision_Unit", p.Supervision_Unit);
    Text(json, "Report_Serial", p.Report_Serial);
    Text(json, "Monitor", p.Monitor);
    Text(json, "Examine_Serial", p.Examine_Serial);
    Text(json, "Concrete_Producer", p.Concrete_Producer);
    Int(json, "Architecture_Type", p.Architecture_Type);
    Text(json, "Examine_Unit", p.Examine_Unit);
    Text(json, "Examine_Unit_Address", p.Examine_Unit_Address);
    Text(json, "Unit_Certification_Serial", p.Unit_Certification_Serial);
    Text(json, "Examine_Environment", p.Examine_Environment);
    Text(json, "Examine_Reason", p.Examine_Reason);
    Text(json, "Zip_Code", p.Zip_Code);
    Text(json, "Phone_No", p.Phone_No);
    Text(json, "Fax_No", p.Fax_No);
    json.Key("Components");
    json.Begin_Array();
    for (int i = 0; i < p.Components_Number(); ++i) {
        std::function<void(Json_Writer&)> component_extra;
        // Wrapped only when the caller gave one, so that Write_Component_Json otherwise still sees
        // an empty function. The captured `i` is the component's place counted from 0.
        if (extra)
            component_extra = [&extra, i](Json_Writer& j) { extra(j, i); };
        Write_Component_Json(json, *p.Get_Component(i), component_extra);
    }
    json.End_Array();
    json.End_Object();
}
