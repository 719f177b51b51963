// Code page 936 on ICU; Windows has its own codec on the system API (Gbk_codec_windows.cpp).
#ifndef _WIN32

#include "util/Gbk_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>
#include <vector>

namespace {

struct Converter_Closer {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, Converter_Closer>;

// "GBK" resolves to windows-936-2000 (0x80 is the euro sign); GB18030 is a different mapping.
// Undecodable input becomes U+FFFD; a character the target lacks becomes "?".
Converter Open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return {};
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
}

// Opened once per thread: texts are converted at every widget edge, and opening is not free.
UConverter* Gbk_Converter() {
    thread_local Converter c = Open("GBK");
    return c.get();
}

UConverter* Utf8_Converter() {
    thread_local Converter c = Open("UTF-8");
    return c.get();
}

std::string Convert(UConverter* target, UConverter* source, std::string_view text) {
    if (text.empty() || !target || !source)
        return {};
    // One source byte gives at most one UTF-16 unit, which gives at most three bytes in either target.
    std::vector<char> out(text.size() * 3 + 4);
    const char* src = text.data();
    char* dst = out.data();
    UErrorCode status = U_ZERO_ERROR;
    // reset = true: each call starts from a clean state, whatever an earlier call left behind.
    ucnv_convertEx(target, source, &dst, out.data() + out.size(), &src, text.data() + text.size(), nullptr,
                   nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return {};
    return std::string(out.data(), dst);
}

// Below 0x80 both encodings are ASCII, byte for byte. Most texts are, and a run that meets no
// other text never loads the code page's tables (about 1.7 MiB).
bool All_Ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string Gbk_To_Utf8(std::string_view gbk) {
    if (All_Ascii(gbk))
        return std::string(gbk);
    return Convert(Utf8_Converter(), Gbk_Converter(), gbk);
}

std::string Utf8_To_Gbk(std::string_view utf8) {
    if (All_Ascii(utf8))
        return std::string(utf8);
    return Convert(Gbk_Converter(), Utf8_Converter(), utf8);
}

#endif
