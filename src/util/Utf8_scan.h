#pragma once

#include <string>
#include <string_view>

// UTF-8 read and written by hand where no library does it for us (the Windows codec). Ill-formed
// input is replaced as ICU replaces it: one U+FFFD for each maximal subpart, the longest start of
// a well-formed sequence, after which reading goes on at the byte that broke it.

// The code point at `pos`, advancing past it; U+FFFD (and past the subpart) when ill-formed.
inline char32_t Next_Utf8_Code_Point(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    int more;
    char32_t c;
    // The second byte's range depends on the lead: it rules out overlong forms, surrogates and
    // code points past U+10FFFF at the earliest byte.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        if (pos >= text.size())
            return 0xFFFD;
        const unsigned char b = byte(pos);
        if (b < low || b > high)
            return 0xFFFD;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (b & 0x3F);
        ++pos;
    }
    return c;
}

inline void Append_Utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
