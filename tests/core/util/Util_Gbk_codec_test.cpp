#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Decode_Case {
    const char* What;
    std::string Gbk;
    std::string Utf8;
};

void PrintTo(const Decode_Case& c, std::ostream* os) {
    *os << c.What;
}

class Gbk_Decode : public ::testing::TestWithParam<Decode_Case> {};

TEST_P(Gbk_Decode, Gives_The_Windows_Mapping) {
    EXPECT_EQ(Gbk_To_Utf8(GetParam().Gbk), GetParam().Utf8);
}

// Code points from the Windows code page 936 table; the last ones are bytes it cannot decode.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gbk_Decode,
    ::testing::Values(Decode_Case{"empty", "", ""}, Decode_Case{"ascii", "QX580 C20", "QX580 C20"},
                      Decode_Case{"program text", "\xd0\xc2\xb9\xb9\xbc\xfe", "新构件"},
                      Decode_Case{"curve name",
                                  "\xcd\xb3\xd2\xbb"
                                  "2011.CUR",
                                  "统一2011.CUR"},
                      Decode_Case{"euro sign", "\x80", "\xe2\x82\xac"},
                      Decode_Case{"trail byte 0x5c", "\x81\x5c", "\xe4\xb9\x97"},
                      Decode_Case{"embedded nul", std::string("a\0b", 3), std::string("a\0b", 3)},
                      Decode_Case{"lead byte at the end", "a\xb9", "a\xef\xbf\xbd"},
                      Decode_Case{"lead byte before a digit",
                                  "\xb9"
                                  "0",
                                  "\xef\xbf\xbd"
                                  "0"}),
    [](const auto& info) {
        std::string n = info.param.What;
        for (char& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(Gbk_Encode, Program_Texts_And_Characters_Gbk_Lacks) {
    EXPECT_EQ(Utf8_To_Gbk("框架-剪力墙"), "\xbf\xf2\xbc\xdc-\xbc\xf4\xc1\xa6\xc7\xbd");
    EXPECT_EQ(Utf8_To_Gbk("\xe2\x82\xac"), "\x80");
    // A character outside GBK, and bytes that are not UTF-8, are stored as "?".
    EXPECT_EQ(Utf8_To_Gbk("a\xf0\x9f\x98\x80z"), "a?z");
    EXPECT_EQ(Utf8_To_Gbk("a\xff\xc3"), "a??");
}

TEST(Gbk_Encode, Every_Two_Byte_Code_That_Decodes_Comes_Back) {
    int checked = 0;
    for (int lead = 0x81; lead <= 0xfe; ++lead) {
        for (int trail = 0x40; trail <= 0xfe; ++trail) {
            if (trail == 0x7f)
                continue;
            std::string gbk{char(lead), char(trail)};
            std::string utf8 = Gbk_To_Utf8(gbk);
            if (utf8 == "\xef\xbf\xbd")
                continue;
            ASSERT_EQ(Utf8_To_Gbk(utf8), gbk) << std::hex << lead << " " << trail;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20000);
}

} // namespace

// A cut keeps whole characters: never a lead byte without its trail, whether the limit or the text
// ends after it; single bytes (ASCII, 0x80, a lead before a non-trail) count one each.
TEST(Gbk_Cut, Ends_Between_Characters) {
    const struct {
        std::string text;
        std::size_t limit, cut;
    } cases[] = {
        {Gbk("框架柱一"), 7, 6},
        {Gbk("框架柱一"), 8, 8},
        {Gbk("框架柱一"), 100, 8},
        {"A" + Gbk("测强曲线"), 8, 7},
        {Gbk("测试构件").substr(0, 7), 7, 6},
        {"abc", 2, 2},
        {"\x80"
         "ab",
         2, 2},
        {"\x81\x30z", 2, 2},
        {"\xB2", 8, 0},
        {"", 5, 0},
        {Gbk("梁"), 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gbk_Cut(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}
