#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// A text field: GBK bytes, never converted. Stored as a 32-bit little-endian length and the bytes.
class S_String {
public:
    S_String() = default;
    S_String(const char* text) : Data(text ? text : "") {}
    S_String(std::string text) : Data(std::move(text)) {}

    S_String& operator=(const char* text) {
        Data = text ? text : "";
        return *this;
    }
    S_String& operator=(std::string text) {
        Data = std::move(text);
        return *this;
    }

    const char* c_str() const { return Data.c_str(); }
    const std::string& str() const { return Data; }
    std::size_t size() const { return Data.size(); }
    bool empty() const { return Data.empty(); }
    bool operator==(const S_String& other) const = default;
    // Exact overloads, so that comparing with a literal or a std::string is not ambiguous.
    bool operator==(std::string_view other) const { return Data == other; }
    bool operator==(const std::string& other) const { return Data == other; }
    bool operator==(const char* other) const { return other && Data == other; }

    bool Write(std::ostream& out) const;
    // Keeps the former text on failure; a stored NUL ends the text. The length is never trusted
    // for allocation: it is checked against what the stream still holds, and bytes are taken in
    // bounded steps where the stream cannot tell.
    bool Read(std::istream& in);

    // The one list of items behind Read and Write, for a stream or for bytes in memory
    // (Stream_Source, Buffer_Source; Stream_Sink, Buffer_Sink).
    template <class Source> bool Read_From(Source& in);
    template <class Sink> bool Write_To(Sink& out) const;

    std::string Data;
};
