#include "tool/Json_writer.h"

#include "util/Gbk_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Written out once this much has gathered: large enough that writing costs little per byte,
// small beside the output of a large project.
constexpr std::size_t Flush_Size = 64 * 1024;

} // namespace

Json_Writer::Json_Writer(std::ostream& out) : Out(out) {
    Buffer.reserve(Flush_Size + 4096);
}

Json_Writer::~Json_Writer() {
    Flush();
}

void Json_Writer::Flush() {
    if (!Buffer.empty())
        Out.write(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
    Buffer.clear();
}

void Json_Writer::Closed() {
    if (First.empty() || Buffer.size() >= Flush_Size)
        Flush();
}

void Json_Writer::Before_Value() {
    if (After_Key) {
        After_Key = false;
        return;
    }
    if (!First.empty()) {
        if (!First.back())
            Put(',');
        First.back() = false;
    }
}

void Json_Writer::Begin_Object() {
    Before_Value();
    Put('{');
    First.push_back(true);
}

void Json_Writer::End_Object() {
    Put('}');
    First.pop_back();
    Closed();
}

void Json_Writer::Begin_Array() {
    Before_Value();
    Put('[');
    First.push_back(true);
}

void Json_Writer::End_Array() {
    Put(']');
    First.pop_back();
    Closed();
}

void Json_Writer::Key(std::string_view utf8) {
    Before_Value();
    Quoted(utf8);
    Put(':');
    After_Key = true;
}

void Json_Writer::Quoted(std::string_view s) {
    Put('"');
    // Runs of plain bytes are copied whole; only the bytes below make an escape.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        Put(s.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"':
            Put("\\\"");
            break;
        case '\\':
            Put("\\\\");
            break;
        case '\n':
            Put("\\n");
            break;
        case '\r':
            Put("\\r");
            break;
        case '\t':
            Put("\\t");
            break;
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            Put(code);
        }
        }
    }
    Put(s.substr(run));
    Put('"');
}

void Json_Writer::String(std::string_view utf8) {
    Before_Value();
    Quoted(utf8);
    Closed_Scalar();
}

void Json_Writer::Gbk_String(std::string_view gbk) {
    // Bytes below 0x80 mean the same in GBK and UTF-8: most texts need no conversion.
    for (char c : gbk) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            String(Gbk_To_Utf8(gbk));
            return;
        }
    }
    String(gbk);
}

void Json_Writer::Number(float value) {
    Before_Value();
    if (!std::isfinite(value)) {
        Put("null");
        Closed_Scalar();
        return;
    }
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    Put(std::string_view(text, std::size_t(result.ptr - text)));
    Closed_Scalar();
}

void Json_Writer::Integer(long long value) {
    Before_Value();
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    Put(std::string_view(text, std::size_t(result.ptr - text)));
    Closed_Scalar();
}

void Json_Writer::Bool(bool value) {
    Before_Value();
    Put(value ? "true" : "false");
    Closed_Scalar();
}

void Json_Writer::Null() {
    Before_Value();
    Put("null");
    Closed_Scalar();
}
