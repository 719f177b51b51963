#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

// The instrument's component record: the layout of *.cmp files and the evaluation's working record.
// In memory it is a plain struct; on disk it is read and written field by field at fixed offsets.
struct _TESTAREA {
    static constexpr int Size = 40;

    uint8_t Rebounds[16] = {};
    uint8_t Angle_Index = 0;
    uint8_t Side_Index = 0;
    uint8_t Depth_Index = 0;
    uint8_t Unused_19 = 0;
    float Rebound_Avg = 0.0f;
    float Angle_Corr = 0.0f;
    float Side_Corr = 0.0f;
    float Pump_Corr = 0.0f;
    float Strength_Corrected = 0.0f;
};

struct _TESTCOMPONENT {
    static constexpr int Head_Size = 96;
    static constexpr int Max_Areas = 50;
    static constexpr int Size = Head_Size + _TESTAREA::Size * Max_Areas; // 2096

    char Name[8] = {};
    uint32_t Date_Time = 0;
    uint8_t Unused_12[8] = {};
    char Device_Type[8] = {};
    char Device_Num[8] = {};
    uint8_t Unused_36[8] = {};
    uint8_t Unused_44[13] = {};
    uint8_t Strength_Grade = 0;
    uint8_t Unused_58 = 0;
    uint8_t Unused_59 = 0;
    uint8_t Areas_Number = 0;
    uint8_t Pump_Tag = 0;
    uint8_t Depth_Input_Style = 0;
    uint8_t Depth_Avg_Index = 0;
    char Curve_File[16] = {};
    float Strength_Avg = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_E = 0.0f;
    _TESTAREA Areas[Max_Areas];
};

using Test_Component_Bytes = std::array<unsigned char, _TESTCOMPONENT::Size>;

void Decode_Test_Area(const unsigned char* bytes, _TESTAREA& area);
void Encode_Test_Area(const _TESTAREA& area, unsigned char* bytes);
// Decodes all 2096 bytes; the reader and writer use the same offsets.
void Decode_Test_Component(const Test_Component_Bytes& bytes, _TESTCOMPONENT& record);
void Encode_Test_Component(const _TESTCOMPONENT& record, Test_Component_Bytes& bytes);

// Reads a component file into a zeroed record. An area count above 50 refuses the read; so does a
// file that ends before its head and announced area elements, though the record then holds what
// was there (the missing tail zero).
bool Read_Test_Component(std::istream& in, _TESTCOMPONENT& record);
// Writes the head and the used area elements, as the instrument exports them.
bool Write_Test_Component(std::ostream& out, const _TESTCOMPONENT& record);

// MS-DOS date word (years since 1980 in bits 25-31) to and from "yyyy-mm-dd". A year outside 2000
// to 2099 gives "0000-00-00", which marks the date as out of range.
void Format_Record_Date(uint32_t date_time, char (&text)[11]);
uint32_t Make_Record_Date(int year, int month, int day);
