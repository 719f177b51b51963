#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <cstring>

// Project-file items written into a region of memory sized beforehand (Size_Sink), so that a file
// is written in one go. A step that would run past the region fails and writes nothing.
class Buffer_Sink {
public:
    Buffer_Sink(char* region, std::size_t size) : At(region), End(region + size) {}

    std::size_t Left() const { return static_cast<std::size_t>(End - At); }

    bool U8(uint8_t v) {
        if (At == End)
            return false;
        *At++ = static_cast<char>(v);
        return true;
    }
    bool U32(uint32_t v) {
        if (Left() < 4)
            return false;
        Stream_io::Put_U32(reinterpret_cast<unsigned char*>(At), v);
        At += 4;
        return true;
    }
    bool I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    bool F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    bool Bytes(const void* src, std::size_t n) {
        if (n > Left())
            return false;
        if (n > 0)
            std::memcpy(At, src, n);
        At += n;
        return true;
    }

private:
    char* At;
    char* End;
};
