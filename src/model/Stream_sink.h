#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <ostream>

// Project-file items written to a stream; each step reports the stream's state after it.
class Stream_Sink {
public:
    explicit Stream_Sink(std::ostream& out) : Out(&out) {}

    bool U8(uint8_t v) { return Stream_io::Write_U8(*Out, v); }
    bool U32(uint32_t v) { return Stream_io::Write_U32(*Out, v); }
    bool I32(int32_t v) { return Stream_io::Write_I32(*Out, v); }
    bool F32(float v) { return Stream_io::Write_F32(*Out, v); }
    bool Bytes(const void* src, std::size_t n) {
        Out->write(static_cast<const char*>(src), static_cast<std::streamsize>(n));
        return Out->good();
    }

private:
    std::ostream* Out;
};
