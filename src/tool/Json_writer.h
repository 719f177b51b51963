#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A compact JSON writer for the tool's output. Texts are UTF-8; floats are written as the
// shortest decimal that reads back as the same 32-bit float. The text is gathered in a bounded
// buffer and written in large pieces, and in full as soon as the outermost value is closed, so
// whatever the caller writes to the stream afterwards follows it.
class Json_Writer {
public:
    explicit Json_Writer(std::ostream& out);
    ~Json_Writer();
    Json_Writer(const Json_Writer&) = delete;
    Json_Writer& operator=(const Json_Writer&) = delete;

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
    void Put(char c) { Buffer.push_back(c); }
    void Put(std::string_view text) { Buffer.append(text); }
    void Closed(); // after a container's end
    // A value outside any container is the whole text: written at once.
    void Closed_Scalar() {
        if (First.empty())
            Flush();
    }
    void Flush();

    std::ostream& Out;
    std::string Buffer;
    std::vector<bool> First; // per open container: nothing written in it yet
    bool After_Key = false;
};
