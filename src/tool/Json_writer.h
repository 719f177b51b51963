#pragma once

#include <cstring>
#include <memory>
#include <ostream>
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

    void Begin_Object() { Begin('{'); }
    void End_Object() { End('}'); }
    void Begin_Array() { Begin('['); }
    void End_Array() { End(']'); }
    void Key(std::string_view utf8);
    // A key from the program's own list of field names, which never need an escape: copied as it
    // is, without looking for one.
    void Plain_Key(std::string_view ascii);

    void String(std::string_view utf8);
    void Gbk_String(std::string_view gbk);
    void Number(float value); // not a number and infinities are written as null
    void Integer(long long value);
    void Bool(bool value);
    void Null();

private:
    // Room for any one number or escape, so small pieces need a single check.
    static constexpr std::size_t Slack = 64;

    void Before_Value() {
        if (After_Key) {
            After_Key = false;
            return;
        }
        if (Comma)
            Put(',');
        Comma = !Open.empty();
    }
    void Begin(char bracket) {
        Before_Value();
        Put(bracket);
        Open.push_back(Comma);
        Comma = false;
    }
    void End(char bracket) {
        Put(bracket);
        Comma = Open.back();
        Open.pop_back();
        Value_Done();
    }
    void Quoted(std::string_view utf8);
    void Room(std::size_t n) {
        if (static_cast<std::size_t>(Limit - At) < n)
            Flush();
    }
    void Put(char c) {
        Room(1);
        *At++ = c;
    }
    void Put(std::string_view text);
    // The outermost value is the whole text: written at once; otherwise written when the buffer
    // is full.
    void Value_Done() {
        if (Open.empty() || At >= Full)
            Flush();
    }
    void Flush();

    std::ostream& Out;
    std::unique_ptr<char[]> Buffer;
    char* At;
    char* Full;  // written out once this much has gathered
    char* Limit; // the buffer's end
    std::vector<bool> Open; // per open container: the comma state of the one around it
    bool Comma = false;     // the next value in the innermost container needs a comma
    bool After_Key = false;
};
