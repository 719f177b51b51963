#pragma once

#include <string>
#include <string_view>

// Code page 936 (GBK, the Windows mapping) to and from UTF-8. Texts live as GBK bytes everywhere
// in memory and in files; these two functions are the only crossing.

// Undecodable bytes become U+FFFD; never fails.
std::string Gbk_To_Utf8(std::string_view gbk);

// A character that GBK lacks becomes "?"; never fails.
std::string Utf8_To_Gbk(std::string_view utf8);

// Shorthand for program texts written in the sources as UTF-8 literals.
inline std::string Gbk(std::string_view utf8) {
    return Utf8_To_Gbk(utf8);
}
