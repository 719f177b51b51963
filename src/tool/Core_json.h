#pragma once

#include "evaluation/Core_correction.h"

class Json_Writer;

// "core_correction": {"cores": n, "amount": Δ, "corrected": {...}, ...} after the figures of a
// component or a batch; nothing at all when no core was entered.
void Write_Core_Correction_Json(Json_Writer& json, const Core_Correction::Result& result);
