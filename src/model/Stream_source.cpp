#include "model/Stream_source.h"

#include <algorithm>

bool Stream_Source::Text(std::string& bytes, std::size_t length) {
    // Asking a file for its size costs a buffer refill, so only lengths worth an allocation ask;
    // a length beyond the end of the data fails like the short read it would become.
    constexpr std::size_t small = 256;
    std::uint64_t left = 0;
    if (length > small && Stream_io::Remaining_Bytes(*In, left) && left < length) {
        In->setstate(std::ios::failbit);
        return false;
    }
    // Grow in bounded steps so a damaged length in a stream of unknown size cannot make a huge
    // allocation before the data runs out.
    constexpr std::size_t step = 64 * 1024;
    bytes.clear();
    std::size_t remaining = length;
    while (remaining > 0) {
        std::size_t chunk = std::min(remaining, step);
        std::size_t old = bytes.size();
        bytes.resize(old + chunk);
        if (!Stream_io::Read_Bytes(*In, bytes.data() + old, chunk))
            return false;
        remaining -= chunk;
    }
    return true;
}
