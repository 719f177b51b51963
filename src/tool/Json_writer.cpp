#include "tool/Json_writer.h"

#include "util/Gbk_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void Json_Writer::Before_Value() {
    if (After_Key) {
        After_Key = false;
        return;
    }
    if (!First.empty()) {
        if (!First.back())
            Out << ',';
        First.back() = false;
    }
}

void Json_Writer::Begin_Object() {
    Before_Value();
    Out << '{';
    First.push_back(true);
}

void Json_Writer::End_Object() {
    Out << '}';
    First.pop_back();
}

void Json_Writer::Begin_Array() {
    Before_Value();
    Out << '[';
    First.push_back(true);
}

void Json_Writer::End_Array() {
    Out << ']';
    First.pop_back();
}

void Json_Writer::Key(std::string_view utf8) {
    Before_Value();
    Quoted(utf8);
    Out << ':';
    After_Key = true;
}

void Json_Writer::Quoted(std::string_view s) {
    Out << '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            Out << "\\\"";
            break;
        case '\\':
            Out << "\\\\";
            break;
        case '\n':
            Out << "\\n";
            break;
        case '\r':
            Out << "\\r";
            break;
        case '\t':
            Out << "\\t";
            break;
        default:
            if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                Out << code;
            } else {
                Out << char(c);
            }
        }
    }
    Out << '"';
}

void Json_Writer::String(std::string_view utf8) {
    Before_Value();
    Quoted(utf8);
}

void Json_Writer::Gbk_String(std::string_view gbk) {
    String(Gbk_To_Utf8(gbk));
}

void Json_Writer::Number(float value) {
    Before_Value();
    if (!std::isfinite(value)) {
        Out << "null";
        return;
    }
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    Out.write(text, result.ptr - text);
}

void Json_Writer::Integer(long long value) {
    Before_Value();
    Out << value;
}

void Json_Writer::Bool(bool value) {
    Before_Value();
    Out << (value ? "true" : "false");
}

void Json_Writer::Null() {
    Before_Value();
    Out << "null";
}
