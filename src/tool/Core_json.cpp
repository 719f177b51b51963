/*
 * Writes the result of a core correction as one keyed object into a JSON object the caller has
 * already opened. Figures come straight from the result and display texts from Texts_Of; where no
 * correction was applied, nulls stand in for the figures, so the outer keys stay the same.
 */
#include "tool/Core_json.h"

#include "tool/Json_writer.h"

void Write_Core_Correction_Json(Json_Writer& json, const Core_Correction::Result& r) {
    if (!r.Any())
        return;
    const Core_Correction::Texts t = Core_Correction::Texts_Of(r, false);
    json.Key("core_correction");
    json.Begin_Object();
    json.Key("cores");
    json.Integer(static_cast<long long>(r.Cores));
    json.Key("left_out");
    json.Integer(static_cast<long long>(r.Left_Out));
    // A key must be followed by exactly one value, hence the null on the other branch.
    json.Key("amount");
    if (r.Applied)
        json.Number(r.Amount);
    else
        json.Null();
    json.Key("corrected");
    if (r.Applied) {
        json.Begin_Object();
        json.Key("Strength_Avg");
        json.Number(r.Strength_Avg);
        json.Key("Strength_Sd");
        json.Number(r.Strength_Sd);
        json.Key("Strength_Min");
        json.Number(r.Strength_Min);
        json.Key("Strength_E");
        json.Number(r.Strength_E);
        json.Key("areas");
        json.Begin_Array();
        for (float s : r.Corrected)
            json.Number(s);
        json.End_Array();
        json.Key("text");
        json.Begin_Object();
        json.Key("amount");
        // String expects UTF-8, whereas the four texts below are decoded from GBK.
        json.String(t.Amount);
        json.Key("Strength_Avg");
        json.Gbk_String(t.Strength_Avg);
        json.Key("Strength_Sd");
        json.Gbk_String(t.Strength_Sd);
        json.Key("Strength_Min");
        json.Gbk_String(t.Strength_Min);
        json.Key("Strength_E");
        json.Gbk_String(t.Strength_E);
        json.End_Object();
        json.End_Object();
    } else {
        json.Null();
    }
    json.Key("message");
    json.Gbk_String(t.Summary);
    json.End_Object();
}
