/*
 * Converts the instrument's record between a 2096-byte little-endian image and the struct, and
 * moves that image through streams. Reading fills a zeroed buffer in stages and then decodes it;
 * writing encodes the whole image and sends only its used front part. The decoders and encoders
 * mirror each other offset by offset, so a change to one side must be made to the other.
 */
#include "model/Test_component.h"

#include "model/Stream_io.h"

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

using namespace Stream_io;

// `b` must have 40 readable bytes. The one-byte fields end at offset 19, and five little-endian
// floats fill 20 to 39.
void Decode_Test_Area(const unsigned char* b, _TESTAREA& a) {
    std::memcpy(a.Rebounds, b + 0, 16);
    a.Angle_Index = b[16];
    a.Side_Index = b[17];
    a.Depth_Index = b[18];
    a.Unused_19 = b[19];
    a.Rebound_Avg = Get_F32(b + 20);
    a.Angle_Corr = Get_F32(b + 24);
    a.Side_Corr = Get_F32(b + 28);
    a.Pump_Corr = Get_F32(b + 32);
    a.Strength_Corrected = Get_F32(b + 36);
}

void Encode_Test_Area(const _TESTAREA& a, unsigned char* b) {
    std::memcpy(b + 0, a.Rebounds, 16);
    b[16] = a.Angle_Index;
    b[17] = a.Side_Index;
    b[18] = a.Depth_Index;
    b[19] = a.Unused_19;
    Put_F32(b + 20, a.Rebound_Avg);
    Put_F32(b + 24, a.Angle_Corr);
    Put_F32(b + 28, a.Side_Corr);
    Put_F32(b + 32, a.Pump_Corr);
    Put_F32(b + 36, a.Strength_Corrected);
}

// The fields cover bytes 0 to 95 without a gap, so decoding and encoding again loses nothing,
// unnamed bytes included.
void Decode_Test_Component(const Test_Component_Bytes& bytes, _TESTCOMPONENT& r) {
    const unsigned char* b = bytes.data();
    std::memcpy(r.Name, b + 0, 8);
    r.Date_Time = Get_U32(b + 8);
    std::memcpy(r.Unused_12, b + 12, 8);
    std::memcpy(r.Device_Type, b + 20, 8);
    std::memcpy(r.Device_Num, b + 28, 8);
    std::memcpy(r.Unused_36, b + 36, 8);
    // Thirteen bytes, 44 to 56, which is why the single-byte fields start at the odd offset 57.
    std::memcpy(r.Unused_44, b + 44, 13);
    r.Strength_Grade = b[57];
    r.Unused_58 = b[58];
    r.Unused_59 = b[59];
    r.Areas_Number = b[60];
    r.Pump_Tag = b[61];
    r.Depth_Input_Style = b[62];
    r.Depth_Avg_Index = b[63];
    std::memcpy(r.Curve_File, b + 64, 16);
    r.Strength_Avg = Get_F32(b + 80);
    r.Strength_Min = Get_F32(b + 84);
    r.Strength_Sd = Get_F32(b + 88);
    r.Strength_E = Get_F32(b + 92);
    // All 50 slots are decoded whatever Areas_Number says, so no old area survives in a reused
    // record. Area 2 starts at 96 + 2 * 40 = 176.
    for (int i = 0; i < _TESTCOMPONENT::Max_Areas; ++i)
        Decode_Test_Area(b + _TESTCOMPONENT::Head_Size + i * _TESTAREA::Size, r.Areas[i]);
}

