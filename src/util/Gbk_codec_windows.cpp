// Code page 936 on the Windows API (Windows has no ICU). The system's table gives the characters;
// where the API's own handling of bad input differs from ICU's (a lead byte swallowing the ASCII
// byte after it, MB_ERR_INVALID_CHARS failing a whole call, each half of a surrogate pair
// replaced), this file splits the text itself, so both platforms give the same bytes.
#ifdef _WIN32

#include "util/Gbk_codec.h"
#include "util/Utf8_scan.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

constexpr UINT Code_Page_936 = 936;
constexpr char32_t Replacement = 0xFFFD;
// Calls are cut into pieces of this many units so their lengths always fit an int.
constexpr std::size_t Piece = 1 << 16;

bool Is_Lead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

bool Is_Trail(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

void Append_Utf16(std::string& out, const wchar_t* units, int count) {
    for (int i = 0; i < count; ++i) {
        char32_t c = static_cast<char16_t>(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(units[++i]) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        Append_Utf8(out, c);
    }
}

// Decodes whole units only (single bytes, lead and trail pairs). With MB_ERR_INVALID_CHARS a unit
// the system does not know fails the call instead of becoming a guess; it is then retried unit by
// unit, and an unknown unit alone becomes U+FFFD.
void Decode_Units(std::string_view units, std::string& out) {
    if (units.empty())
        return;
    std::vector<wchar_t> wide(units.size());
    int n = MultiByteToWideChar(Code_Page_936, MB_ERR_INVALID_CHARS, units.data(),
                                static_cast<int>(units.size()), wide.data(), static_cast<int>(wide.size()));
    if (n > 0) {
        Append_Utf16(out, wide.data(), n);
        return;
    }
    for (std::size_t i = 0; i < units.size();) {
        std::size_t length = Is_Lead(static_cast<unsigned char>(units[i])) && i + 1 < units.size() ? 2 : 1;
        wchar_t one[2];
        int m = MultiByteToWideChar(Code_Page_936, MB_ERR_INVALID_CHARS, units.data() + i,
                                    static_cast<int>(length), one, 2);
        if (m > 0)
            Append_Utf16(out, one, m);
        else
            Append_Utf8(out, Replacement);
        i += length;
    }
}

// Code points ICU drops instead of replacing when the target lacks them (Unicode's default
// ignorable code points); code page 936 has none of them.
bool Is_Dropped_When_Unmapped(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Encodes characters of the Basic Multilingual Plane (no surrogates). WC_NO_BEST_FIT_CHARS: a
// character without its own code becomes "?", never a look-alike, as with ICU.
void Encode_Units(const std::wstring& units, std::string& out) {
    if (units.empty())
        return;
    std::vector<char> bytes(units.size() * 2);
    BOOL used_default = FALSE;
    int n =
        WideCharToMultiByte(Code_Page_936, WC_NO_BEST_FIT_CHARS, units.data(), static_cast<int>(units.size()),
                            bytes.data(), static_cast<int>(bytes.size()), "?", &used_default);
    if (n > 0)
        out.append(bytes.data(), static_cast<std::size_t>(n));
    else
        out.append(units.size(), '?');
}

} // namespace

std::string Gbk_To_Utf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    std::size_t start = 0; // start of the well-formed units not yet decoded
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            ++i;
        } else if (!Is_Lead(b)) {
            // 0x80 and 0xFF stand alone. MB_ERR_INVALID_CHARS refuses 0xFF (U+F8F5) although the
            // table maps it, so these two are asked for without it.
            Decode_Units(gbk.substr(start, i - start), out);
            wchar_t one[2];
            int n = MultiByteToWideChar(Code_Page_936, 0, gbk.data() + i, 1, one, 2);
            if (n > 0)
                Append_Utf16(out, one, n);
            else
                Append_Utf8(out, Replacement);
            start = ++i;
            continue;
        } else if (i + 1 < gbk.size() && Is_Trail(static_cast<unsigned char>(gbk[i + 1]))) {
            i += 2;
        } else {
            // A lead byte with no trail byte after it stands alone for U+FFFD; what follows is read
            // afresh (the API would swallow it).
            Decode_Units(gbk.substr(start, i - start), out);
            Append_Utf8(out, Replacement);
            start = ++i;
            continue;
        }
        if (i - start >= Piece) {
            Decode_Units(gbk.substr(start, i - start), out);
            start = i;
        }
    }
    Decode_Units(gbk.substr(start), out);
    return out;
}

std::string Utf8_To_Gbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::wstring pending;
    auto flush = [&] {
        Encode_Units(pending, out);
        pending.clear();
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = Next_Utf8_Code_Point(utf8, pos);
        if (c == Replacement || c >= 0x10000) {
            // Ill-formed UTF-8, or a character beyond the BMP: one "?" each (the API would give
            // one per surrogate), unless ICU would drop it.
            flush();
            if (!Is_Dropped_When_Unmapped(c))
                out += '?';
        } else if (Is_Dropped_When_Unmapped(c)) {
            continue;
        } else {
            pending += static_cast<wchar_t>(c);
            if (pending.size() >= Piece)
                flush();
        }
    }
    flush();
    return out;
}

#endif
