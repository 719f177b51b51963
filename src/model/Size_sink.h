#pragma once

#include <cstddef>
#include <cstdint>

// Counts the bytes a write would produce, so the buffer of a save is sized once.
class Size_Sink {
public:
    bool U8(uint8_t) { return Add(1); }
    bool U32(uint32_t) { return Add(4); }
    bool I32(int32_t) { return Add(4); }
    bool F32(float) { return Add(4); }
    bool Bytes(const void*, std::size_t n) { return Add(n); }

    std::size_t Size = 0;

private:
    bool Add(std::size_t n) {
        Size += n;
        return true;
    }
};
