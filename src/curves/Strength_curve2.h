#pragma once

#include "curves/S_table.h"
#include "model/S_string.h"

#include <cstdint>
#include <iosfwd>

// One strength curve: an opaque header, a name and the four tables the evaluation reads.
class Strength_Curve2 {
public:
    static constexpr int Header_Size = 216;

    void Reset();
    bool Set_Angle_Table(float row_min, float row_max, float row_step);
    bool Set_Side_Table(float row_min, float row_max, float row_step);
    bool Set_Strength_Table(int columns, float row_min, float row_max, float row_step);
    bool Set_Pump_Table(int columns, float row_min, float row_max, float row_step);

    // The *.CUR file. Write reports a failed stream; Read replaces the whole curve and reports
    // an unusable range or a file that ends early.
    bool Write(std::ostream& out) const;
    bool Read(std::istream& in);

    uint8_t Header1[8] = {};
    int32_t Kind = 0;
    uint8_t Header2[20] = {};
    uint8_t Header3[80] = {};
    S_String Name;
    S_Table Angle_Table;
    S_Table Side_Table;
    S_Table Strength_Table;
    S_Table Pump_Table;
};
