#include "model/S_string.h"

#include "model/Stream_io.h"

#include <algorithm>
#include <limits>

bool S_String::Write(std::ostream& out) const {
    // The length item is a signed 32-bit count: a longer text cannot be stored faithfully.
    if (Data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    if (!Stream_io::Write_I32(out, static_cast<int32_t>(Data.size())))
        return false;
    out.write(Data.data(), static_cast<std::streamsize>(Data.size()));
    return out.good();
}

bool S_String::Read(std::istream& in) {
    int32_t length = 0;
    if (!Stream_io::Read_I32(in, length) || length < 0)
        return false;
    // Asking a file for its size costs a buffer refill, so only lengths worth an allocation ask;
    // a length beyond the end of the data fails like the short read it would become.
    constexpr int32_t small = 256;
    std::uint64_t left = 0;
    if (length > small && Stream_io::Remaining_Bytes(in, left) && left < static_cast<std::uint64_t>(length)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    // Grow in bounded steps so a damaged length in a stream of unknown size cannot make a huge
    // allocation before the data runs out.
    constexpr std::size_t step = 64 * 1024;
    std::string bytes;
    std::size_t remaining = static_cast<std::size_t>(length);
    while (remaining > 0) {
        std::size_t chunk = std::min(remaining, step);
        std::size_t old = bytes.size();
        bytes.resize(old + chunk);
        if (!Stream_io::Read_Bytes(in, bytes.data() + old, chunk))
            return false;
        remaining -= chunk;
    }
    std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    Data = std::move(bytes);
    return true;
}
