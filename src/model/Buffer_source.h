#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Project-file items taken from bytes in memory through a bounded cursor: no step reads past the
// end, and a step that runs short fails the way a stream's short read does.
class Buffer_Source {
public:
    explicit Buffer_Source(std::string_view bytes) : At(bytes.data()), End(bytes.data() + bytes.size()) {}

    std::size_t Left() const { return static_cast<std::size_t>(End - At); }
    bool At_End() const { return At == End; }

    bool U8(uint8_t& v) {
        if (At == End)
            return false;
        v = static_cast<uint8_t>(*At++);
        return true;
    }
    bool U32(uint32_t& v) {
        if (Left() < 4) {
            At = End;
            return false;
        }
        v = Stream_io::Get_U32(reinterpret_cast<const unsigned char*>(At));
        At += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    // A short read keeps the bytes that were there, as a stream's does.
    bool Bytes(void* dst, std::size_t n) {
        // The whole copy first: with a fixed n it is a couple of moves, not a general copy.
        if (n <= Left()) {
            std::memcpy(dst, At, n);
            At += n;
            return true;
        }
        const std::size_t take = Left();
        if (take > 0)
            std::memcpy(dst, At, take);
        At = End;
        return false;
    }
    // The next n bytes when they are all there (and the cursor past them); otherwise null, and
    // nothing is taken.
    const char* Take(std::size_t n) {
        if (n > Left())
            return nullptr;
        const char* at = At;
        At += n;
        return at;
    }
    // The length is checked against the bytes held before anything is allocated.
    bool Text(std::string& bytes, std::size_t length) {
        if (length > Left()) {
            At = End;
            return false;
        }
        bytes.assign(At, length);
        At += length;
        return true;
    }

private:
    const char* At;
    const char* End;
};