void Encode_Test_Component(const _TESTCOMPONENT& r, Test_Component_Bytes& bytes) {
    unsigned char* b = bytes.data();
    std::memcpy(b + 0, r.Name, 8);
    Put_U32(b + 8, r.Date_Time);
    std::memcpy(b + 12, r.Unused_12, 8);
    std::memcpy(b + 20, r.Device_Type, 8);
    std::memcpy(b + 28, r.Device_Num, 8);
    std::memcpy(b + 36, r.Unused_36, 8);
    std::memcpy(b + 44, r.Unused_44, 13);
    b[57] = r.Strength_Grade;
    b[58] = r.Unused_58;
    b[59] = r.Unused_59;
    b[60] = r.Areas_Number;
    b[61] = r.Pump_Tag;
    b[62] = r.Depth_Input_Style;
    b[63] = r.Depth_Avg_Index;
    std::memcpy(b + 64, r.Curve_File, 16);
    Put_F32(b + 80, r.Strength_Avg);
    Put_F32(b + 84, r.Strength_Min);
    Put_F32(b + 88, r.Strength_Sd);
    Put_F32(b + 92, r.Strength_E);
    for (int i = 0; i < _TESTCOMPONENT::Max_Areas; ++i)
        Encode_Test_Area(r.Areas[i], b + _TESTCOMPONENT::Head_Size + i * _TESTAREA::Size);
}

namespace {

// Reads up to n bytes; true when all n were there.
bool Read_Available(std::istream& in, unsigned char* dst, std::size_t n) {
    // A stream that has already failed leaves `dst` untouched, so after a short read the later
    // parts of the buffer stay zero.
    if (!in)
        return n == 0;
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

} // namespace

// Reads in three stages because the size of the last depends on byte 60. If the head is cut before
// that byte, the count stays 0 and no area is asked for.
bool Read_Test_Component(std::istream& in, _TESTCOMPONENT& record) {
    Test_Component_Bytes bytes{};
    // The head up to the area count, whose value decides whether the read goes on.
    bool whole = Read_Available(in, bytes.data(), 61);
    // Must come before the area read: 50 areas end exactly at byte 2096, and a 51st would run past
    // the buffer. The record is still unchanged here.
    if (bytes[60] > _TESTCOMPONENT::Max_Areas)
        return false;
    whole = Read_Available(in, bytes.data() + 61, _TESTCOMPONENT::Head_Size - 61) && whole;
    whole = Read_Available(in, bytes.data() + _TESTCOMPONENT::Head_Size,
                           std::size_t(_TESTAREA::Size) * bytes[60]) &&
            whole;
    Decode_Test_Component(bytes, record);
    // A file that ends early is no record: importing one would add a blank or half-read component.
    return whole;
}

// The length follows the area count: 3 areas give 96 + 3 * 40 = 216 bytes.
bool Write_Test_Component(std::ostream& out, const _TESTCOMPONENT& record) {
    Test_Component_Bytes bytes{};
    Encode_Test_Component(record, bytes);
    std::size_t areas =
        record.Areas_Number <= _TESTCOMPONENT::Max_Areas ? record.Areas_Number : _TESTCOMPONENT::Max_Areas;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(_TESTCOMPONENT::Head_Size + _TESTAREA::Size * areas));
    return out.good();
}

// The seven year bits count from 1980, so 20 to 119 means 2000 to 2099: a stored 44 prints as
// 2024. The low 16 bits are ignored. The result is always ten characters and the closing NUL,
// which fills `text`.
void Format_Record_Date(uint32_t date_time, char (&text)[11]) {
    unsigned year = (date_time >> 25) & 0x7f;
    unsigned month = (date_time >> 21) & 0x0f;
    unsigned day = (date_time >> 16) & 0x1f;
    if (year < 20 || year > 119) {
        std::snprintf(text, sizeof text, "0000-00-00");
        return;
    }
    std::snprintf(text, sizeof text, "20%02u-%02u-%02u", year - 20, month, day);
}

// Each part is masked to its own bits, so an oversized value wraps instead of spilling into its
// neighbour. 2024-03-15 packs 44, 3 and 15 into 0x586F0000, with the low 16 bits zero.
uint32_t Make_Record_Date(int year, int month, int day) {
    return (uint32_t(year - 1980) & 0x7f) << 25 | (uint32_t(month) & 0x0f) << 21 |
           (uint32_t(day) & 0x1f) << 16;
}
