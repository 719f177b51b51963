#pragma once

#include <ostream>
#include <string_view>
#include <vector>

// A compact JSON writer for the tool's output. Texts are UTF-8; floats are written as the
// shortest decimal that reads back as the same 32-bit float.
class Json_Writer {
public:
    explicit Json_Writer(std::ostream& out) : Out(out) {}

    void Begin_Object();
    void End_Object();
    void Begin_Array();
    void End_Array();
    void Key(std::string_view utf8);

    void String(std::string_view utf8);
    void Gbk_String(std::string_view gbk);
    void Number(float value); // not a number and infinities are written as null
    void Integer(long long value);
    void Bool(bool value);
    void Null();

private:
    void Before_Value();
    void Quoted(std::string_view utf8);

    std::ostream& Out;
    std::vector<bool> First; // per open container: nothing written in it yet
    bool After_Key = false;
};
