#include "model/S_string.h"

#include "model/Buffer_sink.h"
#include "model/Buffer_source.h"
#include "model/File_source.h"
#include "model/Size_sink.h"
#include "model/Stream_sink.h"
#include "model/Stream_source.h"

#include <cstring>
#include <limits>

template <class Sink> bool S_String::Write_To(Sink& out) const {
    // The length item is a signed 32-bit count: a longer text cannot be stored faithfully.
    if (Data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return out.I32(static_cast<int32_t>(Data.size())) && out.Bytes(Data.data(), Data.size());
}

template <class Source> bool S_String::Read_From(Source& in) {
    int32_t length = 0;
    if (!in.I32(length) || length < 0)
        return false;
    // From memory a text that is all there goes straight into the field, up to a stored NUL.
    if constexpr (requires { in.Take(std::size_t{}); }) {
        constexpr std::size_t direct = 4096;
        if (length == 0) { // most of a component's texts
            Data.clear();
            return true;
        }
        if (std::size_t(length) <= direct) {
            const char* bytes = in.Take(std::size_t(length));
            if (!bytes)
                return false;
            const void* nul = std::memchr(bytes, '\0', std::size_t(length));
            const std::size_t n =
                nul ? std::size_t(static_cast<const char*>(nul) - bytes) : std::size_t(length);
            // Never overlapping the field: appending to the emptied text skips assign's checks.
            Data.clear();
            Data.append(bytes, n);
            return true;
        }
    }
    std::string bytes;
    if (!in.Text(bytes, static_cast<std::size_t>(length)))
        return false;
    std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    Data = std::move(bytes);
    return true;
}

template bool S_String::Read_From(Stream_Source&);
template bool S_String::Read_From(Buffer_Source&);
template bool S_String::Read_From(File_Source&);
template bool S_String::Write_To(Stream_Sink&) const;
template bool S_String::Write_To(Buffer_Sink&) const;
template bool S_String::Write_To(Size_Sink&) const;

bool S_String::Write(std::ostream& out) const {
    Stream_Sink sink(out);
    return Write_To(sink);
}

bool S_String::Read(std::istream& in) {
    Stream_Source source(in);
    return Read_From(source);
}
