#pragma once

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

// Little-endian field I/O on streams; each returns the stream's state after the step.
namespace Stream_io {

inline bool Write_U8(std::ostream& out, uint8_t v) {
    out.put(static_cast<char>(v));
    return out.good();
}

inline bool Write_U32(std::ostream& out, uint32_t v) {
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
    return out.good();
}

inline bool Write_I32(std::ostream& out, int32_t v) {
    return Write_U32(out, static_cast<uint32_t>(v));
}

inline bool Write_F32(std::ostream& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Write_U32(out, bits);
}

inline bool Read_Bytes(std::istream& in, void* dst, std::size_t n) {
    in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n && !in.fail();
}

inline bool Read_U8(std::istream& in, uint8_t& v) {
    return Read_Bytes(in, &v, 1);
}

// Bytes left between the read position and the end, when the stream can tell (files and strings
// can; a pipe cannot). The read position and the stream's state are left as they were.
inline bool Remaining_Bytes(std::istream& in, std::uint64_t& left) {
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good())
        return false;
    const std::streampos failed(std::streamoff(-1));
    std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == failed)
        return false;
    std::streampos end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    if (end == failed || buf->pubseekpos(here, std::ios::in) == failed || end < here)
        return false;
    left = static_cast<std::uint64_t>(std::streamoff(end - here));
    return true;
}

inline bool Read_U32(std::istream& in, uint32_t& v) {
    unsigned char b[4];
    if (!Read_Bytes(in, b, 4))
        return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

inline bool Read_I32(std::istream& in, int32_t& v) {
    uint32_t u;
    if (!Read_U32(in, u))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

inline bool Read_F32(std::istream& in, float& v) {
    uint32_t u;
    if (!Read_U32(in, u))
        return false;
    std::memcpy(&v, &u, 4);
    return true;
}

// Little-endian values at an offset of a byte buffer (the instrument record).
inline uint32_t Get_U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline float Get_F32(const unsigned char* p) {
    uint32_t u = Get_U32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void Put_U32(unsigned char* p, uint32_t v) {
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}
inline void Put_F32(unsigned char* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put_U32(p, u);
}

} // namespace Stream_io
