#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <istream>
#include <string>

// Project-file items taken from a stream; each step fails once the stream has failed or runs short.
class Stream_Source {
public:
    explicit Stream_Source(std::istream& in) : In(&in) {}

    // True when the stream holds nothing more (or has failed).
    bool At_End() { return !In->good() || In->peek() == std::istream::traits_type::eof(); }
    bool U8(uint8_t& v) { return Stream_io::Read_U8(*In, v); }
    bool U32(uint32_t& v) { return Stream_io::Read_U32(*In, v); }
    bool I32(int32_t& v) { return Stream_io::Read_I32(*In, v); }
    bool F32(float& v) { return Stream_io::Read_F32(*In, v); }
    // A short read keeps the bytes that came, as the stream itself does.
    bool Bytes(void* dst, std::size_t n) { return Stream_io::Read_Bytes(*In, dst, n); }
    // The `length` bytes of a text item. The length is never trusted for allocation: it is checked
    // against what the stream still holds, and bytes are taken in bounded steps where it cannot tell.
    bool Text(std::string& bytes, std::size_t length);

private:
    std::istream* In;
};
