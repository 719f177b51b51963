#pragma once

// Builds curve-file bytes field by field from the file layout, independently of the writer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace curve_bytes {

inline void Put_I32(std::string& b, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

inline void Put_F32(std::string& b, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    Put_I32(b, v);
}

inline int32_t Get_I32(const std::string& b, std::size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

inline float Get_F32(const std::string& b, std::size_t at) {
    int32_t v = Get_I32(b, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

struct Table_Layout {
    int32_t Rows;
    int32_t Columns;
    float Row_Min;
    float Row_Max;
    float Row_Step;
    std::vector<float> Values;
};

struct Curve_Layout {
    std::string Name8; // exactly the 8 bytes of the name field
    std::string Header1 = std::string(8, '\0');
    int32_t Kind = 0;
    std::string Header2 = std::string(20, '\0');
    std::string Header3 = std::string(80, '\0');
    Table_Layout Tables[4];
};

// The whole file: 120 header bytes, four descriptors with running offsets from 216, the values.
inline std::string File_Bytes(const Curve_Layout& c) {
    std::string b = c.Name8 + c.Header1;
    Put_I32(b, c.Kind);
    b += c.Header2 + c.Header3;
    int32_t offset = 216;
    for (const Table_Layout& t : c.Tables) {
        Put_I32(b, t.Rows);
        Put_I32(b, t.Columns);
        Put_F32(b, t.Row_Min);
        Put_F32(b, t.Row_Max);
        Put_F32(b, t.Row_Step);
        Put_I32(b, offset);
        offset += 4 * static_cast<int32_t>(t.Values.size());
    }
    for (const Table_Layout& t : c.Tables)
        for (float v : t.Values)
            Put_F32(b, v);
    return b;
}

// Distinct values so a shifted or misplaced cell shows.
inline std::vector<float> Pattern(int count, float base) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v[std::size_t(i)] = base + 0.25f * float(i);
    return v;
}

} // namespace curve_bytes
