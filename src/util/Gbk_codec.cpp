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

Converter Open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    if (U_FAILURE(status)) c.reset();
    return c;
}

// "GBK" resolves to windows-936-2000 (0x80 is the euro sign); GB18030 is a different mapping.
std::string Convert(const char* to, const char* from, std::string_view text) {
    if (text.empty()) return {};
    Converter source = Open(from);
    Converter target = Open(to);
    if (!source || !target) return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(source.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(target.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                          &status);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(target.get(), "?", 1, &status);
    // One source byte gives at most one UTF-16 unit, which gives at most three bytes in either target.
    std::vector<char> out(text.size() * 3 + 4);
    const char* src = text.data();
    char* dst = out.data();
    status = U_ZERO_ERROR;
    ucnv_convertEx(target.get(), source.get(), &dst, out.data() + out.size(), &src,
                   text.data() + text.size(), nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status)) return {};
    return std::string(out.data(), dst);
}

} // namespace

std::string Gbk_To_Utf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

std::string Utf8_To_Gbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }
