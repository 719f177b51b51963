// The component-file reader on arbitrary bytes, then the record's way into a component and back.
#include "model/R_component.h"
#include "model/Test_component.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

// Turns the input into a record, loads that into a component, calls its text getters and writes
// the component back out as a record. Refused input ends the run quietly; a broken rule aborts,
// which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    _TESTCOMPONENT record;
    if (!Read_Test_Component(in, record))
        return 0;
    R_Component component;
    component.From_Record(record);
    // This count bounds the loop below, so it is checked before the first Area(i) call.
    if (component.Areas_Number > R_Component::Max_Areas)
        std::abort();
    (void)component.Depth_Avg_Text();
    for (unsigned i = 0; i < component.Areas_Number; ++i) {
        const R_Area& a = component.Area(i);
        (void)a.Angle_Text();
        (void)a.Side_Text();
        (void)a.Depth_Text();
    }
    _TESTCOMPONENT again;
    component.To_Record(again);
    std::ostringstream out;
    if (!Write_Test_Component(out, again))
        std::abort();
    return 0;
}
