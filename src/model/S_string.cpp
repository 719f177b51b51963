#include "model/S_string.h"

#include "model/Buffer_sink.h"
#include "model/Buffer_source.h"
#include "model/File_source.h"
#include "model/Size_sink.h"
#include "model/Stream_sink.h"
#include "model/Stream_source.h"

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
    std::string bytes;
    if (!in.Text(bytes, static_cast<std::size_t>(length)))
        return false;
    // Most texts are a few bytes: a plain loop finds a NUL sooner than a call would.
    std::size_t nul = 0;
    while (nul < bytes.size() && bytes[nul] != '\0')
        ++nul;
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
