/*
 * Checks the texts shown for means, strengths, deviations and counts, with and without the nudge
 * that is applied before rounding. A table of chosen values fixes the special rules, such as "-.-"
 * for no result and "<10.0" or ">60.0" outside the strength range. A second test compares the
 * plain decimals with printf over many values.
 */
#include "evaluation/Result_text.h"

#include <gtest/gtest.h>

#include "evaluation/S_math.h"

#include <cstdio>
#include <limits>
#include <random>
#include <vector>

TEST(Eval_Result_Text, Rules_With_And_Without_Nudge) {
    using namespace Result_Text;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The nudge decides near-ties: 35.049999 gives 35.1 with it and 35.0 without. The strength
    // limits are judged on the value, not on its rounded text: 9.99999 would round to 10.0 but
    // shows "<10.0". Zero means no result for Mean and Deviation, while One_Decimal shows it as
    // 0.0.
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

// The texts are printf's "%.1f" and "%.2f" of the (nudged) value in the C locale, ties and large
// values included.
TEST(Eval_Result_Text, Decimals_Are_Those_Of_Printf) {
    using namespace Result_Text;
    std::vector<float> values = {0.25f,  0.35f, 2.675f,     0.125f,  -0.05f,
                                 -1.25f, 1e-8f, 123456.78f, 3.4e38f, -3.4e38f};
    // A fixed seed repeats the same values on a rerun, so a failure can be reproduced.
    std::mt19937 random(23);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    for (int i = 0; i < 20000; ++i)
        values.push_back(spread(random));
    for (int i = 0; i < 2000; ++i)
        values.push_back(float(i) / 40.0f); // halves of the last place, exactly representable
    for (float v : values) {
        for (bool nudged : {false, true}) {
            const double shown = nudged ? S_math::Nudge(v) : double(v);
            // The longest text is -3.4e38 with two decimals: a sign, 39 digits, the point and 2
            // decimals make 43 characters, which fit in 64.
            char one[64], two[64];
            std::snprintf(one, sizeof one, "%.1f", shown);
            std::snprintf(two, sizeof two, "%.2f", shown);
            // ASSERT stops at the first mismatch, which names its value; a broken rule would
            // otherwise report thousands of lines.
            ASSERT_EQ(One_Decimal(v, nudged), one) << v;
            // Deviation shows zero as "-.-", not as printf does. The fortieths above start with 0,
            // so that value is left out here.
            if (v != 0.0f)
                ASSERT_EQ(Deviation(v, nudged), two) << v;
        }
    }
}
