#pragma once

#include "model/Stream_io.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>

// One test area: sixteen readings, its three condition codes and the values the evaluation computes.
// Final: areas live in arrays, so a derived area could never be held; it also lets freeing a
// component's 50 areas skip a call through each one's table.
class R_Area final {
public:
    // Provided, so a component makes each of its 50 areas in one pass (table pointer and zeros
    // together) instead of clearing the block and then going over it again for the pointers.
    R_Area() noexcept {}
    // An area made straight from its 43-byte block, known to be all there (a load from memory).
    explicit R_Area(const unsigned char* block);
    virtual ~R_Area() = default;
    R_Area(const R_Area&) = default;
    R_Area& operator=(const R_Area&) = default;

    void Clear() { *this = R_Area(); }

    // The project file's 43-byte area block.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
    static constexpr std::size_t Block_Size = 43;

    // The block's one list of items, for a stream or for bytes in memory.
    template <class Source> bool Read_From(Source& in);
    template <class Sink> bool Write_To(Sink& out) const;

    const std::string& Angle_Text() const;
    const std::string& Side_Text() const;
    const std::string& Depth_Text() const;

    uint8_t Angle_Index = 0;
    uint8_t Side_Index = 0;
    uint8_t Depth_Index = 0;
    float Rebound_Avg = 0.0f;
    float Pump_Corr = 0.0f;
    float Angle_Corr = 0.0f;
    float Side_Corr = 0.0f;
    float Strength_Converted = 0.0f;
    float Strength_Corrected = 0.0f;
    float Reserved = 0.0f;
    uint8_t Rebounds[16] = {};
};

inline R_Area::R_Area(const unsigned char* b)
    : Angle_Index(b[0]), Side_Index(b[1]), Depth_Index(b[2]), Rebound_Avg(Stream_io::Get_F32(b + 3)),
      Pump_Corr(Stream_io::Get_F32(b + 15)), Angle_Corr(Stream_io::Get_F32(b + 7)),
      Side_Corr(Stream_io::Get_F32(b + 11)),
      Strength_Converted(Stream_io::Get_F32(b + 19) - Stream_io::Get_F32(b + 15)),
      Strength_Corrected(Stream_io::Get_F32(b + 19)), Reserved(Stream_io::Get_F32(b + 23)) {
    std::memcpy(Rebounds, b + 27, 16);
}

template <class Source> bool R_Area::Read_From(Source& source) {
    // A local copy of the cursor: the byte fields below could otherwise alias it, and it would be
    // fetched again from memory after every one of them.
    Source in = source;
    // Reads straight into the fields: a failure leaves what was read so far.
    bool ok = in.U8(Angle_Index) && in.U8(Side_Index) && in.U8(Depth_Index) && in.F32(Rebound_Avg) &&
              in.F32(Angle_Corr) && in.F32(Side_Corr) && in.F32(Pump_Corr) && in.F32(Strength_Corrected) &&
              in.F32(Reserved) && in.Bytes(Rebounds, 16) &&
              ((Strength_Converted = Strength_Corrected - Pump_Corr), true);
    source = in;
    return ok;
}
