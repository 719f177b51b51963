#pragma once

// Byte builders for the two file layouts, written from the layout tables alone so that expected
// bytes never come from the code under test.

#include "model/S_string.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace Layout {

struct Field {
    int Offset;
    int Width;
};

// Component record (*.cmp): head.
inline constexpr int Head_Size = 96;
inline constexpr int Area_Size = 40;
inline constexpr int Record_Size = Head_Size + 50 * Area_Size;
inline constexpr Field Name{0, 8};
inline constexpr Field Date_Time{8, 4};
inline constexpr Field Unused_12{12, 8};
inline constexpr Field Device_Type{20, 8};
inline constexpr Field Device_Num{28, 8};
inline constexpr Field Unused_36{36, 8};
inline constexpr Field Unused_44{44, 13};
inline constexpr Field Strength_Grade{57, 1};
inline constexpr Field Unused_58{58, 1};
inline constexpr Field Unused_59{59, 1};
inline constexpr Field Areas_Number{60, 1};
inline constexpr Field Pump_Tag{61, 1};
inline constexpr Field Depth_Input_Style{62, 1};
inline constexpr Field Depth_Avg_Index{63, 1};
inline constexpr Field Curve_File{64, 16};
inline constexpr Field Strength_Avg{80, 4};
inline constexpr Field Strength_Min{84, 4};
inline constexpr Field Strength_Sd{88, 4};
inline constexpr Field Strength_E{92, 4};

// Component record: one area element, offsets inside the element.
inline constexpr Field A_Rebounds{0, 16};
inline constexpr Field A_Angle_Index{16, 1};
inline constexpr Field A_Side_Index{17, 1};
inline constexpr Field A_Depth_Index{18, 1};
inline constexpr Field A_Unused_19{19, 1};
inline constexpr Field A_Rebound_Avg{20, 4};
inline constexpr Field A_Angle_Corr{24, 4};
inline constexpr Field A_Side_Corr{28, 4};
inline constexpr Field A_Pump_Corr{32, 4};
inline constexpr Field A_Strength_Corrected{36, 4};

inline uint32_t Float_Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A component record image; areas are addressed by element index.
class Record {
public:
    explicit Record(std::size_t size = Record_Size) : Bytes(size, '\0') {}

    void U8(Field f, uint8_t v, int area = -1) { Bytes.at(At(f, area)) = static_cast<char>(v); }
    void U32(Field f, uint32_t v, int area = -1) {
        for (int i = 0; i < 4; ++i)
            Bytes.at(At(f, area) + i) = static_cast<char>((v >> (8 * i)) & 0xff);
    }
    void F32(Field f, float v, int area = -1) { U32(f, Float_Bits(v), area); }
    // Copies at most the field's width; a shorter text leaves the rest of the field as it was.
    void Text(Field f, std::string_view s, int area = -1) {
        for (std::size_t i = 0; i < s.size() && i < std::size_t(f.Width); ++i)
            Bytes.at(At(f, area) + i) = s[i];
    }
    std::size_t At(Field f, int area) const {
        return std::size_t(f.Offset) + (area < 0 ? 0 : std::size_t(Head_Size + area * Area_Size));
    }

    std::string Bytes;
};

// Project file (*.prj): items appended in layout order.
class Items {
public:
    Items& Text(std::string_view s) {
        I32(static_cast<int32_t>(s.size()));
        Bytes.append(s);
        return *this;
    }
    Items& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Items& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        return *this;
    }
    Items& F32(float v) { return U32(Float_Bits(v)); }
    Items& U8(uint8_t v) {
        Bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Items& Raw(std::string_view s) {
        Bytes.append(s);
        return *this;
    }

    std::string Bytes;
};

} // namespace Layout

// Failure messages show a text's bytes as they are (GBK shows as escapes in the log).
inline void PrintTo(const S_String& s, std::ostream* os) {
    *os << '"' << s.str() << '"';
}
