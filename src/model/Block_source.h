#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <cstring>

// Items taken from bytes the caller has already found to be all there (a whole block of areas):
// no step can run short, so none is checked.
class Block_Source {
public:
    explicit Block_Source(const char* bytes) : At(bytes) {}

    bool U8(uint8_t& v) {
        v = static_cast<uint8_t>(*At++);
        return true;
    }
    bool F32(float& v) {
        const uint32_t u = Stream_io::Get_U32(reinterpret_cast<const unsigned char*>(At));
        std::memcpy(&v, &u, 4);
        At += 4;
        return true;
    }
    bool Bytes(void* dst, std::size_t n) {
        std::memcpy(dst, At, n);
        At += n;
        return true;
    }

private:
    const char* At;
};
