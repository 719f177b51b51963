#pragma once

#include <cstdint>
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

    // A value the caller writes itself, already in JSON, of at most `size` bytes (at most 4096):
    // Begin_Raw places the separator and gives where to write; End_Raw takes the end written.
    char* Begin_Raw(std::size_t size);
    void End_Raw(char* end) { End_Small(end); }
    // Pieces for such a value: each writes at `at` and gives the end.
    static char* Raw_Integer(char* at, long long value);
    // At most 16 bytes, and the 16 bytes from `at` on may be written.
    char* Raw_Number(char* at, float value);
    static char* Raw_Text(char* at, std::string_view plain) {
        std::memcpy(at, plain.data(), plain.size());
        return at + plain.size();
    }

private:
    // Room for any one number or escape, so small pieces need a single check.
    static constexpr std::size_t Slack = 64;

    // The start and end of a small value: room for it and its comma checked once, then written
    // through a local pointer (stores through the buffer pointer could otherwise alias the
    // writer's own fields and make them be fetched again after every byte).
    char* Begin_Small(std::size_t size = Slack) {
        Room(size + 1);
        char* at = At;
        if (After_Key) {
            After_Key = false;
        } else {
            if (Comma)
                *at++ = ',';
            Comma = !Open.empty();
        }
        return at;
    }
    void End_Small(char* at) {
        At = at;
        Value_Done();
    }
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

    // The texts of the floats written lately, by their bits: a project's areas repeat a few
    // hundred values (averages of ten readings, table corrections) across millions of numbers, and
    // copying a remembered text is many times quicker than finding the shortest one again.
    struct Number_Text {
        uint32_t Bits;
        uint8_t Length; // 0: empty slot
        char Text[16];
    };
    static constexpr std::size_t Number_Slots = 4096;
    std::unique_ptr<Number_Text[]> Numbers;

    std::ostream& Out;
    std::unique_ptr<char[]> Buffer;
    char* At;
    char* Full;             // written out once this much has gathered
    char* Limit;            // the buffer's end
    std::vector<bool> Open; // per open container: the comma state of the one around it
    bool Comma = false;     // the next value in the innermost container needs a comma
    bool After_Key = false;
};
