#include "tool/Json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace {

std::string Shortest_Text(float v) {
    if (!std::isfinite(v))
        return "null";
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// An array of the floats, as the writer's number items and as raw pieces of one value.
std::string Written(const std::vector<float>& values, bool raw) {
    std::ostringstream out;
    {
        Json_Writer json(out);
        json.Begin_Array();
        for (float v : values) {
            if (raw) {
                char* at = json.Begin_Raw(16);
                json.End_Raw(json.Raw_Number(at, v));
            } else {
                json.Number(v);
            }
        }
        json.End_Array();
    }
    return out.str();
}

} // namespace

// Remembered texts must never stand in for another float: many repeats and many values sharing a
// slot, in both orders, each compared with the shortest text found afresh.
TEST(Json_Writer, Numbers_Are_The_Shortest_Text_Whether_Remembered_Or_Not) {
    std::vector<float> pool = {0.0f,
                               -0.0f,
                               35.2f,
                               36.300003f,
                               -2.3f,
                               1e-7f,
                               123456792.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(580);
    std::uniform_int_distribution<uint32_t> bits;
    while (pool.size() < 9000) {
        uint32_t b = bits(random);
        float v;
        std::memcpy(&v, &b, 4);
        if (std::isfinite(v))
            pool.push_back(v);
        pool.push_back(float(b % 10000) / 10.0f); // averages and corrections: one decimal
    }
    std::vector<float> values = pool;
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int i = 0; i < 40000; ++i)
        values.push_back(pool[pick(random)]);

    std::string expected = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        expected += (i ? "," : "") + Shortest_Text(values[i]);
    expected += "]";
    EXPECT_EQ(Written(values, false), expected);
    EXPECT_EQ(Written(values, true), expected);
}

// A text that is not UTF-8 (a path from the command line) still gives valid JSON: each ill-formed
// part becomes U+FFFD; well-formed text and GBK texts pass unchanged.
TEST(Json_Writer, Strings_Are_Always_Well_Formed_Utf8) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xE6\xB5\x8B.prj", "\xE6\xB5\x8B.prj"},
        {"\xFF.prj", r + ".prj"},
        {"a\xC3", "a" + r},
        {"\xC0\xAF", r + r},                // overlong
        {"\xED\xA0\x80x", r + r + r + "x"}, // a surrogate
        {"\xE6\xB5"
         "a",
         r + "a"}, // cut short: one replacement for the subpart
        {"\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        {
            Json_Writer json(out);
            json.String(c.in);
        }
        EXPECT_EQ(out.str(), "\"" + c.out + "\"") << c.in;
    }
}
