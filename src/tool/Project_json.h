#pragma once

#include <functional>

class Json_Writer;
class Rebound_Project;
class R_Component;
class R_Area;

// Every field of the records under its own name; texts decoded from GBK.
void Write_Area_Json(Json_Writer& json, const R_Area& area);
// `extra` adds keys of the caller's at the end of each component object.
void Write_Component_Json(Json_Writer& json, const R_Component& component,
                          const std::function<void(Json_Writer&)>& extra = {});
void Write_Project_Json(Json_Writer& json, const Rebound_Project& project,
                        const std::function<void(Json_Writer&, int index)>& extra = {});
