#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 936 (GBK, the Windows mapping) to and from UTF-8. Texts live as GBK bytes everywhere
// in memory and in files; these two functions are the only crossing.

// Undecodable bytes become U+FFFD; never fails.
std::string Gbk_To_Utf8(std::string_view gbk);

// A character that GBK lacks becomes "?"; never fails.
std::string Utf8_To_Gbk(std::string_view utf8);

// The length of the longest start of `gbk` of at most `limit` bytes that ends between two
// characters: a fixed-width field never keeps a lead byte without its trail, neither one cut off
// by the limit nor one the text itself ends with.
inline std::size_t Gbk_Cut(std::string_view gbk, std::size_t limit) {
    std::size_t at = 0;
    while (at < gbk.size() && at < limit) {
        const auto lead = static_cast<unsigned char>(gbk[at]);
        if (lead < 0x81 || lead > 0xFE) {
            ++at;
            continue;
        }
        if (at + 1 >= gbk.size() || at + 2 > limit)
            break;
        const auto trail = static_cast<unsigned char>(gbk[at + 1]);
        // A lead byte before a byte that is no trail is one undecodable byte of its own.
        at += trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
    }
    return at;
}

// Shorthand for program texts written in the sources as UTF-8 literals.
inline std::string Gbk(std::string_view utf8) {
    return Utf8_To_Gbk(utf8);
}
