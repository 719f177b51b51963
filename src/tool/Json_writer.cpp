#include "tool/Json_writer.h"

#include "util/Gbk_codec.h"
#include "util/Utf8_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Large enough that writing costs little per byte, small beside the output of a large project.
constexpr std::size_t Flush_Size = 64 * 1024;
constexpr std::size_t Buffer_Size = Flush_Size + 4096;

} // namespace

Json_Writer::Json_Writer(std::ostream& out)
    : Numbers(std::make_unique<Number_Text[]>(Number_Slots)), Out(out),
      Buffer(std::make_unique_for_overwrite<char[]>(Buffer_Size)), At(Buffer.get()),
      Full(Buffer.get() + Flush_Size), Limit(Buffer.get() + Buffer_Size) {}

Json_Writer::~Json_Writer() {
    Flush();
}

void Json_Writer::Flush() {
    if (At != Buffer.get())
        Out.write(Buffer.get(), At - Buffer.get());
    At = Buffer.get();
}

void Json_Writer::Put(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(Limit - At)) {
        Flush();
        if (text.size() > Buffer_Size) {
            Out.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
    }
    std::memcpy(At, text.data(), text.size());
    At += text.size();
}

void Json_Writer::Key(std::string_view utf8) {
    Before_Value();
    Quoted(utf8);
    Put(':');
    After_Key = true;
}

void Json_Writer::Plain_Key(std::string_view key) {
    if (key.size() + 3 > Slack) {
        Key(key);
        return;
    }
    char* at = Begin_Small();
    *at++ = '"';
    std::memcpy(at, key.data(), key.size());
    at += key.size();
    *at++ = '"';
    *at++ = ':';
    At = at;
    After_Key = true;
}

void Json_Writer::Quoted(std::string_view s) {
    // Most texts and every key need no escape: one pass to tell, without an early exit so it stays
    // a tight loop, then one copy.
    unsigned plain = 1;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        plain &= unsigned(c >= 0x20) & unsigned(c != '"') & unsigned(c != '\\');
    }
    if (plain && s.size() + 2 <= Slack) {
        Room(Slack);
        *At++ = '"';
        std::memcpy(At, s.data(), s.size());
        At += s.size();
        *At++ = '"';
        return;
    }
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

namespace {

bool Has_High_Byte(std::string_view s) {
    unsigned high = 0;
    for (char c : s)
        high |= static_cast<unsigned char>(c) & 0x80u;
    return high != 0;
}

// The text with each ill-formed part replaced by U+FFFD, as the codec replaces undecodable bytes:
// a path that is not UTF-8 (a name from an old archive) still gives valid JSON.
std::string Well_Formed(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();)
        Append_Utf8(out, Next_Utf8_Code_Point(s, pos));
    return out;
}

} // namespace

void Json_Writer::String(std::string_view utf8) {
    Before_Value();
    if (Has_High_Byte(utf8)) {
        const std::string checked = Well_Formed(utf8);
        Quoted(checked);
    } else {
        Quoted(utf8);
    }
    Value_Done();
}

void Json_Writer::Gbk_String(std::string_view gbk) {
    // Bytes below 0x80 mean the same in GBK and UTF-8: most texts need no conversion. The codec's
    // UTF-8 is well formed already.
    Before_Value();
    if (Has_High_Byte(gbk)) {
        const std::string utf8 = Gbk_To_Utf8(gbk);
        Quoted(utf8);
    } else {
        Quoted(gbk);
    }
    Value_Done();
}

char* Json_Writer::Raw_Number(char* at, float value) {
    if (!std::isfinite(value))
        return Raw_Text(at, "null");
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    static_assert(Number_Slots == 1u << 12);
    Number_Text& slot = Numbers[(bits * 0x9E3779B1u) >> 20];
    if (slot.Length == 0 || slot.Bits != bits) {
        char* end = std::to_chars(slot.Text, slot.Text + sizeof slot.Text, value).ptr;
        slot.Bits = bits;
        slot.Length = static_cast<uint8_t>(end - slot.Text);
    }
    std::memcpy(at, slot.Text, sizeof slot.Text);
    return at + slot.Length;
}

char* Json_Writer::Raw_Integer(char* at, long long value) {
    // Readings, codes and counts are mostly below 100: written without the general conversion.
    if (value >= 0 && value < 10) {
        *at++ = char('0' + value);
    } else if (value >= 10 && value < 100) {
        *at++ = char('0' + value / 10);
        *at++ = char('0' + value % 10);
    } else {
        at = std::to_chars(at, at + 20, value).ptr;
    }
    return at;
}

char* Json_Writer::Begin_Raw(std::size_t size) {
    return Begin_Small(std::min<std::size_t>(size, Buffer_Size - 1));
}

void Json_Writer::Number(float value) {
    End_Small(Raw_Number(Begin_Small(), value));
}

void Json_Writer::Integer(long long value) {
    End_Small(Raw_Integer(Begin_Small(), value));
}

void Json_Writer::Bool(bool value) {
    Before_Value();
    Put(value ? "true" : "false");
    Value_Done();
}

void Json_Writer::Null() {
    Before_Value();
    Put("null");
    Value_Done();
}
