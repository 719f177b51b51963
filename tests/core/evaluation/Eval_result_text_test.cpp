#include "evaluation/Result_text.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Eval_Result_Text, Rules_With_And_Without_Nudge) {
    using namespace Result_Text;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        std::string text, expected;
    } const cases[] = {
        {Mean(35.049999f, true), "35.1"},
        {Mean(35.049999f, false), "35.0"},
        {Strength(35.049999f, true), "35.1"},
        {Strength(35.049999f, false), "35.0"},
        {Strength(10.0f, true), "10.0"},
        {Strength(60.0f, true), "60.0"},
        {Strength(9.99999f, true), "<10.0"},
        {Strength(60.00001f, false), ">60.0"},
        // Not a number (a damaged file) is no result by any rule, whatever its sign bit.
        {Strength(nan, true), "-.-"},
        {Strength(-nan, false), "-.-"},
        {Mean(-nan, true), "-.-"},
        {Deviation(nan, false), "-.-"},
        {One_Decimal(-nan, false), "-.-"},
        {Mean(0.0f, true), "-.-"},
        {Deviation(0.0f, true), "-.-"},
        {Deviation(3.0276504f, true), "3.03"},
        {Deviation(1.004999f, false), "1.00"},
        {Deviation(1.004999f, true), "1.01"},
        {One_Decimal(29.519516f, true), "29.5"},
        {One_Decimal(0.0f, false), "0.0"},
        {Count(50), "50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}
