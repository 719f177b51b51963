// Writes tests/fixtures/gbk_cp936.txt: what the ICU codec (Linux) answers for the whole two-byte
// table of code page 936, for bad byte sequences, and for every code point encoded alone. The
// Windows codec is held to these answers byte for byte. Run: make_gbk_fixture > FILE.
#include "util/Gbk_codec.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Hex(const std::string& bytes) {
    if (bytes.empty())
        return "-";
    std::string out;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

std::string Utf8(char32_t c) {
    std::string u;
    if (c < 0x80) {
        u += char(c);
    } else if (c < 0x800) {
        u += char(0xC0 | (c >> 6));
        u += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        u += char(0xE0 | (c >> 12));
        u += char(0x80 | ((c >> 6) & 0x3F));
        u += char(0x80 | (c & 0x3F));
    } else {
        u += char(0xF0 | (c >> 18));
        u += char(0x80 | ((c >> 12) & 0x3F));
        u += char(0x80 | ((c >> 6) & 0x3F));
        u += char(0x80 | (c & 0x3F));
    }
    return u;
}

// The one code point a well-formed UTF-8 text holds, or 0 when it holds another number of them.
char32_t Single_Code_Point(const std::string& u) {
    if (u.empty())
        return 0;
    auto b = static_cast<unsigned char>(u[0]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (u.size() != n)
        return 0;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < n; ++i)
        c = (c << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
    return c;
}

bool Is_Trail(int b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

void Fail(const char* what, char32_t c) {
    std::fprintf(stderr, "make_gbk_fixture: %s (U+%04X)\n", what, unsigned(c));
    std::exit(1);
}

void Decode_Line(const std::string& gbk) {
    std::printf("D %s %s\n", Hex(gbk).c_str(), Hex(Gbk_To_Utf8(gbk)).c_str());
}

void Encode_Line(const std::string& utf8) {
    std::printf("E %s %s\n", Hex(utf8).c_str(), Hex(Utf8_To_Gbk(utf8)).c_str());
}

} // namespace

int main() {
    std::printf(
        "# Code page 936 as the ICU codec (GBK, windows-936-2000) answers; made by make_gbk_fixture.\n"
        "# T LEAD TEXT: the pairs LEAD 40..7E and LEAD 80..FE, each decoded alone, one character each.\n"
        "# D GBK UTF8: a byte sequence and its decoding (hex, \"-\" for none).\n"
        "# E UTF8 GBK: a text and its encoding (hex).\n"
        "# I FIRST LAST GBK: code points that GBK lacks and that encode to GBK rather than \"?\".\n"
        "# Every other code point encodes to the one sequence of T or of a one-byte D line that decodes\n"
        "# to it, else to \"?\".\n");

    // The two-byte table; every pair with a trail byte in range is one character.
    std::map<char32_t, std::string> encoding;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        std::string line;
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!Is_Trail(trail))
                continue;
            std::string gbk{char(lead), char(trail)};
            std::string utf8 = Gbk_To_Utf8(gbk);
            char32_t c = Single_Code_Point(utf8);
            if (c < 0x80 || c == 0xFFFD)
                Fail("a pair does not decode to one character", c);
            if (!encoding.emplace(c, gbk).second)
                Fail("two pairs decode to the same character", c);
            line += utf8;
        }
        std::printf("T %02X %s\n", lead, line.c_str());
    }

    // Every byte alone; the non-ASCII ones that decode to a character are part of the mapping.
    for (int b = 0; b <= 0xFF; ++b) {
        std::string gbk(1, char(b));
        Decode_Line(gbk);
        char32_t c = Single_Code_Point(Gbk_To_Utf8(gbk));
        if (b >= 0x80 && c >= 0x80 && c != 0xFFFD && !encoding.emplace(c, gbk).second)
            Fail("a byte decodes to a character of a pair", c);
    }
    // Lead bytes with what cannot follow them: every byte for a few leads, the end and the
    // boundary bytes for all of them.
    for (int lead : {0x81, 0xA1, 0xB0, 0xFE}) {
        for (int b = 0; b <= 0xFF; ++b) {
            if (!Is_Trail(b))
                Decode_Line({char(lead), char(b)});
        }
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        Decode_Line({char(lead)});
        Decode_Line({'a', char(lead)});
        for (int b : {0x30, 0x3F, 0x7F, 0xFF})
            Decode_Line({char(lead), char(b)});
        Decode_Line({char(lead), char(lead), 'A'});
    }
    for (const char* s :
         {"\x81\x81\x40", "\x81\x40\x81", "\x80\x80", "\xFF\xFF", "\x81\xFF\x40", "\x81\x7F\x40",
          "\xFF\x81\x40", "\x80\x81\x80", "\xB9\xB9\xBC\xFE\xD0", "QX580 \xD0\xC2\xB9\xB9\xBC\xFE"})
        Decode_Line(s);
    Decode_Line(std::string("\x81\0\x40", 3));

    // UTF-8 that is not well formed: each kind of lead byte cut short, overlong forms,
    // surrogates, code points past U+10FFFF, and sequences broken by ASCII or a new lead.
    for (int b = 0x80; b <= 0xFF; ++b) {
        Encode_Line(std::string(1, char(b)));
        Encode_Line({char(b), 'A'});
        Encode_Line({char(b), char(0x80)});
        Encode_Line({char(b), char(0xBF), char(0xBF)});
        Encode_Line({char(b), char(0x90), char(0x80), char(0x80)});
    }
    for (const char* s : {"\xC0\x80",
                          "\xC1\xBF",
                          "\xC2\x7F",
                          "\xC2\xC0",
                          "\xDF\xBF",
                          "\xE0\x80\x80",
                          "\xE0\x9F\xBF",
                          "\xE0\xA0\x80",
                          "\xE0\xA0",
                          "\xE4\xB8",
                          "\xE4\xB8\x41",
                          "\xE4\xE4\xB8\xAD",
                          "\xED\x9F\xBF",
                          "\xED\xA0\x80",
                          "\xED\xBF\xBF",
                          "\xEF\xBF\xBF",
                          "\xEF\xBF\xBE",
                          "\xF0\x80\x80\x80",
                          "\xF0\x8F\xBF\xBF",
                          "\xF0\x90\x80\x80",
                          "\xF0\x90\x80",
                          "\xF0\x90",
                          "\xF0\x9F\x98\x80",
                          "\xF3\xBF\xBF\xBF",
                          "\xF4\x8F\xBF\xBF",
                          "\xF4\x90\x80\x80",
                          "\xF5\x80\x80\x80",
                          "\xF8\x88\x80\x80\x80",
                          "\xFC\x84\x80\x80\x80\x80",
                          "\xFE\xFF",
                          "a\xF0\x9F\x98\x80z",
                          "\xE6\xA1\x86\xE6\x9E\xB6-\xE5\x89\xAA",
                          "\xE2\x82\xAC\xEF\xA3\xB5",
                          "\xC2\xAD",
                          "\xE2\x80\x8Bx",
                          "\xEF\xBB\xBF",
                          "\xF3\xA0\x80\x81",
                          "\xF0\x9D\x85\xB3"})
        Encode_Line(s);
    Encode_Line(std::string("a\0b", 3));

    // Code points encoded alone: those GBK lacks give "?", except the ones ICU drops.
    char32_t first = 0;
    std::string first_gbk;
    auto close_range = [&](char32_t last) {
        std::printf("I %04X %04X %s\n", unsigned(first), unsigned(last), Hex(first_gbk).c_str());
        first = 0;
    };
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        bool outside = !(c >= 0xD800 && c <= 0xDFFF) && !encoding.count(c);
        std::string gbk = outside ? Utf8_To_Gbk(Utf8(c)) : std::string();
        bool odd = outside && gbk != "?";
        if (first && (!odd || gbk != first_gbk))
            close_range(c - 1);
        if (odd && !first) {
            first = c;
            first_gbk = gbk;
        }
        if (!outside && !(c >= 0xD800 && c <= 0xDFFF) && Utf8_To_Gbk(Utf8(c)) != encoding[c])
            Fail("a character does not encode to the pair that decodes to it", c);
    }
    if (first)
        close_range(0x10FFFF);
    for (char32_t c = 0; c < 0x80; ++c) {
        if (Utf8_To_Gbk(Utf8(c)) != std::string(1, char(c)))
            Fail("ASCII does not stay ASCII", c);
    }
    return 0;
}
